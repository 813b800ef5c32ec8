#pragma once

#include "Button.h"

#define SBTN_ICON_COUNT 6

// A push button whose icon is one of six 13 x 13 icons cut from one vertical strip.
class WEXEL_API CTSButton : public CTButton {
public:
    CTSButton();
    ~CTSButton() override;
    int Draw(HDC hdc) override;

    // Adds the icon style and cuts the six icons; 0 also when they cannot be allocated.
    int SetIconFileEx(const wchar_t* path);
    // Icon `index` (0 to 5) becomes the button's icon; any other index changes nothing.
    int SetCurSel(int index);
    // The icon of CTButton: a picture of its own, so the icon chosen from the set is let go
    // first rather than deleted.
    int SetIconFile(const wchar_t* path);

protected:
    // Lets go of the icon when it is one of the set's (the set owns those).
    void DropSetIcon();

    CxImage* m_pIconSet; // SBTN_ICON_COUNT icons, NULL until SetIconFileEx
};

// The fields of the push button, then the icon set.
static_assert(sizeof(void*) != 4 || (sizeof(CTSButton) == sizeof(CTView) + 548),
              "CTSButton layout");
