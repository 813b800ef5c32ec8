#pragma once

#include <windows.h>

class CTView;
class CxImage;

// Small pieces shared by the views that draw skin pictures and take mouse clicks.

// Loads a PNG file into `picture`; false leaves it empty.
bool ViewLoadPng(CxImage* picture, const wchar_t* path);

// Allocates `count` pictures cut from `source` by `rects` (right and bottom exclusive); a rect
// that lies outside the source leaves its piece empty. NULL when the array cannot be allocated.
CxImage* ViewCutPieces(const CxImage& source, const RECT* rects, int count);

// Draws `picture` stretched to cx x cy at (x, y). Nothing for NULL, an empty picture or a size
// that is not positive (a computed size must never fall into the kit's "natural size" value).
void ViewDrawPicture(const CxImage* picture, HDC hdc, int x, int y, int cx, int cy,
                     bool smooth = false);
// Draws `picture` at its own size at (x, y).
void ViewDrawNatural(const CxImage* picture, HDC hdc, int x, int y);

// The frame of a popup (tooltip, menu) from its border picture: a one-pixel edge cut from below
// the corners, stretched along the four sides, then the four corner pieces of corner x corner
// pixels that stand side by side in the picture's top row (top-left, bottom-left, bottom-right,
// top-right). Nothing for a missing or empty picture.
void ViewDrawPopupBorder(const CxImage* border, HDC hdc, const RECT& rect, int corner);

// Gives a popup window the slightly rounded shape of its frame, sized to its client area.
void ViewSetPopupRegion(HWND hwnd);

// The grey copy of `picture`, made on first use and kept in *cache; the owner frees the cache
// whenever the picture changes. NULL when there is nothing to grey.
const CxImage* ViewGreyCopy(const CxImage* picture, CxImage** cache);

// Clips `hdc` to `shape` intersected with the clip the DC had, and puts that clip back when it
// goes out of scope. Takes ownership of `shape`.
class ViewClip {
public:
    ViewClip(HDC hdc, HRGN shape);
    ~ViewClip();
    ViewClip(const ViewClip&) = delete;
    ViewClip& operator=(const ViewClip&) = delete;

private:
    HDC m_hdc;
    HRGN m_saved; // NULL: the DC had no clip region
};

// An off-screen bitmap of width x height compatible with hdc, selected into a memory DC for the
// object's life. dc() is NULL when the size is empty or either could not be made; whatever the
// caller selects into dc() must be put back before the buffer goes.
class ViewBuffer {
public:
    ViewBuffer(HDC hdc, int width, int height);
    ~ViewBuffer();
    ViewBuffer(const ViewBuffer&) = delete;
    ViewBuffer& operator=(const ViewBuffer&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Where a view's drawing reaches besides its scrolled rectangle, so that a partial paint draws
// it whenever its pixels are touched and its repaint covers all of them. A view that draws a
// fixed number of pixels past its edges sets that margin (left, top, right, bottom) once; a view
// that places pieces elsewhere in the host window records their bounding box, in host client
// coordinates, whenever it places or draws them (a box that changed is invalidated, old and new).
// Both stay beside the view until it is destroyed.
void ViewSetDrawMargin(CTView* view, const RECT& margin);
void ViewSetDrawPieces(CTView* view, const RECT& pieces);
// The scrolled rectangle grown by the margin and united with the pieces.
void ViewDrawnArea(CTView* view, RECT* area);

// Mouse messages carry signed 16-bit coordinates.
POINT ViewPointFromLParam(LPARAM lParam);
// WM_NCHITTEST: 1 when the screen point in lParam, mapped to the host's client area, lies in
// the view as its ancestors show it.
int ViewHitTestScreen(CTView* view, HWND host, LPARAM lParam);
void ViewSetSystemCursor(LPCWSTR cursor);
