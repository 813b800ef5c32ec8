#pragma once

#include "View.h"

class CxImage;

#define STATICEX_MAX_TABS 5
#define STATICEX_TAB_HEIGHT 32

// A label with the text, colour and format of CTStatic and drawing modes switched on one by one:
// a word-wrapped group text, a two-part contacts switch drawn from pictures, a strip of up to five
// text tabs, a white triangle marker, and plain text that is underlined, indented or drawn over a
// gradient. The first mode set (group, switch, tabs, triangle, plain) draws. A press on a switch
// half or a tab posts VN_CLICKED with lParam the half (1, 2) or the tab number counting from 1;
// the release posts it again with 0.
class WEXEL_API CTStaticEx : public CTView {
public:
    CTStaticEx();
    ~CTStaticEx() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    // Style bit 0x1 makes the text format word-wrapping (and the plain text underlined).
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;

    int SetText(const wchar_t* text);
    int SetTextColor(COLORREF color);
    int SetTextFormat(UINT format);
    int SetTextUnderLine();
    int SetCustomizeLeft(int on);
    int SetCustomGChange(int on);
    int SetCustomBorder(int on);
    int SetGroupCustom(int on);
    int SetTabCustom(int on);
    int SetSpecialCustom(int on);
    int SetPersionInfoTab(int on);
    int SetSystemSetTab(int on);
    int SetTabLeftSel(int left);
    int SetBackImage(const wchar_t* path);
    // Left-selected picture, right-selected picture, switch icon; NULL keeps that one.
    int SetChatInfoImage(const wchar_t* left, const wchar_t* right, const wchar_t* icon);
    int SetTabText(const wchar_t* text, int clear);
    // The new number of tabs, -1 for NULL or when five tabs exist.
    int AddTabText(const wchar_t* text);
    int ModifyTabText(const wchar_t* text, int index);
    // Only with the system-settings flag.
    int SetSel(int index);
    int SetCurSelItem(int index);
    int GetSel();

protected:
    void DrawGroup(HDC hdc, RECT rc);
    void DrawSwitch(HDC hdc, const RECT& rc);
    void DrawTabs(HDC hdc, RECT rc);
    void DrawTriangle(HDC hdc, const RECT& rc);
    void DrawPlain(HDC hdc, RECT rc);
    // Where the left-selected picture is drawn, centred in the view: false without it.
    bool SwitchPlace(const RECT& rc, RECT* place);
    // A press selects the switch half or the tab under the point and reports it.
    void PressSwitch(HWND host, POINT point);
    void PressTab(HWND host, POINT point);
    bool IsTabStrip() const { return m_bPersonInfoTab || m_bSystemSetTab; }

    wchar_t m_szText[1024];
    COLORREF m_textColor;
    UINT m_uTextFormat;
    int m_bCustomizeLeft;
    int m_bGradient;
    int m_bCustomBorder;
    int m_bGroup;
    int m_bTriangle;
    int m_bSpecial;
    int m_bLeftSel;
    int m_bPersonInfoTab;
    int m_bSystemSetTab;
    wchar_t m_szTabText[STATICEX_MAX_TABS][260];
    RECT m_tabRect[STATICEX_MAX_TABS];
    int m_nSelTab;
    int m_nTabCount;
    CxImage* m_pBackImage;
    CxImage* m_pLeftImage;
    CxImage* m_pRightImage;
    CxImage* m_pIcon;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTStaticEx) == sizeof(CTView) + 4796),
              "CTStaticEx layout");
