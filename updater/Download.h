#pragma once

#include <windows.h>

#include <cstddef>

class CUpdateWindow;

// The download thread of the update window: asks the server for the package's size, downloads
// the package into the program folder with resumes and retries, reports progress, and ends by
// posting WM_UPDATE_INSTALL (after the finished box) or WM_UPDATE_FAILED. After a cancel it
// posts nothing that anyone reads.

// Thread function; the argument is the CUpdateWindow.
DWORD WINAPI DownloadThreadProc(LPVOID window);
// The thread function the update window starts (tests put a stand-in there).
extern LPTHREAD_START_ROUTINE g_pfnDownloadThreadProc;
// Pause between two attempts, 1000 ms (tests shorten it).
extern DWORD g_dwRetryDelayMs;

void DownloadPackage(CUpdateWindow* window, const char* url, const char* fileName);
// libcurl's write callback: appends to the package and posts the percentage.
size_t OnDownloadData(void* data, size_t size, size_t count, void* file);
int IsUpdateCancelled(CUpdateWindow* window);

// Whether a package file name can be written in the program folder: not empty, not "." or
// "..", no character Windows refuses in a file name, no trailing dot or space and no device
// name (CON, NUL, COM1 and the like).
bool IsValidPackageName(const char* name);

// The modal box that tells the user the update is ready, owned by the update window.
void ShowUpdateFinished();
