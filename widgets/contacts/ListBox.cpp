/*
 * Shows a list box of CTLBItem rows that CTListBox owns and stacks m_nItemHeight apart. The list
 * holds the shared pictures (main, hover, presence, header border, close-mark pair), the selection
 * index and the colours that new rows copy. Each row reads the list's style to pick one of six
 * looks: image, tile, avatar, icon, close or plain text. The mouse handlers set VSTATE_HOVER,
 * VSTATE_SELECTED and VSTATE_PRESSED on rows and post WM_COMMAND codes: 1 for a selection, 2 for
 * the close mark, 5 for a double click, 0 after a right click. After removals and sorts,
 * SyncSelection rebuilds m_nCurSel from the rows' states.
 */
#include "ListBox.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <new>
#include <string>

#include "ContactsPaint.h"
#include "Container.h"
#include "OwnedRow.h"
#include "PresenceCell.h"
#include "ViewPaint.h"

namespace {

const int kEllipsisWidth = 13;
const COLORREF kAlternateEven = 0xF7F7F7;
const COLORREF kAlternateOdd = 0xFFFFFF;
const COLORREF kIconSelected = 0xF5DDAF;
const COLORREF kIconHover = 0xFFEFD7;
const COLORREF kIconPlain = 0xFFFFFF;

// Selects a font and a text colour for one look and puts back what the DC had.
class TextStyle {
public:
    // Only a font that is given is selected. The destructor puts back the font and the colour, and
    // deleting the copy operations keeps that restore to one.
    TextStyle(HDC hdc, HFONT font, COLORREF color)
        : m_hdc(hdc), m_oldFont(font ? SelectObject(hdc, font) : nullptr),
          m_oldColor(::SetTextColor(hdc, color))
    {
    }
    ~TextStyle()
    {
        if (m_oldFont)
            SelectObject(m_hdc, m_oldFont);
        ::SetTextColor(m_hdc, m_oldColor);
    }
    TextStyle(const TextStyle&) = delete;
    TextStyle& operator=(const TextStyle&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_oldFont;
    COLORREF m_oldColor;
};

bool LoadPicture(CxImage** slot, const wchar_t* path)
{
    // The old picture is replaced only when the allocation succeeds; otherwise false is returned
    // and the old one stays. The load result is not checked, so a file that fails to load still
    // replaces the old picture.
    auto* picture = new (std::nothrow) CxImage;
    if (!picture)
        return false;
    ViewLoadPng(picture, path);
    delete *slot;
    *slot = picture;
    return true;
}

// The rectangle of a picture of w x h centred in r.
RECT Centred(const RECT& r, long w, long h)
{
    // Example: r 100 wide and w 40 give left = r.left + 30. A picture larger than r gets a
    // negative offset and spills out equally on both sides.
    const int left = r.left + (r.right - r.left - static_cast<int>(w)) / 2;
    const int top = r.top + (r.bottom - r.top - static_cast<int>(h)) / 2;
    return RECT{left, top, left + static_cast<int>(w), top + static_cast<int>(h)};
}

// A picture of w x h placed `pad` pixels into r, centred vertically; a picture taller than the
// row gets a square of the row's height.
RECT PicturePlace(const RECT& r, int pad, long w, long h)
{
    // Example: a row 25 tall, a 16x16 picture and pad 10 give {left+10, top+4, left+26, top+20}. A
    // picture 32 tall gives {left+10, top, left+35, bottom}.
    const int rowHeight = r.bottom - r.top;
    if (h > rowHeight)
        return RECT{r.left + pad, r.top, r.left + pad + rowHeight, r.bottom};
    const int top = r.top + (rowHeight - static_cast<int>(h)) / 2;
    return RECT{r.left + pad, top, r.left + pad + static_cast<int>(w), top + static_cast<int>(h)};
}

void DrawInto(const CxImage* picture, HDC hdc, const RECT& r, bool smooth = false)
{
    ViewDrawPicture(picture, hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, smooth);
}

void DrawGrey(const CxImage* picture, HDC hdc, const RECT& r)
{
    // A grey copy is drawn. Nothing is drawn without a picture or when the conversion fails.
    CxImage grey;
    if (picture && picture->GrayScale(&grey))
        DrawInto(&grey, hdc, r);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CTLBItem

CTLBItem::CTLBItem(CTListBox* owner)
    : m_szText{}, m_pImage(nullptr), m_pStateImage(nullptr), m_itemData(0), m_wParamValue(1),
      m_bHitDel(0), m_selectedColor(0xF5DDAF), m_hoverColor(0xFFEFD7), m_textColor(0),
      m_bHoverColor(0), m_plainTextColor(0xFFFFFF), m_bNoSelBg(false), m_pOwner(owner),
      m_bTextLeft(false), m_szImagePath{}, m_nImageType(0), m_hParentWnd(nullptr)
{
    m_nRadius = 2;
}

CTLBItem::~CTLBItem()
{
    // The row owns its two pictures.
    delete m_pImage;
    delete m_pStateImage;
}

int CTLBItem::GetScrollViewRect(RECT* rect)
{
    if (!rect)
        return 0;
    *rect = m_rect;
    // The row's band is moved by the list's scroll offset, then shrunk by one pixel on each side,
    // so drawing stays just inside the band.
    ContactsScrollWithOwner(m_pOwner, rect);
    InflateRect(rect, -1, -1);
    return 0;
}

int CTLBItem::SetText(const wchar_t* text)
{
    m_szText[0] = L'\0';
    ViewCopyText(m_szText, text, 512);
    // The whole list repaints, not only this row.
    if (m_pOwner)
        m_pOwner->Repaint();
    return 0;
}

const wchar_t* CTLBItem::GetText()
{
    return m_szText;
}

int CTLBItem::SetImage(const wchar_t* path, bool repaint)
{
    delete m_pImage;
    m_pImage = new (std::nothrow) CxImage;
    if (!m_pImage)
        m_pImage = new (std::nothrow) CxImage;
    if (m_pImage) {
        // A load that succeeds records the path. One that fails reloads the last path that did
        // load, so a bad path keeps the previous picture.
        if (ViewLoadPng(m_pImage, path))
            ViewCopyText(m_szImagePath, path, 512);
        else if (m_szImagePath[0])
            ViewLoadPng(m_pImage, m_szImagePath);
    }
    if (repaint && m_pOwner)
        m_pOwner->Repaint();
    return 0;
}

int CTLBItem::SetImageState(const wchar_t* path, bool repaint)
{
    // A null path keeps the current state picture and only repaints. A failed allocation returns
    // without repainting.
    if (path && !LoadPicture(&m_pStateImage, path))
        return 0;
    if (repaint && m_pOwner)
        m_pOwner->Repaint();
    return 0;
}

int CTLBItem::SetParam(LPARAM param)
{
    m_itemData = param;
    return 0;
}

LPARAM CTLBItem::GetParam()
{
    return m_itemData;
}

int CTLBItem::SetWParam(UINT value)
{
    // Starts at 1. GetItem(UINT, int) finds rows by this value.
    m_wParamValue = value;
    return 0;
}

UINT CTLBItem::GetWParam()
{
    return m_wParamValue;
}

int CTLBItem::SetColorSelected(COLORREF color)
{
    m_selectedColor = color;
    return 0;
}

int CTLBItem::SetColorHover(COLORREF color)
{
    m_hoverColor = color;
    return 0;
}

int CTLBItem::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTLBItem::EnableHoverColor(int enable)
{
    m_bHoverColor = enable;
    return 0;
}

int CTLBItem::SetNoSelBgColor(bool on)
{
    m_bNoSelBg = on;
    return 0;
}

int CTLBItem::SetTextLeft(bool left)
{
    m_bTextLeft = left;
    return 0;
}

int CTLBItem::SetParentHwnd(HWND parent)
{
    m_hParentWnd = parent;
    return 0;
}

int CTLBItem::GetHitDelFlag()
{
    // Set by DrawSelection at each draw: 1 while the selected row's close mark was last drawn
    // hovered.
    return m_bHitDel;
}

POINT CTLBItem::CursorPoint()
{
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    // The cursor is returned in the client coordinates of the row's host window.
    ScreenToClient(m_hWnd, &cursor);
    return cursor;
}

bool CTLBItem::ShowsImage()
{
    // A picture is shown only when the row has LBISTYLE_IMAGE and a valid picture.
    return (m_dwStyle & LBISTYLE_IMAGE) && m_pImage && m_pImage->IsValid();
}

int CTLBItem::Draw(HDC hdc)
{
    if (!m_pOwner)
        return 0;
    RECT r, list, common;
    GetScrollViewRect(&r);
    m_pOwner->GetScrollViewRect(&list);
    // Rows outside the list's scrolled area are not drawn.
    if (!IntersectRect(&common, &r, &list))
        return 0;
    if (m_bHoverColor && (m_dwState & VSTATE_HOVER))
        ContactsFill(hdc, r, m_hoverColor);
    else
        DrawBackground(hdc, &r, m_bkColor);
    // The list's style picks the look. The first flag set wins, in the order image, tile, avatar,
    // icon, close; without any of them the text is drawn plainly.
    const DWORD look = m_pOwner->GetStyle();
    if (look & LBSTYLE_IMAGE) {
        DrawImageLook(hdc, r);
    } else if (look & LBSTYLE_TILE) {
        DrawTileLook(hdc, r);
    } else if (look & LBSTYLE_AVATAR) {
        DrawAvatarLook(hdc, r);
    } else if (look & LBSTYLE_ICON) {
        DrawIconLook(hdc, r);
    } else if (look & LBSTYLE_CLOSE) {
        DrawCloseLook(hdc, r);
    } else {
        {
            // The plain look selects no font. It uses m_plainTextColor when m_bNoSelBg is set, and
            // otherwise the DC's current colour. The text colour is set to black afterwards.
            TextStyle style(hdc, nullptr, m_bNoSelBg ? m_plainTextColor : GetTextColor(hdc));
            DrawTextW(hdc, m_szText, -1, &r, DT_SINGLELINE | DT_VCENTER);
        }
        ::SetTextColor(hdc, 0);
    }
    return 0;
}

void CTLBItem::DrawImageLook(HDC hdc, RECT r)
{
    const int h = r.bottom - r.top;
    COLORREF color = m_textColor;
    // A selected row in the image look is filled with its own background colour and its text turns
    // white.
    if ((m_dwState & VSTATE_SELECTED) && !m_bNoSelBg) {
        DrawBackground(hdc, &r, m_bkColor);
        color = 0xFFFFFF;
    }
    const bool picture = ShowsImage();
    if (picture) {
        const RECT p = PicturePlace(r, 10, m_pImage->GetWidth(), m_pImage->GetHeight());
        // A grey presence draws a grey copy without the state cell. Otherwise the state cell is
        // drawn 9x9 at the picture's bottom-right corner.
        if (PresenceIsGrey(m_dwState)) {
            DrawGrey(m_pImage, hdc, p);
        } else {
            DrawInto(m_pImage, hdc, p);
            PresenceDrawCell(m_pOwner->GetStateImage(), m_dwState, hdc,
                             RECT{p.right - 9, p.bottom - 9, p.right, p.bottom}, true);
        }
    }
    RECT own;
    CTView::GetScrollViewRect(&own);
    // Text starts past a square of the row's height plus 10, or plus 15 when left-aligned. For
    // example, a row 30 tall starts the text at left+40 or left+45. The right edge goes out to the
    // view's own scrolled rectangle, without the one-pixel inset.
    if (picture)
        r.left += h + (m_bTextLeft ? 15 : 10);
    r.right = own.right;
    TextStyle style(hdc, m_hFont, m_bNoSelBg ? m_plainTextColor : color);
    DrawTextW(hdc, m_szText, -1, &r, DT_SINGLELINE | DT_VCENTER | (m_bTextLeft ? 0 : DT_CENTER));
}

void CTLBItem::DrawTileLook(HDC hdc, RECT r)
{
    const bool selected = (m_dwState & VSTATE_SELECTED) != 0;
    // The background picture is the list's main picture for a selected row and its hover picture
    // for a hovered row.
    const CxImage* back = selected                     ? m_pOwner->GetImage()
                          : (m_dwState & VSTATE_HOVER) ? m_pOwner->GetMouseOverImage()
                                                       : nullptr;
    if (back && back->IsValid()) {
        const RECT at = Centred(r, back->GetWidth(), back->GetHeight());
        ViewDrawNatural(back, hdc, at.left, at.top);
    }
    // The main picture's size also gives the box that the text is centred in.
    const CxImage* tile = m_pOwner->GetImage();
    TextStyle style(hdc, m_hFont, selected ? 0xFFFFFF : 0);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (!tile || !tile->IsValid()) {
        DrawTextW(hdc, m_szText, -1, &r, format);
        return;
    }
    RECT t = Centred(r, tile->GetWidth(), tile->GetHeight());
    RECT measured = {0, 0, 0, 0};
    DrawTextW(hdc, m_szText, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    std::wstring shown = m_szText;
    // A text too wide for that box keeps its first four characters, then "...", then up to 99
    // characters from its first '['. For example, "Alexander[Online]" becomes "Alex...[Online]".
    if (measured.right - measured.left > t.right - t.left) {
        shown = std::wstring(m_szText, std::min<size_t>(4, wcslen(m_szText))) + L"...";
        if (const wchar_t* bracket = wcschr(m_szText, L'['))
            shown.append(bracket, std::min<size_t>(99, wcslen(bracket)));
    }
    DrawTextW(hdc, shown.c_str(), -1, &t, format);
}

// Returns the text colour: the row's own when unselected, black when selected. A selected row is
// filled and gets the close mark 5 pixels in from its right edge, centred vertically. m_bHitDel is
// reset at every draw, so it reflects only the last draw.
COLORREF CTLBItem::DrawSelection(HDC hdc, const RECT& r, bool* onMark)
{
    *onMark = false;
    COLORREF color = m_textColor;
    m_bHitDel = 0;
    if (!(m_dwState & VSTATE_SELECTED))
        return color;
    ContactsFill(hdc, r, m_selectedColor);
    color = 0;
    // The pair from ContactsCutPair: [0] normal, [1] hovered.
    const CxImage* marks = m_pOwner->m_pCloseImages;
    if (!marks)
        return color;
    const int w = static_cast<int>(marks[0].GetWidth());
    const int ch = static_cast<int>(marks[0].GetHeight());
    const int top = r.top + (r.bottom - r.top - ch) / 2;
    // Example: a row {0,0,200,25} with 13x13 marks gives c = {182,6,195,19}.
    const RECT c = {r.right - w - 5, top, r.right - 5, top + ch};
    if (m_dwState & VSTATE_HOVER) {
        const POINT cursor = CursorPoint();
        *onMark = ::PtInRect(&c, cursor) != 0;
    }
    m_bHitDel = *onMark ? 1 : 0;
    ViewDrawNatural(&marks[*onMark ? 1 : 0], hdc, c.left, c.top);
    return color;
}

void CTLBItem::DrawTextTail(HDC hdc, RECT r, COLORREF color)
{
    // kEllipsisWidth is always kept free on the right. A text wider than the rest gives up another
    // kEllipsisWidth, and "..." fills the gap. Trace for a row from 0 to 200: the limit is 187, so
    // a text 250 wide is cut at 174 and the dots go from 174 to 187.
    r.right -= kEllipsisWidth;
    TextStyle style(hdc, m_hFont, m_bNoSelBg ? m_plainTextColor : color);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(hdc, m_szText, static_cast<int>(wcslen(m_szText)), &size);
    if (size.cx > r.right - r.left) {
        r.right -= kEllipsisWidth;
        ::SetTextColor(hdc, color);
        DrawTextW(hdc, m_szText, -1, &r, DT_SINGLELINE | DT_VCENTER);
        RECT dots = {r.right, r.top, r.right + kEllipsisWidth, r.bottom};
        DrawTextW(hdc, L"...", -1, &dots, DT_SINGLELINE | DT_VCENTER);
    } else {
        DrawTextW(hdc, m_szText, -1, &r, DT_SINGLELINE | DT_VCENTER);
    }
}

void CTLBItem::DrawAvatarLook(HDC hdc, RECT r)
{
    const int h = r.bottom - r.top;
    bool onMark = false;
    const COLORREF color = DrawSelection(hdc, r, &onMark);
    if (ShowsImage()) {
        // The avatar square is the row's height, 5 pixels in, shrunk by 2. The picture is drawn
        // smoothly inside an ellipse one pixel smaller than the border picture, and the border is
        // drawn one pixel up and left to frame it. Without a valid border picture neither is
        // drawn, yet the text still moves past the square.
        RECT a = {r.left + 5, r.top, r.left + 5 + h, r.bottom};
        InflateRect(&a, -2, -2);
        const CxImage* border = m_pOwner->GetHeaderBorder();
        if (border && border->IsValid()) {
            const int b = static_cast<int>(border->GetWidth());
            {
                ViewClip clip(hdc, CreateEllipticRgn(a.left, a.top, a.left + b - 1, a.top + b - 1));
                ViewDrawPicture(m_pImage, hdc, a.left, a.top, b - 1, b - 1, true);
            }
            ViewDrawNatural(border, hdc, a.left - 1, a.top - 1);
        }
        r.left += h + 10;
    }
    DrawTextTail(hdc, r, color);
}

void CTLBItem::DrawIconLook(HDC hdc, RECT r)
{
    const bool selected = (m_dwState & VSTATE_SELECTED) != 0;
    // The icon look uses fixed fill colours, not the row's own colours.
    ContactsFill(hdc, r,
                 selected                     ? kIconSelected
                 : (m_dwState & VSTATE_HOVER) ? kIconHover
                                              : kIconPlain);
    int pad = 10;
    // Image type 1 uses pad 2 and a stretched picture. Type 2 moves the top down 5 and uses pad 5,
    // also stretched. Other types use pad 10 and draw the picture at natural size, 2 pixels lower.
    if (m_nImageType == 1) {
        pad = 2;
    } else if (m_nImageType == 2) {
        r.top += 5;
        pad = 5;
    }
    if (m_pImage) {
        const int h = r.bottom - r.top;
        RECT p = PicturePlace(r, pad, m_pImage->GetWidth(), m_pImage->GetHeight());
        // A picture that is not valid is reloaded from its last path while drawing, and its place
        // is worked out again.
        if (!m_pImage->IsValid() && m_szImagePath[0]) {
            ViewLoadPng(m_pImage, m_szImagePath);
            const int ih = static_cast<int>(m_pImage->GetHeight());
            p = ih > h ? RECT{r.left + pad, r.top, r.left + pad + h, r.bottom}
                       : RECT{r.left + pad, r.top, r.left + ih, r.bottom};
        }
        const DWORD presence = m_dwState & VSTATE_STATUS;
        const bool stretch = m_nImageType == 1 || m_nImageType == 2;
        CxImage grey;
        const CxImage* shown = m_pImage;
        // Presence values 0x0100 and 0x0200 draw a grey copy. With 0x0100 the state picture is
        // also left out.
        if ((presence == 0x0100 || presence == 0x0200) && m_pImage->GrayScale(&grey))
            shown = &grey;
        if (stretch)
            DrawInto(shown, hdc, p);
        else
            ViewDrawNatural(shown, hdc, p.left, p.top + 2);
        if (presence != 0x0100 && m_pStateImage)
            DrawInto(m_pStateImage, hdc, RECT{p.left + 9, p.top + 9, p.right, p.bottom});
    }
    // The text always starts 27 pixels in, with or without a picture.
    r.left += 27;
    TextStyle style(hdc, m_hFont, 0);
    DrawTextW(hdc, m_szText, -1, &r, DT_SINGLELINE | DT_VCENTER);
}

void CTLBItem::DrawCloseLook(HDC hdc, RECT r)
{
    bool onMark = false;
    const COLORREF color = DrawSelection(hdc, r, &onMark);
    // The host learns that the close mark of the pressed row is under the cursor; only a real
    // window is told (a NULL parent would make this a thread message).
    if (onMark && (m_dwState & VSTATE_PRESSED) && ::IsWindow(m_hParentWnd))
        PostMessageW(m_hParentWnd, WM_LBUTTONUP, 12, 24);
    DrawTextTail(hdc, r, color);
}

// ---------------------------------------------------------------------------------------------
// CTListBox

CTListBox::CTListBox()
    : m_nItemHeight(25), m_nCurSel(-1), m_pImage(nullptr), m_pHoverImage(nullptr),
      m_pStateImage(nullptr), m_pHeaderBorder(nullptr), m_pCloseImages(nullptr),
      m_selectedColor(0xF5DDAF), m_hoverColor(0xFFEFD7), m_bHoverColor(0), m_bRightMenu(0),
      m_bToolTip(0), m_bLineColor(0)
{
    // The list paints its own background and a border.
    m_dwStyle |= VSTYLE_BACKCOLOR | VSTYLE_BORDER;
    m_nRadius = 2;
}

CTListBox::~CTListBox()
{
    // ShowWindowMenu is called with 0 here; OnRButtonDown calls it with 1 to show the menu. This
    // comes before the rows are removed.
    m_menu.ShowWindowMenu(0, nullptr, nullptr, 0);
    RemoveAllChildItem();
    delete m_pImage;
    delete m_pHoverImage;
    delete m_pStateImage;
    delete m_pHeaderBorder;
    // delete[] matches the array that ContactsCutPair returns.
    delete[] m_pCloseImages;
    m_toolTip.DestroyWindow();
}

CTLBItem* CTListBox::Row(int index)
{
    return static_cast<CTLBItem*>(GetView(index));
}

RECT CTListBox::RowRect(int index)
{
    // Row index i lies i row heights below the first row. For example, index 3 with height 25 is
    // 75 pixels lower.
    RECT r = StackFirstRow(this, m_nItemHeight, 12, true);
    OffsetRect(&r, 0, index * m_nItemHeight);
    return r;
}

int CTListBox::AddString(const wchar_t* text)
{
    auto* row = new (std::nothrow) CTLBItem(this);
    if (!row)
        return -1;
    ViewCopyText(row->m_szText, text, 512);
    // The row copies the list's colours now, so later colour calls on the list reach only rows
    // added afterwards.
    row->m_selectedColor = m_selectedColor;
    row->m_hoverColor = m_hoverColor;
    row->m_bHoverColor = m_bHoverColor;
    const int n = GetItemCount();
    const int top = m_rect.top + n * m_nItemHeight;
    // The row is created at its final place below the n rows already there: the fourth row with
    // height 25 starts at top+75.
    row->Create(nullptr, VSTYLE_DEFAULT, 0, m_rect.left, top, m_rect.right - m_rect.left,
                m_nItemHeight, 0);
    JoinRow(this, row);
    const int index = n;
    if (m_bLineColor)
        row->SetBackgroundColor(index % 2 == 0 ? kAlternateEven : kAlternateOdd);
    LayoutAppended();
    ShowRow(this, row);
    return index;
}

void CTListBox::LayoutAppended()
{
    // Only the new row is placed; when StackAppendedRow cannot do that, the whole list is laid out
    // again.
    if (!StackAppendedRow(this, RowRect(0), m_nItemHeight, RelayoutBars(this)))
        Relayout();
}

CTLBItem* CTListBox::AddItem(const wchar_t* text, const wchar_t* imagePath, LPARAM data)
{
    const int index = AddString(text);
    CTLBItem* row = GetItem(index);
    if (!row)
        return nullptr;
    // The picture and LBISTYLE_IMAGE are set only when a path is given.
    if (imagePath) {
        row->SetImage(imagePath, true);
        row->ModifyStyle(0, LBISTYLE_IMAGE);
    }
    row->SetParam(data);
    // The row is already in place (AddString); a full layout would move no other row.
    return row;
}

int CTListBox::RemoveItem(int index)
{
    // Removing shifts the later indexes, so the selection index is rebuilt from the rows' states.
    if (index < 0 || index > GetItemCount())
        return -1;
    RemoveChildItemByIndex(static_cast<WORD>(index));
    SyncSelection();
    return 0;
}

int CTListBox::RemoveAllItem()
{
    RemoveAllChildItem();
    SyncSelection();
    return 0;
}

int CTListBox::GetItemCount()
{
    return GetChildItemCount();
}

CTLBItem* CTListBox::GetItem(int index)
{
    return Row(index);
}

CTLBItem* CTListBox::GetItem(UINT wParamValue, int data)
{
    CAutoLock lock(&m_childLock);
    for (CTView* view : m_children) {
        auto* row = static_cast<CTLBItem*>(view);
        // data below 1 matches any item data. The first match in child order is returned.
        if (row->m_wParamValue == wParamValue && (data < 1 || row->m_itemData == data))
            return row;
    }
    return nullptr;
}

int CTListBox::SetItemData(int index, LPARAM data)
{
    CTLBItem* row = Row(index);
    if (!row)
        return -1;
    // SetItemData and GetItemData use CTView's param. CTLBItem::SetParam and GetParam keep
    // m_itemData instead, a separate value.
    row->CTView::SetParam(data);
    return 0;
}

LPARAM CTListBox::GetItemData(int index)
{
    CTLBItem* row = Row(index);
    return row ? row->CTView::GetParam() : 0;
}

void CTListBox::SyncSelection()
{
    CAutoLock lock(&m_childLock);
    // The index of the first selected row in child order, or -1 when no row is selected.
    m_nCurSel = -1;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->GetState() & VSTATE_SELECTED) {
            m_nCurSel = static_cast<int>(i);
            return;
        }
    }
}

int CTListBox::SetCurSel(int index)
{
    CTLBItem* row = Row(index);
    if (!row)
        return -1;
    // An index with no row returns -1 and changes nothing. Otherwise the old row is deselected
    // before the new one is selected.
    if (CTLBItem* old = m_nCurSel != -1 ? Row(m_nCurSel) : nullptr)
        old->ModifyState(VSTATE_SELECTED, 0, 1);
    row->ModifyState(0, VSTATE_SELECTED, 1);
    m_nCurSel = index;
    return 0;
}

int CTListBox::GetCurSel()
{
    return m_nCurSel;
}

CTLBItem* CTListBox::HiTest(POINT& point)
{
    CAutoLock lock(&m_childLock);
    for (CTView* view : m_children) {
        if (view->PtInRect(point))
            return static_cast<CTLBItem*>(view);
    }
    return nullptr;
}

int CTListBox::Sort(bool (*compare)(const void*, const void*))
{
    if (!compare)
        return 0;
    {
        CAutoLock lock(&m_childLock);
        // std::sort needs compare to act as a strict less-than on the two rows. Relayout then
        // turns the new child order into the shown order, and SyncSelection makes the index follow
        // the selected row.
        std::sort(m_children.begin(), m_children.end(), [compare](CTView* a, CTView* b) {
            return compare(static_cast<const void*>(static_cast<CTLBItem*>(a)),
                           static_cast<const void*>(static_cast<CTLBItem*>(b)));
        });
    }
    Relayout();
    SyncSelection();
    return 0;
}

int CTListBox::Update()
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (CTLBItem* row = Row(i)) {
            row->Relayout();
            row->Repaint();
        }
    }
    return 0;
}

