#pragma once

#include "View.h"

class CxImage;

// The skinned progress bar: a track and a bar drawn from ten pieces cut out of one PNG, with a
// range, a position and a step in the manner of the Windows progress control. The position is
// only ever lowered to the high end, never raised to the low end.
class WEXEL_API CTProgressCtrl : public CTView {
public:
    CTProgressCtrl();
    ~CTProgressCtrl() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;

    // Both ends are kept as unsigned 16-bit values.
    int SetRange(short low, short high);
    int GetRange(int& low, int& high);
    // SetPos, OffsetPos and StepIt return the previous position, SetStep the previous step.
    int SetPos(int pos);
    int OffsetPos(int offset);
    int SetStep(int step);
    int StepIt();
    int GetPos();
    // Cuts the pieces with the corner radius the bar has now; -1 when they cannot be
    // allocated. A file that does not load gives empty pieces, which draw nothing.
    int SetImage(const wchar_t* path);

protected:
    unsigned short m_nLower;
    unsigned short m_nUpper;
    int m_nPos;
    int m_nStep;
    CxImage* m_pImage; // the ten pieces
};

static_assert(sizeof(void*) != 4 || (sizeof(CTProgressCtrl) == sizeof(CTView) + 16),
              "CTProgressCtrl layout");
