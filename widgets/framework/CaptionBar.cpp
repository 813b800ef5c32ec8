/*
 * Paints a window's title bar: an optional white veil, a rounded icon, a bold title and the
 * caption buttons. SetButtonStyle decides which buttons exist (close for WS_CAPTION,
 * maximize/restore and minimize for their box bits), and SetRect places them right to left.
 * GetButton, HiTest, Reset and DrawButton then see only those buttons. Whether the host window is
 * maximized is asked on each call, so the restore button follows the window without extra state.
 */
#include "CaptionBar.h"

#include <new>

#include "ViewPaint.h"

namespace {
// The default bar height and the side of each button cell in the button picture.
const int kBarHeight = 30;
const int kCell = 18;

// Tooltip of each button type.
const wchar_t* const kButtonTips[4] = {L"最大化", L"最小化", L"关闭", L"恢复"};

// Column of each button type in the button picture.
const int kButtonColumn[4] = {1, 0, 3, 2};
} // namespace

CCaptionBar::CCaptionBar()
    : m_pImages(nullptr), m_pIcon(nullptr), m_szText{}, m_textColor(0),
      m_hTitleFont(nullptr), m_buttons{}, m_dwButtonStyle(0)
{
    // The bar starts 30 pixels tall, drops the back-colour style and draws the veil instead.
    m_rect.bottom = m_rect.top + kBarHeight;
    m_dwStyle = (m_dwStyle & ~static_cast<DWORD>(VSTYLE_BACKCOLOR)) | CAPSTYLE_VEIL;
}

CCaptionBar::~CCaptionBar()
{
    FreePictures();
    delete m_pIcon;
    m_pIcon = nullptr;
    if (m_hTitleFont)
        DeleteObject(m_hTitleFont);
    m_hTitleFont = nullptr;
}

void CCaptionBar::FreePictures()
{
    delete[] m_pImages;
    m_pImages = nullptr;
}

bool CCaptionBar::HostMaximized() const
{
    // False while the bar has no host window.
    return m_hWnd && ::IsZoomed(m_hWnd);
}

bool CCaptionBar::HasPictures() const
{
    return m_pImages != nullptr;
}

bool CCaptionBar::HasIcon() const
{
    return m_pIcon && m_pIcon->IsValid();
}

void CCaptionBar::SetRestoreToolTip()
{
    ViewCopyText(m_buttons[CAPBTN_RESTORE].szToolTip, kButtonTips[CAPBTN_RESTORE], 64);
}

int CCaptionBar::Create(CTView*, DWORD, DWORD, int, int, int, int, WORD)
{
    // The font is made only once, so later calls keep the first font.
    if (!m_hTitleFont) {
        LOGFONTW font = {};
        font.lfHeight = -12;
        font.lfWeight = FW_BOLD;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfPitchAndFamily = 0x20;
        ViewCopyText(font.lfFaceName, L"微软雅黑", LF_FACESIZE);
        m_hTitleFont = CreateFontIndirectW(&font);
    }
    // Covers only maximize, minimize and close; restore gets its tooltip only while the host is
    // maximized.
    for (int type = CAPBTN_MAXIMIZE; type <= CAPBTN_CLOSE; ++type) {
        if (GetButton(type))
            ViewCopyText(m_buttons[type].szToolTip, kButtonTips[type], 64);
    }
    if ((m_dwButtonStyle & WS_MAXIMIZEBOX) && HostMaximized())
        SetRestoreToolTip();
    return 0;
}

int CCaptionBar::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    // With right = 400 and top = 0: close takes {372, 1, 392, 25}, maximize the slot 21 pixels
    // left at 351, and minimize the next one at 330. A missing button lets the next one move
    // right.
    RECT slot = {m_rect.right - 28, m_rect.top + 1, m_rect.right - 8, m_rect.top + 25};
    auto place = [this](int type, const RECT& at) {
        m_buttons[type].rect = at;
        m_buttons[type].nType = type;
    };
    if (m_dwButtonStyle & WS_CAPTION) {
        place(CAPBTN_CLOSE, slot);
        OffsetRect(&slot, -21, 0);
    }
    if (m_dwButtonStyle & WS_MAXIMIZEBOX) {
        // Restore and maximize share one slot; Draw shows only one of them.
        if (HostMaximized()) {
            place(CAPBTN_RESTORE, slot);
            SetRestoreToolTip();
        }
        place(CAPBTN_MAXIMIZE, slot);
        OffsetRect(&slot, -21, 0);
    }
    if (m_dwButtonStyle & WS_MINIMIZEBOX)
        place(CAPBTN_MINIMIZE, slot);
    return 0;
}

