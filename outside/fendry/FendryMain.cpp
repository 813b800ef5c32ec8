/*
 * Loading fails when ThreadBuffer::Attach fails; each exiting thread and the process exit are
 * passed on to ThreadBuffer.
 */
#include <windows.h>

#include "ThreadBuffer.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return ThreadBuffer::Attach() ? TRUE : FALSE;
    case DLL_THREAD_DETACH:
        ThreadBuffer::ThreadDetach();
        break;
    case DLL_PROCESS_DETACH:
        ThreadBuffer::Detach();
        break;
    default:
        break;
    }
    return TRUE;
}
