#pragma once

#include <windows.h>

#include "Image.h"
#include "SWindow.h"

// What the updater's windows share: where their pictures are, the fonts and the skin set-up
// each creation handler starts with, and painting the skin through a memory bitmap.

// Folder of the updater's own file with its trailing backslash ("" when it cannot be read).
const wchar_t* UpdateProgramFolder();

// folder + "skin\main2\" + file into path; false (path empty) when it does not fit.
bool UpdatePicturePath(wchar_t (&path)[MAX_PATH], const wchar_t* file);

// "宋体" 12 x 6 at the given weight.
HFONT CreateUpdateFont(int weight);

// The standard set-up: skin the window, grey background, centre it, make the two fonts, the
// back picture, the caption bar (height 30, caption.png, white text) and the root container's
// font. A window without a caption bar skips the caption steps.
void SetUpUpdateSkin(CSWindow& skin, HWND hwnd, HFONT& normal, HFONT& bold,
                     const wchar_t* backPicture, bool stretch, int height, const wchar_t* caption);

// Draws the skin into a memory bitmap of the client size and copies it to the window, between
// BeginPaint and EndPaint. `transparent` sets the transparent background mode first. Without a
// skin the blank bitmap is copied.
void PaintUpdateSkin(HWND hwnd, CSWindow* skin, bool transparent);

// The separator under the caption: a one-pixel line across the client width at y 30.
void CreateUpdateSeparator(CTImage& separator, CTContainer* root, int width);

// Deletes the two fonts of a window.
void DeleteUpdateFonts(HFONT normal, HFONT bold);

// The update window's private messages, posted by the download thread.
#define WM_UPDATE_PROGRESS (WM_USER + 100)
#define WM_UPDATE_FAILED (WM_USER + 101)
#define WM_UPDATE_INSTALL (WM_USER + 102)
