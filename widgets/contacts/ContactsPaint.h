#pragma once

#include <windows.h>

class CTScrollView;
class CTView;
class CxImage;

// Small drawing pieces shared by the contact trees and lists.

// Side of the close pictures: a normal and a hovered one stand side by side in one file.
const int kContactsCloseSize = 13;

// Loads the file and cuts two cell x cell pictures from its top row, side by side; NULL when
// the pair cannot be allocated (a file that does not load gives two empty pictures).
CxImage* ContactsCutPair(const wchar_t* path, int cell);

// Fills r with a solid colour.
void ContactsFill(HDC hdc, const RECT& r, COLORREF color);

// Moves a rectangle in an owner view's layout coordinates by that view's scroll offset (the
// difference between its scrolled rectangle and its rectangle).
void ContactsScrollWithOwner(CTView* owner, RECT* rect);

// The steps every contact tree and list takes before its own mouse handlers: nothing while it
// is hidden or disabled, WM_NCHITTEST answered from the screen point, then its scroll bars.
// True when the message is answered; *result then holds the answer.
bool ContactsRouteFirst(CTScrollView* view, HWND host, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* result);

// The point of a mouse message (signed words, host client coordinates); true when it lies in
// the view.
bool ContactsPointIn(CTView* view, LPARAM lParam, POINT* point);