int CTListBox::SetItemHeight(int height)
{
    m_nItemHeight = height;
    return 0;
}

int CTListBox::SetImage(const wchar_t* path)
{
    // The allocation result is ignored.
    LoadPicture(&m_pImage, path);
    return 0;
}

int CTListBox::SetMouseOverImage(const wchar_t* path)
{
    if (path)
        LoadPicture(&m_pHoverImage, path);
    return 0;
}

int CTListBox::SetStateImage(const wchar_t* path)
{
    // Returns -1 for a null path or a failed allocation.
    if (!path || !LoadPicture(&m_pStateImage, path))
        return -1;
    return 0;
}

int CTListBox::SetHeaderBorder(const wchar_t* path)
{
    if (!path)
        return -1;
    LoadPicture(&m_pHeaderBorder, path);
    return 0;
}

int CTListBox::SetCloseImage(const wchar_t* path)
{
    if (!path)
        return 0;
    delete[] m_pCloseImages;
    // The old pair is deleted first. When ContactsCutPair returns NULL, DrawSelection draws no
    // marks.
    m_pCloseImages = ContactsCutPair(path, kContactsCloseSize);
    return 0;
}

CxImage* CTListBox::GetImage()
{
    return m_pImage;
}

CxImage* CTListBox::GetMouseOverImage()
{
    return m_pHoverImage;
}

