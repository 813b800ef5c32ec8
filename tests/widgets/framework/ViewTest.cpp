/*
 * Unit tests for the CTView base class. Each test builds views on the stack or heap, links them
 * into parent and child trees with Add, and checks what can be observed: the state and style
 * words, the child lists, the update region of a RecordingWindow host, pixels drawn on a
 * DibCanvas, and the tooltip windows. ProbeView reports its drawing, destruction, relayouts and
 * font calls through its public fields and the two globals, so a test zeroes g_destroyed before it
 * counts and sets g_drawn only around the Draw it watches. Tests that add heap-allocated views end
 * with RemoveAllChildItem, which deletes them.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "RecordingWindow.h"
#include "RectAssert.h"
#include "View.h"

namespace {

using kvtest::SameRect;

// When non-null, each ProbeView::Draw appends its tag here; it stays null outside the one draw it
// watches, so stray draws record nothing.
std::vector<int>* g_drawn = nullptr;
// Number of ProbeView destructions; tests zero it before they count.
int g_destroyed = 0;

// A view that notes its drawing, its destruction and what it saw in Relayout.
class ProbeView : public CTView {
public:
    explicit ProbeView(int tag = 0) : tag_(tag) {}
    ~ProbeView() override { ++g_destroyed; }
    // Records the tag before drawing as the base does, so the recorded sequence is the order in
    // which the parent visits its children.
    int Draw(HDC hdc) override
    {
        if (g_drawn)
            g_drawn->push_back(tag_);
        return CTView::Draw(hdc);
    }
    // Replaces the base relayout instead of extending it: it counts the call and saves the last
    // child's style and rectangle as they are at that moment, which shows what Add saw before
    // Create set them.
    int Relayout() override
    {
        ++relayouts;
        // With no children the index is -1, and GetView(-1) returns null, so the saved fields keep
        // their defaults.
        if (CTView* last = GetView(GetChildItemCount() - 1)) {
            lastChildStyle = last->GetStyle();
            lastChildRect = *last->GetRect();
        }
        return 0;
    }
    int SetFont(HFONT font) override
    {
        ++fontCalls;
        return CTView::SetFont(font);
    }
    // Expose the protected scroll offsets that ScrollView passes down to descendants.
    int ScrollX() const { return m_nScrollX; }
    int ScrollY() const { return m_nScrollY; }
    int tag() const { return tag_; }

    int relayouts = 0;
    int fontCalls = 0;
    DWORD lastChildStyle = 0;
    // -1 on every side means no relayout has yet seen a child.
    RECT lastChildRect = {-1, -1, -1, -1};

private:
    int tag_;
};

// A fresh view's state and style words, z-order 100 and opacity 255 are the defaults that later
// tests start from; GetViewSize overwrites the preset 5 with 0, and the base HandleMsg answers 0
// even without a window.
TEST(View, Defaults)
{
    CTView view;
    EXPECT_EQ(view.GetState(), 0x84000000u);
    EXPECT_EQ(view.GetStyle(), 0xF4000000u);
    EXPECT_EQ(view.GetType(), VIEW_TYPE_PLAIN);
    EXPECT_EQ(view.GetZOrder(), 100);
    EXPECT_EQ(view.GetOpacity(), 255);
    EXPECT_EQ(view.GetBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(view.IsEnableToolTip(), 1);
    EXPECT_EQ(view.GetContainer(), nullptr);
    EXPECT_EQ(view.GetHWnd(), nullptr);
    EXPECT_STREQ(view.GetToolTipText(), L"");
    EXPECT_TRUE(SameRect(*view.GetRect(), RECT{0, 0, 0, 0}));
    SIZE size = {5, 5};
    view.GetViewSize(size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(view.GetScrollBar(1), nullptr);
    EXPECT_EQ(view.HandleMsg(nullptr, WM_LBUTTONDOWN, 0, 0), 0);
}

// Add gives each child the parent's host window and font (SetFont runs once on each child),
// numbers tab indexes 1, 2 in the order of adding, and relayouts the parent once per new child;
// b's z-order of 5, set before Add, still leaves it at index 1.
TEST(View, AddCopiesHostAndFontAndNumbersTabStops)
{
    kvtest::RecordingWindow host;
    ProbeView parent;
    parent.SetHwnd(host.hwnd());
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    parent.SetFont(font);
    ProbeView a(1), b(2);
    b.SetZOrder(5);
    EXPECT_EQ(parent.Add(&a), 0);
    EXPECT_EQ(parent.Add(&b), 0);
    EXPECT_EQ(a.GetContainer(), &parent);
    EXPECT_EQ(b.GetHWnd(), host.hwnd());
    EXPECT_EQ(b.GetFont(), font);
    EXPECT_EQ(a.fontCalls, 1);
    EXPECT_EQ(a.GetTabIndex(), 1);
    EXPECT_EQ(b.GetTabIndex(), 2);
    EXPECT_EQ(parent.relayouts, 2);
    // Added twice: one entry. NULL: nothing.
    EXPECT_EQ(parent.Add(&a), 0);
    // Neither the repeated Add nor the null one changes the count or triggers a relayout.
    EXPECT_EQ(parent.Add(nullptr), 0);
    EXPECT_EQ(parent.GetChildItemCount(), 2);
    EXPECT_EQ(parent.GetViewCount(), 2);
    EXPECT_EQ(parent.relayouts, 2);
    EXPECT_EQ(parent.GetView(0), &a);
    EXPECT_EQ(parent.GetView(2), nullptr);
    EXPECT_EQ(parent.GetView(-1), nullptr);
    EXPECT_EQ(parent.GetChildItemByIndex(1), &b);
}

// The child's container becomes the second parent, while the first parent still lists the child,
// so both counts are 1.
TEST(View, SecondParentBecomesTheContainer)
{
    CTView first, second, child;
    first.Add(&child);
    second.Add(&child);
    EXPECT_EQ(child.GetContainer(), &second);
    EXPECT_EQ(first.GetChildItemCount(), 1);
    EXPECT_EQ(second.GetChildItemCount(), 1);
}

// The parent's relayout snapshot still shows the default style and an empty rectangle, so Create
// adds the child before applying the style and geometry; x 10, y 20, width 30 and height 40 give
// {10,20,40,60}, and the z-order of 7 set beforehand is back at 100.
TEST(View, CreateAddsBeforeStyleAndRectangle)
{
    kvtest::RecordingWindow host;
    ProbeView parent;
    parent.SetHwnd(host.hwnd());
    CTView child;
    child.SetZOrder(7);
    EXPECT_EQ(child.Create(&parent, 0x84000001, 99, 10, 20, 30, 40, 12), 0);
    EXPECT_EQ(parent.lastChildStyle, 0xF4000000u);
    EXPECT_TRUE(SameRect(parent.lastChildRect, RECT{0, 0, 0, 0}));
    EXPECT_EQ(child.GetStyle(), 0x84000001u);
    EXPECT_TRUE(SameRect(*child.GetRect(), RECT{10, 20, 40, 60}));
    EXPECT_EQ(child.GetId(), 12u);
    EXPECT_EQ(child.GetZOrder(), 100);
    EXPECT_EQ(child.GetHWnd(), host.hwnd());
    EXPECT_EQ(child.GetWidth(), 30);
    EXPECT_EQ(child.GetHeight(), 40);
}

// The four-value form raises right and bottom to at least left and top, so (10,10,5,5) becomes an
// empty rectangle at (10,10); the pointer form stores the inverted rectangle unchanged.
TEST(View, SetRectClampsOnlyTheFourValueForm)
{
    CTView view;
    view.SetRect(10, 10, 5, 5);
    EXPECT_TRUE(SameRect(*view.GetRect(), RECT{10, 10, 10, 10}));
    RECT inverted = {10, 10, 5, 5};
    view.SetRect(&inverted);
    EXPECT_TRUE(SameRect(*view.GetRect(), inverted));
}

// Bounding box of the host's pending update region, or an empty rectangle when nothing is invalid,
// so a test can see what a view invalidated.
RECT UpdateBox(HWND hwnd)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    RECT box = {0, 0, 0, 0};
    if (GetUpdateRgn(hwnd, rgn, FALSE) != NULLREGION)
        GetRgnBox(rgn, &box);
    DeleteObject(rgn);
    return box;
}

// Moving from (20,30,60,50) to (100,110,120,140) invalidates the union of both rectangles grown by
// 5: 20-5=15, 30-5=25, 120+5=125, 140+5=145.
TEST(View, MovingInvalidatesOldAndNewAreaWithAMargin)
{
    kvtest::RecordingWindow host(kvtest::RecordingWindow::DefaultFilter, WS_POPUP | WS_VISIBLE,
                                 {0, 0, 400, 300});
    CTView view;
    view.SetRect(20, 30, 60, 50);
    view.SetHwnd(host.hwnd());
    // Clears the update region, so only the next change shows in it.
    ValidateRect(host.hwnd(), nullptr);
    view.SetRect(100, 110, 120, 140);
    EXPECT_TRUE(SameRect(UpdateBox(host.hwnd()), RECT{15, 25, 125, 145}));

    // In scrolled content the scrolled rectangles count.
    ValidateRect(host.hwnd(), nullptr);
    view.ScrollView(0, 100);
    view.SetRect(100, 150, 120, 160);
    // Less the y offset of 100, the old rectangle is (100,10,120,40) on screen and the new one
    // (100,50,120,60); their union grown by 5 is (95,5,125,65).
    EXPECT_TRUE(SameRect(UpdateBox(host.hwnd()), RECT{95, 5, 125, 65}));

    ValidateRect(host.hwnd(), nullptr);
    view.Repaint();
    // Repaint invalidates only the scrolled rectangle itself, with no margin.
    EXPECT_TRUE(SameRect(UpdateBox(host.hwnd()), RECT{100, 50, 120, 60}));

    // Without a host window nothing is invalidated (and nothing fails).
    CTView loose;
    ValidateRect(host.hwnd(), nullptr);
    loose.SetRect(0, 0, 50, 50);
    loose.Repaint();
    EXPECT_TRUE(SameRect(UpdateBox(host.hwnd()), RECT{0, 0, 0, 0}));
}

// Children with z-order 50 come before those with 100, and the child moved to 10 comes first;
// within each z-order the children keep the order in which they were added, which is what expected
// spells out.
TEST(View, ZOrderSortIsStable)
{
    CTView parent;
    std::vector<ProbeView*> views;
    // More than 32 children, many with equal z-order.
    for (int i = 0; i < 40; ++i) {
        auto* v = new ProbeView(i);
        v->SetZOrder(i % 3 == 0 ? 50 : 100);
        parent.Add(v);
        views.push_back(v);
    }
    views[39]->SetZOrder(10);
    ASSERT_EQ(parent.GetChildItemCount(), 40);
    std::vector<int> order;
    for (int i = 0; i < 40; ++i)
        order.push_back(static_cast<ProbeView*>(parent.GetView(i))->tag());
    std::vector<int> expected = {39};
    for (int i = 0; i < 39; ++i)
        if (i % 3 == 0)
            expected.push_back(i);
    for (int i = 0; i < 39; ++i)
        if (i % 3 != 0)
            expected.push_back(i);
    EXPECT_EQ(order, expected);

    // Drawn in list order.
    std::vector<int> drawn;
    // Set only for this draw, so no other draw in the run records tags.
    g_drawn = &drawn;
    kvtest::DibCanvas canvas(10, 10);
    parent.Draw(canvas.hdc());
    g_drawn = nullptr;
    EXPECT_EQ(drawn, expected);
    // Deletes the heap children, which the parent's destructor would not do.
    parent.RemoveAllChildItem();
}

// With a duplicate id, the first child added wins (b, not c); 0x10001 does not find a, whose id is
// 1, so the lookup compares the whole value and not just its low 16 bits.
TEST(View, LookupById)
{
    CTView parent;
    CTView a, b, c;
    a.SetId(1);
    b.SetId(2);
    c.SetId(2);
    parent.Add(&a);
    parent.Add(&b);
    parent.Add(&c);
    EXPECT_EQ(parent.GetChildItemById(2), &b);
    EXPECT_EQ(parent.GetChildItemById(0x10001), nullptr);
    EXPECT_EQ(parent.GetChildItemById(3), nullptr);
    EXPECT_EQ(a.GetId(), 1u);
}

// RemoveChildItemByIndex answers -1 past the count and deletes the child at a valid index;
// RemoveChildItemById answers 0 whether or not a child matched. The child at index 1 had id 11,
// which is why that id is gone.
TEST(View, RemovingDeletesChildren)
{
    g_destroyed = 0;
    ProbeView parent;
    for (int i = 0; i < 4; ++i) {
        auto* v = new ProbeView(i);
        v->SetId(static_cast<WORD>(10 + i));
        parent.Add(v);
    }
    // Baseline taken after the four adds, so the later check counts only relayouts caused by
    // removal.
    int relayouts = parent.relayouts;
    EXPECT_EQ(parent.RemoveChildItemByIndex(5), -1);
    EXPECT_EQ(g_destroyed, 0);
    // Index equal to the count: nothing to delete, still a success.
    EXPECT_EQ(parent.RemoveChildItemByIndex(4), 0);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(parent.RemoveChildItemByIndex(1), 0);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(parent.GetChildItemCount(), 3);
    EXPECT_EQ(parent.GetChildItemById(11), nullptr);
    EXPECT_EQ(parent.RemoveChildItemById(12), 0);
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_EQ(parent.RemoveChildItemById(99), 0);
    EXPECT_EQ(g_destroyed, 2);
    EXPECT_GT(parent.relayouts, relayouts);
    parent.RemoveAllChildItem();
    EXPECT_EQ(g_destroyed, 4);
    EXPECT_EQ(parent.GetChildItemCount(), 0);
}

// Only the parent's destruction is counted: its destructor does not delete the stack-owned child,
// which would otherwise be destroyed twice.
TEST(View, DestroyingAParentLeavesItsChildren)
{
    g_destroyed = 0;
    ProbeView child;
    {
        ProbeView parent;
        parent.Add(&child);
    }
    EXPECT_EQ(g_destroyed, 1);
}

// When a bit is both removed and added, the add wins; removing VISIBLE and ENABLED from the
// default 0xF4000000 leaves 0xB0000000, and 0x0100 is then added.
TEST(View, StyleAndStateWordsAddWins)
{
    CTView view;
    view.ModifyStyle(VSTYLE_VISIBLE, VSTYLE_VISIBLE);
    EXPECT_TRUE(view.GetStyle() & VSTYLE_VISIBLE);
    view.ModifyStyle(VSTYLE_VISIBLE | VSTYLE_ENABLED, 0x0100);
    EXPECT_EQ(view.GetStyle(), 0xB0000100u);
    view.ModifyState(VSTATE_HOVER, VSTATE_HOVER, 0);
    EXPECT_TRUE(view.GetState() & VSTATE_HOVER);
    view.ModifyState(VSTATE_HOVER | VSTATE_ACTIVE, VSTATE_PRESSED, 0);
    EXPECT_EQ(view.GetState(), 0xA0000000u);
    view.SetState(0x84000000, 0);
    EXPECT_EQ(view.GetState(), 0x84000000u);
    view.Enable(0, 0);
    EXPECT_FALSE(view.IsEnable());
    view.Enable(1, 0);
    EXPECT_TRUE(view.IsEnable());
    // Setting either colour also sets its style flag, so drawing code can test the flag.
    view.SetBackgroundColor(0x123456);
    view.SetBorderColor(0x654321);
    EXPECT_TRUE(view.GetStyle() & VSTYLE_BACKCOLOR);
    EXPECT_TRUE(view.GetStyle() & VSTYLE_BORDER);
    EXPECT_EQ(view.GetBackgroundColor(), 0x123456u);
}

// IsVisible looks at every ancestor while the leaf's own style bit stays set; PtInRect clips to
// each ancestor, so (160,160) lies inside the leaf but outside the middle view's (50,50,150,150)
// and misses.
TEST(View, HiddenAncestorHidesAndClips)
{
    CTView root, middle, leaf;
    root.SetRect(0, 0, 200, 200);
    middle.SetRect(50, 50, 150, 150);
    leaf.SetRect(100, 100, 300, 300);
    root.Add(&middle);
    middle.Add(&leaf);
    EXPECT_TRUE(leaf.IsVisible());
    POINT inside = {120, 120}, clipped = {160, 160}, outside = {20, 20};
    EXPECT_TRUE(leaf.PtInRect(inside));
    EXPECT_FALSE(leaf.PtInRect(clipped));
    EXPECT_FALSE(leaf.PtInRect(outside));
    root.SetVisible(0, 0);
    EXPECT_FALSE(leaf.IsVisible());
    EXPECT_TRUE(leaf.GetStyle() & VSTYLE_VISIBLE);
    root.SetVisible(1, 0);
    leaf.SetVisible(0, 0);
    EXPECT_FALSE(leaf.IsVisible());
    EXPECT_TRUE(middle.IsVisible());
}

// The root's offset (5,150) reaches every descendant, so the leaf's (10,200,50,240) is drawn at
// (5,50,45,90), while its client rectangle stays in content coordinates.
TEST(View, ScrollViewGivesEveryDescendantTheSameOffset)
{
    ProbeView root, middle, leaf;
    root.Add(&middle);
    middle.Add(&leaf);
    root.SetRect(0, 0, 300, 300);
    middle.SetRect(0, 0, 300, 300);
    leaf.SetRect(10, 200, 50, 240);
    root.ScrollView(5, 150);
    EXPECT_EQ(leaf.ScrollX(), 5);
    EXPECT_EQ(leaf.ScrollY(), 150);
    EXPECT_EQ(root.ScrollY(), 150);
    RECT scrolled;
    leaf.GetScrollViewRect(&scrolled);
    EXPECT_TRUE(SameRect(scrolled, RECT{5, 50, 45, 90}));
    RECT client;
    leaf.GetClientRect(&client);
    EXPECT_TRUE(SameRect(client, RECT{10, 200, 50, 240}));
    // Every ancestor was scrolled the same way, so the leaf is hit where it is drawn.
    POINT drawnAt = {20, 60}, contentAt = {20, 210};
    EXPECT_TRUE(leaf.PtInRect(drawnAt));
    EXPECT_FALSE(leaf.PtInRect(contentAt));
}

// The base SetFocusView sets the focus bit on the view it is given, including the caller itself,
// and a null argument clears the caller's bit; GetActivatedView returns the child whose state
// carries the focus bit, or null when none does.
TEST(View, FocusBitOfTheBaseForm)
{
    CTView a, b;
    a.SetFocusView(&b);
    EXPECT_TRUE(b.GetState() & VSTATE_FOCUS);
    a.SetState(VSTATE_DEFAULT | VSTATE_FOCUS, 0);
    a.SetFocusView(&a);
    EXPECT_TRUE(a.GetState() & VSTATE_FOCUS);
    a.SetFocusView(nullptr);
    EXPECT_FALSE(a.GetState() & VSTATE_FOCUS);

    CTView parent, x, y;
    parent.Add(&x);
    parent.Add(&y);
    EXPECT_EQ(parent.GetActivatedView(), nullptr);
    y.SetState(VSTATE_DEFAULT | VSTATE_FOCUS, 0);
    EXPECT_EQ(parent.GetActivatedView(), &y);
}

// At most 255 characters are kept: the 'a' at index 254 is the last one and the 'b' at index 255
// is dropped. Empty text and null both clear the text and the tooltip style flag.
TEST(View, ToolTipTextIsBounded)
{
    CTView view;
    std::wstring longText(300, L'x');
    longText[254] = L'a';
    longText[255] = L'b';
    view.SetToolTip(longText.c_str());
    EXPECT_TRUE(view.GetStyle() & VSTYLE_TOOLTIP);
    std::wstring kept = view.GetToolTipText();
    EXPECT_EQ(kept.size(), 255u);
    EXPECT_EQ(kept.back(), L'a');
    view.SetToolTip(L"");
    EXPECT_FALSE(view.GetStyle() & VSTYLE_TOOLTIP);
    EXPECT_STREQ(view.GetToolTipText(), L"");
    view.SetToolTip(L"提示");
    view.SetToolTip(nullptr);
    EXPECT_FALSE(view.GetStyle() & VSTYLE_TOOLTIP);
    EXPECT_STREQ(view.GetToolTipText(), L"");
}

// The text ends exactly where a no-access page begins, so the copy passes only if reading stops at
// the terminator; with a destination of 2, ViewCopyText keeps one character and the terminator.
TEST(View, BoundedCopyStopsAtTheTerminator)
{
    // A short text at the very end of a readable page, followed by a page that cannot be read.
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    auto* base = static_cast<char*>(
        VirtualAlloc(nullptr, si.dwPageSize * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    DWORD old;
    VirtualProtect(base + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old);
    // Three wide characters before the guarded page, so the terminator is the last readable one.
    auto* text = reinterpret_cast<wchar_t*>(base + si.dwPageSize) - 3;
    text[0] = L'o';
    text[1] = L'k';
    text[2] = L'\0';
    CTView view;
    view.SetToolTip(text);
    EXPECT_STREQ(view.GetToolTipText(), L"ok");
    wchar_t small[2];
    ViewCopyText(small, text, 2);
    EXPECT_STREQ(small, L"o");
    // Releases both pages, the guarded one included.
    VirtualFree(base, 0, MEM_RELEASE);
}

// Opacity 0 leaves the black target untouched and 255 paints the brush exactly; the area is
// half-open, so (24,19) changes and (25,20) does not.
TEST(View, BackgroundOpacity)
{
    struct Case {
        int opacity;
        uint32_t expected; // 0xRRGGBB
    } cases[] = {
        {0, 0x000000},   // target unchanged (black)
        {255, 0x2040C0}, // the brush, opaque
    };
    for (const Case& c : cases) {
        kvtest::DibCanvas canvas(40, 30, 0xFF000000);
        CTView view;
        view.SetOpacity(c.opacity);
        RECT area = {5, 5, 25, 20};
        view.DrawBackground(canvas.hdc(), &area, RGB(0x20, 0x40, 0xC0));
        EXPECT_EQ(canvas.Rgb(5, 5), c.expected) << c.opacity;
        EXPECT_EQ(canvas.Rgb(24, 19), c.expected) << c.opacity;
        EXPECT_EQ(canvas.CountOther(5, 5, 25, 20, c.expected), 0) << c.opacity;
        EXPECT_EQ(canvas.Rgb(25, 20), 0u);
        EXPECT_EQ(canvas.Rgb(4, 4), 0u);
    }
    // Half opacity blends the brush with what lies below.
    kvtest::DibCanvas canvas(20, 20, 0xFF000000);
    CTView view;
    view.SetOpacity(128);
    RECT area = {0, 0, 20, 20};
    view.DrawBackground(canvas.hdc(), &area, RGB(200, 100, 0));
    // Half opacity over black gives about 128/255 of each channel: 200 becomes about 100 and 100
    // about 50.
    uint32_t px = canvas.Rgb(10, 10);
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 100, 2);
    EXPECT_NEAR(static_cast<int>((px >> 8) & 0xFF), 50, 2);
    EXPECT_EQ(px & 0xFF, 0u);
}

// The rectangle (10,30,40,60), scrolled up by 20, is outlined at (10,10,40,40); the one-pixel
// lines cover columns and rows 10 and 39, while the inside (25,25) and column or row 40 stay
// black.
TEST(View, BorderOutlinesTheScrolledRectangle)
{
    kvtest::DibCanvas canvas(60, 60, 0xFF000000);
    CTView view;
    view.SetRect(10, 30, 40, 60);
    view.ScrollView(0, 20);
    view.SetBorderColor(RGB(0xFF, 0, 0));
    view.DrawBorder(canvas.hdc());
    EXPECT_EQ(canvas.Rgb(10, 10), 0xFF0000u);
    EXPECT_EQ(canvas.Rgb(39, 10), 0xFF0000u);
    EXPECT_EQ(canvas.Rgb(39, 39), 0xFF0000u);
    EXPECT_EQ(canvas.Rgb(10, 39), 0xFF0000u);
    EXPECT_EQ(canvas.Rgb(25, 10), 0xFF0000u);
    EXPECT_EQ(canvas.Rgb(25, 25), 0u);
    EXPECT_EQ(canvas.Rgb(40, 10), 0u);
    EXPECT_EQ(canvas.Rgb(10, 40), 0u);
}

// Shows the embedded tooltip window's handle.
class TipView : public CTView {
public:
    // Reads the m_toolTip member as a window handle, so tests can query the tooltip window; it is
    // null while no window exists.
    HWND Tip() { return static_cast<HWND>(static_cast<void*>(m_toolTip)); }
};

// Without text, activation creates nothing. With text it creates one hidden popup tool window of
// class TOOLTIP that carries a property under a fixed name; activating again keeps that window,
// and deactivating or EnableToolTip(0) destroys it and clears the handle.
TEST(View, ToolTipWindowFollowsActivation)
{
    TipView view;
    view.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // Without a tooltip text nothing is created.
    view.ActivateToolTip(1, 0, 0);
    EXPECT_EQ(view.Tip(), nullptr);
    view.SetToolTip(L"tip text");
    view.ActivateToolTip(1, 0, 0);
    HWND tip = view.Tip();
    ASSERT_NE(tip, nullptr);
    wchar_t cls[32] = {};
    GetClassNameW(tip, cls, 32);
    EXPECT_STREQ(cls, L"TOOLTIP");
    EXPECT_NE(GetPropW(tip, L"9F734C0405404c948A65A654942E39E6"), nullptr);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(IsWindowVisible(tip));
    // Activating again keeps the one window.
    view.ActivateToolTip(1, 0, 0);
    EXPECT_EQ(view.Tip(), tip);
    view.ActivateToolTip(0, 0, 0);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(view.Tip(), nullptr);

    view.ActivateToolTip(1, 1, 5);
    tip = view.Tip();
    ASSERT_NE(tip, nullptr);
    view.EnableToolTip(0);
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(view.IsEnableToolTip(), 0);
    // The controls test the flag; ActivateToolTip itself does not.
    view.ActivateToolTip(1, 0, 0);
    EXPECT_NE(view.Tip(), nullptr);
}

// Destroying the view also destroys its tooltip window.
TEST(View, ToolTipWindowGoesWithTheView)
{
    HWND tip = nullptr;
    {
        TipView view;
        view.SetToolTip(L"bye");
        view.ActivateToolTip(1, 0, 0);
        tip = view.Tip();
        ASSERT_NE(tip, nullptr);
    }
    EXPECT_FALSE(IsWindow(tip));
}

} // namespace
