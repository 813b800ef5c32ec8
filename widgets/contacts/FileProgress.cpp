/*
 * Shows a list of file transfer rows. Each CTProgressItem draws a type icon, status texts, three
 * links and a progress bar, and posts WM_VIEW_FILELINK when one of its links is clicked.
 * CTFileProgress owns the rows, stacks them m_nItemHeight apart, passes mouse messages to them and
 * bounds each row's painting for partial repaints. All rows of the process share two caches: the
 * link text sizes of the last font measured (MeasureLinks), and shell icons per extension, counted
 * by TypeIcons. A row is created (Create) before SetRect places its links; it takes its icon in
 * SetFileNameShow and lets go of it in its destructor.
 */
#include "FileProgress.h"

#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <new>

#include "OwnedRow.h"
#include "ViewPaint.h"

namespace {
const wchar_t kAcceptText[] = L"接收";
const wchar_t kSaveAsText[] = L"另存为";
const wchar_t kDeclineText[] = L"拒绝";
const COLORREF kStateColor = 0x808080;

void DrawRowText(HDC hdc, const wchar_t* text, RECT rect, UINT format)
{
    // An empty text is not drawn at all.
    if (text[0])
        DrawTextW(hdc, text, -1, &rect, format);
}

// The sizes of the three link texts in one font. A row measures them at every move, and the rows
// of a list share a font: the last font's sizes are kept, checked against the font's description
// so that a new font in a freed handle is measured again.
struct LinkSizes {
    SIZE accept;
    SIZE saveAs;
    SIZE decline;
};

LinkSizes MeasureLinks(HFONT font)
{
    // These statics are shared by every row of every list; the lock keeps the comparison and the
    // refresh together for any thread that calls here.
    static SRWLOCK lock = SRWLOCK_INIT;
    static HFONT lastFont;
    static LOGFONTW lastDescription;
    static LinkSizes last;
    LOGFONTW description = {};
    if (font)
        GetObjectW(font, sizeof description, &description);
    AcquireSRWLockExclusive(&lock);
    // The sizes are measured again when the handle changes, when the same handle now describes
    // another font, or when nothing has been measured yet (the accept text still has zero height).
    if (font != lastFont || memcmp(&description, &lastDescription, sizeof description) != 0 ||
        !last.accept.cy) {
        TextMeasure measure(font);
        last = {measure.Size(kAcceptText), measure.Size(kSaveAsText), measure.Size(kDeclineText)};
        lastFont = font;
        lastDescription = description;
    }
    const LinkSizes sizes = last;
    ReleaseSRWLockExclusive(&lock);
    return sizes;
}

// The extension the shell takes a name's file type from: the last dot's part of the last path
// part, none when a space follows the dot.
std::wstring TypeExtension(const wchar_t* name)
{
    const wchar_t* dot = nullptr;
    // Trace: for "C:\a.b\file.tar.gz" the backslash drops the dot of "a.b" and the last dot wins,
    // giving ".gz". For "notes. old" the space after the dot drops it, giving none.
    for (const wchar_t* p = name; *p; ++p) {
        if (*p == L'\\' || *p == L' ')
            dot = nullptr;
        else if (*p == L'.')
            dot = p;
    }
    // The result includes the dot, for example ".txt".
    return dot ? dot : L"";
}

// True when a registered icon location of the type names the file itself (%1, %L, %*).
bool NamesTheFile(const std::wstring& key)
{
    wchar_t value[MAX_PATH * 2] = {};
    // The size is in bytes. RRF_NOEXPAND keeps the %-sequences in the value so they can be looked
    // for.
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return false;
    // Each % is checked: %1 to %9, %*, %L and %l name the file. "%SystemRoot%\x.dll" gives false,
    // because neither % is followed by one of these.
    for (const wchar_t* p = wcschr(value, L'%'); p; p = wcschr(p + 1, L'%')) {
        if (iswdigit(p[1]) || p[1] == L'*' || p[1] == L'L' || p[1] == L'l')
            return true;
    }
    return false;
}

// Whether the shell may draw a file of this type with an icon taken from the file itself (a
// program's own icon, an icon handler): such icons are looked up for each name.
bool IconFollowsTheFile(const std::wstring& extension)
{
    if (extension.empty())
        return false;
    wchar_t type[MAX_PATH] = {};
    DWORD size = sizeof type;
    std::wstring typeKey = extension;
    // The extension's default value names its type key. When it has none, the extension key itself
    // is used as the type.
    if (RegGetValueW(HKEY_CLASSES_ROOT, extension.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, type,
                     &size) == ERROR_SUCCESS &&
        type[0])
        typeKey = type;
    HKEY handler = nullptr;
    // A registered icon handler means the shell asks code for the icon of each file separately.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (typeKey + L"\\shellex\\IconHandler").c_str(), 0, KEY_READ,
                      &handler) == ERROR_SUCCESS) {
        RegCloseKey(handler);
        return true;
    }
    // The DefaultIcon of both the extension and the type is checked.
    return NamesTheFile(extension + L"\\DefaultIcon") || NamesTheFile(typeKey + L"\\DefaultIcon");
}

