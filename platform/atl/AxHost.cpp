#include "AtlModule.h"

#include <objbase.h>
#include <ole2.h>

// The host window of an ActiveX control: its window text names the control (a ProgID or a
// {CLSID}); the control is created when the window is and released when it is destroyed.
namespace {

const wchar_t kAxClass[] = L"AtlAxWin";

LRESULT CALLBACK AxHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        CLSID clsid;
        IUnknown* control = nullptr;
        if (cs->lpszName && cs->lpszName[0] &&
            (CLSIDFromString(cs->lpszName, &clsid) == S_OK ||
             CLSIDFromProgID(cs->lpszName, &clsid) == S_OK))
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&control));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
        return 0;
    }
    case WM_NCDESTROY: {
        IUnknown* control = reinterpret_cast<IUnknown*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (control)
            control->Release();
        break;
    }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

BOOL AtlAxWinInit()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kAxClass, &wc))
        return TRUE;
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = AxHostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kAxClass;
    return RegisterClassExW(&wc) != 0;
}
