#include "FileProgress.h"

#include <shellapi.h>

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
    if (text[0])
        DrawTextW(hdc, text, -1, &rect, format);
}
} // namespace

// ---- CTProgressItem ----

CTProgressItem::CTProgressItem(HWND host, CTFileProgress* owner)
    : m_szShowFileName{}, m_szFileName{}, m_szStateText{}, m_szSpeedText{}, m_szFileSizeText{},
      m_szProgressText{}, m_hIcon(nullptr), m_pOwner(owner), m_nID(0), m_nState(0), m_dwThreadID(0),
      m_pThreadPara(nullptr), m_hThread(nullptr)
{
    m_hWnd = host;
    m_progress.SetRange(0, 100);
    m_progress.SetStep(10);
    m_progress.SetRadius(2);
}

CTProgressItem::~CTProgressItem()
{
    if (m_hIcon)
        DestroyIcon(m_hIcon);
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
    CTView::Create(parent, style, extra, x, y, cx, cy, id);
    CTHyperlink* const links[3] = {&m_accept, &m_saveAs, &m_decline};
    const int numbers[3] = {FILELINK_ACCEPT, FILELINK_SAVEAS, FILELINK_DECLINE};
    RowCreateLinks(this, this, links, numbers, 3);
    m_accept.SetText(kAcceptText);
    m_saveAs.SetText(kSaveAsText);
    m_decline.SetText(kDeclineText);
    m_progress.Create(this, VSTYLE_DEFAULT, 0, 0, 0, 0, 0,
                      static_cast<WORD>(reinterpret_cast<UINT_PTR>(static_cast<CTView*>(this))));
    if (m_pOwner)
        m_progress.SetImage(m_pOwner->GetProgressImage());
    return 0;
}

int CTProgressItem::SetFont(HFONT font)
{
    m_hFont = font;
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
    TextMeasure measure(m_hFont);
    const SIZE accept = measure.Size(kAcceptText);
    const SIZE saveAs = measure.Size(kSaveAsText);
    const SIZE decline = measure.Size(kDeclineText);
    RECT a = {r.left, r.bottom - accept.cy, r.left + accept.cx, r.bottom};
    OffsetRect(&a, 10, -10);
    m_accept.SetRect(&a);
    RECT s = a;
    OffsetRect(&s, saveAs.cx + 10, 0);
    s.right += saveAs.cx / 3;
    m_saveAs.SetRect(&s);
    const RECT d = {r.right - decline.cx - 10, a.top, r.right - 10, a.bottom};
    m_decline.SetRect(&d);
    const RECT bar = {r.left + 10, r.top + 45, r.right - 10, r.bottom - 45};
    m_progress.SetRect(&bar);
    return 0;
}

int CTProgressItem::Draw(HDC hdc)
{
    m_accept.Draw(hdc);
    m_saveAs.Draw(hdc);
    m_decline.Draw(hdc);
    m_progress.Draw(hdc);
    RECT s;
    GetScrollViewRect(&s);
    if (m_hIcon)
        DrawIcon(hdc, s.left + 10, s.top + 10, m_hIcon);
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const UINT line = DT_SINGLELINE | DT_VCENTER;
    RECT t = {s.left + 50, s.top + 10, s.right - 30, s.top + 27};
    const COLORREF oldColor = SetTextColor(hdc, kStateColor);
    DrawRowText(hdc, m_szStateText, t, line);
    SetTextColor(hdc, oldColor);
    OffsetRect(&t, 0, 17);
    DrawRowText(hdc, m_szShowFileName, t, line);
    OffsetRect(&t, -40, 30);
    DrawRowText(hdc, m_szSpeedText, t, line);
    RECT size = t;
    size.right = s.right - 10;
    DrawRowText(hdc, m_szFileSizeText, size, line | DT_RIGHT);
    RECT progress = t;
    progress.left = s.left + 10;
    OffsetRect(&progress, 0, 17);
    DrawRowText(hdc, m_szProgressText, progress, line);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
    return 0;
}

LRESULT CTProgressItem::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (CTHyperlink* link : {&m_decline, &m_accept, &m_saveAs}) {
        if (link->HandleMsg(host, message, wParam, lParam))
            return 1;
    }
    return 0;
}

int CTProgressItem::Fire(CTView*, UINT, WPARAM wParam, LPARAM)
{
    const int number = RowLinkNumber(this, wParam);
    PostMessageW(m_hWnd, WM_VIEW_FILELINK, reinterpret_cast<WPARAM>(m_pOwner),
                 MAKELONG(m_wId, number));
    return 0;
}

int CTProgressItem::SetFileNameShow(const wchar_t* name)
{
    ViewCopyText(m_szShowFileName, name, MAX_PATH);
    SHFILEINFOW info = {};
    SHGetFileInfoW(m_szShowFileName, 0, &info, sizeof info,
                   SHGFI_TYPENAME | SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES);
    // A new icon replaces (and frees) the old one.
    if (m_hIcon)
        DestroyIcon(m_hIcon);
    m_hIcon = info.hIcon;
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
    m_dwStyle |= VSTYLE_BACKCOLOR;
}

CTFileProgress::~CTFileProgress()
{
    RemoveAllChildItem();
}

CTProgressItem* CTFileProgress::AddItem(const wchar_t* name, long value)
{
    auto* row = new (std::nothrow) CTProgressItem(m_hWnd, this);
    if (!row)
        return nullptr;
    const int count = GetChildItemCount();
    {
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
    size.cy = GetChildItemCount() * m_nItemHeight;
    return 0;
}

int CTFileProgress::Relayout()
{
    if (RowJoin::Joining(this))
        return 0;
    CTScrollView::Relayout();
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
        for (int i = 0; i < GetChildItemCount(); ++i) {
            if (CTView* row = GetView(i))
                row->HandleMsg(host, message, wParam, lParam);
        }
        return 1;
    case WM_LBUTTONDOWN:
        if (!PtInRect(p))
            return 0;
        for (int i = 0; i < GetChildItemCount(); ++i) {
            CTView* row = GetView(i);
            if (row && row->HandleMsg(host, message, wParam, lParam))
                break;
        }
        return 1;
    case WM_LBUTTONUP:
        for (int i = 0; i < GetChildItemCount(); ++i) {
            CTView* row = GetView(i);
            if (!row)
                continue;
            if (LRESULT result = row->HandleMsg(host, message, wParam, lParam))
                return result;
        }
        return 0;
    case WM_MOUSELEAVE:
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
    ViewClip clip(hdc, CreateRectRgnIndirect(&s));
    CTView::Draw(hdc);
    DrawScrollBar(hdc);
    DrawBorder(hdc);
    return 0;
}
