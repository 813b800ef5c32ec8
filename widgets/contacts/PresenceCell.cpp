/*
 * Picks and draws a presence icon from a vertical strip of 11 x 11 cells: PresenceCellRect turns
 * the state word into a cell, and PresenceDrawCell crops that cell and stretches it into the
 * destination.
 */
#include "PresenceCell.h"

#include "CxImage.h"
#include "ViewDefs.h"

namespace {
const int kCell = 11;
} // namespace

bool PresenceIsGrey(DWORD state)
{
    return (state & VSTATE_STATUS_GREY) != 0;
}

bool PresenceCellRect(const CxImage* strip, DWORD state, RECT* cell)
{
    if (!strip || !strip->IsValid() || PresenceIsGrey(state) || (state & VSTATE_STATUS_NOICON))
        return false;
    unsigned value = (state >> 8) & 0xFF;
    if (value == 0)
        return false;
    int k = 0;
    // Counts the position of the highest set bit: value 0x06 gives k = 2, which is cell rows 22 to
    // 33.
    while (value >>= 1)
        ++k;
    // Example: value 0x80 gives k = 7, which needs a strip at least 88 pixels high.
    if ((k + 1) * kCell > strip->GetHeight())
        return false;
    if (cell)
        *cell = RECT{0, k * kCell, kCell, k * kCell + kCell};
    return true;
}

void PresenceDrawCell(const CxImage* strip, DWORD state, HDC hdc, const RECT& dest, bool smooth)
{
    RECT cell;
    if (!PresenceCellRect(strip, state, &cell))
        return;
    CxImage piece;
    if (!strip->Crop(cell, &piece))
        return;
    const int cx = dest.right - dest.left, cy = dest.bottom - dest.top;
    if (cx > 0 && cy > 0)
        piece.Draw(hdc, dest.left, dest.top, cx, cy, smooth);
}
