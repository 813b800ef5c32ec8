#pragma once

#include <windows.h>

#include <ctime>

#include "BaseWindow.h"

class CxImage;

#define TIMER_TIPEX_SHOW 10022

// A multi-line tooltip popup with the skin's rounded border, shown at a given screen point once
// a second has passed since the last request; used by list and tab views for long texts.
class WEXEL_API CSToolTipWindowEx : public CBaseWindow {
public:
    CSToolTipWindowEx();
    ~CSToolTipWindowEx() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetTipWindowFont(HFONT font);
    int SetBackGndColor(COLORREF color);
    void NeedMultiLineShow(int multiLine);
    int SetToolTipText(const wchar_t* text);
    void ReSetText(const wchar_t* text);
    void ShowTipWindow(POINT& point);
    void HideTipWindow();
    void DrawWindowBorder(HDC hdc, RECT& rect);

protected:
    void OnPaint(HWND hwnd);
    // Width and height for a multi-line text; `resetHeight` gives a short text the standard
    // height again.
    void ComputeSize(bool resetHeight);

    HFONT m_hFont;
    COLORREF m_bgColor;
    wchar_t m_szText[260];
    CxImage* m_pBorder;
    int m_x;
    int m_y;
    UINT_PTR m_nTimerId;
    __time64_t m_requestTime;
    int m_bMultiLine;
    int m_nWidth;
    int m_nHeight;
};

static_assert(sizeof(void*) != 4 || (sizeof(CSToolTipWindowEx) == 584), "CSToolTipWindowEx layout");
