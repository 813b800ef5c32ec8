#pragma once

#include <vector>

#include "BaseWindow.h"
#include "CritSec.h"

class CGifImage;
class CxImage;

#define EXP_COLUMNS 13
#define EXP_CELL 30
#define EXP_PREVIEW 90
// Shortest animation step: a GIF that asks for less does not get to spin a core.
#define EXP_MIN_DELAY 20

// One emoticon of the picker, owned by the window.
struct sEmoticonItem {
    DWORD id;
    CGifImage* pGif;
    CxImage* pImage; // first picture, drawn in the grid and as a still preview
    int bAnimated;
};

static_assert(sizeof(void*) != 4 || (sizeof(sEmoticonItem) == 16), "sEmoticonItem layout");

// The popup from which the user picks an emoticon: a grid of 13 columns of 30-pixel cells, the
// emoticon under the mouse enlarged and animated in a 90 x 90 preview box, WM_VIEW_EMOTICON to
// the notify window on a click, and hidden again when it loses the focus.
class WEXEL_API CSExpWindow : public CBaseWindow {
public:
    CSExpWindow();
    ~CSExpWindow() override;
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    int SetBorderColor(COLORREF color);
    int SetNotifyWindow(HWND notify);
    int SetBackImage(const wchar_t* path);
    // -1 for NULL or when nothing can be allocated; 0 also when the file is not a readable GIF
    // (nothing is added then).
    int AddItem(DWORD id, const wchar_t* path);
    // Frees every emoticon; the hovered one and the animation go with them.
    int Clear();
    int GetImageRect(RECT* rect);
    int GetPreviewRect(RECT* rect);
    int OnMouseMove(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    int OnLButtonDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    int Draw(HDC hdc);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }

protected:
    RECT CellRect(const RECT& grid, int index) const;
    sEmoticonItem* ItemAt(POINT point);
    void StopTimer();
    // Starts the timer for the hovered item's current frame.
    void StartTimer();
    void DrawPreview(HDC hdc);
    void OnTimer();

    std::vector<sEmoticonItem*> m_items;
    COLORREF m_borderColor;
    HWND m_hNotify;
    CxImage* m_pBackImage;
    UINT_PTR m_nTimerId;
    CCritSec m_lock;
    sEmoticonItem* m_pHover;
    int m_nFrame;
};

static_assert(sizeof(void*) != 4 || (sizeof(CSExpWindow) == 12 + 12 + 16 + sizeof(CCritSec) + 8),
              "CSExpWindow layout");
