#pragma once

#include <windows.h>

#include <oleauto.h>

// What the two boxes share: where their pictures are and their copies of the caller's texts.

// The host program's folder (from `GetModulePath`) + "skin\main2\" + file into path; false
// (path empty) when the folder is unknown or the path does not fit.
bool BoxPicturePath(wchar_t (&path)[MAX_PATH], const wchar_t* file);

// A copy of a BSTR over its byte length (NULL stays NULL); false when the copy failed.
bool CopyBoxString(BSTR source, BSTR& copy);