CxImage* CTListBox::GetStateImage()
{
    return m_pStateImage;
}

CxImage* CTListBox::GetHeaderBorder()
{
    return m_pHeaderBorder;
}

CxImage* CTListBox::GetCloseImage()
{
    return m_pCloseImages;
}

int CTListBox::SetColorSelected(COLORREF color)
{
    m_selectedColor = color;
    return 0;
}

int CTListBox::SetColorHover(COLORREF color)
{
    m_hoverColor = color;
    // Setting a hover colour also switches hover colouring on; both reach only rows added
    // afterwards.
    m_bHoverColor = 1;
    return 0;
}

int CTListBox::EnableHoverColor(int enable)
{
    m_bHoverColor = enable;
    return 0;
}

int CTListBox::SetLineColor(int on)
{
    m_bLineColor = on;
    return 0;
}

int CTListBox::SetListToopTip(int on)
{
    m_bToolTip = on;
    return 0;
}

int CTListBox::OpenListRightMenu(int on)
{
    m_bRightMenu = on;
    // The two items are appended at every call, whatever `on` is.
    m_menu.AddMenuItem(L"编辑");
    m_menu.AddMenuItem(L"删除");
    return 0;
}

int CTListBox::ActivateToolTip(int show, const wchar_t* text)
{
    if (!show) {
        HideToolTip();
        return 0;
    }
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    // The tip appears 20 pixels below the cursor, in screen coordinates.
    cursor.y += 20;
    // The window is created at the first show with the list's font and the text. After that, a
    // null text keeps the current text and only moves the tip.
    if (!m_toolTip.IsWindow()) {
        m_toolTip.CreateEx(WS_EX_TOOLWINDOW, L"TOOLTIP", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, 0);
        m_toolTip.SetTipWindowFont(m_hFont);
        m_toolTip.NeedMultiLineShow(1);
        m_toolTip.SetToolTipText(text);
    } else if (text) {
        m_toolTip.ReSetText(text);
    }
    m_toolTip.ShowTipWindow(cursor);
    return 0;
}

