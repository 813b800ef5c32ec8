#pragma once

#include "View.h"

// A balloon drawn as a view inside its host window (no popup): pale yellow with a grey outline
// and an arrow at the bottom.
class WEXEL_API CToolTipView : public CTView {
public:
    CToolTipView();
    ~CToolTipView() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;

    int SetText(const wchar_t* text);
    void SetTextColor(COLORREF color);
    void Show(bool show);
    void SetPos(POINT point);

protected:
    COLORREF m_textColor;
    wchar_t m_szText[256];
};

static_assert(sizeof(void*) != 4 || (sizeof(CToolTipView) == sizeof(CTView) + 4 + 512),
              "CToolTipView layout");
