#include "PendingWindowList.h"

#include <algorithm>
#include <vector>

#include "BaseWindow.h"

namespace {

CRITICAL_SECTION* g_pendingLock = nullptr;
std::vector<CBaseWindow*>* g_pending = nullptr;
HHOOK g_creationHook = nullptr;

// Built with the library's static objects, freed when the process lets the library go.
struct PendingWindowListLifetime {
    PendingWindowListLifetime() { InitPendingWindowList(); }
    ~PendingWindowListLifetime() { FreePendingWindowList(); }
} g_pendingLifetime;

} // namespace

void InitPendingWindowList()
{
    if (g_pending)
        return;
    g_pendingLock = new CRITICAL_SECTION;
    InitializeCriticalSection(g_pendingLock);
    g_pending = new std::vector<CBaseWindow*>;
}

void FreePendingWindowList()
{
    if (!g_pending)
        return;
    delete g_pending;
    g_pending = nullptr;
    DeleteCriticalSection(g_pendingLock);
    delete g_pendingLock;
    g_pendingLock = nullptr;
}

void AddPendingWindow(CBaseWindow* window)
{
    if (!g_pending)
        return;
    EnterCriticalSection(g_pendingLock);
    if (std::find(g_pending->begin(), g_pending->end(), window) == g_pending->end())
        g_pending->push_back(window);
    LeaveCriticalSection(g_pendingLock);
}

int RemovePendingWindow(CBaseWindow* window)
{
    if (!g_pending)
        return 1;
    int result = 1;
    EnterCriticalSection(g_pendingLock);
    auto it = std::find(g_pending->begin(), g_pending->end(), window);
    if (it != g_pending->end()) {
        g_pending->erase(it);
        result = 0;
    }
    LeaveCriticalSection(g_pendingLock);
    return result;
}

LRESULT CALLBACK CbtHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && lParam) {
        auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        if (cbt->lpcs && cbt->lpcs->lpCreateParams) {
            // Creation parameters of other windows are only compared by address, never used.
            auto* window = static_cast<CBaseWindow*>(cbt->lpcs->lpCreateParams);
            if (RemovePendingWindow(window) == 0)
                window->SubclassWindow(reinterpret_cast<HWND>(wParam));
        }
    }
    return CallNextHookEx(g_creationHook, code, wParam, lParam);
}

void InstallCreationHook(HINSTANCE instance)
{
    if (!g_creationHook)
        g_creationHook = SetWindowsHookExW(WH_CBT, CbtHookProc, instance, GetCurrentThreadId());
}

void RemoveCreationHook()
{
    if (g_creationHook) {
        UnhookWindowsHookEx(g_creationHook);
        g_creationHook = nullptr;
    }
}