void CTListBox::HideToolTip()
{
    if (m_toolTip.IsWindow())
        m_toolTip.HideTipWindow();
}

int CTListBox::ReleaseResource()
{
    m_toolTip.DestroyWindow();
    return 0;
}

int CTListBox::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    Relayout();
    return 0;
}

int CTListBox::ModifyState(DWORD remove, DWORD add, int redraw)
{
    // Losing hover hides the tooltip.
    if (m_bToolTip && (remove & VSTATE_HOVER))
        HideToolTip();
    // The same state change is passed to the first row, with a redraw.
    if (CTLBItem* first = Row(0))
        first->ModifyState(remove, add, 1);
    return CTView::ModifyState(remove, add, redraw);
}

int CTListBox::GetViewSize(SIZE& size)
{
    size.cx = m_rect.right - m_rect.left;
    // Example: 8 rows of 25 pixels give a height of 200.
    size.cy = GetItemCount() * m_nItemHeight;
    return 0;
}

int CTListBox::Relayout()
{
    {
        // The list clips its rows to its area, which it repaints whole below: no row's move
        // needs its own repaint.
        DetachedView apart(this);
        CTScrollView::Relayout();
        CAutoLock lock(&m_childLock);
        // Rows are placed one height apart in child order, starting at RowRect(0).
        RECT r = RowRect(0);
        for (CTView* row : m_children) {
            row->SetRect(&r);
            OffsetRect(&r, 0, m_nItemHeight);
        }
    }
    Repaint();
    return 0;
}

