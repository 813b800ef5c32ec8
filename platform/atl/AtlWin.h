#pragma once

#include <windows.h>

#include <cstddef>
#include <iterator>

// Window and dialog classes in the manner of ATL: an object bound to one window, whose messages
// are routed through a message map, a table of rows declared by the class. A row names the
// message (for WM_COMMAND also the control id, or every id) and the member that handles it.

// A handler answers the message's result and clears `handled` to let default processing run.
template <class T> struct CMessageMapEntry {
    UINT message;
    UINT id; // WM_COMMAND only: the low word of wParam to match, or kAnyId
    LRESULT (T::*handler)(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    static constexpr UINT kAnyId = 0xFFFFFFFF;
};

// The module that holds the code of this layer (the program, or the DLL it is linked into):
// window classes are registered there and dialog templates are loaded from it.
HINSTANCE AtlModuleInstance();

// Registers a window class of this module once (double clicks, arrow cursor, window colour);
// true when it exists.
bool AtlRegisterClass(const wchar_t* className, WNDPROC proc);

// Moves the window to the centre of `reference`, or (NULL) of its owner when the owner is
// visible and not minimized, else of its monitor's work area; a child window centres in its
// parent. A window given as its own reference stays where it is. The result is kept inside the work
// area of the monitor it lands on.
BOOL AtlCenterWindow(HWND hwnd, HWND reference = nullptr);

// The part of a window or dialog object that does not depend on its class.
class CWindowImplRoot {
public:
    CWindowImplRoot() : m_hWnd(nullptr) {}
    virtual ~CWindowImplRoot() = default;
    CWindowImplRoot(const CWindowImplRoot&) = delete;
    CWindowImplRoot& operator=(const CWindowImplRoot&) = delete;

    // Finds the row of the message and runs its handler; TRUE when handled.
    virtual BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) = 0;
    // After the window's last message (WM_NCDESTROY); the object may delete itself here.
    virtual void OnFinalMessage(HWND) {}

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL DestroyWindow() { return ::DestroyWindow(m_hWnd); }
    BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
    BOOL CenterWindow(HWND reference = nullptr) { return AtlCenterWindow(m_hWnd, reference); }
    BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    }
    operator HWND() const { return m_hWnd; }

    HWND m_hWnd;

protected:
    // Runs the rows of a map for one message.
    template <class T>
    static BOOL RunMap(T* self, const CMessageMapEntry<T>* map, size_t count, UINT message,
                       WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        for (size_t i = 0; i < count; ++i) {
            const CMessageMapEntry<T>& row = map[i];
            if (row.message != message)
                continue;
            if (message == WM_COMMAND && row.id != CMessageMapEntry<T>::kAnyId &&
                row.id != LOWORD(wParam))
                continue;
            BOOL handled = TRUE;
            result = (self->*row.handler)(message, wParam, lParam, handled);
            if (handled)
                return TRUE;
        }
        return FALSE;
    }

    // The procedure every window of this layer's classes starts with and keeps.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateImpl(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* title,
                    DWORD style, DWORD exStyle, UINT id);
};

// A window class with its own message map: T declares
//   static const wchar_t* GetWndClassName();
//   static const CMessageMapEntry<T> kMessageMap[]; and kMessageMapSize.
template <class T> class CWindowImpl : public CWindowImplRoot {
public:
    HWND Create(HWND parent, const RECT& rect, const wchar_t* title, DWORD style, DWORD exStyle = 0,
                UINT id = 0)
    {
        return CreateImpl(T::GetWndClassName(), parent, rect, title, style, exStyle, id);
    }
    BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        return RunMap(static_cast<T*>(this), T::kMessageMap, T::kMessageMapSize, message, wParam,
                      lParam, result);
    }
};

// A dialog on the template T::IDD of this module, modal or modeless, with its own message map
// as above (WM_INITDIALOG answers TRUE to let the dialog manager set the focus).
template <class T> class CDialogImpl : public CWindowImplRoot {
public:
    INT_PTR DoModal(HWND owner = ::GetActiveWindow());
    HWND Create(HWND parent);
    BOOL EndDialog(INT_PTR result) { return ::EndDialog(m_hWnd, result); }
    BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        return RunMap(static_cast<T*>(this), T::kMessageMap, T::kMessageMapSize, message, wParam,
                      lParam, result);
    }
};

// Dialog boxes whose templates may hold ActiveX controls: the host window classes are
// registered first, so a control row naming "AtlAxWin" or "AtlAxWin90" gets its control.
INT_PTR AtlAxDialogBoxW(HINSTANCE instance, const wchar_t* templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam);
HWND AtlAxCreateDialogW(HINSTANCE instance, const wchar_t* templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam);

// The dialog procedure of CDialogImpl: binds the object passed as the creation parameter at
// WM_INITDIALOG (messages before it get default processing).
INT_PTR CALLBACK AtlDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

template <class T> INT_PTR CDialogImpl<T>::DoModal(HWND owner)
{
    return AtlAxDialogBoxW(AtlModuleInstance(), MAKEINTRESOURCEW(T::IDD), owner, AtlDialogProc,
                           reinterpret_cast<LPARAM>(static_cast<CWindowImplRoot*>(this)));
}

template <class T> HWND CDialogImpl<T>::Create(HWND parent)
{
    return AtlAxCreateDialogW(AtlModuleInstance(), MAKEINTRESOURCEW(T::IDD), parent, AtlDialogProc,
                              reinterpret_cast<LPARAM>(static_cast<CWindowImplRoot*>(this)));
}

// ATL's names for the dialog classes of ActiveX-host dialogs.
template <class T> using CAxDialogImpl = CDialogImpl<T>;
