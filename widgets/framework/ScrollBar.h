#pragma once

#include "CxImage.h"
#include "View.h"

// Style bits of a scroll bar: 0x0100 vertical; a bar without it is horizontal (the scroll view
// marks its horizontal bar 0x0200).
#define SBSTYLE_VERT 0x0100
#define SBSTYLE_HORZ 0x0200

// A skinned scroll bar drawn as a view. It keeps a Win32-style model (range, page, position),
// turns presses, drags, auto-repeat and the wheel into scroll codes and reports them to its
// CMsgHandler as WM_VSCROLL or WM_HSCROLL with MAKEWPARAM(code, position) (the position cut to
// 16 bits) and its id. Positions count only once one has been set (SIF_POS in the mask).
class WEXEL_API CTScrollBar : public CTView {
public:
    CTScrollBar();
    ~CTScrollBar() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;

    int SetScrollInfo(const SCROLLINFO* info, int redraw);
    int SetScrollPos(int position, int redraw);
    int SetScrollRange(int min, int max);
    int GetScrollPos();
    SCROLLINFO* GetScrollInfo();
    int SetMsgHandler(CMsgHandler* handler);
    int SetImage(const wchar_t* path);

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    bool IsVertical() const { return (m_dwStyle & SBSTYLE_VERT) != 0; }
    bool IsDragging() const { return (m_si.fMask & SIF_TRACKPOS) != 0; }
    int Range() const;
    // Value to pixels along the slider and back; 0 when there is no range or no slider.
    int V2S(int value);
    int S2V(int pixels);
    RECT GetSliderRect();
    RECT GetThumbRect();
    int GetSliderHeight();
    int GetThumbHeight();
    void Notify(int code, int position);
    void DrawNow(HWND host);
    void StopRepeat(HWND host);

    SCROLLINFO m_si;
    int m_nDragStartX;
    int m_nDragStartY;
    int m_nThumbStartX;
    int m_nThumbStartY;
    CMsgHandler* m_pHandler;
    UINT_PTR m_nRepeatTimer;
    CxImage m_images[9];
    int m_bHover;
};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTScrollBar) == sizeof(CTView) + 28 + 16 + 8 + 9 * sizeof(CxImage) + 4),
              "CTScrollBar layout");
