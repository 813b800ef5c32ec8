#pragma once

#include "View.h"

class CxImage;

// Low style bits of a group box.
#define GROUPBOX_STYLE_PICTURES 0x1 // pictures loaded (set by SetImage)
#define GROUPBOX_STYLE_TEXT 0x2     // header text set (set by SetText)
#define GROUPBOX_STYLE_ARROW 0x4    // draw the arrow while the header is hovered
#define GROUPBOX_STYLE_INERT 0x10   // the group does not react to the mouse
// State bit of an expanded group box.
#define GROUPBOX_STATE_EXPANDED 0x1

// A framed group with a header strip that the user clicks to expand or collapse it; the host
// learns of the click through VN_CLICKED and shows or hides the content itself.
class WEXEL_API CTGroupBox : public CTView {
public:
    CTGroupBox();
    ~CTGroupBox() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;

    // Pieces: collapsed arrow, expanded arrow, hovered header strip, header strip.
    int SetImage(const wchar_t* path);
    int SetText(const wchar_t* text);
    int GetHeaderRect(RECT* rect);
    int IsExpand();

protected:
    CxImage* m_pImage; // 4 pieces, NULL until SetImage
    wchar_t m_szText[1024];
    UINT m_uTextFormat;
    int m_nHeaderHeight;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTGroupBox) == sizeof(CTView) + 2060),
              "CTGroupBox layout");
