#pragma once

#include <windows.h>

#include "SWindow.h"

// What the two boxes share: where their pictures are and painting the skin through a memory
// bitmap.

// The host program's folder (from `GetModulePath`) + "skin\main2\" + file into path; false
// (path empty) when the folder is unknown or the path does not fit.
bool BoxPicturePath(wchar_t (&path)[MAX_PATH], const wchar_t* file);

// Between BeginPaint and EndPaint: draws the skin into a memory bitmap of the client size and
// copies it to the window. `transparent` draws in the transparent background mode (the mode
// before is restored).
void PaintBox(HWND hwnd, CSWindow& skin, bool transparent);

// A copy of a BSTR over its byte length (NULL stays NULL); false when the copy failed.
bool CopyBoxString(BSTR source, BSTR& copy);
