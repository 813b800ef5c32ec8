/*
 * Builds a list of contact rows, each with three hyperlinks (name, profile, add), an avatar, a
 * line of text and stored values. A row paints its own hover or selected background, a rounded
 * avatar with the text beside it, and its links. When a link fires, the row posts
 * WM_VIEW_CONTACTLINK carrying the row and the link's number. The list is a scroll view that
 * creates rows in AddItem and stacks them at one fixed height. It forwards mouse messages to every
 * row so that one selection replaces another, and it draws the rows and scroll bar clipped to its
 * area.
 */
#include "ContactList.h"

#include <cwchar>
#include <new>

#include "OwnedRow.h"
#include "ViewPaint.h"

namespace {
const wchar_t kProfileText[] = L"查看资料";
const wchar_t kAddText[] = L"加为好友";
const COLORREF kLinkColor = 0xEB7016;

} // namespace

// ---- CTContactItem ----

CTContactItem::CTContactItem(CTContactList* owner)
    : m_pOwner(owner), m_pAvatar(nullptr), m_lParamValue(0), m_selColor(0xADE9F5),
      m_hoverColor(0xE8FEFC), m_nFid(0), m_nAuth(0), m_szText{}
{
    // All three links use the same colour, both plain and hovered.
    for (CTHyperlink* link : {&m_name, &m_profile, &m_add})
        link->SetTextColor(kLinkColor, kLinkColor);
    m_profile.SetText(kProfileText);
    m_add.SetText(kAddText);
    // The row never paints a full background or border: Draw paints only the selected or hover
    // fill.
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BACKCOLOR | VSTYLE_BORDER);
}

CTContactItem::~CTContactItem()
{
    delete m_pAvatar;
}

int CTContactItem::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                          WORD id)
{
    CTView::Create(parent, style, extra, x, y, cx, cy, id);
    CTHyperlink* const links[3] = {&m_name, &m_profile, &m_add};
    // The numbers follow the same order as GetButton's indices 0, 1 and 2.
    const int numbers[3] = {CONTACTLINK_NAME, CONTACTLINK_PROFILE, CONTACTLINK_ADD};
    RowCreateLinks(this, this, links, numbers, 3);
    return 0;
}

int CTContactItem::SetFont(HFONT font)
{
    for (CTHyperlink* link : {&m_name, &m_profile, &m_add})
        link->SetFont(font);
    return 0;
}

int CTContactItem::GetScrollViewRect(RECT* rect)
{
    if (rect)
        OwnedRowScrollRect(m_pOwner, m_rect, rect);
    return 0;
}

int CTContactItem::SetRect(const RECT* rect)
{
    if (!rect)
        return 0;
    CTView::SetRect(rect);
    const RECT r = *rect;
    // Measured in the font the name link draws with, on the list's DC when the row has a list.
    const SIZE text = m_pOwner ? ListTextSize(m_pOwner, m_name.GetFont(), m_name.GetText())
                               : RowTextSize(m_name.GetFont(), m_name.GetText());
    // Name and link layout for a row {0,0,300,30}: the name starts at 0+30+5=35, after an avatar
    // square as wide as the row is tall. Add spans 240 to 290, and profile is shifted 65 to the
    // left, giving 175 to 225. All three links share the name's vertical span, which starts at
    // top+3.
    const int left = r.left + (r.bottom - r.top) + 5;
    const RECT name = {left, r.top + 3, left + text.cx, r.top + 3 + text.cy};
    m_name.SetRect(&name);
    const RECT add = {r.right - 60, name.top, r.right - 10, name.bottom};
    m_add.SetRect(&add);
    RECT profile = add;
    OffsetRect(&profile, -65, 0);
    m_profile.SetRect(&profile);
    return 0;
}

