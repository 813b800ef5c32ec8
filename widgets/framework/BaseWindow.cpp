/*
 * Binds C++ window objects to Win32 windows and routes their messages to them. A window is bound
 * by storing the object's address in a window property and making SharedWindowProc its procedure.
 * SubclassWindow does this directly. CreateEx passes the object as the creation parameter, and
 * outside WEXEL_BUILTIN builds it also adds a pending entry that is removed before it returns. For
 * each message SharedWindowProc looks the object up and lets WindowProc answer; a zero result
 * falls through to the saved previous procedure or DefWindowProcW. A thread-local handle lets an
 * object deleted during its own window's WM_NCDESTROY skip destroying that window twice.
 */
#include "BaseWindow.h"

#if !defined(WEXEL_BUILTIN)
#include "PendingWindowList.h"
#endif

namespace {
// Null until SetWexelModuleInstance stores a value; until then WexelModuleInstance falls back to
// the executable's module handle.
HINSTANCE g_moduleInstance = nullptr;
// The window whose WM_NCDESTROY this thread is handling: an object deleted from that handler
// must not start destroying the same window again.
thread_local HWND t_endingWindow = nullptr;
} // namespace

HINSTANCE WexelModuleInstance()
{
    // A program that builds the framework into itself has no DllMain to store it.
    return g_moduleInstance ? g_moduleInstance : GetModuleHandleW(nullptr);
}

// Windows that CreateEx makes before this call use the executable's module handle instead.
void SetWexelModuleInstance(HINSTANCE instance)
{
    g_moduleInstance = instance;
}

LRESULT CALLBACK SharedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is looked up through the property on every message rather than cached, so a
    // window without the property goes straight to DefWindowProcW.
    auto* window = static_cast<CBaseWindow*>(GetPropW(hwnd, WINDOW_OBJECT_PROP));
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // The handler may delete the object (a modeless box frees itself while its window goes
    // away): read what is needed first and never touch the object afterwards.
    WNDPROC previous = window->m_pfnPrevWndProc;
    // Saving the outer value handles nesting: if a WM_NCDESTROY handler destroys a child, the
    // child's WM_NCDESTROY runs inside this call, and the restore afterwards gives the parent's
    // handler its own handle back.
    const HWND outerEnding = t_endingWindow;
    if (message == WM_NCDESTROY)
        t_endingWindow = hwnd;
    LRESULT result = window->WindowProc(hwnd, message, wParam, lParam);
    // Zero means unhandled, so a message whose proper answer is zero is forwarded as well;
    // IsWindow stops forwarding when the handler has already destroyed the window.
    if (!result && ::IsWindow(hwnd)) {
        if (previous)
            result = CallWindowProcW(previous, hwnd, message, wParam, lParam);
        else
            result = DefWindowProcW(hwnd, message, wParam, lParam);
    }
    t_endingWindow = outerEnding;
    return result;
}

CBaseWindow::CBaseWindow() : m_pfnPrevWndProc(nullptr), m_hWnd(nullptr) {}

CBaseWindow::~CBaseWindow()
{
#if !defined(WEXEL_BUILTIN)
    // A later window whose creation parameter happens to be this address must not be bound to
    // a freed object.
    RemovePendingWindow(this);
#endif
    // The previous procedure goes back first so that the messages DestroyWindow sends below reach
    // it, not SharedWindowProc calling WindowProc on an object already inside its base destructor.
    if (m_hWnd && ::IsWindow(m_hWnd) && m_pfnPrevWndProc)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevWndProc));
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // Inside the window's own WM_NCDESTROY the window is already going away, so only the
        // handle is dropped.
        if (m_hWnd != t_endingWindow)
            ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

int CBaseWindow::SubclassWindow(HWND hwnd)
{
    // The property and the previous procedure are both stored before the swap, so the first
    // message through SharedWindowProc finds the object and has somewhere to forward unhandled
    // messages.
    m_hWnd = hwnd;
    SetPropW(hwnd, WINDOW_OBJECT_PROP, this);
    m_pfnPrevWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SharedWindowProc));
    return 0;
}

HWND CBaseWindow::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title,
                           DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                           UINT id)
{
    WNDCLASSW info;
    // An unknown class name is registered on first use; if that registration fails,
    // CreateWindowExW fails too and null is returned.
    if (!GetClassInfoW(nullptr, className, &info))
        RegisterWindowClass(className);
#if !defined(WEXEL_BUILTIN)
    AddPendingWindow(this);
#endif
    m_hWnd = CreateWindowExW(exStyle, className, title, style, x, y, cx, cy, parent, menu,
                             WexelModuleInstance(), this);
#if !defined(WEXEL_BUILTIN)
    // Normally the hook has taken the entry already; it has not when the creation failed or
    // ran on a thread without the hook, and the entry must not outlive this call.
    RemovePendingWindow(this);
#endif
    // The id is written after creation, so for a child it replaces whatever was passed as menu; on
    // failure m_hWnd stays null and is returned.
    if (m_hWnd)
        SetWindowLongPtrW(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(id));
    return m_hWnd;
}

ATOM CBaseWindow::RegisterWindowClass(const wchar_t* className)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    // The class procedure is the default one, so messages reach an object only after its window is
    // bound.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = nullptr;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour brush is given as the colour index plus one, because a zero brush means no
    // background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    return RegisterClassExW(&wc);
}

LRESULT CBaseWindow::DefaultReflectionHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!::IsWindow(m_hWnd))
        return 0;
    // A reflected message arrives as the original plus this base: a reflected WM_COMMAND, 0x0111,
    // arrives as 0x2111 and is handed to DefWindowProcW as 0x0111. Anything below the base or
    // outside the list returns 0.
    const UINT OCM_BASE = 0x2000;
    if (message < OCM_BASE)
        return 0;
    switch (message - OCM_BASE) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_PARENTNOTIFY:
        return DefWindowProcW(hwnd, message - OCM_BASE, wParam, lParam);
    default:
        return 0;
    }
}