// Shell icons of file types whose icon depends on the extension alone: one icon per extension,
// shared by the rows that show it and destroyed with the last of them.
class TypeIcons {
public:
    // Returns the icon to draw for a name. A known extension gets one more row and the same icon.
    // Otherwise the shell is asked, and the icon is shared only when it depends on the extension
    // alone. An unshared icon stays out of both maps and belongs to the calling row, so Release
    // destroys it outright.
    HICON Acquire(const wchar_t* name)
    {
        const std::wstring extension = TypeExtension(name);
        AcquireSRWLockExclusive(&m_lock);
        auto found = m_byExtension.find(extension);
        HICON icon = nullptr;
        if (found != m_byExtension.end()) {
            ++found->second.rows;
            icon = found->second.icon;
        } else {
            icon = LookUp(name);
            if (icon && !IconFollowsTheFile(extension)) {
                m_byExtension[extension] = {icon, 1};
                m_extensionOf[icon] = extension;
            }
        }
        ReleaseSRWLockExclusive(&m_lock);
        return icon;
    }

    // A row lets go of its icon: a shared one is destroyed with its last row.
    void Release(HICON icon)
    {
        if (!icon)
            return;
        AcquireSRWLockExclusive(&m_lock);
        // m_extensionOf leads back from the handle, so a row needs only its icon to let go of it.
        // A handle not found there belongs to one row.
        auto shared = m_extensionOf.find(icon);
        bool destroy = true;
        if (shared != m_extensionOf.end()) {
            auto entry = m_byExtension.find(shared->second);
            // When the count reaches zero, both map entries go before the icon is destroyed.
            destroy = --entry->second.rows == 0;
            if (destroy) {
                m_byExtension.erase(entry);
                m_extensionOf.erase(shared);
            }
        }
        ReleaseSRWLockExclusive(&m_lock);
        // The icon is destroyed after the lock is released.
        if (destroy)
            DestroyIcon(icon);
    }

private:
    static HICON LookUp(const wchar_t* name)
    {
        SHFILEINFOW info = {};
        // SHGFI_USEFILEATTRIBUTES makes the shell go by the name alone, so the file need not
        // exist. The zeroed hIcon stays null when no icon is returned.
        SHGetFileInfoW(name, 0, &info, sizeof info,
                       SHGFI_TYPENAME | SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES);
        return info.hIcon;
    }

    struct Shared {
        HICON icon;
        int rows;
    };
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::map<std::wstring, Shared> m_byExtension;
    std::map<HICON, std::wstring> m_extensionOf;
};

TypeIcons& RowIcons()
{
    // The cache is allocated once and never deleted, so it outlives every row that may still
    // release an icon.
    static auto* icons = new TypeIcons;
    return *icons;
}

// Where a row draws its icon and texts in its scrolled rectangle s. Texts are clipped to their
// rectangles, which reach below a row shorter than they need.
struct RowPlaces {
    POINT icon;
    RECT state;
    RECT name;
    RECT speed;
    RECT size;
    RECT progress;
};

