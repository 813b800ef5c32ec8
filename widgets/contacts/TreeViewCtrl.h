#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "CxImage.h"
#include "ScrollView.h"

// WM_NOTIFY codes of the classic tree view.
#define NM_VIEW_TREEDBLCLK 11025
#define NM_VIEW_TREECLICK 11026

// Item state bits, in the low bits of the view state word.
#define TVISTATE_EXPANDED 0x1
#define TVISTATE_SELECTED 0x2

// Glyph slots of the classic tree view and the resources they are loaded from.
#define TVGLYPH_LINE 0        // vertical dotted line
#define TVGLYPH_PLUS 1        // plus box, lines above and below
#define TVGLYPH_CORNER 2      // line from above turning right
#define TVGLYPH_PLUS_LAST 3   // plus box, line above
#define TVGLYPH_MINUS_LAST 4  // minus box, line above
#define TVGLYPH_MINUS 5       // minus box, lines above and below
#define TVGLYPH_TEE 6         // line through, branch right
#define TVGLYPH_PLUS_FIRST 7  // plus box, line below
#define TVGLYPH_MINUS_FIRST 8 // minus box, line below
#define TVGLYPH_COUNT 9

class CTTreeViewCtrl;

// One item of the classic tree: owned by its parent item (the root by the tree), never a child
// in the view tree. Its rectangle is laid out by the tree; the tree draws and hit-tests it.
class WEXEL_API CTTreeViewItem : public CTView {
public:
    CTTreeViewItem(CTTreeViewCtrl* owner, CTTreeViewItem* parent);
    // Deletes the whole subtree.
    ~CTTreeViewItem() override;
    int Draw(HDC hdc) override;
    int GetScrollViewRect(RECT* rect) override;

    // A new last child; NULL when it cannot be allocated. The tree relays out.
    CTTreeViewItem* InsertItem(const wchar_t* text, const wchar_t* icon,
                               const wchar_t* selectedIcon);
    // Deletes the first matching child with its subtree; the tree relays out in any case.
    int RemoveChildItem(CTTreeViewItem* item);
    // Deletes every child; no relayout.
    int RemoveAllChildItem();
    CTTreeViewItem* GetChildItem(int index);
    int GetChildItemCount();
    int IsLeaf();
    int SetText(const wchar_t* text);
    const wchar_t* GetText();
    int SetImage(const wchar_t* icon, const wchar_t* selectedIcon);
    int SetParam(LPARAM param);
    LPARAM GetParam();
    int SetIndex(int index);
    int GetIndex();
    CTTreeViewItem* GetParentItem();
    int GetLevel();
    // Takes `rect` as the item's place when it is not the root, moves it down by the item's
    // height, then lays out the children of an expanded item with it.
    int Relayout(RECT* rect);

private:
    friend class CTTreeViewCtrl;
    int SetLevel(int level);
    bool IsLastChild();
    bool IsExpanded() { return (m_dwState & TVISTATE_EXPANDED) != 0; }
    // Steps 1 to 4 of Draw: the item's own row, without its children.
    void DrawRow(HDC hdc);
    // Clears the tree's selection when it lies in this item's subtree.
    void ForgetSelectionBelow();

    CTTreeViewCtrl* m_pOwner;
    CTTreeViewItem* m_pParent;
    int m_nIndex;
    LPARAM m_itemData;
    wchar_t m_szText[512];
    int m_nLevel;
    std::vector<CTTreeViewItem*> m_items;
    CxImage m_images[2];
};

// Owner, parent item, index, item data, text, level, children, two images.
static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTTreeViewItem) == sizeof(CTView) + 16 + 1024 + 4 + 12 + 40),
              "CTTreeViewItem layout");

// Record that WM_NOTIFY carries for a click or double click on an item; valid during the call.
struct NMVIEWTREE {
    NMHDR hdr;
    CTTreeViewItem* pOldItem;
    CTTreeViewItem* pNewItem;
    POINT ptAction;
};

static_assert(sizeof(void*) != 4 || sizeof(NMVIEWTREE) == 28, "NMVIEWTREE layout");

// The tree view in the classic look: dotted lines, plus and minus boxes, an icon and a text per
// item, one selected item highlighted. Clicks are sent to the host as WM_NOTIFY; the arrow keys
// move the selection while the tree has the focus in its container.
class WEXEL_API CTTreeViewCtrl : public CTScrollView {
public:
    CTTreeViewCtrl();
    ~CTTreeViewCtrl() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTScrollView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;

    CTTreeViewItem* GetRootItem();
    CTTreeViewItem* GetSelectedItem();
    int SetSelectedItem(CTTreeViewItem* item);
    int RemoveAllItem();
    CxImage* GetImage(int slot);
    // The item height is fixed: returns -1.
    int SetItemHeight(int height);

    LRESULT OnKeyDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDBClick(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class CTTreeViewItem;
    // The first item, breadth-first through expanded items, whose scrolled rectangle holds
    // the point; NULL when none does.
    CTTreeViewItem* ItemAt(POINT point, bool (*accept)(CTTreeViewItem*, POINT, CTTreeViewCtrl*));
    // The item becomes the selection with TVISTATE_SELECTED (plus `extra`), the previous one
    // loses the bit.
    void Select(CTTreeViewItem* item, DWORD extra);
    void Notify(UINT code, CTTreeViewItem* oldItem, CTTreeViewItem* newItem, POINT point);
    bool InClickCorner(POINT point);
    // The area in which items are drawn and hit: the scrolled rectangle.
    RECT Scrolled();
    // Forgets the content size and what it was measured from (items were removed or a text
    // changed).
    void ForgetMeasures(bool removed);
    // Where a layout puts the first shown item with the bars as they are.
    RECT StartRect();
    // Places a new item and what it moves, and updates the bars and the content size, as a
    // layout of the whole tree would.
    void ItemAdded(CTTreeViewItem* item);
    // Invalidates the band from an item's top to another's bottom.
    void InvalidateItems(CTTreeViewItem* from, CTTreeViewItem* to);
    // Draws the shown items below `parent` whose rows may meet `box` (in the items' own
    // coordinates); only for items that sit where the last layout put them.
    void DrawShown(CTTreeViewItem* parent, HDC hdc, const RECT& box);

    CTTreeViewItem m_root;
    CxImage m_glyphs[TVGLYPH_COUNT];
    CTTreeViewItem* m_pSelected;
    int m_nItemHeight;
};

// Root item, nine glyphs, selected item, item height.
static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTTreeViewCtrl) ==
                   sizeof(CTScrollView) + sizeof(CTTreeViewItem) + TVGLYPH_COUNT * 20 + 8),
              "CTTreeViewCtrl layout");
