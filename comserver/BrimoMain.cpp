#include <windows.h>

#include <cwchar>

#include "BrimoModule.h"

// The exported entry points of the server.

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return _AtlModule.CanUnloadNow();
}

__declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out)
{
    return _AtlModule.GetClassObject(clsid, iid, out);
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return _AtlModule.RegisterServer(false);
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return _AtlModule.UnregisterServer(false);
}

// "user" (any case, and nothing after it) registers for the current user only; any other
// command line, NULL included, for the machine.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllInstall(BOOL bInstall, LPCWSTR cmdLine)
{
    const bool perUser = cmdLine && _wcsnicmp(cmdLine, L"user", 5) == 0;
    if (!bInstall)
        return _AtlModule.UnregisterServer(perUser);
    const HRESULT hr = _AtlModule.RegisterServer(perUser);
    if (FAILED(hr))
        _AtlModule.UnregisterServer(perUser);
    return hr;
}

} // extern "C"
