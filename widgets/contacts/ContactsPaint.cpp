/*
 * Helpers shared by the contact views: cutting a normal and a hovered picture from one file, a
 * solid fill, moving a row rectangle by its owner's scroll offset, the common first steps of
 * message routing, and reading a mouse point. None of them keeps state between calls.
 */
#include "ContactsPaint.h"

#include "CxImage.h"
#include "ScrollView.h"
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
    // Example: an owner laid out at top 100 whose scrolled rectangle starts at top 60 moves the
    // rectangle up by 40.
    OffsetRect(rect, scrolled.left - own->left, scrolled.top - own->top);
}

bool ContactsRouteFirst(CTScrollView* view, HWND host, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* result)
{
    *result = 0;
    if (!view->IsVisible() || !(view->GetStyle() & VSTYLE_ENABLED))
        return true;
    if (message == WM_NCHITTEST) {
        *result = ViewHitTestScreen(view, host, lParam);
        return true;
    }
    *result = view->CTScrollView::HandleMsg(host, message, wParam, lParam);
    // A nonzero answer means the scroll bars took the message; zero leaves it to the view's own
    // handlers.
    return *result != 0;
}

bool ContactsPointIn(CTView* view, LPARAM lParam, POINT* point)
{
    *point = ViewPointFromLParam(lParam);
    return view->PtInRect(*point) != 0;
}