// Trace with s = {0,0,400,100}: icon at (10,10), state {50,10,370,27}, name {50,27,370,44}, speed
// {10,57,330,74}, size {10,57,390,74}, progress {10,74,330,91}.
RowPlaces PlacesIn(const RECT& s)
{
    RowPlaces p;
    p.icon = {s.left + 10, s.top + 10};
    p.state = {s.left + 50, s.top + 10, s.right - 30, s.top + 27};
    p.name = p.state;
    OffsetRect(&p.name, 0, 17);
    p.speed = p.name;
    OffsetRect(&p.speed, -40, 30);
    p.size = p.speed;
    p.size.right = s.right - 10;
    p.progress = p.speed;
    p.progress.left = s.left + 10;
    OffsetRect(&p.progress, 0, 17);
    return p;
}

// How far past its drawn area a view may paint (antialiased edges, focus marks): a partial paint
// draws every view whose area so grown meets it.
const int kOverdraw = 5;

// Everything a transfer row may paint: its band, its icon (drawn at the system's icon size) and
// texts, and its links and bar wherever they are. Any other child: its own and its views' areas.
RECT TransferDrawnArea(CTView* child)
{
    // Children that are not transfer rows are measured by RowDrawnArea.
    auto* row = dynamic_cast<CTProgressItem*>(child);
    if (!row)
        return RowDrawnArea(child);
    RECT s;
    row->GetScrollViewRect(&s);
    const RowPlaces p = PlacesIn(s);
    RECT area = s;
    const RECT icon = {p.icon.x, p.icon.y, p.icon.x + GetSystemMetrics(SM_CXICON),
                       p.icon.y + GetSystemMetrics(SM_CYICON)};
    // A text rectangle turns empty in a narrow row. For example, the state rectangle is empty at
    // 80 pixels wide or less (left +50 meets right -30). Empty rectangles are left out.
    for (const RECT& text : {icon, p.state, p.name, p.speed, p.size, p.progress}) {
        if (!IsRectEmpty(&text))
            UnionRect(&area, &area, &text);
    }
    // Buttons 1 to 3 cover all three links.
    CTView* parts[4] = {row->GetButton(1), row->GetButton(2), row->GetButton(3),
                        row->GetProgressCtrl()};
    for (CTView* part : parts) {
        RECT drawn;
        ViewDrawnArea(part, &drawn);
        UnionRect(&area, &area, &drawn);
    }
    InflateRect(&area, kOverdraw, kOverdraw);
    return area;
}
} // namespace

// ---- CTProgressItem ----

CTProgressItem::CTProgressItem(HWND host, CTFileProgress* owner)
    : m_szShowFileName{}, m_szFileName{}, m_szStateText{}, m_szSpeedText{}, m_szFileSizeText{},
      m_szProgressText{}, m_hIcon(nullptr), m_pOwner(owner), m_nID(0), m_nState(0), m_dwThreadID(0),
      m_pThreadPara(nullptr), m_hThread(nullptr)
{
    // The host window is where Fire posts its messages.
    m_hWnd = host;
    m_progress.SetRange(0, 100);
    m_progress.SetStep(10);
    m_progress.SetRadius(2);
}

CTProgressItem::~CTProgressItem()
{
    // A shared icon is destroyed only when its last row lets go of it.
    RowIcons().Release(m_hIcon);
    // The owner's thread parameter and handle are neither freed nor closed here.
    m_pThreadPara = nullptr;
    m_hThread = nullptr;
}

CTProgressItem& CTProgressItem::operator=(const CTProgressItem& other)
{
    m_lParam = other.m_lParam;
    return *this;
}

int CTProgressItem::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                           WORD id)
{
    CreateLastChild(this, parent, style, extra, x, y, cx, cy, id);
    CTHyperlink* const links[3] = {&m_accept, &m_saveAs, &m_decline};
    const int numbers[3] = {FILELINK_ACCEPT, FILELINK_SAVEAS, FILELINK_DECLINE};
    // The numbers pair with the links in order: accept 1, save-as 2, decline 3. These are the
    // FILELINK values that Fire posts.
    RowCreateLinks(this, this, links, numbers, 3);
    m_accept.SetText(kAcceptText);
    m_saveAs.SetText(kSaveAsText);
    m_decline.SetText(kDeclineText);
    // The bar's id is the low 16 bits of the row's own address.
    m_progress.Create(this, VSTYLE_DEFAULT, 0, 0, 0, 0, 0,
                      static_cast<WORD>(reinterpret_cast<UINT_PTR>(static_cast<CTView*>(this))));
    // The owner's image path is read only here, so a later SetProgressImage does not reach rows
    // that already exist.
    if (m_pOwner)
        m_progress.SetImage(m_pOwner->GetProgressImage());
    return 0;
}

