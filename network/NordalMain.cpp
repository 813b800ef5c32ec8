#include <windows.h>

#include "NetHelper.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // Runs before the library's exit handlers; reserved is set when the process is ending
    // rather than the library being unloaded.
    if (reason == DLL_PROCESS_DETACH && reserved)
        g_nordalProcessEnding = true;
    return TRUE;
}
