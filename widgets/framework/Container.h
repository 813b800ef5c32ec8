#pragma once

#include "ScrollView.h"

// The view that holds other views and routes its host window's messages to them: the top of
// the z-order first, the first nonzero answer wins. It keeps the hovered and the focused child,
// sends every mouse move to a child that is dragging, moves the focus with Tab (as root) and
// scrolls its children when its own bars move.
class WEXEL_API CTContainer : public CTScrollView {
public:
    CTContainer();
    ~CTContainer() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int ModifyStyle(DWORD remove, DWORD add) override;
    int Relayout() override;
    int ScrollView(int x, int y) override;
    int GetViewSize(SIZE& size) override;
    int SetFocusView(CTView* view) override;
    int MoveNextTabCtrl(std::vector<CTView*>& stops) override;

    int SetPopMenu(int popMenu);

    // Called by the view base when it deletes one of this container's children, so that
    // neither the hover view nor the focus view is left pointing at it.
    void ForgetView(CTView* view);

protected:
    LRESULT Walk(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    void MoveToNextTabStop();

    CTView* m_pHoverView;
    CTView* m_pFocusView;
    int m_bPopMenu;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTContainer) == sizeof(CTScrollView) + 12),
              "CTContainer layout");
