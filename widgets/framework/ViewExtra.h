#pragma once

#include <windows.h>

class CxImage;

// What a picture view keeps beside itself because its published layout has no room for it:
// the number of pieces its picture was cut into and the grey copy of the picture (or icon) it
// draws while inactive. Buttons and image views share the one table; an object has one entry,
// made on first use and removed by its destructor.
struct ViewExtra {
    ViewExtra() = default;
    ViewExtra(const ViewExtra&) = delete;
    ViewExtra& operator=(const ViewExtra&) = delete;
    ~ViewExtra();

    int pieces = 0;          // 3 or 12 as cut; 0 without pieces
    CxImage* grey = nullptr; // grey copy, made when first drawn greyed
};

// The view's entry, made on first use.
ViewExtra& ViewExtraOf(const void* view);
// The number of pieces recorded for the view; 0 when it has no entry.
int ViewExtraPieces(const void* view);
// Records the number of pieces cut for the view (0: none); no entry is made for 0.
void ViewExtraSetPieces(const void* view, int count);
// The grey copy of `picture` kept for the view, made on first use; NULL without a picture.
const CxImage* ViewExtraGrey(const void* view, const CxImage* picture);
// Frees the grey copy, whose picture is going or changing.
void ViewExtraDropGrey(const void* view);
// Removes the view's entry; called by its destructor.
void ViewExtraRemove(const void* view);