int CTProgressItem::SetFont(HFONT font)
{
    m_hFont = font;
    // The progress bar is not given the font.
    for (CTHyperlink* link : {&m_accept, &m_decline, &m_saveAs})
        link->SetFont(font);
    return 0;
}

int CTProgressItem::GetScrollViewRect(RECT* rect)
{
    if (rect)
        OwnedRowScrollRect(m_pOwner, m_rect, rect);
    return 0;
}

int CTProgressItem::SetRect(const RECT* rect)
{
    if (!rect)
        return 0;
    CTView::SetRect(rect);
    const RECT r = *rect;
    // The sizes come from the shared cache of the last font.
    const LinkSizes sizes = MeasureLinks(m_hFont);
    const SIZE accept = sizes.accept, saveAs = sizes.saveAs, decline = sizes.decline;
    // Trace with r = {0,0,400,100}, accept 30x15, save-as 45 wide and decline 30 wide. Accept is
    // {10,75,40,90}. Save-as is accept moved 55 right, widened by 15: {65,75,110,90}. Decline is
    // {360,75,390,90}.
    RECT a = {r.left, r.bottom - accept.cy, r.left + accept.cx, r.bottom};
    OffsetRect(&a, 10, -10);
    m_accept.SetRect(&a);
    RECT s = a;
    OffsetRect(&s, saveAs.cx + 10, 0);
    s.right += saveAs.cx / 3;
    m_saveAs.SetRect(&s);
    const RECT d = {r.right - decline.cx - 10, a.top, r.right - 10, a.bottom};
    m_decline.SetRect(&d);
    // A 100-pixel row gives the bar {10,45,390,55}. A row of 90 pixels or less gives a bar whose
    // bottom does not lie below its top.
    const RECT bar = {r.left + 10, r.top + 45, r.right - 10, r.bottom - 45};
    m_progress.SetRect(&bar);
    return 0;
}

int CTProgressItem::Draw(HDC hdc)
{
    // The links and the bar are drawn first, and the texts over them.
    m_accept.Draw(hdc);
    m_saveAs.Draw(hdc);
    m_decline.Draw(hdc);
    m_progress.Draw(hdc);
    RECT s;
    GetScrollViewRect(&s);
    const RowPlaces places = PlacesIn(s);
    if (m_hIcon)
        DrawIcon(hdc, places.icon.x, places.icon.y, m_hIcon);
    // The font is selected only when the row has one. The background mode and font are put back
    // afterwards; only the state line changes the text colour.
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const UINT line = DT_SINGLELINE | DT_VCENTER;
    const COLORREF oldColor = SetTextColor(hdc, kStateColor);
    DrawRowText(hdc, m_szStateText, places.state, line);
    SetTextColor(hdc, oldColor);
    DrawRowText(hdc, m_szShowFileName, places.name, line);
    DrawRowText(hdc, m_szSpeedText, places.speed, line);
    DrawRowText(hdc, m_szFileSizeText, places.size, line | DT_RIGHT);
    DrawRowText(hdc, m_szProgressText, places.progress, line);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
    return 0;
}

LRESULT CTProgressItem::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Links are tried in the order decline, accept, save-as. The first link that takes the message
    // ends the search, and the row answers 1.
    for (CTHyperlink* link : {&m_decline, &m_accept, &m_saveAs}) {
        if (link->HandleMsg(host, message, wParam, lParam))
            return 1;
    }
    return 0;
}

int CTProgressItem::Fire(CTView*, UINT, WPARAM wParam, LPARAM)
{
    const int number = RowLinkNumber(this, wParam);
    // The lparam packs the row id low and the link number high. For example, row id 4 with decline
    // (3) gives 0x00030004.
    PostMessageW(m_hWnd, WM_VIEW_FILELINK, reinterpret_cast<WPARAM>(m_pOwner),
                 MAKELONG(m_wId, number));
    return 0;
}

