#include "BrimoModule.h"

#include <oleauto.h>

#include "AtlRegistrar.h"
#include "AtlWin.h"
#include "Brimo.h"
#include "resource.h"

CBrimoModule _AtlModule;

const wchar_t kBrimoAppId[] = L"{59FE5998-8E29-4EEF-9425-52AECB617B54}";

namespace {

// Sets the thread locale of the system for the life of the object: the registrar and the
// type library read names in it.
class CSystemLocale {
public:
    CSystemLocale() : m_saved(GetThreadLocale()) { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~CSystemLocale() { SetThreadLocale(m_saved); }
    CSystemLocale(const CSystemLocale&) = delete;
    CSystemLocale& operator=(const CSystemLocale&) = delete;

private:
    LCID m_saved;
};

// The full path of this DLL; false when it does not fit.
bool ModulePath(wchar_t (&path)[MAX_PATH])
{
    const DWORD n = GetModuleFileNameW(AtlModuleInstance(), path, MAX_PATH);
    return n != 0 && n < MAX_PATH;
}

// The per-user type library calls are looked up at run time, as not every OLEAUT32 has them.
typedef HRESULT(WINAPI* RegisterForUserFn)(ITypeLib*, OLECHAR*, OLECHAR*);
typedef HRESULT(WINAPI* UnregisterForUserFn)(REFGUID, WORD, WORD, LCID, SYSKIND);

FARPROC OleAutProc(const char* name)
{
    HMODULE oleaut = GetModuleHandleW(L"oleaut32.dll");
    return oleaut ? GetProcAddress(oleaut, name) : nullptr;
}

} // namespace

HRESULT CBrimoModule::UpdateScript(UINT id, BOOL bRegister, bool perUser)
{
    wchar_t path[MAX_PATH];
    if (!ModulePath(path))
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    const AtlRegReplacement replacements[] = {{L"MODULE", path}, {L"APPID", kBrimoAppId}};
    return AtlUpdateRegistryFromResource(AtlModuleInstance(), id, bRegister, replacements, 2,
                                         perUser ? kAtlRegPerUser : kAtlRegPerMachine);
}

HRESULT CBrimoModule::UpdateTypeLib(BOOL bRegister, bool perUser)
{
    wchar_t path[MAX_PATH];
    if (!ModulePath(path))
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &lib);
    if (FAILED(hr))
        return hr;
    if (bRegister) {
        auto forUser = reinterpret_cast<RegisterForUserFn>(
            reinterpret_cast<void*>(OleAutProc("RegisterTypeLibForUser")));
        if (perUser && forUser)
            hr = forUser(lib, path, nullptr);
        else
            hr = RegisterTypeLib(lib, path, nullptr);
    } else {
        TLIBATTR* attr = nullptr;
        hr = lib->GetLibAttr(&attr);
        if (SUCCEEDED(hr)) {
            auto forUser = reinterpret_cast<UnregisterForUserFn>(
                reinterpret_cast<void*>(OleAutProc("UnRegisterTypeLibForUser")));
            if (perUser && forUser)
                hr = forUser(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                             attr->syskind);
            else
                hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum,
                                       attr->lcid, attr->syskind);
            lib->ReleaseTLibAttr(attr);
            // A library that is not registered is already as unregistering leaves it (some
            // OLEAUT32 builds answer E_INVALIDARG then: the arguments are the library's own).
            if (hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED || hr == E_INVALIDARG)
                hr = S_OK;
        }
    }
    lib->Release();
    return hr;
}

HRESULT CBrimoModule::RegisterServer(bool perUser)
{
    CSystemLocale locale;
    HRESULT hr = UpdateScript(IDR_BRIMO_MODULE, TRUE, perUser);
    if (SUCCEEDED(hr))
        hr = UpdateScript(IDR_BRIMO, TRUE, perUser);
    if (SUCCEEDED(hr))
        hr = UpdateTypeLib(TRUE, perUser);
    return hr;
}

HRESULT CBrimoModule::UnregisterServer(bool perUser)
{
    CSystemLocale locale;
    HRESULT hr = UpdateScript(IDR_BRIMO, FALSE, perUser);
    const HRESULT lib = UpdateTypeLib(FALSE, perUser);
    if (SUCCEEDED(hr))
        hr = lib;
    const HRESULT module = UpdateScript(IDR_BRIMO_MODULE, FALSE, perUser);
    if (SUCCEEDED(hr))
        hr = module;
    return hr;
}

HRESULT CBrimoModule::GetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (clsid != CLSID_Brimo)
        return CLASS_E_CLASSNOTAVAILABLE;
    return CBrimo::GetClassObject(iid, out);
}
