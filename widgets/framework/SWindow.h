#pragma once

#include <windows.h>

#include "BaseWindow.h"
#include "CaptionBar.h"
#include "Container.h"
#include "CxImage.h"
#include "ToolTipWindow.h"

// Timer of the closing fade.
#define TIMER_WINDOW_ANIMATE 1234567

// Skins an existing top-level window (a dialog or a window of another framework): no system
// caption or frame painting, a rounded region, a caption bar with its own buttons, resize
// edges and a root view container that holds every view of the window. The owner keeps its
// own window procedure (everything not handled here reaches it) and paints by calling Draw
// into a memory device context that it copies to the screen.
class WEXEL_API CSWindow : public CBaseWindow {
public:
    CSWindow();
    ~CSWindow() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int SubclassWindow(HWND hwnd) override;

    // Paints the whole window; 1, or 0 when the window is minimized or hdc is NULL. Two-tone
    // splits the background into a light upper and a grey lower part.
#if defined(WEXEL_BUILTIN)
    int Draw(HDC hdc);
#else
    int Draw(HDC hdc, bool twoTone);
#endif

    CTContainer* GetContainer();
    CCaptionBar* GetCaptionBar();
    int SetBackColor(COLORREF color);
    int SetBackImage(const wchar_t* path, bool stretch, int height);
    int SetLoginBackImage(const wchar_t* path);
    int SetTransparentImage(const wchar_t* path);
    // 1: every resize edge and corner.
    int SetDragEdage(int on);
    // Nonzero: the top and bottom resize edges.
    int SetMainEdage(int on);
    // Set before SubclassWindow to keep WS_EX_LAYERED.
    int SetLayered(int on);
    int HideBorder(int hide);
    int setRoundSize(int size);
    int disableCloseAnimate(bool disable);
    int ActivateToolTip(int on);
    int EnableToolTip(int enable);
    int IsEnableToolTip();

    int OnSize(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHiTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    int OnMouseMove(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    int OnLButtonDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int showCloseAnimate();
    int animateClose();

protected:
    // The cursor in client coordinates when it lies in the caption bar.
    bool CursorInCaption(POINT& point);
    void InvalidateButton(const tagButtonInfo* button);
    int DrawBorder(HDC hdc, const RECT& client);
    bool BorderVisible(HDC hdc, const RECT& client) const;
    int DrawWindow(HDC hdc, bool twoTone);

    DWORD m_dwInitStyle;
    COLORREF m_bkColor;
    CxImage* m_pBackImage;
    CxImage* m_pLoginBackImage;
    CxImage* m_pBorderImage;
    CxImage* m_pTransparentImage;
    CCaptionBar* m_pCaptionBar;
    int m_bMouseTracked;
    CTContainer m_container;
    HFONT m_hFont;
    CSToolTipWindow m_toolTip;
    int m_bEnableToolTip;
    int m_nDragEdge;
    int m_nMainEdge;
    int m_bLayered;
    bool m_bStretch;
    int m_nStretchHeight;
    int m_bHideBorder;
    int m_nAlpha;
    bool m_bClosing;
    bool m_bCloseAnimateDisabled;
    int m_nRoundWidth;
    int m_nRoundHeight;

    friend struct CSWindowLayout;
};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(CSWindow) == sizeof(CBaseWindow) + 8 * 4 + sizeof(CTContainer) + 4 +
                                           sizeof(CSToolTipWindow) + 4 * 4 + 4 + 4 + 4 + 4 + 4 + 4 +
                                           4),
              "CSWindow layout");