int CTProgressItem::SetFileNameShow(const wchar_t* name)
{
    // The icon is looked up from the shown name, not from m_szFileName.
    ViewCopyText(m_szShowFileName, name, MAX_PATH);
    // A new icon replaces (and lets go of) the old one.
    HICON icon = RowIcons().Acquire(m_szShowFileName);
    // Acquiring before releasing keeps a shared icon alive when the extension stays the same: its
    // count goes 1, 2, 1 instead of reaching zero.
    RowIcons().Release(m_hIcon);
    m_hIcon = icon;
    Repaint();
    return 0;
}

int CTProgressItem::GetShowFileName(wchar_t* out)
{
    ViewCopyText(out, m_szShowFileName, MAX_PATH);
    return 0;
}

int CTProgressItem::SetFileName(const wchar_t* name)
{
    ViewCopyText(m_szFileName, name, MAX_PATH);
    return 0;
}

int CTProgressItem::GetFileName(wchar_t* out)
{
    ViewCopyText(out, m_szFileName, MAX_PATH);
    return 0;
}

int CTProgressItem::SetStateText(const wchar_t* text)
{
    // Each status text is cut to its 128-character buffer, and the row repaints.
    ViewCopyText(m_szStateText, text, 128);
    Repaint();
    return 0;
}

int CTProgressItem::SetSpeedText(const wchar_t* text)
{
    ViewCopyText(m_szSpeedText, text, 128);
    Repaint();
    return 0;
}

int CTProgressItem::SetFileSizeText(const wchar_t* text)
{
    ViewCopyText(m_szFileSizeText, text, 128);
    Repaint();
    return 0;
}

int CTProgressItem::SetProgressText(const wchar_t* text)
{
    ViewCopyText(m_szProgressText, text, 128);
    Repaint();
    return 0;
}

const wchar_t* CTProgressItem::GetFileSizeText()
{
    return m_szFileSizeText;
}

CTProgressCtrl* CTProgressItem::GetProgressCtrl()
{
    return &m_progress;
}

CTHyperlink* CTProgressItem::GetButton(int which)
{
    switch (which) {
    case 1:
        return &m_accept;
    case 2:
        return &m_decline;
    case 3:
        return &m_saveAs;
    default:
        return nullptr;
    }
}

int CTProgressItem::SetValue(const std::string& value)
{
    m_value = value;
    return 0;
}

std::string CTProgressItem::GetValue()
{
    return m_value;
}

int CTProgressItem::SetID(int id)
{
    m_nID = id;
    return 0;
}

int CTProgressItem::GetID()
{
    return m_nID;
}

int CTProgressItem::SetState(int state)
{
    m_nState = state;
    return 0;
}

int CTProgressItem::GetState()
{
    return m_nState;
}

int CTProgressItem::SetThreadID(DWORD id)
{
    m_dwThreadID = id;
    return 0;
}

DWORD CTProgressItem::GetThreadID()
{
    return m_dwThreadID;
}

int CTProgressItem::SetThreadPara(void* parameter)
{
    m_pThreadPara = parameter;
    return 0;
}

void* CTProgressItem::GetThreadPara()
{
    return m_pThreadPara;
}

int CTProgressItem::SetThreadHandle(HANDLE handle)
{
    m_hThread = handle;
    return 0;
}

HANDLE CTProgressItem::GetThreadHandle()
{
    return m_hThread;
}

// ---- CTFileProgress ----

CTFileProgress::CTFileProgress() : m_nItemHeight(100), m_szProgressImage{}
{
    // The list paints its own background colour.
    m_dwStyle |= VSTYLE_BACKCOLOR;
}

CTFileProgress::~CTFileProgress()
{
    // The list owns its rows and removes them all here.
    RemoveAllChildItem();
}

CTProgressItem* CTFileProgress::AddItem(const wchar_t* name, long value)
{
    // A failed allocation returns null and adds nothing.
    auto* row = new (std::nothrow) CTProgressItem(m_hWnd, this);
    if (!row)
        return nullptr;
    const int count = GetChildItemCount();
    {
        // While this join is open, any Relayout of the list returns at once. The row's Create,
        // SetFont and SetFileNameShow therefore trigger no full layout, and StackAfterAppend
        // places the row once the scope ends.
        RowJoin joining(this, m_nItemHeight);
        joining.SetRow(row);
        row->Create(this, VSTYLE_DEFAULT, 0, 0, 0, 0, 0, static_cast<WORD>(count));
        row->CTView::SetParam(value);
        row->SetFont(m_hFont);
        row->SetFileNameShow(name);
    }
    StackAfterAppend(this, m_nItemHeight);
    return row;
}

