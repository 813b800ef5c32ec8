#pragma once

#include "View.h"

class CxImage;

// Low style bits of a check box.
#define CHECKBOX_STYLE_RADIO 0x1 // a click always checks it
#define CHECKBOX_STYLE_CHECK 0x2 // a click toggles it

// A check box or radio item: a small state picture followed by a text. It is checked while its
// state holds VSTATE_SELECTED. A click reports VN_CLICKED twice: at the press, before the check
// changes, and at the release, after it.
class WEXEL_API CTCheckbox : public CTView {
public:
    CTCheckbox();
    ~CTCheckbox() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;

    // Four squares side by side: unchecked, checked, unchecked hovered or disabled, checked
    // hovered or disabled. A radio item's squares are 14 pixels.
    int SetImage(const wchar_t* path);
    int SetText(const wchar_t* text);
    void SetCheckImgeSize(int size);
    int IsSelected();
    int SetSel(int select);

protected:
    COLORREF m_textColor;
    CxImage* m_pImage; // 4 pictures, NULL until SetImage
    wchar_t m_szText[256];
    int m_nImageSize;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTCheckbox) == sizeof(CTView) + 524),
              "CTCheckbox layout");

// A view whose children are check boxes and which keeps one of them checked, like a radio
// group. It passes the mouse to the enabled child under it and reads its children under the
// child lock without holding it while a child handles a message.
class WEXEL_API CTCheckboxGroup : public CTView {
public:
    CTCheckboxGroup();
    ~CTCheckboxGroup() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    // Shows or hides the children; the group's own style stays.
    int SetVisible(int visible, int redraw) override;
    int Enable(int enable, int redraw) override;
    CTScrollBar* GetScrollBar(int vertical) override;
    // The union of the children's scrolled rectangles.
    int GetScrollViewRect(RECT* rect) override;

    // Unchecks the old selection and checks child `index` if there is one.
    int SetCurSel(int index);
    int GetCurSel();

protected:
    // The first enabled child that holds the point, NULL when none does.
    CTView* EnabledChildAt(POINT point);

    int m_nCurSel;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTCheckboxGroup) == sizeof(CTView) + 4),
              "CTCheckboxGroup layout");