int CCaptionBar::SetButtonStyle(DWORD style)
{
    m_dwButtonStyle = style;
    return 0;
}

int CCaptionBar::SetImage(const wchar_t* path)
{
    FreePictures();
    // The array is kept even when the file does not load. The pictures then stay empty, and the
    // call still returns 0.
    CxImage* pictures = new (std::nothrow) CxImage[12];
    if (!pictures)
        return -1;
    m_pImages = pictures;
    CxImage whole;
    if (!path || !whole.Load(path, CXIMAGE_FORMAT_PNG))
        return 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Cell (row 1, column 2) is cut from x 36 to 54 and y 18 to 36 into index 6.
            whole.Crop(kCell * column, kCell * row, kCell * column + kCell, kCell * row + kCell,
                       &m_pImages[4 * row + column]);
        }
    }
    return 0;
}

int CCaptionBar::SetIcon(const wchar_t* path)
{
    // A NULL path changes nothing. Otherwise the icon style is set even if the load fails; HasIcon
    // then keeps the icon from drawing.
    if (!path)
        return 0;
    m_dwStyle |= CAPSTYLE_ICON;
    delete m_pIcon;
    m_pIcon = new (std::nothrow) CxImage;
    if (!m_pIcon)
        return -1;
    m_pIcon->Load(path, CXIMAGE_FORMAT_PNG);
    return 0;
}

int CCaptionBar::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 512);
    // The text bit is only ever set, so emptying the title later keeps it.
    if (m_szText[0])
        m_dwStyle |= CAPSTYLE_TEXT;
    Repaint();
    return 0;
}

int CCaptionBar::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CCaptionBar::SetHeight(int height)
{
    m_rect.bottom = m_rect.top + height;
    return 0;
}

int CCaptionBar::GetHeight()
{
    return m_rect.bottom - m_rect.top;
}

tagButtonInfo* CCaptionBar::GetButton(int type)
{
    switch (type) {
    case CAPBTN_MAXIMIZE:
        return (m_dwButtonStyle & WS_MAXIMIZEBOX) ? &m_buttons[type] : nullptr;
    case CAPBTN_MINIMIZE:
        return (m_dwButtonStyle & WS_MINIMIZEBOX) ? &m_buttons[type] : nullptr;
    case CAPBTN_CLOSE:
        return (m_dwButtonStyle & WS_CAPTION) ? &m_buttons[type] : nullptr;
    case CAPBTN_RESTORE:
        // Each query also rewrites the restore tooltip.
        if ((m_dwButtonStyle & WS_MAXIMIZEBOX) && HostMaximized()) {
            SetRestoreToolTip();
            return &m_buttons[type];
        }
        return nullptr;
    default:
        return nullptr;
    }
}

tagButtonInfo* CCaptionBar::HiTest(POINT& point)
{
    if (!::PtInRect(&m_rect, point))
        return nullptr;
    // Restore is not tested; its slot is the maximize slot, so the maximize record answers.
    for (int type : {CAPBTN_CLOSE, CAPBTN_MAXIMIZE, CAPBTN_MINIMIZE}) {
        tagButtonInfo* button = GetButton(type);
        if (button && ::PtInRect(&button->rect, point))
            return button;
    }
    return nullptr;
}

int CCaptionBar::Reset()
{
    int changed = 0;
    // Includes restore, which GetButton gives only while maximized.
    for (int type = CAPBTN_MAXIMIZE; type <= CAPBTN_RESTORE; ++type) {
        tagButtonInfo* button = GetButton(type);
        if (button && button->dwState != VSTATE_NORMAL) {
            button->dwState = VSTATE_NORMAL;
            changed = 1;
        }
    }
    return changed;
}

