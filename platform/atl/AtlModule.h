#pragma once

#include <windows.h>

// The module objects a program of the client keeps as static objects: where its resources
// come from, the windows it creates and its COM class objects, and the application module
// that holds per-thread state of the user interface.

// The instance that holds the program's code and resources.
class CAtlBaseModule {
public:
    CAtlBaseModule();
    HINSTANCE GetModuleInstance() const { return m_hInst; }
    HINSTANCE GetResourceInstance() const { return m_hInstResource; }

private:
    HINSTANCE m_hInst;
    HINSTANCE m_hInstResource;
};

// Guards the creation data of the program's windows.
class CAtlWinModule {
public:
    CAtlWinModule();
    ~CAtlWinModule();
    CAtlWinModule(const CAtlWinModule&) = delete;
    CAtlWinModule& operator=(const CAtlWinModule&) = delete;
    void Lock() { EnterCriticalSection(&m_cs); }
    void Unlock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

// COM class objects the program registers (none in the programs that only use COM).
class CAtlComModule {
public:
    CAtlComModule();
    LONG LockCount() const { return m_lockCount; }
    LONG Lock() { return InterlockedIncrement(&m_lockCount); }
    LONG Unlock() { return InterlockedDecrement(&m_lockCount); }

private:
    LONG m_lockCount;
};

// The application module: initialised once for the main thread, terminated at shut-down,
// when it destroys the windows still registered with it.
class CAppModule {
public:
    CAppModule();
    ~CAppModule();
    CAppModule(const CAppModule&) = delete;
    CAppModule& operator=(const CAppModule&) = delete;

    HRESULT Init(void* objectMap, HINSTANCE instance, const GUID* libId = nullptr);
    void Term();
    bool IsInitialized() const { return m_initialized; }
    HINSTANCE GetModuleInstance() const { return m_hInst; }
    DWORD GetMainThreadId() const { return m_mainThreadId; }

    // Windows that the module destroys at Term if they still exist.
    bool AddWindow(HWND hwnd);
    void RemoveWindow(HWND hwnd);

private:
    enum { kMaxWindows = 32 };
    HINSTANCE m_hInst;
    DWORD m_mainThreadId;
    bool m_initialized;
    int m_windowCount;
    HWND m_windows[kMaxWindows];
};

#include "AtlAxHost.h"
