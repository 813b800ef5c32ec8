/*
 * Binds window and dialog objects to their windows and passes each message to the object's
 * ProcessWindowMessage, falling back to default processing when the object declines. CreateImpl
 * registers the class with WindowProc and puts the object in a thread-local slot; WindowProc
 * claims that slot at the window's first message and stores the object in GWLP_USERDATA. Dialogs
 * instead receive the object as the WM_INITDIALOG parameter and keep it in DWLP_USER. At
 * WM_NCDESTROY both procedures clear the stored pointer and the object's handle before
 * OnFinalMessage. The file also centres windows and registers the ActiveX host classes before each
 * dialog it creates.
 */
#include "AtlWin.h"

#include "AtlAxHost.h"

namespace {

// The object whose window CreateImpl is making on this thread: the window is bound to it at
// its first message (WM_GETMINMAXINFO comes before WM_NCCREATE).
thread_local CWindowImplRoot* t_creating = nullptr;

// Reads the object pointer stored in the given window slot; zero, meaning not bound yet or already
// unbound, gives null.
CWindowImplRoot* BoundObject(HWND hwnd, int slot)
{
    return reinterpret_cast<CWindowImplRoot*>(GetWindowLongPtrW(hwnd, slot));
}

// The end of a window: the object forgets it and may delete itself. Nothing of the object is
// touched after OnFinalMessage.
void Unbind(CWindowImplRoot* object, HWND hwnd, int slot)
{
    // The slot is cleared first, so any later message for this handle finds no bound object in it.
    SetWindowLongPtrW(hwnd, slot, 0);
    object->m_hWnd = nullptr;
    object->OnFinalMessage(hwnd);
}

} // namespace

HINSTANCE AtlModuleInstance()
{
    // This static lies in the image of the module that holds this code, so looking up its address
    // yields the DLL when the code is linked into one, not the program that loaded it.
    static const char anchor = 0;
    HMODULE module = nullptr;
    // If the lookup fails, the process's executable is used instead.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const wchar_t*>(&anchor), &module))
        return GetModuleHandleW(nullptr);
    return module;
}