int CCaptionBar::DrawButton(HDC hdc, int type)
{
    if (!hdc || !HasPictures() || type < CAPBTN_MAXIMIZE || type > CAPBTN_RESTORE)
        return 0;
    const tagButtonInfo* button = GetButton(type);
    if (!button)
        return 0;
    // The picture row follows the state: 0 normal, 1 hover, 2 pressed.
    int row = 0;
    if (button->dwState & VSTATE_PRESSED)
        row = 2;
    else if (button->dwState & VSTATE_HOVER)
        row = 1;
    const CxImage& picture = m_pImages[4 * row + kButtonColumn[type]];
    const RECT& r = button->rect;
    // An 18 x 18 picture in a 20 x 24 slot lands at left + 1 and top + 3.
    const long x = r.left + (r.right - r.left - picture.GetWidth()) / 2;
    const long y = r.top + (r.bottom - r.top - picture.GetHeight()) / 2;
    picture.Draw(hdc, x, y);
    return 0;
}

int CCaptionBar::DrawAlphaBlend(HDC hdc)
{
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (!hdc || width <= 0 || height <= 0)
        return 0;
    ViewBuffer buffer(hdc, width, height);
    if (HDC memory = buffer.dc()) {
        RECT area = {0, 0, width, height};
        FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // A constant source alpha of 20 out of 255 lays a faint white over the bar area, placed at
        // the origin of hdc.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 20, 0};
        AlphaBlend(hdc, 0, 0, width, height, memory, 0, 0, width, height, blend);
    }
    return 0;
}

int CCaptionBar::Draw(HDC hdc)
{
    if (!hdc)
        return 0;
    const RECT bar = m_rect;
    if (m_dwStyle & CAPSTYLE_VEIL)
        DrawAlphaBlend(hdc);

    RECT text = bar;
    // For a 30-high bar at the origin, the icon box becomes 24 x 24 at x 7 and y 10, drawn
    // stretched with corners of radius 3.
    if ((m_dwStyle & CAPSTYLE_ICON) && HasIcon()) {
        RECT box = bar;
        box.right = box.left + (box.bottom - box.top);
        InflateRect(&box, -3, -3);
        OffsetRect(&box, 4, 4);
        box.top += 3;
        box.bottom += 3;
        HRGN saved = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn returns 1 only when a clip region exists; otherwise clipping is removed again
        // with NULL.
        const bool hadClip = saved && GetClipRgn(hdc, saved) == 1;
        HRGN round = CreateRoundRectRgn(box.left, box.top, box.right, box.bottom, 3, 3);
        SelectClipRgn(hdc, round);
        m_pIcon->Draw(hdc, box.left, box.top, box.right - box.left, box.bottom - box.top, true);
        SelectClipRgn(hdc, hadClip ? saved : nullptr);
        if (round)
            DeleteObject(round);
        if (saved)
            DeleteObject(saved);
        text = box;
    }

    if (m_dwStyle & CAPSTYLE_TEXT) {
        // The offset follows HasIcon, not the icon style bit: 30 past the icon box, or 11 right
        // and 8 down inside the bar.
        if (HasIcon()) {
            text.left += 30;
        } else {
            text.left += 11;
            text.top += 8;
        }
        text.right = bar.right;
        const COLORREF oldColor = ::SetTextColor(hdc, m_textColor);
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ oldFont = m_hTitleFont ? SelectObject(hdc, m_hTitleFont) : nullptr;
        DrawTextW(hdc, m_szText, -1, &text, DT_SINGLELINE | DT_VCENTER);
        if (oldFont)
            SelectObject(hdc, oldFont);
        SetBkMode(hdc, oldMode);
        ::SetTextColor(hdc, oldColor);
    }

    // Buttons are painted last, over the title. Only one of maximize and restore is drawn, chosen
    // by the host's current state.
    if (HasPictures()) {
        DrawButton(hdc, CAPBTN_CLOSE);
        DrawButton(hdc, CAPBTN_MINIMIZE);
        if (m_dwButtonStyle & WS_MAXIMIZEBOX)
            DrawButton(hdc, HostMaximized() ? CAPBTN_RESTORE : CAPBTN_MAXIMIZE);
    }
    return 0;
}