int CTListBox::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    // The clip is set before the background, so nothing is painted outside the scrolled area.
    ViewClip clip(hdc, CreateRectRgnIndirect(&r));
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &r, m_bkColor);
    CTView::Draw(hdc);
    DrawScrollBar(hdc);
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
    return 0;
}

LRESULT CTListBox::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ContactsRouteFirst(this, host, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(host, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDBClick(host, message, wParam, lParam);
    case WM_RBUTTONDOWN:
        return OnRButtonDown(host, message, wParam, lParam);
    case WM_MOUSELEAVE:
        return OnMouseLeave(host, message, wParam, lParam);
    default:
        return 0;
    }
}

bool CTListBox::SelectAt(POINT point, bool press)
{
    // One pass over the rows. A press clears every row's pressed flag, selects the row under the
    // point, and presses it again only if it was already selected. Rows that lose the selection
    // are remembered. When no row was hit, the last of them is selected again, so a press on empty
    // space keeps the selection. Returns whether any row's state changed.
    bool changed = false;
    int previous = -1;
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CTLBItem* row = Row(i);
        if (!row)
            continue;
        const DWORD before = row->GetState();
        if (press)
            row->ModifyState(VSTATE_PRESSED, 0, 1);
        if (row->PtInRect(point)) {
            if (press && (before & VSTATE_SELECTED))
                row->ModifyState(0, VSTATE_PRESSED, 1);
            m_nCurSel = i;
            row->ModifyState(0, VSTATE_SELECTED, 1);
            if (press) {
                const bool close = row->GetHitDelFlag() != 0;
                // Posted to the list's own window: code 2 with lparam 0 when the close mark was
                // drawn hovered, otherwise code 1 with the row index.
                PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(m_wId, close ? 2 : 1), close ? 0 : i);
            }
        } else if (before & VSTATE_SELECTED) {
            row->ModifyState(VSTATE_SELECTED, 0, 1);
            previous = i;
        }
        changed = changed || row->GetState() != before;
    }
    SyncSelection();
    if (m_nCurSel == -1 && previous != -1) {
        m_nCurSel = previous;
        if (CTLBItem* row = Row(previous))
            row->ModifyState(0, VSTATE_SELECTED, 1);
        changed = true;
    }
    return changed;
}

