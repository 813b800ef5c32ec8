#pragma once

#include <windows.h>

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
