#pragma once

#include <windows.h>

#include "CxImage.h"
#include "View.h"

// Low style bits of the caption bar.
#define CAPSTYLE_ICON 0x1
#define CAPSTYLE_TEXT 0x2
#define CAPSTYLE_VEIL 0x8

// Button types of the caption bar, which are also their indexes.
#define CAPBTN_MAXIMIZE 0
#define CAPBTN_MINIMIZE 1
#define CAPBTN_CLOSE 2
#define CAPBTN_RESTORE 3

// Geometry and state of one caption button.
struct tagButtonInfo {
    DWORD dwReserved;
    DWORD dwState;
    RECT rect;
    int nType;
    wchar_t szToolTip[64];
};

static_assert(sizeof(void*) != 4 || (sizeof(tagButtonInfo) == 156), "tagButtonInfo layout");

// The title bar of a skinned window: icon, title and up to four caption buttons cut from one
// 72 x 54 picture (columns minimize, maximize, restore, close; rows normal, hover, pressed).
// It only draws and answers geometry questions; its window tracks the mouse on the buttons
// and carries out their commands. Owned and drawn by its window, never placed in a view tree.
class WEXEL_API CCaptionBar : public CTView {
public:
    CCaptionBar();
    ~CCaptionBar() override;

    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    // Makes the title font and the button tooltips; the bar is not added to the parent and the
    // other arguments are ignored.
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;

    int SetButtonStyle(DWORD style);
    int SetImage(const wchar_t* path);
    int SetIcon(const wchar_t* path);
    int SetText(const wchar_t* text);
    int SetTextColor(COLORREF color);
    int SetHeight(int height);
    int GetHeight();
    // The record of a button the bar has (restore only while the host is maximized), else NULL.
    tagButtonInfo* GetButton(int type);
    // The button under the point (the restore button answers as the maximize button).
    tagButtonInfo* HiTest(POINT& point);
    // Puts every existing button back to the normal state; 1 if one changed.
    int Reset();
    int DrawButton(HDC hdc, int type);
    int DrawAlphaBlend(HDC hdc);

protected:
    bool HostMaximized() const;
    bool HasPictures() const;
    bool HasIcon() const;
    void FreePictures();
    void SetRestoreToolTip();

    // The 12 button pictures (index 4 x row + column), allocated by SetImage.
    CxImage* m_pImages;
    CxImage* m_pIcon;
    wchar_t m_szText[512];
    COLORREF m_textColor;
    HFONT m_hTitleFont;
    tagButtonInfo m_buttons[4];
    DWORD m_dwButtonStyle;
};

static_assert(sizeof(void*) != 4 ||
                  sizeof(CCaptionBar) == sizeof(CTView) + 4 + 4 + 1024 + 4 + 4 + 4 * 156 + 4,
              "CCaptionBar layout");
