/*
 * Constructors of the module objects and the application module's window list. Init records the
 * instance and the calling thread as main thread. AddWindow and RemoveWindow keep up to 32
 * handles. Term, which the destructor also calls, destroys the handles that still name windows.
 */
#include "AtlModule.h"

// Both instances are the executable's own module, so code and resources are looked up in the
// program file.
CAtlBaseModule::CAtlBaseModule()
    : m_hInst(GetModuleHandleW(nullptr)), m_hInstResource(GetModuleHandleW(nullptr))
{
}

CAtlWinModule::CAtlWinModule()
{
    InitializeCriticalSection(&m_cs);
}

CAtlWinModule::~CAtlWinModule()
{
    DeleteCriticalSection(&m_cs);
}

CAtlComModule::CAtlComModule() : m_lockCount(0) {}

CAppModule::CAppModule()
    : m_hInst(nullptr), m_mainThreadId(0), m_initialized(false), m_windowCount(0), m_windows{}
{
}

CAppModule::~CAppModule()
{
    Term();
}

HRESULT CAppModule::Init(void*, HINSTANCE instance, const GUID*)
{
    // A NULL instance falls back to the executable's module.
    m_hInst = instance ? instance : GetModuleHandleW(nullptr);
    m_mainThreadId = GetCurrentThreadId();
    m_initialized = true;
    return S_OK;
}

void CAppModule::Term()
{
    // Term acts at most once per Init; the destructor's call after an explicit Term does nothing.
    if (!m_initialized)
        return;
    m_initialized = false;
    // Destroy from the newest: later windows may be owned by earlier ones.
    while (m_windowCount > 0) {
        HWND hwnd = m_windows[--m_windowCount];
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
}

bool CAppModule::AddWindow(HWND hwnd)
{
    // A NULL handle or a full list of 32 returns false, and that window is not destroyed at Term.
    if (!hwnd || m_windowCount == kMaxWindows)
        return false;
    m_windows[m_windowCount++] = hwnd;
    return true;
}

void CAppModule::RemoveWindow(HWND hwnd)
{
    for (int i = 0; i < m_windowCount; ++i) {
        if (m_windows[i] == hwnd) {
            // The last entry fills the gap, so after a removal the list order no longer matches
            // the order in which windows were added.
            m_windows[i] = m_windows[--m_windowCount];
            return;
        }
    }
}
