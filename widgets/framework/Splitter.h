#pragma once

#include "View.h"

class CxImage;

// Low style bits of a splitter.
#define SPLITTER_STYLE_TOGGLE 0x10000 // an arrow bar that expands or collapses a pane on click
#define SPLITTER_STYLE_DRAG 0x20000   // a bar dragged vertically with the mouse
// State bit of an expanded toggle bar.
#define SPLITTER_STATE_EXPANDED 0x1
// Cursor resource of the drag bar.
#define IDC_SPLITTER_DRAG 121

// A bar between two panes. The toggle bar reports a click with VN_CLICKED; the drag bar captures
// the mouse, confines the cursor to its parent container and asks the host with
// WM_VIEW_SPLITTER before every move. The capture and the cursor clip end together, at the
// release or when the capture goes to another window.
class WEXEL_API CTSplitter : public CTView {
public:
    CTSplitter();
    ~CTSplitter() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;

    // Arrows: collapsed and expanded, 8 x 126 each.
    int SetImage(const wchar_t* path);
    int IsExpand();

protected:
    LRESULT HandleToggle(HWND host, UINT message, POINT point);
    LRESULT HandleDrag(HWND host, UINT message, POINT point);
    // Ends a drag: capture flag, mouse capture (when the host still has it) and cursor clip.
    void EndDrag(HWND host);
    void ShowDragCursor();

    CxImage* m_pImage; // 2 arrows, NULL until SetImage
    HCURSOR m_hCursor;
    int m_nGrabX;
    int m_nGrabY;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTSplitter) == sizeof(CTView) + 16),
              "CTSplitter layout");
