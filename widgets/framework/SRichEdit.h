#pragma once

#include <windows.h>

#include <ole2.h>

#include <vector>

#include "BaseWindow.h"
#include "CritSec.h"
#include "View.h"

// The host window's timer that shows the next frame of every embedded object.
#define TIMER_RICHEDIT_FRAME 1234

class CRichEditOleCallbackImpl;

// Wraps a real rich edit control (the caller passes the rich edit class to CreateEx) as an OLE
// container whose embedded objects animate: every 50 ms each object is asked, through
// automation, to show its next frame ("PlayNextFrame"). Paints double-buffered through the
// control's text services, optionally inside a light frame; reports keys, clicks and the paste
// and copy keys to the parent window, and hands it the files dropped on the control as a list
// (std::vector<CStringW>*, the parent deletes it).
class WEXEL_API CSRichEdit : public CBaseWindow {
public:
    CSRichEdit();
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    ~CSRichEdit() override;
    HWND CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x,
                  int y, int cx, int cy, HWND parent, HMENU menu, UINT id) override;

    // Inserts `object` at the selection with `user` as its user value. 1 when inserted, 0 when
    // the control has no OLE interface, the object no user class id, or the control refused.
    int InsertOleObjectEx(IOleObject* object, DWORD user);
    // The control's event mask without `remove`, with `add`. 0.
    int SetEventMask(DWORD remove, DWORD add);
    void SetBorderShow(bool show);

private:
    LRESULT OnKeyDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyUp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDBClick(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnDragAndDrop(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    CCritSec m_lock;
    UINT_PTR m_uTimer;
    CRichEditOleCallbackImpl* m_pOleCallback;
    int m_bShowBorder;
};

// After the window: lock, animation timer, OLE callback, show border.
static_assert(sizeof(void*) != 4 || (sizeof(CSRichEdit) == sizeof(CBaseWindow) + 36),
              "CSRichEdit layout");

// An empty view that holds the rich edit window's place in a view tree.
class WEXEL_API CTRichEdit : public CTView {
public:
    CTRichEdit();
    ~CTRichEdit() override;
    // Draws the children only. 0.
    int Draw(HDC hdc) override;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTRichEdit) == sizeof(CTView)), "CTRichEdit layout");
