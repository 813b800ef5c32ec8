#pragma once

#include <windows.h>

// Style word of a view: framework flags in the high bits, each kind of view's own bits in the
// low 16.
#define VSTYLE_VISIBLE 0x40000000
#define VSTYLE_BACKCOLOR 0x20000000
#define VSTYLE_BORDER 0x10000000
#define VSTYLE_TOOLTIP 0x08000000
#define VSTYLE_ENABLED 0x04000000
#define VSTYLE_SCROLL 0x02000000
#define VSTYLE_DEFAULT 0xF4000000

// State word of a view.
#define VSTATE_NORMAL 0x80000000
#define VSTATE_HOVER 0x40000000
#define VSTATE_PRESSED 0x20000000
#define VSTATE_SELECTED 0x10000000
#define VSTATE_CAPTURE 0x08000000
#define VSTATE_ACTIVE 0x04000000
#define VSTATE_FOCUS 0x02000000
#define VSTATE_DEFAULT 0x84000000
// Presence value of contact rows and nodes, bits 8 to 15.
#define VSTATE_STATUS 0x0000FF00
#define VSTATE_STATUS_GREY 0x00000300
#define VSTATE_STATUS_NOICON 0x00002000

// Type word of a view.
#define VIEW_TYPE_PLAIN 1
#define VIEW_TYPE_CONTAINER 2
#define VIEW_TYPE_ROOT 4

// Code in the high word of the WM_COMMAND a clicked view posts to its host.
#define VN_CLICKED 0xF5

// Private messages between views and their host window.
#define WM_VIEW_TABCHANGE 4324
#define WM_VIEW_TABMENU 4334
#define WM_VIEW_EDITCLOSED 5151
#define WM_VIEW_IMAGEDOWN 5166
#define WM_VIEW_IMAGEUP 5167
#define WM_VIEW_DROPDELETE 5171
#define WM_VIEW_WINDOWCMD 6702
#define WM_VIEW_EMOTICON 11027
#define WM_VIEW_ENTER 11028
#define WM_VIEW_GETCONTAINER 11030
#define WM_VIEW_SPLITTER 11031
#define WM_VIEW_TABNEXT 11032
#define WM_VIEW_SLIDER 11033
#define WM_VIEW_TABKEY 11034
#define WM_RICHEDIT_INSERTOLE 101024
#define ID_CAPTION_LAYERED_DRAG 13001
