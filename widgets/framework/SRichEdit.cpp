#include "SRichEdit.h"

#include <richedit.h>
#include <richole.h>
#include <shellapi.h>
#include <textserv.h>

#include <new>
#include <string>
#include <vector>

#include "AtlString.h"
#include "RichEditOle.h"
#include "SideTable.h"
#include "ViewDefs.h"

// The system's uuid library lacks the text services interface id.
extern "C" const IID IID_ITextServices = {
    0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};

namespace {
const UINT kFrameInterval = 50;
const COLORREF kBorderColor = 0xDCDCDC;

static_assert(sizeof(void*) != 4 || sizeof(REOBJECT) == 56, "REOBJECT layout");

// The control's OLE interface (a reference the caller releases), or NULL.
IRichEditOle* OleInterface(HWND hwnd)
{
    IRichEditOle* ole = nullptr;
    if (!SendMessageW(hwnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)))
        return nullptr;
    return ole;
}

// Posts a report to the control's parent: the control's id and `lParam`.
void Report(HWND hwnd, UINT message, LPARAM lParam)
{
    PostMessageW(::GetParent(hwnd), message, static_cast<WPARAM>(GetWindowLongW(hwnd, GWL_ID)),
                 lParam);
}

bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// An embedded object's automation interface (held) and the id of its "PlayNextFrame" method
// (DISPID_UNKNOWN when it has none), so that the name is looked up once per object.
struct FrameMethod {
    IDispatch* object;
    DISPID id;
};

// The objects a window's last animation step saw; kept beside the window object.
struct FrameMethods {
    FrameMethods() = default;
    FrameMethods(const FrameMethods&) = delete;
    FrameMethods& operator=(const FrameMethods&) = delete;
    ~FrameMethods() { Forget(); }

    void Forget()
    {
        for (const FrameMethod& known : list)
            known.object->Release();
        list.clear();
    }

    std::vector<FrameMethod> list;
};

CSideTable<FrameMethods>& FrameTable()
{
    static auto* table = new CSideTable<FrameMethods>;
    return *table;
}

// The id for `object` from `seen` or the cache (moved into `seen`); looked up when not cached
// yet.
DISPID FrameMethodOf(FrameMethods& cache, IDispatch* object, std::vector<FrameMethod>& seen)
{
    for (const FrameMethod& known : seen) {
        if (known.object == object)
            return known.id;
    }
    for (auto it = cache.list.begin(); it != cache.list.end(); ++it) {
        if (it->object == object) {
            seen.push_back(*it);
            cache.list.erase(it);
            return seen.back().id;
        }
    }
    // The cache holds a reference, so no other object can take this address while its id is
    // kept.
    DISPID id = DISPID_UNKNOWN;
    OLECHAR name[] = L"PlayNextFrame";
    LPOLESTR names = name;
    if (FAILED(object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_SYSTEM_DEFAULT, &id)))
        id = DISPID_UNKNOWN;
    object->AddRef();
    seen.push_back({object, id});
    return id;
}
} // namespace

CSRichEdit::CSRichEdit() : m_uTimer(0), m_pOleCallback(nullptr), m_bShowBorder(0) {}

CSRichEdit::~CSRichEdit()
{
    FrameTable().Remove(this);
    if (m_pOleCallback)
        m_pOleCallback->Release();
    m_pOleCallback = nullptr;
}

HWND CSRichEdit::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title,
                          DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                          UINT id)
{
    HWND hwnd =
        CBaseWindow::CreateEx(exStyle, className, title, style, x, y, cx, cy, parent, menu, id);
    if (!hwnd)
        return nullptr;
    // A window made again over the same wrapper gets a callback of its own.
    if (m_pOleCallback)
        m_pOleCallback->Release();
    m_pOleCallback = new (std::nothrow) CRichEditOleCallbackImpl(hwnd);
    if (m_pOleCallback)
        SendMessageW(hwnd, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(m_pOleCallback));
    if (!m_uTimer)
        m_uTimer = SetTimer(hwnd, TIMER_RICHEDIT_FRAME, kFrameInterval, nullptr);
    return hwnd;
}

