#pragma once

#include <windows.h>

#include <vector>

#include "CritSec.h"
#include "MsgHandler.h"
#include "ToolTipWindow.h"
#include "ViewDefs.h"
#include "WexelApi.h"

class CTScrollBar;

// Base of every windowless view. A view lives in a tree hosted by one real window: it knows
// the host's handle, its rectangle in the host's client area (in the content coordinates of
// its scrolling ancestors), a state and a style word, an id, colours, a tooltip and its
// children, kept sorted by z-order.
//
// Ownership: a parent does not own its children while they are listed; only the Remove...
// operations delete children (through the virtual destructor), so children are allocated with
// the global operator new. A view belongs to one parent: adding it to a second parent makes
// that one its container while the first still lists it, which is the caller's fault and is
// not detected.
class WEXEL_API CTView {
public:
    CTView();
    CTView(const CTView&) = delete;
    CTView& operator=(const CTView&) = delete;

    virtual ~CTView();
    // Nonzero: handled.
    virtual LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    virtual int Draw(HDC hdc);
    virtual int SetRect(const RECT* rect);
    virtual int SetRect(int left, int top, int right, int bottom);
    virtual int SetFont(HFONT font);
    virtual int SetVisible(int visible, int redraw);
    // Remove first, then add: a bit in both ends up set.
    virtual int ModifyState(DWORD remove, DWORD add, int redraw);
    virtual int SetState(DWORD state, int redraw);
    // Remove first, then add: a bit in both ends up set.
    virtual int ModifyStyle(DWORD remove, DWORD add);
    virtual int Enable(int enable, int redraw);
    virtual int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                       WORD id);
    virtual int ActivateToolTip(int on, int balloon, int seconds);
    virtual int Relayout();
    virtual CTScrollBar* GetScrollBar(int vertical);
    virtual int GetScrollViewRect(RECT* rect);
    virtual int DrawBackground(HDC hdc, RECT* rect, HBRUSH brush);
    virtual int DrawBackground(HDC hdc, RECT* rect, COLORREF color);
    virtual int ScrollView(int x, int y);
    virtual int GetViewSize(SIZE& size);
    virtual int Repaint();
    virtual int GetClientRect(RECT* rect);
    virtual int SetFocusView(CTView* view);
    virtual int MoveNextTabCtrl(std::vector<CTView*>& stops);
    virtual int DoWithMenuEvent(int item);

    int Add(CTView* child);
    int SortZOrder();
    int SetZOrder(int zorder);
    int GetZOrder();
    int GetChildItemCount();
    int GetViewCount();
    CTView* GetView(int index);
    CTView* GetChildItemByIndex(WORD index);
    CTView* GetChildItemById(UINT id);
    CTView* GetActivatedView();
    int RemoveAllChildItem();
    int RemoveChildItemByIndex(WORD index);
    int RemoveChildItemById(UINT id);
    int PtInRect(POINT& point);
    int IsVisible();
    int IsEnable();
    int SetToolTip(const wchar_t* text);
    const wchar_t* GetToolTipText();
    int EnableToolTip(int enable);
    int IsEnableToolTip();
    int SetBackgroundColor(COLORREF color);
    int SetBorderColor(COLORREF color);
    int DrawBorder(HDC hdc);
    int SetRadius(int radius);
    int SetOpacity(int opacity);
    int GetOpacity();
    COLORREF GetBackgroundColor();
    RECT* GetRect();
    int GetWidth();
    int GetHeight();
    DWORD GetStyle();
    int SetStyle(DWORD style);
    DWORD GetState();
    UINT GetId();
    int SetId(WORD id);
    HFONT GetFont();
    HWND GetHWnd();
    int SetHwnd(HWND host);
    CTView* GetContainer();
    int SetContainer(CTView* container);
    LPARAM GetParam();
    int SetParam(LPARAM param);
    int GetTabIndex();
    int SetTabIndex(int index);
    int GetType();
    int SetType(int type);

protected:
    // The mouse steps every clickable view shares. A hidden view answers nothing; WM_NCHITTEST
    // answers whether the screen point lies in the view; a disabled view answers nothing more.
    // Then: hover while the pointer is inside, press on a button-down inside, on a release
    // inside a pressed view the default state and WM_COMMAND (id, VN_CLICKED) posted to host,
    // and on leaving hover and press cleared with the tooltip re-armed. Returns the answer for
    // the message (1 when the view took it); other messages give 0.
    LRESULT TrackClick(HWND host, UINT message, LPARAM lParam);

    HWND m_hWnd;
    HFONT m_hFont;
    RECT m_rect;
    DWORD m_dwState;
    DWORD m_dwStyle;
    DWORD m_dwExtra;
    WORD m_wId;
    COLORREF m_bkColor;
    int m_nOpacity;
    COLORREF m_borderColor;
    int m_nRadius;
    wchar_t m_szToolTip[256];
    CSToolTipWindow m_toolTip;
    int m_bEnableToolTip;
    int m_nZOrder;
    int m_nScrollX;
    int m_nScrollY;
    LPARAM m_lParam;
    int m_nTabIndex;
    int m_nType;
    CCritSec m_childLock;
    std::vector<CTView*> m_children;
    CTView* m_pContainer;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTView) == 1720), "CTView layout");

// Copies at most count - 1 characters of src and a terminator into dst (count > 0); stops at
// the terminator of src and reads nothing beyond it. A NULL src gives an empty text.
WEXEL_API void ViewCopyText(wchar_t* dst, const wchar_t* src, size_t count);
