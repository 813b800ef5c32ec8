/*
 * A label with five drawing modes kept as separate flags. Draw uses the first flag set, in the
 * order group, switch, tabs, triangle, plain, so setting one flag never clears the others. The
 * switch and the tab strip share m_szTabText: slot 0 is both the switch caption and the first
 * tab's text. AddTabText fixes each tab's rectangle when the tab is added, and DrawTabs and
 * PressTab both use those rectangles. HandleMsg runs PressSwitch or PressTab on a press before the
 * click handling every view shares.
 */
#include "StaticEx.h"

#include <new>

#include "ButtonFace.h"
#include "CxImage.h"
#include "Static.h"
#include "ViewPaint.h"

namespace {

const COLORREF kTabBand = 0xF0F0F0;
const COLORREF kTabText = 0x8C8C8C;
// Fixed captions of the two switch halves.
const wchar_t kCurrentContacts[] = L"当前联系人";
const wchar_t kRecentContacts[] = L"最近联系人";

// Replaces *picture with one loaded from path.
void ReplacePicture(CxImage** picture, const wchar_t* path)
{
    // The old picture is freed before loading, so a failed load still drops it.
    delete *picture;
    *picture = new (std::nothrow) CxImage;
    ViewLoadPng(*picture, path);
}

void Text(HDC hdc, const wchar_t* text, RECT box, COLORREF color, UINT format)
{
    const COLORREF old = ::SetTextColor(hdc, color);
    DrawTextW(hdc, text, -1, &box, format);
    ::SetTextColor(hdc, old);
}

int TextHeight(HDC hdc, const wchar_t* text, RECT box)
{
    // DT_CALCRECT measures without drawing; box is a copy, so the caller's rectangle stays
    // unchanged.
    DrawTextW(hdc, text, -1, &box, DT_CALCRECT);
    return box.bottom - box.top;
}

void FillColour(HDC hdc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

// The switch starts with its left half selected.
CTStaticEx::CTStaticEx()
    : m_szText{}, m_textColor(0), m_uTextFormat(DT_SINGLELINE | DT_VCENTER), m_bCustomizeLeft(0),
      m_bGradient(0), m_bCustomBorder(0), m_bGroup(0), m_bTriangle(0), m_bSpecial(0), m_bLeftSel(1),
      m_bPersonInfoTab(0), m_bSystemSetTab(0), m_szTabText{}, m_tabRect{}, m_nSelTab(0),
      m_nTabCount(0), m_pBackImage(nullptr), m_pLeftImage(nullptr), m_pRightImage(nullptr),
      m_pIcon(nullptr)
{
}

CTStaticEx::~CTStaticEx()
{
    delete m_pBackImage;
    delete m_pLeftImage;
    delete m_pRightImage;
    delete m_pIcon;
}

int CTStaticEx::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                       WORD id)
{
    CTView::Create(parent, style, extra, x, y, cx, cy, id);
    if (style & STATIC_STYLE_WRAP)
        m_uTextFormat = DT_EDITCONTROL | DT_WORDBREAK;
    return 0;
}

int CTStaticEx::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 1024);
    Repaint();
    return 0;
}

int CTStaticEx::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTStaticEx::SetTextFormat(UINT format)
{
    m_uTextFormat = format;
    return 0;
}

int CTStaticEx::SetTextUnderLine()
{
    // Drops the background and border bits and sets the low bits 0x3, which DrawPlain tests to
    // underline the text.
    ModifyStyle(VSTYLE_BACKCOLOR | VSTYLE_BORDER, 0x3);
    return 0;
}

int CTStaticEx::SetCustomizeLeft(int on)
{
    m_bCustomizeLeft = on;
    return 0;
}

int CTStaticEx::SetCustomGChange(int on)
{
    m_bGradient = on;
    return 0;
}

int CTStaticEx::SetCustomBorder(int on)
{
    m_bCustomBorder = on;
    return 0;
}

int CTStaticEx::SetGroupCustom(int on)
{
    m_bGroup = on;
    return 0;
}

int CTStaticEx::SetTabCustom(int on)
{
    m_bTriangle = on;
    return 0;
}

