#pragma once

#include <windows.h>

class CTView;
class CMsgHandler;
class CTHyperlink;

// Pieces shared by the rows, items and headers that a list or tree view lays out and owns.

// The rectangle of an owned view moved by its owner's scroll offset (the owner's scrolled
// rectangle minus the owner's own rectangle origin).
void OwnedRowScrollRect(CTView* owner, const RECT& rect, RECT* out);

// Rows with links: each link's id is the low 16 bits of the row's address plus the link's
// number, and the row, as the links' event handler, turns the id of a clicked link back into
// that number.
WORD RowLinkId(const CTView* row, int number);
int RowLinkNumber(const CTView* row, WPARAM wParam);
// Creates `count` links as children of the row (style 0xF4000000, an empty rectangle, the id of
// numbers[i]) with the row as their event handler.
void RowCreateLinks(CTView* row, CMsgHandler* handler, CTHyperlink* const* links,
                    const int* numbers, int count);
// Size of a text in the given font on a DC of the host window (the screen without one).
SIZE RowTextSize(HWND host, HFONT font, const wchar_t* text);