LRESULT CSRichEdit::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Out of memory skips the action: nothing may unwind through the system's dispatcher.
    try {
        switch (message) {
        case WM_DESTROY:
            if (m_uTimer)
                KillTimer(hwnd, m_uTimer);
            m_uTimer = 0;
            if (FrameMethods* cache = FrameTable().Find(this))
                cache->Forget();
            return 0;
        case WM_PAINT:
            return OnPaint(hwnd, message, wParam, lParam);
        case WM_ERASEBKGND:
            return 1;
        case WM_KEYDOWN:
            return OnKeyDown(hwnd, message, wParam, lParam);
        case WM_KEYUP:
            return OnKeyUp(hwnd, message, wParam, lParam);
        case WM_TIMER:
            return OnTimer(hwnd, message, wParam, lParam);
        case WM_VSCROLL:
            ::InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            return OnLButtonDown(hwnd, message, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDBClick(hwnd, message, wParam, lParam);
        case WM_RBUTTONDOWN:
            return OnRButtonDown(hwnd, message, wParam, lParam);
        case WM_DROPFILES:
            return OnDragAndDrop(hwnd, message, wParam, lParam);
        case WM_RICHEDIT_INSERTOLE:
            InsertOleObjectEx(reinterpret_cast<IOleObject*>(wParam), static_cast<DWORD>(lParam));
            return 0;
        default:
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

LRESULT CSRichEdit::OnKeyDown(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    Report(hwnd, WM_KEYDOWN, static_cast<LPARAM>(wParam));
    if (wParam == VK_RETURN)
        Report(hwnd, WM_VIEW_ENTER, 0);
    const bool control = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    if ((control && wParam == 'V') || (shift && wParam == VK_INSERT))
        Report(hwnd, WM_PASTE, 0);
    // Ctrl+Insert is the copy key that goes with Shift+Insert.
    if (control && (wParam == 'C' || wParam == VK_INSERT))
        Report(hwnd, WM_COPY, 0);
    return 0;
}

LRESULT CSRichEdit::OnKeyUp(HWND hwnd, UINT, WPARAM, LPARAM)
{
    Report(hwnd, WM_KEYUP, 0);
    return 0;
}

LRESULT CSRichEdit::OnLButtonDown(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    Report(hwnd, message, 0);
    return 0;
}

LRESULT CSRichEdit::OnLButtonDBClick(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    Report(hwnd, message, 0);
    return 0;
}

LRESULT CSRichEdit::OnRButtonDown(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    Report(hwnd, message, 0);
    return 0;
}

LRESULT CSRichEdit::OnTimer(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != TIMER_RICHEDIT_FRAME)
        return 0;
    CAutoLock lock(&m_lock);
    IRichEditOle* ole = OleInterface(hwnd);
    if (!ole)
        return 0;
    const LONG count = ole->GetObjectCount();
    FrameMethods* cache = nullptr;
    std::vector<FrameMethod> seen;
    try {
        // Reserved before any reference is taken: the loop below cannot run out of memory.
        cache = &FrameTable().Get(this);
        seen.reserve(static_cast<size_t>(count > 0 ? count : 0) + cache->list.size());
    } catch (const std::bad_alloc&) {
        ole->Release();
        return 0;
    }
    bool played = false;
    for (LONG i = 0; i < count; ++i) {
        REOBJECT embedded = {};
        embedded.cbStruct = sizeof embedded;
        if (FAILED(ole->GetObject(i, &embedded, REO_GETOBJ_POLEOBJ)) || !embedded.poleobj)
            continue;
        IDispatch* dispatch = nullptr;
        if (SUCCEEDED(embedded.poleobj->QueryInterface(IID_IDispatch,
                                                       reinterpret_cast<void**>(&dispatch))) &&
            dispatch) {
            const DISPID id = FrameMethodOf(*cache, dispatch, seen);
            if (id != DISPID_UNKNOWN) {
                DISPPARAMS none = {};
                dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none,
                                 nullptr, nullptr, nullptr);
                played = true;
            }
            dispatch->Release();
        }
        embedded.poleobj->Release();
    }
    ole->Release();
    // Objects gone from the control are let go.
    cache->Forget();
    cache->list.swap(seen);
    if (played)
        ::InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT CSRichEdit::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // Begun and ended whatever happens, so that a control without text services is still
    // validated and not asked to paint again and again.
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    IRichEditOle* ole = OleInterface(hwnd);
    ITextServices* services = nullptr;
    if (ole && FAILED(ole->QueryInterface(IID_ITextServices, reinterpret_cast<void**>(&services))))
        services = nullptr;
    RECT client;
    ::GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (screen && services && width > 0 && height > 0) {
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        if (memory && bitmap) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, width, height, nullptr, 0, 0, WHITENESS);
            RECTL bounds = {client.left, client.top, client.right, client.bottom};
            services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, memory, nullptr, &bounds,
                             nullptr, nullptr, nullptr, 0, TXTVIEW_ACTIVE);
            if (m_bShowBorder) {
                HBRUSH frame = CreateSolidBrush(kBorderColor);
                FrameRect(memory, &client, frame);
                DeleteObject(frame);
            }
            BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
        }
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
    }
    if (services)
        services->Release();
    if (ole)
        ole->Release();
    EndPaint(hwnd, &ps);
    return 1;
}

