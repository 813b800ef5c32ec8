#pragma once

#include <windows.h>

#include "AtlModule.h"

// The DLL module of the server: the lock count behind DllCanUnloadNow and the registration of
// the application id, the class and the type library, per machine or per user.
class CBrimoModule {
public:
    // Registers everything (script 101, the class's script 103, the type library) under the
    // thread locale of the system; the first failure, or S_OK.
    HRESULT RegisterServer(bool perUser);
    // Removes what RegisterServer wrote: the class and the type library, then script 101.
    HRESULT UnregisterServer(bool perUser);
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
    HRESULT CanUnloadNow() const { return m_com.LockCount() == 0 ? S_OK : S_FALSE; }

    // Every live object, class-factory lock and modeless box holds one lock.
    LONG Lock() { return m_com.Lock(); }
    LONG Unlock() { return m_com.Unlock(); }
    LONG GetLockCount() const { return m_com.LockCount(); }

private:
    HRESULT UpdateScript(UINT id, BOOL bRegister, bool perUser);
    HRESULT UpdateTypeLib(BOOL bRegister, bool perUser);

    CAtlComModule m_com;
};

extern CBrimoModule _AtlModule;

// The application id of the server: "{59FE5998-8E29-4EEF-9425-52AECB617B54}".
extern const wchar_t kBrimoAppId[];
