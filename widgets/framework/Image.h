#pragma once

#include "View.h"

class CxImage;

// Low style bits of an image view. Neither plain nor avatar is the framed mode.
#define IMG_STYLE_CLIP 0x2    // clip the picture (rectangle, ellipse or rounded rectangle)
#define IMG_STYLE_STRETCH 0x4 // framed mode: stretch over the view, else natural size
#define IMG_STYLE_GREY 0x8    // draw the picture greyed
#define IMG_STYLE_PLAIN 0x10  // plain mode; the view also ignores messages
#define IMG_STYLE_AVATAR 0x20 // avatar mode

// State bits an image view reads: 0x100 and 0x200 grey the picture, 0x400 to 0x8000 choose
// the status overlay, 0x2000 suppresses the overlay in framed mode.
#define IMG_STATE_GREY 0x300
#define IMG_STATE_NOOVERLAY 0x2000

// The image view: one picture in plain, avatar or framed mode, greyed on demand, with a status
// overlay and an avatar frame picture. Posts WM_VIEW_IMAGEDOWN and WM_VIEW_IMAGEUP and reports
// a click. The hover and pressed pictures are kept but not drawn.
class WEXEL_API CTImage : public CTView {
public:
    CTImage();
    ~CTImage() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;

    // NULL or empty: -1. A file that does not load leaves an empty picture (0).
    int SetImage(const wchar_t* path);
    int SetImageOver(const wchar_t* path);
    int SetImageDown(const wchar_t* path);
    int SetStateImage(const wchar_t* path);
    void SetBorderImage(const wchar_t* path);
    // 0 to 3: placement of the border picture and the overlay in avatar mode.
    void SetImageStyle(int style);
    void SetWebChatToolTip(int hoverToolTip);
    // 0 makes the view ignore every message.
    void SetDealWidthMsg(int deal);
    void IsSetCursor(int handCursor);
    void SetCursor(HICON cursor);

    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // A border picture that did not load counts as none.
    bool HasBorder() const;
    // Whether the point lies in the round hit area that a border picture gives the view.
    bool InCircle(POINT point) const;
    int DrawPlain(HDC hdc, const RECT& rc);
    int DrawAvatar(HDC hdc, const RECT& rc);
    int DrawFramed(HDC hdc, const RECT& rc);
    void SetHandCursor();

    CxImage* m_pImage;
    CxImage* m_pStateImage;
    CxImage* m_pImageOver;
    CxImage* m_pImageDown;
    CxImage* m_pBorderImage;
    HICON m_hCursor;
    int m_bHandCursor;
    int m_bHoverToolTip;
    int m_bDealMsg;
    int m_nImageStyle;
};

// After the view: picture, state, hover, pressed and border pictures, cursor, hand cursor, hover
// tooltip, handles messages, image style.
static_assert(sizeof(void*) != 4 || (sizeof(CTImage) == sizeof(CTView) + 40), "CTImage layout");
