#include <windows.h>

#include "BaseWindow.h"
#include "PendingWindowList.h"

// The creation hook is installed for the thread that loads the library: framework windows made
// with CBaseWindow::CreateEx are bound only there.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    SetWexelModuleInstance(instance);
    if (reason == DLL_PROCESS_ATTACH)
        InstallCreationHook(instance);
    else if (reason == DLL_PROCESS_DETACH)
        RemoveCreationHook();
    return TRUE;
}