BOOL AtlCenterWindow(HWND hwnd, HWND reference)
{
    if (!::IsWindow(hwnd))
        return FALSE;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const bool child = (style & WS_CHILD) != 0;
    const bool given = reference != nullptr;
    // With no reference, a child uses its parent and a top-level window uses its owner.
    if (!given)
        reference = child ? ::GetParent(hwnd) : ::GetWindow(hwnd, GW_OWNER);

    RECT window;
    ::GetWindowRect(hwnd, &window);
    RECT area;   // what the window must stay inside
    RECT centre; // what it is centred on
    // For a child, every rectangle is in the parent's client coordinates, and the window's own
    // screen rectangle is mapped there too.
    if (child) {
        HWND parent = ::GetParent(hwnd);
        ::GetClientRect(parent, &area);
        centre = area;
        // A reference other than the parent has its client rectangle mapped into the parent, so
        // both rectangles share one coordinate system.
        if (reference && reference != parent) {
            ::GetClientRect(reference, &centre);
            ::MapWindowPoints(reference, parent, reinterpret_cast<POINT*>(&centre), 2);
        }
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    } else {
        // An owner that cannot be seen does not count; a reference the caller names does.
        if (!given && reference && (!::IsWindowVisible(reference) || ::IsIconic(reference)))
            reference = nullptr;
        HMONITOR monitor =
            MonitorFromWindow(reference ? reference : hwnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        // If the monitor cannot be queried, the work area reported by the system is used.
        if (!GetMonitorInfoW(monitor, &info))
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
        area = info.rcWork;
        if (reference)
            ::GetWindowRect(reference, &centre);
        else
            centre = area;
    }

    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Example: a centre from 0 to 1000 and a width of 300 give x = 500 - 150 = 350; with an area
    // ending at 600, x is pulled back to 300 so the right edge stays inside.
    int x = (centre.left + centre.right) / 2 - width / 2;
    int y = (centre.top + centre.bottom) / 2 - height / 2;
    if (x + width > area.right)
        x = area.right - width;
    // The left clamp comes second, so a window wider than the area keeps its left edge visible.
    if (x < area.left)
        x = area.left;
    if (y + height > area.bottom)
        y = area.bottom - height;
    if (y < area.top)
        y = area.top;
    return ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CWindowImplRoot::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowImplRoot* object = BoundObject(hwnd, GWLP_USERDATA);
    // An unbound window on a thread with a pending CreateImpl takes that object; the slot is
    // cleared so the next window made on the thread is not bound to the same object.
    if (!object && t_creating) {
        object = t_creating;
        t_creating = nullptr;
        object->m_hWnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    if (!object)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (!object->ProcessWindowMessage(hwnd, message, wParam, lParam, result))
        result = DefWindowProcW(hwnd, message, wParam, lParam);
    // Unbind runs after the handler and default processing, so the object still sees WM_NCDESTROY
    // itself.
    if (message == WM_NCDESTROY)
        Unbind(object, hwnd, GWLP_USERDATA);
    return result;
}

bool AtlRegisterClass(const wchar_t* className, WNDPROC proc)
{
    const HINSTANCE instance = AtlModuleInstance();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // A class of the same name already in this module is kept as it is, even if its procedure
    // differs.
    if (GetClassInfoExW(instance, className, &wc))
        return true;
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0;
}

HWND CWindowImplRoot::CreateImpl(const wchar_t* className, HWND parent, const RECT& rect,
                                 const wchar_t* title, DWORD style, DWORD exStyle, UINT id)
{
    // An object that already holds a window gets no second one.
    if (m_hWnd || !AtlRegisterClass(className, WindowProc))
        return nullptr;
    // The slot must be set before CreateWindowExW, because the first messages arrive inside that
    // call.
    t_creating = this;
    HWND hwnd =
        CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, parent,
                        (style & WS_CHILD) ? reinterpret_cast<HMENU>(UINT_PTR(id)) : nullptr,
                        AtlModuleInstance(), nullptr);
    // A window that failed before its first message leaves the slot taken.
    t_creating = nullptr;
    return hwnd;
}

INT_PTR CALLBACK AtlDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowImplRoot* object = BoundObject(hwnd, DWLP_USER);
    // The object arrives as the lParam that DoModal and Create pass as the creation parameter.
    if (message == WM_INITDIALOG && !object) {
        object = reinterpret_cast<CWindowImplRoot*>(lParam);
        if (!object)
            return FALSE;
        object->m_hWnd = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(object));
    }
    if (!object)
        return FALSE;
    LRESULT result = 0;
    const BOOL handled = object->ProcessWindowMessage(hwnd, message, wParam, lParam, result);
    // After Unbind the object may have deleted itself, so the procedure returns without reading
    // it.
    if (message == WM_NCDESTROY) {
        Unbind(object, hwnd, DWLP_USER);
        return FALSE;
    }
    if (!handled)
        return FALSE;
    switch (message) {
    // These answer through the procedure's own result.
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return result;
    default:
        // Other messages report their result through DWLP_MSGRESULT; a handler may have destroyed
        // the window, so the handle is checked first.
        if (::IsWindow(hwnd))
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

INT_PTR AtlAxDialogBoxW(HINSTANCE instance, const wchar_t* templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam)
{
    // The dialog is created whatever AtlAxWinInit returns.
    AtlAxWinInit();
    return DialogBoxParamW(instance, templateName, parent, proc, initParam);
}

HWND AtlAxCreateDialogW(HINSTANCE instance, const wchar_t* templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam)
{
    AtlAxWinInit();
    return CreateDialogParamW(instance, templateName, parent, proc, initParam);
}