int CTContactItem::Draw(HDC hdc)
{
    RECT s;
    GetScrollViewRect(&s);
    // Selected takes precedence over hover when both flags are set.
    if (m_dwState & VSTATE_SELECTED)
        DrawBackground(hdc, &s, m_selColor);
    else if (m_dwState & VSTATE_HOVER)
        DrawBackground(hdc, &s, m_hoverColor);
    if (m_pAvatar && m_pAvatar->IsValid()) {
        // A 30-pixel row at left 0 gives the square {2,0,32,30}, which shrinks to {12,10,22,20}
        // after the 10-pixel inset.
        RECT square = {s.left + 2, s.top, s.left + 2 + (s.bottom - s.top), s.bottom};
        InflateRect(&square, -10, -10);
        {
            // The +1 is needed because a region made by CreateRoundRectRgn excludes its right and
            // bottom edges. The clip object lives only in this block, so the text and links are
            // drawn outside it.
            ViewClip clip(hdc, CreateRoundRectRgn(square.left, square.top, square.right + 1,
                                                  square.bottom + 1, 5, 5));
            ViewDrawPicture(m_pAvatar, hdc, square.left, square.top, square.right - square.left,
                            square.bottom - square.top, true);
        }
        // Without an avatar there is no square to place the text by: no text is drawn.
        RECT text = {square.right + 10, square.top, s.right, square.bottom};
        // In the font the host gave the row (kept by its links), not whatever the DC holds.
        HFONT font = m_name.GetFont();
        HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
        // Transparent mode keeps the hover or selected fill visible behind the text.
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, m_szText, -1, &text, DT_SINGLELINE | DT_VCENTER);
        SetBkMode(hdc, oldMode);
        if (oldFont)
            SelectObject(hdc, oldFont);
    }
    m_name.Draw(hdc);
    m_add.Draw(hdc);
    m_profile.Draw(hdc);
    return 0;
}

LRESULT CTContactItem::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message reaches all three links first, whatever the row does with it.
    for (CTHyperlink* link : {&m_name, &m_profile, &m_add})
        link->HandleMsg(host, message, wParam, lParam);
    POINT p = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        if (PtInRect(p)) {
            // A selected row never takes the hover flag, so its selected colour stays.
            if (!(m_dwState & (VSTATE_HOVER | VSTATE_SELECTED)))
                ModifyState(0, VSTATE_HOVER, 1);
        } else if (m_dwState & VSTATE_HOVER) {
            ModifyState(VSTATE_HOVER, 0, 1);
        }
        break;
    case WM_LBUTTONDOWN:
        // Each row of the list receives the press, so pressing one row selects it and deselects
        // every other row.
        if (PtInRect(p))
            ModifyState(0, VSTATE_SELECTED, 1);
        else if (m_dwState & VSTATE_SELECTED)
            ModifyState(VSTATE_SELECTED, 0, 1);
        break;
    case WM_MOUSELEAVE:
        if (m_dwState & VSTATE_HOVER)
            ModifyState(VSTATE_HOVER, 0, 1);
        break;
    default:
        break;
    }
    return 0;
}

int CTContactItem::Fire(CTView*, UINT, WPARAM wParam, LPARAM)
{
    // The row is cast to CTView* so that receivers cast the wParam back from that type. Posting
    // delivers the message after the link's handling returns.
    PostMessageW(m_hWnd, WM_VIEW_CONTACTLINK, reinterpret_cast<WPARAM>(static_cast<CTView*>(this)),
                 RowLinkNumber(this, wParam));
    return 0;
}

int CTContactItem::SetName(const wchar_t* name)
{
    return m_name.SetText(name);
}

int CTContactItem::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 512);
    return 0;
}

const wchar_t* CTContactItem::GetText()
{
    return m_szText;
}

int CTContactItem::SetImage(const wchar_t* path, int colour)
{
    // The old avatar is deleted before the replacement is made. If allocation fails the avatar
    // stays null, and Draw then shows neither the avatar nor the text.
    delete m_pAvatar;
    m_pAvatar = new (std::nothrow) CxImage;
    // A zero colour turns a loaded avatar grayscale.
    if (m_pAvatar && ViewLoadPng(m_pAvatar, path) && colour == 0)
        m_pAvatar->GrayScale();
    // The row repaints whether or not loading succeeded.
    Repaint();
    return 0;
}

CxImage* CTContactItem::GetImage()
{
    return m_pAvatar;
}

int CTContactItem::SetParam(long param)
{
    m_lParamValue = param;
    return 0;
}

long CTContactItem::GetParam()
{
    return m_lParamValue;
}

int CTContactItem::SetSelBackColor(COLORREF color)
{
    m_selColor = color;
    return 0;
}

int CTContactItem::SetMouseMoveColor(COLORREF color)
{
    m_hoverColor = color;
    return 0;
}

int CTContactItem::SetFid(int fid)
{
    m_nFid = fid;
    return 0;
}

int CTContactItem::GetFid()
{
    return m_nFid;
}

int CTContactItem::SetAuth(short auth)
{
    m_nAuth = auth;
    return 0;
}

short CTContactItem::GetAuth()
{
    return m_nAuth;
}

int CTContactItem::SetFidName(CString name)
{
    m_strFidName = name;
    return 0;
}