int CBaseWindow::ModifyStyle(DWORD add, DWORD remove)
{
    // Example: style 0x30 with add 0x01 and remove 0x10 becomes 0x21. No SWP_FRAMECHANGED is sent,
    // so bits that affect the frame may not show until the window is repositioned with that flag.
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((GetStyle() | add) & ~remove));
    return 0;
}

int CBaseWindow::ModifyStyleEx(DWORD add, DWORD remove)
{
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>((GetExtStyle() | add) & ~remove));
    return 0;
}

BOOL CBaseWindow::IsWindow()
{
    return ::IsWindow(m_hWnd);
}

int CBaseWindow::DestroyWindow()
{
    // Clearing the handle stops the destructor and the later wrappers from acting on a destroyed
    // window. An already invalid handle is left unchanged.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    return 0;
}

int CBaseWindow::SetFont(HFONT font)
{
    if (::IsWindow(m_hWnd))
        SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return 0;
}

HFONT CBaseWindow::GetFont()
{
    return reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
}

BOOL CBaseWindow::IsWindowEnable()
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CBaseWindow::EnableWindow(int enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CBaseWindow::ShowWindow(int show)
{
    return ::ShowWindow(m_hWnd, show);
}

BOOL CBaseWindow::CloseWindow()
{
    return ::CloseWindow(m_hWnd);
}

BOOL CBaseWindow::BringWindowToTop()
{
    return ::BringWindowToTop(m_hWnd);
}

BOOL CBaseWindow::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

BOOL CBaseWindow::IsIconic()
{
    return ::IsIconic(m_hWnd);
}

BOOL CBaseWindow::IsZoomed()
{
    return ::IsZoomed(m_hWnd);
}

BOOL CBaseWindow::IsWindowVisible()
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CBaseWindow::IsChild(HWND other)
{
    return ::IsChild(other, m_hWnd);
}

HWND CBaseWindow::GetParent()
{
    return ::GetParent(m_hWnd);
}

HWND CBaseWindow::SetParent(HWND parent)
{
    return ::SetParent(m_hWnd, parent);
}

HWND CBaseWindow::GetTopWindow()
{
    return ::GetTopWindow(m_hWnd);
}

HWND CBaseWindow::GetWindow(UINT relation)
{
    return ::GetWindow(m_hWnd, relation);
}

HWND CBaseWindow::GetDesktopWindow()
{
    return ::GetDesktopWindow();
}

HWND CBaseWindow::GetForegroundWindow()
{
    return ::GetForegroundWindow();
}

HWND CBaseWindow::WindowFromPoint(POINT point)
{
    return ::WindowFromPoint(point);
}

BOOL CBaseWindow::GetClientRect(RECT* rect)
{
    return ::GetClientRect(m_hWnd, rect);
}

BOOL CBaseWindow::GetWindowRect(RECT* rect)
{
    return ::GetWindowRect(m_hWnd, rect);
}

BOOL CBaseWindow::MoveWindow(int x, int y, int cx, int cy, int repaint)
{
    return ::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
}

BOOL CBaseWindow::MoveWindow(RECT* rect, int repaint)
{
    // Right and bottom are turned into a size: {10, 20, 110, 70} moves the window to 10, 20 with a
    // size of 100 x 50.
    return ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left,
                        rect->bottom - rect->top, repaint);
}

BOOL CBaseWindow::SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

BOOL CBaseWindow::SetWindowPos(HWND after, RECT* rect, UINT flags)
{
    return ::SetWindowPos(m_hWnd, after, rect->left, rect->top, rect->right - rect->left,
                          rect->bottom - rect->top, flags);
}

int CBaseWindow::GetWindowTextW(wchar_t* text, int count)
{
    return ::GetWindowTextW(m_hWnd, text, count);
}

int CBaseWindow::GetWindowTextLengthW()
{
    return ::GetWindowTextLengthW(m_hWnd);
}

BOOL CBaseWindow::SetWindowTextW(const wchar_t* text)
{
    return ::SetWindowTextW(m_hWnd, text);
}

DWORD CBaseWindow::GetStyle()
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CBaseWindow::GetExtStyle()
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

int CBaseWindow::SetStyle(DWORD style)
{
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    return 0;
}

int CBaseWindow::SetExStyle(DWORD exStyle)
{
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    return 0;
}

HWND CBaseWindow::SetFocus()
{
    // Returns the window that had focus before, or null when this window no longer exists.
    if (!::IsWindow(m_hWnd))
        return nullptr;
    return ::SetFocus(m_hWnd);
}

int CBaseWindow::UpdateWindow()
{
    if (::IsWindow(m_hWnd))
        ::UpdateWindow(m_hWnd);
    return 0;
}

BOOL CBaseWindow::InvalidateRect(const RECT* rect, int erase)
{
    return ::InvalidateRect(m_hWnd, rect, erase);
}

// Every DC obtained here must be returned through ReleaseDC on the same window.
HDC CBaseWindow::GetDC()
{
    if (!::IsWindow(m_hWnd))
        return nullptr;
    return ::GetDC(m_hWnd);
}

int CBaseWindow::ReleaseDC(HDC hdc)
{
    ::ReleaseDC(m_hWnd, hdc);
    return 0;
}

// Returns the handle, so the object tests false wherever it is used as a pointer while no window
// is bound.
CBaseWindow::operator void*()
{
    return m_hWnd;
}
