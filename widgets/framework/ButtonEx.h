#pragma once

#include "View.h"

class CxImage;

// State bit of a wide button whose icon is drawn 2 pixels larger on every side.
#define BTNEX_STATE_BIGICON 0x01000000

// A wide button: a nine-piece frame over a white-to-grey gradient, an optional head icon at the
// left, an icon at the right and a caption with its own left offset; in message-manager mode it
// shows two texts instead. A style-0x1000 button stays pressed after its click.
class WEXEL_API CTButtonEx : public CTView {
public:
    CTButtonEx();
    ~CTButtonEx() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;

    // -1 for NULL; a file that does not load leaves pieces that draw nothing.
    int SetImage(const wchar_t* path);
    int SetIconFile(const wchar_t* path);
    int SetIconFormat(UINT format);
    int SetHeadIconFile(const wchar_t* path);
    int SetText(const wchar_t* text);
    int SetTextFormat(UINT format);
    int SetTextColor(COLORREF color);
    int SetGradualChange(int gradual);
    void SetMsgManageFlag(int on);
    // Each non-NULL text replaces its message text.
    void SetMsgManageText(const wchar_t* text1, const wchar_t* text2);
    void SetTextOffsetX(int offset);

protected:
    void DrawFrame(HDC hdc, const RECT& rc);
    void DrawMessageTexts(HDC hdc, const RECT& rc);
    void DrawGradient(HDC hdc, const RECT& rc);
    void DrawIcon(HDC hdc, const RECT& rc);
    // Left edge move of the caption for the head icon: its width + 6, else 0.
    int DrawHeadIcon(HDC hdc, const RECT& rc);

    CxImage* m_pFrame; // 9 pieces, NULL until SetImage
    CxImage* m_pIcon;
    CxImage* m_pHeadIcon;
    int m_nIconFormat;
    wchar_t m_szText[256];
    UINT m_uTextFormat;
    COLORREF m_textColor;
    int m_bGradualChange;
    int m_bMsgManage;
    int m_bUnderline;
    wchar_t m_szMsgText1[260];
    wchar_t m_szMsgText2[260];
    int m_nTextOffsetX;
};

// After the view: frame pieces, icon, head icon, icon format, text[256], text format, text colour,
// gradual change, message-manager mode, underline, message texts 1 and 2 [260], text offset.

static_assert(sizeof(void*) != 4 || (sizeof(CTButtonEx) == sizeof(CTView) + 1592),
              "CTButtonEx layout");