const wchar_t* CTContactItem::GetFidName()
{
    return m_strFidName.GetString();
}

CTHyperlink* CTContactItem::GetButton(int which)
{
    switch (which) {
    case 0:
        return &m_name;
    case 1:
        return &m_profile;
    case 2:
        return &m_add;
    default:
        // Any index other than 0 to 2 yields null.
        return nullptr;
    }
}

// ---- CTContactList ----

CTContactList::CTContactList() : m_nItemHeight(30)
{
    // Unlike its rows, the list paints its own background and border.
    m_dwStyle |= VSTYLE_BACKCOLOR | VSTYLE_BORDER;
    m_borderColor = 0xE3E1CF;
}

CTContactList::~CTContactList()
{
    RemoveAllChildItem();
    // Pairs with ListTextSize, which measures row names on this list's DC.
    ForgetListTextDC(this);
}

int CTContactList::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                          WORD id)
{
    return CTScrollView::Create(parent, style, extra, x, y, cx, cy, id);
}

int CTContactList::AddItem(const wchar_t* name, const wchar_t* text, const wchar_t* avatar,
                           long param, int colour, int fid, short auth)
{
    auto* row = new (std::nothrow) CTContactItem(this);
    if (!row)
        return -1;
    // Made, filled and placed apart from the window, which then repaints the row's place once.
    row->Create(nullptr, VSTYLE_DEFAULT, 0, 0, 0, 0, 0, 0);
    row->SetText(text);
    if (avatar)
        row->SetImage(avatar, colour);
    row->SetFid(fid);
    row->SetAuth(auth);
    row->SetParam(param);
    row->SetName(name);
    row->SetFidName(nullptr);
    JoinRow(this, row);
    // The row takes the list's font only after joining the list.
    row->SetFont(m_hFont);
    const int count = GetChildItemCount();
    StackAfterAppend(this, m_nItemHeight);
    ShowRow(this, row);
    // The count is read after the join, so the third row added returns index 2.
    return count - 1;
}

CTContactItem* CTContactList::GetItem(int index)
{
    return static_cast<CTContactItem*>(GetView(index));
}

int CTContactList::GetItemCount()
{
    return GetChildItemCount();
}

int CTContactList::SetItemData(int index, long value)
{
    return SetRowData(this, index, value);
}

long CTContactList::GetItemData(int index)
{
    return static_cast<long>(GetRowData(this, index));
}

int CTContactList::SetItemHeight(int height)
{
    m_nItemHeight = height;
    // The new height takes effect at the next Relayout or AddItem; existing rows are not moved
    // here.
    return 0;
}

int CTContactList::GetViewSize(SIZE& size)
{
    // Only the height is set, leaving the width untouched: for example, 4 rows at 30 pixels give
    // 120.
    size.cy = GetChildItemCount() * m_nItemHeight;
    return 0;
}

int CTContactList::Relayout()
{
    // Without a vertical bar the layout is left unchanged, and the list only repaints.
    if (m_pVScrollBar) {
        // The bars and rows lie in the list, which clips them to its area and repaints it whole
        // below: none of their moves needs its own repaint.
        DetachedView apart(this);
        CTScrollView::Relayout();
        StackRows(this, m_nItemHeight);
    }
    Repaint();
    return 0;
}

LRESULT CTContactList::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer;
    // ListFirstSteps may answer a message outright, and its answer is returned unchanged.
    if (ListFirstSteps(this, host, message, wParam, lParam, &answer))
        return answer;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE: {
        POINT p = ViewPointFromLParam(lParam);
        const bool leave = message == WM_MOUSELEAVE;
        // Presses, releases and moves outside the list reach no row. A leave reaches every row so
        // each one clears its hover flag.
        if (!leave && !PtInRect(p))
            return 0;
        for (int i = 0; i < GetChildItemCount(); ++i) {
            if (CTView* row = GetView(i))
                row->HandleMsg(host, message, wParam, lParam);
        }
        // Mouse messages inside the list report 1; a leave reports 0.
        return leave ? 0 : 1;
    }
    default:
        return 0;
    }
}

int CTContactList::Draw(HDC hdc)
{
    // A hidden list draws nothing, not even its border.
    if (!IsVisible())
        return 0;
    RECT s;
    GetScrollViewRect(&s);
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &s, m_bkColor);
    {
        ViewClip clip(hdc, CreateRectRgnIndirect(&s));
        DrawShownRows(this, hdc);
        DrawScrollBar(hdc);
    }
    // The border is drawn after the clip block, so the clip to the list's area does not cut it.
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
    return 0;
}