LRESULT CTListBox::OnLButtonDown(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    ::SetFocus(host);
    if (SelectAt(pt, true))
        Repaint();
    return 1;
}

LRESULT CTListBox::OnLButtonDBClick(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    // Code 5 carries no row index; the host reads the selection that the first press set.
    PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, 5), 0);
    return 1;
}

LRESULT CTListBox::OnRButtonDown(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    if (m_bToolTip)
        HideToolTip();
    // Selects first: the host asks for the selection while it handles the notification.
    int previous = -1;
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CTLBItem* row = Row(i);
        if (row && row->PtInRect(pt)) {
            m_nCurSel = i;
            row->ModifyState(0, VSTATE_SELECTED, 1);
        } else if (row && (row->GetState() & VSTATE_SELECTED)) {
            row->ModifyState(VSTATE_SELECTED, 0, 1);
            previous = i;
        }
    }
    NMHDR header = {nullptr, m_wId, static_cast<UINT>(NM_RCLICK)};
    // Sent, not posted, so the host handles it before the selection check below. Code 0 follows as
    // a posted command.
    SendMessageW(host, WM_NOTIFY, m_wId, reinterpret_cast<LPARAM>(&header));
    PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, 0), 0);
    SyncSelection();
    if (m_nCurSel == -1 && previous != -1) {
        m_nCurSel = previous;
        if (CTLBItem* row = Row(previous))
            row->ModifyState(0, VSTATE_SELECTED, 1);
    }
    if (m_bRightMenu && m_nCurSel != -1) {
        // The menu box is 120x62, 3 pixels right of and below the click, converted to screen
        // coordinates of the container's window.
        POINT at = {static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
        CTView* container = GetContainer();
        ClientToScreen(container ? container->GetHWnd() : m_hWnd, &at);
        RECT place = {at.x + 3, at.y + 3, at.x + 123, at.y + 65};
        m_menu.SetMenuFont(m_hFont);
        m_menu.ShowWindowMenu(1, &place, this, 3);
        // The container is told a menu is showing; DoWithMenuEvent tells it the menu is gone.
        if (auto* owner = dynamic_cast<CTContainer*>(container))
            owner->SetPopMenu(1);
    }
    return 0;
}

