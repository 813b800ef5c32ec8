#pragma once

#include <windows.h>

#include <unknwn.h>

// Host windows of ActiveX controls. A window of the class "AtlAxWin" or "AtlAxWin90" creates,
// when it is created, the control named by its window text (a {class id} or a ProgID), acts as
// the control's client site and in-place frame and keeps it active over its whole client area;
// the control is closed and released when the window is destroyed. A window whose control
// cannot be made stays an empty window.

// Registers both host classes in this module; TRUE when they exist.
BOOL AtlAxWinInit();

// The control of a host window, with a reference for the caller; E_FAIL when the window hosts
// none, E_POINTER for a NULL out pointer.
HRESULT AtlAxGetControl(HWND host, IUnknown** control);
