/*
 * Drives the Brimo COM server as an outside client would. It loads its DLL and resolves five
 * exports, and it calls IBrimo methods late-bound through IDispatch. A watcher thread waits for
 * the dialog a given thread shows, records its rectangle, owner, topmost flag and caption, and
 * optionally screenshots it. It then sends the try presses and posts a click, Escape or close.
 * StartWatcher runs on the thread that will show the box, before the blocking call, and
 * JoinWatcher after it; the BoxWatch must outlive the watcher.
 */
#include "BrimoClient.h"

#include "DibCanvas.h"
#include "PngFixture.h"

namespace brimotest {

std::wstring BrimoPath()
{
    return kvtest::ProgramDir() + L"Brimo.dll";
}

bool BrimoDll::Load()
{
    module = LoadLibraryW(BrimoPath().c_str());
    if (!module)
        return false;
    auto entry = [this](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(module, name));
    };
    getClassObject = reinterpret_cast<decltype(getClassObject)>(entry("DllGetClassObject"));
    canUnloadNow = reinterpret_cast<decltype(canUnloadNow)>(entry("DllCanUnloadNow"));
    install = reinterpret_cast<decltype(install)>(entry("DllInstall"));
    registerServer = reinterpret_cast<decltype(registerServer)>(entry("DllRegisterServer"));
    unregisterServer = reinterpret_cast<decltype(unregisterServer)>(entry("DllUnregisterServer"));
    // Any missing export yields false, but the module stays loaded and the entries found stay set.
    return getClassObject && canUnloadNow && install && registerServer && unregisterServer;
}

namespace {

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM param)
{
    wchar_t name[16];
    // #32770 is the system dialog class; the 16-character buffer is enough for it. Returning FALSE
    // stops enumeration at the first visible match.
    if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 16) && wcscmp(name, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(param) = hwnd;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI Watch(LPVOID param)
{
    auto* watch = static_cast<BoxWatch*>(param);
    HWND box = nullptr;
    // Polls up to 500 times at 10 ms, about five seconds, then gives up with exit code 1, leaving
    // watch->box null.
    for (int i = 0; i < 500 && !box; ++i) {
        box = FindBox(watch->thread);
        if (!box)
            Sleep(10);
    }
    if (!box)
        return 1;
    // The box has finished its creation once its thread answers a sent message.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    watch->box = box;
    GetWindowRect(box, &watch->window);
    watch->topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    watch->owner = GetWindow(box, GW_OWNER);
    wchar_t caption[256] = {};
    GetWindowTextW(box, caption, 256);
    watch->caption = caption;
    if (watch->screenshot)
        watch->shot = Screenshot(box, watch->screenshot);
    // Tries are sent, so the box's thread handles each press before the next. The action messages
    // below are posted, so they queue behind anything the presses posted.
    for (const POINT& p : watch->tries) {
        const LPARAM at = MAKELPARAM(p.x, p.y);
        for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            SendMessageTimeoutW(box, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, at,
                                SMTO_NORMAL, 5000, &ignored);
        }
    }
    switch (watch->action) {
    case BoxAction::kClick:
        PostMessageW(box, WM_MOUSEMOVE, 0, MAKELPARAM(watch->at.x, watch->at.y));
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(watch->at.x, watch->at.y));
        PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(watch->at.x, watch->at.y));
        break;
    case BoxAction::kEscape:
        // lParam holds repeat count 1 and scan code 1; the key-up value also sets the
        // previous-state and transition bits.
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        PostMessageW(box, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
        break;
    case BoxAction::kClose:
        PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case BoxAction::kNothing:
        break;
    }
    return 0;
}

} // namespace

std::unique_ptr<kvtest::DibCanvas> Screenshot(HWND window, const wchar_t* file)
{
    // Repaints synchronously so the BitBlt copies current pixels; the client rectangle starts at
    // 0,0, so right and bottom are width and height.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT c;
    GetClientRect(window, &c);
    auto canvas = std::make_unique<kvtest::DibCanvas>(c.right, c.bottom, 0xFF000000);
    HDC dc = GetDC(window);
    BitBlt(canvas->hdc(), 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    canvas->Save((kvtest::ProgramDir() + file).c_str());
    return canvas;
}

HWND FindBox(DWORD thread)
{
    HWND found = nullptr;
    EnumThreadWindows(thread, FindDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

HANDLE StartWatcher(BoxWatch* watch, BoxAction action, POINT at)
{
    // The thread id is taken here, on the caller, so the watcher searches the windows of the
    // thread that will show the box.
    watch->thread = GetCurrentThreadId();
    watch->action = action;
    watch->at = at;
    return CreateThread(nullptr, 0, Watch, watch, 0, nullptr);
}

void JoinWatcher(HANDLE watcher)
{
    if (!watcher)
        return;
    // Waits at most 10 seconds, then closes the handle whether or not the thread has ended.
    WaitForSingleObject(watcher, 10000);
    CloseHandle(watcher);
}

HRESULT InvokeBrimo(IDispatch* dispatch, const wchar_t* method, const wchar_t* text,
                    const wchar_t* caption, ULONG type, VARIANT* result)
{
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    // Arguments travel last first.
    VARIANT args[4];
    for (VARIANT& v : args)
        VariantInit(&v);
    // Reversed order: args[3] is the first parameter (parent, 0 for none), then text and caption,
    // with type last at index 0.
    V_VT(&args[3]) = VT_I4;
    V_I4(&args[3]) = 0;
    V_VT(&args[2]) = VT_BSTR;
    V_BSTR(&args[2]) = SysAllocString(text);
    V_VT(&args[1]) = VT_BSTR;
    V_BSTR(&args[1]) = SysAllocString(caption);
    V_VT(&args[0]) = VT_UI4;
    V_UI4(&args[0]) = type;
    DISPPARAMS params = {args, nullptr, 4, 0};
    EXCEPINFO exception = {};
    UINT argError = 0;
    hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result,
                          &exception, &argError);
    // VariantClear frees both BSTRs; the EXCEPINFO strings are freed too, since Invoke may fill
    // them when the method raises an exception.
    for (VARIANT& v : args)
        VariantClear(&v);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

HRESULT InvokeMessageBox(IDispatch* dispatch, const wchar_t* text, const wchar_t* caption,
                         ULONG type, LONG* button)
{
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = InvokeBrimo(dispatch, L"MessageBox", text, caption, type, &result);
    if (button)
        *button = V_VT(&result) == VT_I4 ? V_I4(&result) : -1000;
    VariantClear(&result);
    return hr;
}

} // namespace brimotest