int CTListBox::DoWithMenuEvent(int item)
{
    if (auto* owner = dynamic_cast<CTContainer*>(GetContainer()))
        owner->SetPopMenu(0);
    // Menu items 0 and 1 are posted to the list's own window as WM_VIEW_LISTMENU.
    if ((item == 0 || item == 1) && ::IsWindow(m_hWnd))
        PostMessageW(m_hWnd, WM_VIEW_LISTMENU, 0, item);
    return 0;
}

LRESULT CTListBox::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    // Moves matter only in the avatar, tile, icon and close looks, checked in that order.
    const DWORD look = m_dwStyle;
    const bool avatar = (look & LBSTYLE_AVATAR) != 0;
    const bool tileOrIcon = !avatar && (look & (LBSTYLE_TILE | LBSTYLE_ICON));
    const bool close = !avatar && !tileOrIcon && (look & LBSTYLE_CLOSE);
    if (!avatar && !tileOrIcon && !close)
        return 0;
    const int count = GetItemCount();
    bool changed = false, left = false;
    CTLBItem* entered = nullptr;
    CTLBItem* within = nullptr;
    for (int i = 0; i < count; ++i) {
        CTLBItem* row = Row(i);
        if (!row)
            continue;
        const bool hovered = (row->GetState() & VSTATE_HOVER) != 0;
        if (row->PtInRect(pt)) {
            if (hovered) {
                within = row;
                // Moving within an already hovered row repaints except in the tile and icon looks:
                // the close and avatar looks test the cursor position while drawing.
                changed = changed || !tileOrIcon;
            } else {
                // Hover changes use no redraw of their own; one repaint below covers them all.
                row->ModifyState(0, VSTATE_HOVER, 0);
                entered = row;
                changed = true;
            }
        } else if (hovered) {
            row->ModifyState(VSTATE_HOVER, 0, 0);
            left = true;
            changed = true;
        }
    }
    // The tooltip is used only in the avatar look. Leaving a row hides it, entering a row shows
    // that row's text, and moving within a row moves the tip.
    if (avatar && m_bToolTip) {
        if (left)
            HideToolTip();
        if (entered)
            ActivateToolTip(1, entered->GetText());
        else if (within)
            ActivateToolTip(1, nullptr);
    }
    if (changed)
        Repaint();
    return 1;
}

LRESULT CTListBox::OnMouseLeave(HWND, UINT, WPARAM, LPARAM)
{
    bool hovered = false;
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CTLBItem* row = Row(i);
        // Every hovered row loses hover, and the list repaints once if any did.
        if (row && (row->GetState() & VSTATE_HOVER)) {
            row->ModifyState(VSTATE_HOVER, 0, 0);
            hovered = true;
        }
    }
    if (m_bToolTip)
        HideToolTip();
    if (hovered)
        Repaint();
    return 0;
}
