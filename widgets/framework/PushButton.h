#pragma once

#include "Button.h"

// State bit of a push button just released from the pushed state: no hover is shown until the
// mouse has left it.
#define PUSHBTN_STATE_RELEASED 0x1

// A toggle button that stays pushed (VSTATE_SELECTED) from one click to the next. It draws the
// nine-grid fills and frame of CTButton and its icon centred, but no caption.
class WEXEL_API CTPushButton : public CTButton {
public:
    CTPushButton();
    ~CTPushButton() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;

    // 1 while pushed.
    int IsSelected();
    // Nonzero pushes the button, zero releases it; both repaint.
    int SetCurSel(int select);
};

// The fields of the push button and nothing more.
static_assert(sizeof(void*) != 4 || (sizeof(CTPushButton) == sizeof(CTView) + 544),
              "CTPushButton layout");