LRESULT CSRichEdit::OnDragAndDrop(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam)
{
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    SendMessageW(hwnd, EM_SETREADONLY, TRUE, 0);
    auto* files = new (std::nothrow) std::vector<CStringW>;
    try {
        const UINT count = files ? DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
        for (UINT i = 0; files && i < count; ++i) {
            // Each path at its full length: a longer path cut at MAX_PATH would name another
            // file.
            const UINT length = DragQueryFileW(drop, i, nullptr, 0);
            std::wstring path(length, L'\0');
            DragQueryFileW(drop, i, path.data(), length + 1);
            files->emplace_back(path.c_str());
            // The string class keeps no text when it runs out of memory.
            if (files->back().GetLength() != static_cast<int>(length))
                throw std::bad_alloc();
        }
    } catch (const std::bad_alloc&) {
        delete files;
        files = nullptr;
    }
    DragFinish(drop);
    // The drop handle is freed: the control's own procedure must not see it.
    if (files &&
        !PostMessageW(::GetParent(hwnd), WM_DROPFILES, reinterpret_cast<WPARAM>(files), lParam))
        delete files;
    return 1;
}

int CSRichEdit::InsertOleObjectEx(IOleObject* object, DWORD user)
{
    if (!object)
        return 0;
    IRichEditOle* ole = OleInterface(m_hWnd);
    if (!ole)
        return 0;
    IOleClientSite* site = nullptr;
    if (FAILED(ole->GetClientSite(&site)) || !site) {
        ole->Release();
        return 0;
    }
    OleSetContainedObject(object, TRUE);
    object->SetClientSite(site);
    int inserted = 0;
    CLSID clsid;
    if (SUCCEEDED(object->GetUserClassID(&clsid))) {
        REOBJECT embedded = {};
        embedded.cbStruct = sizeof embedded;
        embedded.cp = REO_CP_SELECTION;
        embedded.clsid = clsid;
        embedded.poleobj = object;
        embedded.pstg = nullptr;
        embedded.polesite = site;
        embedded.sizel = {0, 0};
        embedded.dvaspect = DVASPECT_CONTENT;
        embedded.dwFlags = REO_BELOWBASELINE;
        embedded.dwUser = user;
        if (SUCCEEDED(ole->InsertObject(&embedded))) {
            SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
            inserted = 1;
        }
    }
    // An object left outside the control keeps no site of it.
    if (!inserted)
        object->SetClientSite(nullptr);
    site->Release();
    ole->Release();
    return inserted;
}

int CSRichEdit::SetEventMask(DWORD remove, DWORD add)
{
    const DWORD mask = static_cast<DWORD>(SendMessageW(m_hWnd, EM_GETEVENTMASK, 0, 0));
    SendMessageW(m_hWnd, EM_SETEVENTMASK, 0, static_cast<LPARAM>((mask & ~remove) | add));
    return 0;
}

void CSRichEdit::SetBorderShow(bool show)
{
    m_bShowBorder = show ? 1 : 0;
}

CTRichEdit::CTRichEdit() = default;

CTRichEdit::~CTRichEdit() = default;

int CTRichEdit::Draw(HDC hdc)
{
    CTView::Draw(hdc);
    return 0;
}