int CTStaticEx::SetSpecialCustom(int on)
{
    m_bSpecial = on;
    return 0;
}

int CTStaticEx::SetPersionInfoTab(int on)
{
    m_bPersonInfoTab = on;
    return 0;
}

int CTStaticEx::SetSystemSetTab(int on)
{
    m_bSystemSetTab = on;
    return 0;
}

int CTStaticEx::SetTabLeftSel(int left)
{
    if (left != m_bLeftSel) {
        m_bLeftSel = left;
        Repaint();
    }
    return 0;
}

int CTStaticEx::SetBackImage(const wchar_t* path)
{
    if (!path)
        return -1;
    ReplacePicture(&m_pBackImage, path);
    return 0;
}

int CTStaticEx::SetChatInfoImage(const wchar_t* left, const wchar_t* right, const wchar_t* icon)
{
    if (left)
        ReplacePicture(&m_pLeftImage, left);
    if (right)
        ReplacePicture(&m_pRightImage, right);
    if (icon)
        ReplacePicture(&m_pIcon, icon);
    return 0;
}

int CTStaticEx::SetTabText(const wchar_t* text, int clear)
{
    // Clearing empties slot 0 without a repaint and leaves the tab count alone.
    if (clear) {
        m_szTabText[0][0] = L'\0';
        return 0;
    }
    if (!text)
        return -1;
    ViewCopyText(m_szTabText[0], text, 260);
    Repaint();
    return 0;
}

int CTStaticEx::AddTabText(const wchar_t* text)
{
    if (!text || m_nTabCount >= STATICEX_MAX_TABS)
        return -1;
    const int n = m_nTabCount;
    // Tabs are placed from the host window's left edge, not the label's.
    m_tabRect[n] = {25 + 93 * n, m_rect.top, 25 + 93 * n + 80, m_rect.top + STATICEX_TAB_HEIGHT};
    ViewCopyText(m_szTabText[n], text, 260);
    return ++m_nTabCount;
}

int CTStaticEx::ModifyTabText(const wchar_t* text, int index)
{
    if (index < 0 || index >= m_nTabCount)
        return -1;
    // The text is cleared before the null check, so a null text empties the tab and still returns
    // -1.
    m_szTabText[index][0] = L'\0';
    if (!text)
        return -1;
    ViewCopyText(m_szTabText[index], text, 260);
    Repaint();
    return 0;
}

int CTStaticEx::SetSel(int index)
{
    // Without the system-settings flag nothing changes and 0 is returned; SetCurSelItem has no
    // such condition.
    if (!m_bSystemSetTab)
        return 0;
    return SetCurSelItem(index);
}

int CTStaticEx::SetCurSelItem(int index)
{
    if (index < 0 || index >= m_nTabCount)
        return -1;
    // A selection made in code posts no VN_CLICKED; only PressTab posts one.
    m_nSelTab = index;
    Repaint();
    return 0;
}

int CTStaticEx::GetSel()
{
    return m_nSelTab;
}

bool CTStaticEx::SwitchPlace(const RECT& rc, RECT* place)
{
    if (!m_pLeftImage || !m_pLeftImage->IsValid())
        return false;
    const int w = static_cast<int>(m_pLeftImage->GetWidth());
    const int h = static_cast<int>(m_pLeftImage->GetHeight());
    // The picture is centred: a view 200 wide and a picture 160 wide give x = left + 20. A picture
    // wider than the view gives a negative offset.
    const int x = rc.left + (rc.right - rc.left - w) / 2;
    const int y = rc.top + (rc.bottom - rc.top - h) / 2;
    *place = {x, y, x + w, y + h};
    return true;
}

void CTStaticEx::DrawGroup(HDC hdc, RECT rc)
{
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &rc, m_bkColor);
    // Group text always word-wraps, whatever format is stored.
    if (m_szText[0])
        Text(hdc, m_szText, rc, m_textColor, DT_EDITCONTROL | DT_WORDBREAK);
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
}

