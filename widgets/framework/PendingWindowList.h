#pragma once

#include <windows.h>

class CBaseWindow;

// Objects whose window CreateEx is about to make; the creation hook takes its object from here.
// One list per process, guarded by its own critical section. Not part of the updater's build.
void InitPendingWindowList();
void FreePendingWindowList();
// Appends the object unless it is already listed.
void AddPendingWindow(CBaseWindow* window);
// 0 when the object was listed and has been taken out, 1 when it was not there.
int RemovePendingWindow(CBaseWindow* window);

// The WH_CBT hook of the thread that loaded the library: binds a pending object to its window
// as the window is created.
LRESULT CALLBACK CbtHookProc(int code, WPARAM wParam, LPARAM lParam);
void InstallCreationHook(HINSTANCE instance);
void RemoveCreationHook();
