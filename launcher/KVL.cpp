#include <windows.h>

#include <commctrl.h>
#include <gdiplus.h>
#include <objbase.h>

#include "AtlModule.h"
#include "CrashHandler.h"
#include "Cui.h"

// Static objects, built in this order: the module objects, the crash handler (which installs
// itself at once, so a crash anywhere after this point is reported), the application module.
CAtlBaseModule g_atlBaseModule;
CAtlWinModule g_atlWinModule;
CAtlComModule g_atlComModule;
CCrashHandler g_crashHandler;
CAppModule g_appModule;

// Hands the user interface to the main user-interface library and pumps the main thread's
// messages until it posts WM_QUIT. Always 0.
int RunMainLoop()
{
    LoadLibraryW(L"riched20.dll"); // kept for the process; without it rich edits are missing
    Cui ui;
    if (ui.InitializeApp() && ui.CreateUIWindow()) {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    CoInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    g_appModule.Init(nullptr, instance);
    AtlAxWinInit();

    int result = RunMainLoop();

    g_appModule.Term();
    Gdiplus::GdiplusShutdown(gdiplus);
    CoUninitialize();
    return result;
}
