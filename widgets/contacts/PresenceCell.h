#pragma once

#include <windows.h>

class CxImage;

// The presence icon of a contact row or node. The host writes a presence value into bits 8 to
// 15 of the state word; the icon is cell floor(log2(value)) of a strip of 11 x 11 cells stacked
// vertically. Either grey bit shows the contact offline (grey picture, no icon); the no-icon bit
// suppresses the icon alone.

// True when the state word shows the contact grey (offline).
bool PresenceIsGrey(DWORD state);

// The strip cell for a state word: false when no icon is drawn (grey, no-icon bit, value 0, no
// strip) or when the cell lies outside the strip (a value the strip has no picture for).
bool PresenceCellRect(const CxImage* strip, DWORD state, RECT* cell);

// Draws the state word's cell stretched into `dest`; nothing when PresenceCellRect refuses.
void PresenceDrawCell(const CxImage* strip, DWORD state, HDC hdc, const RECT& dest, bool smooth);
