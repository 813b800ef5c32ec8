#pragma once

#include <windows.h>

#include "WexelApi.h"

// Name of the window property that carries the address of the CBaseWindow bound to a window.
#define WINDOW_OBJECT_PROP L"9F734C0405404c948A65A654942E39E6"

// Base of every real window of the library: binds one object to one Win32 window, so that the
// window's messages reach the object's WindowProc. A window is bound either by SubclassWindow
// (an existing window) or by CreateEx (the creation hook binds it before its first message;
// only on the thread that loaded the library).
class WEXEL_API CBaseWindow {
public:
    CBaseWindow();

    // Nonzero: handled, and the message's result. Zero: not handled; the message goes on to the
    // previous window procedure.
    virtual LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Puts the previous window procedure back and destroys the window if it still exists.
    virtual ~CBaseWindow();
    virtual HWND CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title,
                          DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                          UINT id);
    virtual int SubclassWindow(HWND hwnd);

    static ATOM RegisterWindowClass(const wchar_t* className);
    LRESULT DefaultReflectionHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Adds first, removes second; a bit in both is removed.
    int ModifyStyle(DWORD add, DWORD remove);
    int ModifyStyleEx(DWORD add, DWORD remove);

    BOOL IsWindow();
    int DestroyWindow();
    int SetFont(HFONT font);
    HFONT GetFont();
    BOOL IsWindowEnable();
    BOOL EnableWindow(int enable);
    BOOL ShowWindow(int show);
    BOOL CloseWindow();
    BOOL BringWindowToTop();
    BOOL SetForegroundWindow();
    BOOL IsIconic();
    BOOL IsZoomed();
    BOOL IsWindowVisible();
    // Whether this window is a child of `other`.
    BOOL IsChild(HWND other);
    HWND GetParent();
    HWND SetParent(HWND parent);
    HWND GetTopWindow();
    HWND GetWindow(UINT relation);
    HWND GetDesktopWindow();
    HWND GetForegroundWindow();
    HWND WindowFromPoint(POINT point);
    BOOL GetClientRect(RECT* rect);
    BOOL GetWindowRect(RECT* rect);
    BOOL MoveWindow(int x, int y, int cx, int cy, int repaint);
    BOOL MoveWindow(RECT* rect, int repaint);
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags);
    BOOL SetWindowPos(HWND after, RECT* rect, UINT flags);
    int GetWindowTextW(wchar_t* text, int count);
    int GetWindowTextLengthW();
    BOOL SetWindowTextW(const wchar_t* text);
    DWORD GetStyle();
    DWORD GetExtStyle();
    int SetStyle(DWORD style);
    int SetExStyle(DWORD exStyle);
    HWND SetFocus();
    int UpdateWindow();
    BOOL InvalidateRect(const RECT* rect, int erase);
    HDC GetDC();
    int ReleaseDC(HDC hdc);
    // Defined in the library so that callers linking by name find it exported.
    operator void*();

protected:
    WNDPROC m_pfnPrevWndProc;
    HWND m_hWnd;

    friend LRESULT CALLBACK SharedWindowProc(HWND, UINT, WPARAM, LPARAM);
};

static_assert(sizeof(void*) != 4 || (sizeof(CBaseWindow) == 12),
              "CBaseWindow: table, previous procedure, handle");

// The window procedure of every bound window.
WEXEL_API LRESULT CALLBACK SharedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Module instance used for the windows CreateEx makes (Wexel.dll, or the program that builds the
// framework into itself).
HINSTANCE WexelModuleInstance();
void SetWexelModuleInstance(HINSTANCE instance);
