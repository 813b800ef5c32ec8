#pragma once

#include "CxImage.h"
#include "View.h"

// Codes in the low word of WM_VIEW_SLIDER's wParam.
#define SLIDER_MARGIN 0    // a press in a side margin
#define SLIDER_THUMB 5     // the thumb is pressed or dragged
#define SLIDER_PAGELEFT 6  // a press on the track left of the thumb
#define SLIDER_PAGERIGHT 7 // a press on the track right of the thumb
// Bit of the slider's fMask that also marks a thumb drag under way.
#define SLIDER_TRACKING SIF_TRACKPOS

// A horizontal slider: a rounded track that fills from the left up to a small thumb picture. The
// user drags the thumb or presses the track; every step goes to the host as WM_VIEW_SLIDER and
// the host moves the thumb with SetScrollPos. An empty range keeps the thumb at the left.
class WEXEL_API CTSlider : public CTView {
public:
    CTSlider();
    ~CTSlider() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;

    int SetImage(const wchar_t* path);
    int SetScrollRange(int min, int max);
    int SetScrollInfo(const SCROLLINFO* info, int redraw);
    int SetScrollPos(int pos, int redraw);
    int GetThumbRect(RECT* rect);
    int GetThumbHeight();
    int GetSliderRect(RECT* rect);
    int GetSliderHeight();

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

    const SCROLLINFO& GetInfo() const { return m_info; }

protected:
    int Range() const { return m_info.nMax - m_info.nMin; }
    // x of position p on the track: its left edge plus p / range of its width (left edge for an
    // empty range or a track without width).
    int PositionX(int p);
    void Paint(HDC hdc);

    SCROLLINFO m_info;
    int m_nPressX;
    int m_nPressY;
    int m_nPressPos;
    UINT_PTR m_nTimerId;
    CxImage m_pieces[5];
};

static_assert(sizeof(void*) != 4 || (sizeof(CTSlider) == sizeof(CTView) + 44 + 5 * sizeof(CxImage)),
              "CTSlider layout");
