/*
 * Process entry point: starts COM, GDI+, the common bar controls, the application module and
 * ActiveX hosting, hands the command line to RunUpdate, then shuts them down in reverse order.
 */
#include <windows.h>

#include <commctrl.h>
#include <gdiplus.h>
#include <objbase.h>

#include "AtlModule.h"
#include "RunUpdate.h"

CAtlBaseModule g_atlBaseModule;
CAtlWinModule g_atlWinModule;
CAtlComModule g_atlComModule;
CAppModule g_appModule;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    CoInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplus = 0;
    Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    g_appModule.Init(nullptr, instance);
    AtlAxWinInit();

    RunUpdate(commandLine);

    g_appModule.Term();
    Gdiplus::GdiplusShutdown(gdiplus);
    CoUninitialize();
    return 0;
}