void CTStaticEx::DrawSwitch(HDC hdc, const RECT& rc)
{
    const UINT centred = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (m_pBackImage)
        ViewDrawPicture(m_pBackImage, hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    RECT p;
    // With the left half selected, the left picture is drawn first. A 22 by 22 icon sits 12 pixels
    // in, the slot-0 caption is drawn in white beside it, and the fixed right caption is drawn in
    // black over the right half.
    if (m_bLeftSel && SwitchPlace(rc, &p)) {
        const int x = p.left, y = p.top, w = p.right - p.left, h = p.bottom - p.top;
        ViewDrawNatural(m_pLeftImage, hdc, x, y);
        // This centres the icon on the picture: a picture 30 high puts it (30 - 22) / 2 = 4 rows
        // down.
        const int iconTop = y + (h - 22) / 2;
        if (m_pIcon)
            ViewDrawPicture(m_pIcon, hdc, x + 12, iconTop, 22, 22);
        if (m_szTabText[0][0])
            Text(hdc, m_szTabText[0], {x + 34, iconTop, rc.left + w / 2, iconTop + 22}, 0xFFFFFF,
                 centred);
        Text(hdc, kRecentContacts, {x + w / 2, y, x + w, y + h}, 0, centred);
    } else if (!m_bLeftSel && m_pRightImage && m_pRightImage->IsValid()) {
        const int w = static_cast<int>(m_pRightImage->GetWidth());
        const int h = static_cast<int>(m_pRightImage->GetHeight());
        const int x = rc.left + (rc.right - rc.left - w) / 2;
        const int y = rc.top + (rc.bottom - rc.top - h) / 2;
        ViewDrawNatural(m_pRightImage, hdc, x, y);
        Text(hdc, kCurrentContacts, {x, rc.top, x + w / 2, rc.bottom}, 0, centred);
        Text(hdc, kRecentContacts, {x + w / 2, y, x + w, y + h}, 0xFFFFFF, centred);
    }
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
}

void CTStaticEx::DrawTabs(HDC hdc, RECT rc)
{
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &rc, m_bkColor);
    // Without tabs only the background is drawn.
    if (m_nTabCount == 0)
        return;
    // The tabs, measured from the host's left edge, and the band behind them may lie outside
    // the label's rectangle.
    const RECT band = {rc.left, rc.top, rc.right, rc.top + STATICEX_TAB_HEIGHT};
    RECT pieces = band;
    for (int i = 0; i < m_nTabCount; ++i)
        UnionRect(&pieces, &pieces, &m_tabRect[i]);
    ViewSetDrawPieces(this, pieces);
    FillColour(hdc, band, kTabBand);
    for (int i = 0; i < m_nTabCount; ++i) {
        COLORREF color = kTabText;
        // The selected tab is filled white with black text; the others keep the band fill and
        // kTabText.
        if (i == m_nSelTab) {
            FillColour(hdc, m_tabRect[i], 0xFFFFFF);
            color = 0;
        }
        Text(hdc, m_szTabText[i], m_tabRect[i], color, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void CTStaticEx::DrawTriangle(HDC hdc, const RECT& rc)
{
    const int m = rc.left + (rc.right - rc.left) / 2;
    // Its last row lies below the rectangle and a flat label's triangle is wider than it.
    const int h = rc.bottom - rc.top;
    ViewSetDrawPieces(this, RECT{m - h, rc.top, m + h, rc.bottom + 1});
    HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
    HGDIOBJ old = SelectObject(hdc, pen);
    // Row i runs from m - i to m + i, with the end pixel left out by LineTo. A rectangle 10 high
    // gives 11 rows and a widest row of 20 pixels, with the point at the top.
    for (int i = 0; i <= rc.bottom - rc.top; ++i) {
        MoveToEx(hdc, m - i, rc.top + i, nullptr);
        LineTo(hdc, m + i, rc.top + i);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void CTStaticEx::DrawPlain(HDC hdc, RECT rc)
{
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &rc, m_bkColor);
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
    if (!m_szText[0])
        return;
    const int W = rc.right - rc.left, H = rc.bottom - rc.top;
    HFONT underlined = nullptr;
    // Either low bit makes an underlined copy of the view font, or of the DC's current font when
    // the view has none. The copy is deleted at the end.
    if (m_dwStyle & 0x3) {
        LOGFONTW lf = {};
        GetObjectW(m_hFont ? m_hFont : GetCurrentObject(hdc, OBJ_FONT), sizeof lf, &lf);
        lf.lfUnderline = TRUE;
        underlined = CreateFontIndirectW(&lf);
    }
    HFONT font = underlined ? underlined : m_hFont;
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    RECT box = rc;
    UINT format = m_uTextFormat;
    // In the default layout, a label 200 by 40 starts the text 5 rows down and 50 pixels in (H / 8
    // and W / 4). Underlining forces this layout over the other flags.
    if (underlined || (!m_bCustomizeLeft && !m_bGradient)) {
        box.top += H / 8;
        box.left += W / 4;
    } else if (m_bCustomizeLeft) {
        // The text is a single line centred vertically: a height of 40 and text 16 high give a top
        // inset of 12. The left inset is W / 16.
        box.top += (H - TextHeight(hdc, m_szText, rc)) / 2;
        box.left += W / 16;
        format = DT_SINGLELINE;
    } else {
        // DrawFadingRows is called before the text, which starts 20 pixels in.
        DrawFadingRows(hdc, rc);
        box.left += 20;
        box.top += (H - TextHeight(hdc, m_szText, rc)) / 2;
        format = DT_SINGLELINE;
    }
    Text(hdc, m_szText, box, m_textColor, format);
    // In gradient mode, with both the custom border and the border style set, the border is drawn
    // a second time, over the text.
    if (m_bGradient && !underlined && !m_bCustomizeLeft && m_bCustomBorder &&
        (m_dwStyle & VSTYLE_BORDER))
        DrawBorder(hdc);
    if (oldFont)
        SelectObject(hdc, oldFont);
    if (underlined)
        DeleteObject(underlined);
}

int CTStaticEx::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    // The view font stays selected for every mode. DrawPlain may select its underlined copy on top
    // and then puts this one back.
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    if (m_bGroup)
        DrawGroup(hdc, rc);
    else if (m_bSpecial)
        DrawSwitch(hdc, rc);
    else if (IsTabStrip())
        DrawTabs(hdc, rc);
    else if (m_bTriangle)
        DrawTriangle(hdc, rc);
    else
        DrawPlain(hdc, rc);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
    return 0;
}

void CTStaticEx::PressSwitch(HWND host, POINT point)
{
    RECT rc, p;
    GetScrollViewRect(&rc);
    // Without the left picture there are no halves to hit.
    if (!SwitchPlace(rc, &p))
        return;
    // Both halves are taken from the left picture's place, whichever picture is shown.
    const int half = p.left + (p.right - p.left) / 2;
    const RECT left = {p.left, p.top, half, p.bottom};
    const RECT right = {half, p.top, p.right, p.bottom};
    // Only a press on the unselected half changes the side; lParam is 1 for left and 2 for right.
    if (!m_bLeftSel && ::PtInRect(&left, point)) {
        m_bLeftSel = 1;
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 1);
    } else if (m_bLeftSel && ::PtInRect(&right, point)) {
        m_bLeftSel = 0;
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 2);
    }
}

void CTStaticEx::PressTab(HWND host, POINT point)
{
    for (int i = 0; i < m_nTabCount; ++i) {
        if (!::PtInRect(&m_tabRect[i], point))
            continue;
        // A press on the already selected tab posts nothing; lParam counts tabs from 1.
        if (i != m_nSelTab) {
            m_nSelTab = i;
            PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), i + 1);
        }
        return;
    }
}

LRESULT CTStaticEx::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // A press first picks the switch half or the tab under it; the rest is the click every
    // label makes, except that a mouse move is never claimed.
    if (message == WM_LBUTTONDOWN && IsVisible() && (m_dwStyle & VSTYLE_ENABLED)) {
        POINT point = ViewPointFromLParam(lParam);
        if (PtInRect(point)) {
            if (m_bSpecial)
                PressSwitch(host, point);
            else if (IsTabStrip())
                PressTab(host, point);
        }
    }
    const LRESULT answer = TrackClick(host, message, lParam);
    return message == WM_MOUSEMOVE ? 0 : answer;
}
