#pragma once

#include "ScrollBar.h"

// Ids of the two bars of a scroll view.
#define SCROLLBAR_VERT_ID 1000
#define SCROLLBAR_HORZ_ID 1001

// A view with a vertical bar along its right edge and a horizontal bar along its bottom edge.
// The bars are not children: the scroll view makes, places, routes and draws them, and moves
// them on their events (received through its CMsgHandler part). It owns both bars.
class WEXEL_API CTScrollView : public CTView, public CMsgHandler {
public:
    CTScrollView();
    ~CTScrollView() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int Relayout() override;
    CTScrollBar* GetScrollBar(int vertical) override;
    int ScrollView(int x, int y) override;
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    int SetScrollBarImage(const wchar_t* vertical, const wchar_t* horizontal);
    int SetScrollViewVisible(int visible);
    int DrawScrollBar(HDC hdc);

protected:
    CTScrollBar* m_pVScrollBar;
    CTScrollBar* m_pHScrollBar;
    int m_bDrawScrollBar;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTScrollView) == sizeof(CTView) + 4 + 12),
              "CTScrollView layout");
