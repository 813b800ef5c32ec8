#include "ContactsPaint.h"

#include "CxImage.h"
#include "View.h"
#include "ViewPaint.h"

CxImage* ContactsCutPair(const wchar_t* path, int cell)
{
    CxImage source;
    ViewLoadPng(&source, path);
    const RECT cuts[2] = {{0, 0, cell, cell}, {cell, 0, 2 * cell, cell}};
    return ViewCutPieces(source, cuts, 2);
}

void ContactsFill(HDC hdc, const RECT& r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

void ContactsScrollWithOwner(CTView* owner, RECT* rect)
{
    if (!owner || !rect)
        return;
    RECT scrolled;
    owner->GetScrollViewRect(&scrolled);
    const RECT* own = owner->GetRect();
    OffsetRect(rect, scrolled.left - own->left, scrolled.top - own->top);
}