CTProgressItem* CTFileProgress::GetItem(int index)
{
    return static_cast<CTProgressItem*>(GetView(index));
}

CTProgressItem* CTFileProgress::GetItemById(WORD id)
{
    return static_cast<CTProgressItem*>(GetChildItemById(id));
}

int CTFileProgress::RemoveItemById(WORD id)
{
    return RemoveChildItemById(id);
}

int CTFileProgress::RemoveItem(int index)
{
    // The index is checked before it is narrowed to a WORD.
    if (index < 0 || index >= GetChildItemCount())
        return -1;
    return RemoveChildItemByIndex(static_cast<WORD>(index));
}

int CTFileProgress::GetItemCount()
{
    return GetChildItemCount();
}

int CTFileProgress::SetItemData(int index, long value)
{
    return SetRowData(this, index, value);
}

long CTFileProgress::GetItemData(int index)
{
    return static_cast<long>(GetRowData(this, index));
}

int CTFileProgress::SetItemHeight(int height)
{
    m_nItemHeight = height;
    return 0;
}

int CTFileProgress::SetProgressImage(const wchar_t* path)
{
    ViewCopyText(m_szProgressImage, path, MAX_PATH);
    return 0;
}

const wchar_t* CTFileProgress::GetProgressImage()
{
    return m_szProgressImage;
}

int CTFileProgress::GetViewSize(SIZE& size)
{
    // Only the height is set: row count times row height. The width stays as the caller left it.
    size.cy = GetChildItemCount() * m_nItemHeight;
    return 0;
}

int CTFileProgress::Relayout()
{
    if (RowJoin::Joining(this))
        return 0;
    CTScrollView::Relayout();
    // Rows are restacked only when the list has a vertical scroll bar.
    if (m_pVScrollBar)
        StackRows(this, m_nItemHeight);
    Repaint();
    return 0;
}

LRESULT CTFileProgress::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer;
    if (ListFirstSteps(this, host, message, wParam, lParam, &answer))
        return answer;
    POINT p = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        if (!PtInRect(p))
            return 0;
        // Every row sees the move, so rows the cursor has left can also update their hover.
        for (int i = 0; i < GetChildItemCount(); ++i) {
            if (CTView* row = GetView(i))
                row->HandleMsg(host, message, wParam, lParam);
        }
        return 1;
    case WM_LBUTTONDOWN:
        if (!PtInRect(p))
            return 0;
        // A press stops at the first row that takes it. The list answers 1 for any press inside
        // its area.
        for (int i = 0; i < GetChildItemCount(); ++i) {
            CTView* row = GetView(i);
            if (row && row->HandleMsg(host, message, wParam, lParam))
                break;
        }
        return 1;
    case WM_LBUTTONUP:
        // A release is not tested against the list's area, so a press that began inside is still
        // delivered. The first nonzero row answer is returned.
        for (int i = 0; i < GetChildItemCount(); ++i) {
            CTView* row = GetView(i);
            if (!row)
                continue;
            if (LRESULT result = row->HandleMsg(host, message, wParam, lParam))
                return result;
        }
        return 0;
    case WM_MOUSELEAVE:
        // A mouse leave reaches every row, and the list answers 0.
        for (int i = 0; i < GetChildItemCount(); ++i) {
            if (CTView* row = GetView(i))
                row->HandleMsg(host, message, wParam, lParam);
        }
        return 0;
    default:
        return 0;
    }
}

int CTFileProgress::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT s;
    GetScrollViewRect(&s);
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &s, m_bkColor);
    // Clipping to the scrolled rectangle cuts rows that are scrolled partly out of view.
    ViewClip clip(hdc, CreateRectRgnIndirect(&s));
    // The view tree draws every child that holds views of its own, wherever it lies: the rows,
    // whose whole drawing TransferDrawnArea bounds, are left out where the paint is not.
    DrawShownRows(this, hdc, TransferDrawnArea);
    DrawScrollBar(hdc);
    DrawBorder(hdc);
    return 0;
}
