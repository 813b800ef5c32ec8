/*
 * Tests CCaptionBar through TestBar, which exposes the style word and the array of button records.
 * Every layout test calls SetButtonStyle before SetRect, and calls SetRect again after maximizing
 * the host, because the records are only placed during SetRect. Buttons sit right-aligned, 20 by
 * 24 each, with 21 pixels from one left edge to the next. Drawing tests use a picture of 4 columns
 * by 3 rows of 18-pixel cells, whose colour encodes column and row. Probes show that the column
 * follows the button (minimize 0, maximize 1, restore 2, close 3) and the row follows its state
 * (normal 0, hover 1, pressed 2).
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "CaptionBar.h"
#include "DibCanvas.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "RectAssert.h"

namespace {

using kvtest::SameRect;

// Exposes the style word and the button records for the checks.
class TestBar : public CCaptionBar {
public:
    // Raw style word, so tests can check caption bits that no getter returns.
    DWORD Style() const { return m_dwStyle; }
    // Direct reference to a record whether or not the button exists, unlike GetButton, which gives
    // null for a missing one.
    tagButtonInfo& Record(int type) { return m_buttons[type]; }
};

// Button picture whose cell (column, row) is filled with the colour (column + 1) * 0x30 in red
// and (row + 1) * 0x40 in green, fully opaque: a probe tells which cell was drawn.
std::wstring WriteCellPicture()
{
    const std::wstring path = kvtest::ScratchDir(L"caption_bar") + L"cells.png";
    // 72 by 54 is 4 columns by 3 rows of 18 by 18 cells; e.g. pixel (40, 20) is column 2, row 1:
    // red 0x90, green 0x80.
    kvtest::WritePng(path, 72, 54, [](int x, int y) {
        return kvtest::Rgba{static_cast<uint8_t>((x / 18 + 1) * 0x30),
                            static_cast<uint8_t>((y / 18 + 1) * 0x40), 0, 0xFF};
    });
    return path;
}

uint32_t CellColour(int column, int row)
{
    // Same formula packed as 0xRRGGBB with blue 0, as canvas.Rgb returns it; e.g. (3, 2) gives
    // 0xC0C000.
    return static_cast<uint32_t>(((column + 1) * 0x30) << 16 | ((row + 1) * 0x40) << 8);
}

} // namespace

TEST(CaptionBar, ConstructorDefaults)
{
    TestBar bar;
    EXPECT_EQ(30, bar.GetHeight());
    EXPECT_EQ(0u, bar.Style() & VSTYLE_BACKCOLOR);
    // Only the low word is checked, and it holds the veil bit alone.
    EXPECT_EQ(static_cast<DWORD>(CAPSTYLE_VEIL), bar.Style() & 0xFFFF);
    bar.SetHeight(26);
    EXPECT_EQ(26, bar.GetHeight());
}

TEST(CaptionBar, LayoutFollowsTheButtonStyle)
{
    struct Case {
        DWORD style;
        int close, maximize, minimize; // left edges, -1 when the button is missing
    };
    // Close takes the slot 8 + 20 pixels in from the right: 400 - 28 = 372, and each next button
    // is 21 further left. WS_CAPTION is WS_BORDER | WS_DLGFRAME, so either bit alone brings close;
    // without one, maximize takes close's slot.
    const Case cases[] = {
        {WS_CAPTION | WS_MINIMIZEBOX, 372, -1, 351},
        {WS_CAPTION | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 372, 351, 330},
        {WS_CAPTION | WS_MAXIMIZEBOX, 372, 351, -1},
        {WS_CAPTION, 372, -1, -1},
        {WS_BORDER | WS_MINIMIZEBOX, 372, -1, 351}, // one caption bit is enough for close
        {WS_DLGFRAME, 372, -1, -1},
        {WS_MAXIMIZEBOX | WS_MINIMIZEBOX, -1, 372, 351},
        {0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TestBar bar;
        bar.SetButtonStyle(c.style);
        bar.SetRect(0, 0, 400, 30);
        const int types[3] = {CAPBTN_CLOSE, CAPBTN_MAXIMIZE, CAPBTN_MINIMIZE};
        const int lefts[3] = {c.close, c.maximize, c.minimize};
        for (int i = 0; i < 3; ++i) {
            tagButtonInfo* button = bar.GetButton(types[i]);
            if (lefts[i] < 0) {
                EXPECT_EQ(nullptr, button) << types[i];
                continue;
            }
            ASSERT_NE(nullptr, button) << types[i];
            EXPECT_TRUE(SameRect(RECT{lefts[i], 1, lefts[i] + 20, 25}, button->rect)) << types[i];
            EXPECT_EQ(types[i], button->nType);
            // Layout leaves the reserved field at zero.
            EXPECT_EQ(0u, button->dwReserved);
        }
        EXPECT_EQ(nullptr, bar.GetButton(CAPBTN_RESTORE)); // no host window, not maximized
        // Types outside the records, above and below, give null instead of indexing out of range.
        EXPECT_EQ(nullptr, bar.GetButton(4));
        EXPECT_EQ(nullptr, bar.GetButton(-1));
    }
}

TEST(CaptionBar, SlotsFollowTheBarsTopAndRight)
{
    TestBar bar;
    bar.SetButtonStyle(WS_CAPTION | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
    bar.SetRect(10, 5, 310, 35);
    // Moving the bar moves the slots: 310 - 28 = 282 across, and top 5 + 1 = 6 with bottom 6 + 24
    // = 30.
    EXPECT_TRUE(SameRect(RECT{282, 6, 302, 30}, bar.GetButton(CAPBTN_CLOSE)->rect));
    EXPECT_TRUE(SameRect(RECT{261, 6, 281, 30}, bar.GetButton(CAPBTN_MAXIMIZE)->rect));
    EXPECT_TRUE(SameRect(RECT{240, 6, 260, 30}, bar.GetButton(CAPBTN_MINIMIZE)->rect));
}

TEST(CaptionBar, CreateSetsTheTooltipsOfItsButtons)
{
    TestBar bar;
    bar.SetButtonStyle(WS_CAPTION | WS_MINIMIZEBOX);
    // Create with a null parent still succeeds and fills the tooltips only of the buttons the
    // style asked for.
    EXPECT_EQ(0, bar.Create(nullptr, 0, 0, 1, 2, 3, 4, 5));
    EXPECT_STREQ(L"关闭", bar.Record(CAPBTN_CLOSE).szToolTip);
    EXPECT_STREQ(L"最小化", bar.Record(CAPBTN_MINIMIZE).szToolTip);
    EXPECT_STREQ(L"", bar.Record(CAPBTN_MAXIMIZE).szToolTip);
    EXPECT_STREQ(L"", bar.Record(CAPBTN_RESTORE).szToolTip);
    // The other arguments are ignored: the rectangle and id stay.
    EXPECT_EQ(0u, bar.GetId());
    EXPECT_EQ(0, bar.GetRect()->left);
}

TEST(CaptionBar, RestoreExistsOnlyWhileTheHostIsMaximized)
{
    kvtest::RecordingWindow host(kvtest::RecordingWindow::DefaultFilter, WS_OVERLAPPEDWINDOW,
                                 RECT{20, 20, 420, 320});
    TestBar bar;
    bar.SetButtonStyle(WS_CAPTION | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
    // Giving the bar the host window lets it look at the window's maximized state.
    bar.SetHwnd(host.hwnd());
    bar.Create(nullptr, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_STREQ(L"最大化", bar.Record(CAPBTN_MAXIMIZE).szToolTip);
    bar.SetRect(0, 0, 400, 30);
    EXPECT_EQ(nullptr, bar.GetButton(CAPBTN_RESTORE));

    ShowWindow(host.hwnd(), SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(host.hwnd()));
    // The layout has to run again after maximizing for the restore record to appear.
    bar.SetRect(0, 0, 600, 30);
    tagButtonInfo* restore = bar.GetButton(CAPBTN_RESTORE);
    ASSERT_NE(nullptr, restore);
    EXPECT_STREQ(L"恢复", restore->szToolTip);
    EXPECT_TRUE(SameRect(bar.GetButton(CAPBTN_MAXIMIZE)->rect, restore->rect));
    // Restore takes the maximize slot: 600 - 28 - 21 = 551.
    EXPECT_TRUE(SameRect(RECT{551, 1, 571, 25}, restore->rect));

    // A point on the restore button answers as the maximize button.
    POINT on = {560, 10};
    // Hit-testing returns the maximize record even while restore covers the same slot.
    EXPECT_EQ(bar.GetButton(CAPBTN_MAXIMIZE), bar.HiTest(on));
    ShowWindow(host.hwnd(), SW_HIDE);
}

TEST(CaptionBar, HiTestFindsTheButtonUnderThePoint)
{
    TestBar bar;
    bar.SetButtonStyle(WS_CAPTION | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
    bar.SetRect(0, 0, 400, 30);
    struct Case {
        POINT point;
        int type; // -1: none
    };
    // Close covers x 372 to 391 and y 1 to 24, since right and bottom are exclusive; x 371 is the
    // one-pixel gap after maximize (351 to 370) and row 0 is above the buttons.
    const Case cases[] = {
        {{380, 10}, CAPBTN_CLOSE},
        {{372, 1}, CAPBTN_CLOSE},
        {{391, 24}, CAPBTN_CLOSE},
        {{392, 10}, -1},
        {{380, 25}, -1},
        {{380, 0}, -1},
        {{360, 10}, CAPBTN_MAXIMIZE},
        {{340, 10}, CAPBTN_MINIMIZE},
        {{371, 10}, -1},
        {{100, 10}, -1},
        {{380, 40}, -1},
    };
    for (const Case& c : cases) {
        POINT p = c.point;
        tagButtonInfo* found = bar.HiTest(p);
        if (c.type < 0)
            EXPECT_EQ(nullptr, found) << p.x << "," << p.y;
        else
            EXPECT_EQ(&bar.Record(c.type), found) << p.x << "," << p.y;
    }
}

TEST(CaptionBar, HiTestOutsideTheBarFindsNothingEvenOnAButtonRecord)
{
    TestBar bar;
    bar.SetButtonStyle(WS_CAPTION);
    bar.SetRect(0, 0, 400, 30);
    // The point must also lie inside the bar's height, not only inside a record.
    bar.SetHeight(10); // the close record still reaches row 24
    POINT below = {380, 20};
    EXPECT_EQ(nullptr, bar.HiTest(below));
}

TEST(CaptionBar, ResetReportsWhetherAButtonChanged)
{
    TestBar bar;
    bar.SetButtonStyle(WS_CAPTION | WS_MINIMIZEBOX);
    bar.SetRect(0, 0, 400, 30);
    // Fresh records hold state 0, which is not the normal state.
    EXPECT_EQ(1, bar.Reset());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL), bar.GetButton(CAPBTN_CLOSE)->dwState);
    EXPECT_EQ(0, bar.Reset());
    bar.GetButton(CAPBTN_MINIMIZE)->dwState |= VSTATE_HOVER;
    EXPECT_EQ(1, bar.Reset());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL), bar.GetButton(CAPBTN_MINIMIZE)->dwState);
    // A missing button is left alone.
    bar.Record(CAPBTN_MAXIMIZE).dwState = VSTATE_PRESSED;
    EXPECT_EQ(0, bar.Reset());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_PRESSED), bar.Record(CAPBTN_MAXIMIZE).dwState);
}

TEST(CaptionBar, TextIconAndStyleBits)
{
    TestBar bar;
    // Without a path, SetIcon returns 0 and leaves the icon bit clear.
    EXPECT_EQ(0, bar.SetIcon(nullptr));
    EXPECT_EQ(0u, bar.Style() & CAPSTYLE_ICON);
    bar.SetText(L"标题");
    EXPECT_NE(0u, bar.Style() & CAPSTYLE_TEXT);
    bar.ModifyStyle(CAPSTYLE_TEXT, 0);
    bar.SetText(L"");
    EXPECT_EQ(0u, bar.Style() & CAPSTYLE_TEXT); // an empty title leaves the bit as it is
    bar.SetText(L"x");
    bar.SetText(L"");
    EXPECT_NE(0u, bar.Style() & CAPSTYLE_TEXT);
    // A path that cannot load still returns 0 and still sets the icon bit; the same call result
    // holds for SetImage.
    EXPECT_EQ(0, bar.SetIcon(L"Z:\\no\\such\\icon.png"));
    EXPECT_NE(0u, bar.Style() & CAPSTYLE_ICON);
    EXPECT_EQ(0, bar.SetImage(L"Z:\\no\\such\\caption.png"));
}

TEST(CaptionBar, ButtonsDrawTheCellOfTheirState)
{
    const std::wstring cells = WriteCellPicture();
    TestBar bar;
    // The veil is taken off so only button pixels differ from the black canvas.
    bar.ModifyStyle(CAPSTYLE_VEIL, 0);
    bar.SetButtonStyle(WS_CAPTION | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
    bar.SetRect(0, 0, 400, 30);
    ASSERT_EQ(0, bar.SetImage(cells.c_str()));
    struct Case {
        int type;
        DWORD state;
        int column, row;
    };
    const Case cases[] = {
        {CAPBTN_CLOSE, VSTATE_NORMAL, 3, 0},
        {CAPBTN_CLOSE, VSTATE_HOVER, 3, 1},
        {CAPBTN_CLOSE, VSTATE_PRESSED | VSTATE_HOVER, 3, 2}, // pressed wins over hover
        {CAPBTN_MINIMIZE, VSTATE_PRESSED, 0, 2},
        {CAPBTN_MAXIMIZE, 0, 1, 0},
        {CAPBTN_MAXIMIZE, VSTATE_HOVER, 1, 1},
    };
    for (const Case& c : cases) {
        kvtest::DibCanvas canvas(400, 30, 0xFF000000);
        bar.GetButton(c.type)->dwState = c.state;
        bar.Draw(canvas.hdc());
        const RECT r = bar.GetButton(c.type)->rect;
        // 18 x 18 centred in 20 x 24: x from left + 1, y from top + 3.
        EXPECT_EQ(CellColour(c.column, c.row), canvas.Rgb(r.left + 1, r.top + 3)) << c.type;
        // (left + 18, top + 20) is the cell's last pixel; the four probes after it check the black
        // border of one pixel across and three down.
        EXPECT_EQ(CellColour(c.column, c.row), canvas.Rgb(r.left + 18, r.top + 20)) << c.type;
        EXPECT_EQ(0u, canvas.Rgb(r.left, r.top + 10)) << c.type;
        EXPECT_EQ(0u, canvas.Rgb(r.left + 19, r.top + 10)) << c.type;
        EXPECT_EQ(0u, canvas.Rgb(r.left + 10, r.top + 2)) << c.type;
        EXPECT_EQ(0u, canvas.Rgb(r.left + 10, r.top + 21)) << c.type;
        // Back to normal so the next case only changes the button it names.
        bar.GetButton(c.type)->dwState = VSTATE_NORMAL;
    }
}

TEST(CaptionBar, RestoreColumnIsDrawnWhileMaximized)
{
    const std::wstring cells = WriteCellPicture();
    kvtest::RecordingWindow host(kvtest::RecordingWindow::DefaultFilter, WS_OVERLAPPEDWINDOW,
                                 RECT{20, 20, 420, 320});
    TestBar bar;
    bar.ModifyStyle(CAPSTYLE_VEIL, 0);
    bar.SetButtonStyle(WS_CAPTION | WS_MAXIMIZEBOX);
    bar.SetHwnd(host.hwnd());
    bar.SetImage(cells.c_str());
    ShowWindow(host.hwnd(), SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(host.hwnd()));
    bar.SetRect(0, 0, 400, 30);
    // Puts each record into VSTATE_NORMAL, so both probes read row 0.
    bar.Reset();
    kvtest::DibCanvas canvas(400, 30, 0xFF000000);
    bar.Draw(canvas.hdc());
    // Restore sits at 400 - 28 - 21 = 351 and shows column 2; close at 372 shows column 3.
    EXPECT_EQ(CellColour(2, 0), canvas.Rgb(352, 10));
    EXPECT_EQ(CellColour(3, 0), canvas.Rgb(373, 10));
    ShowWindow(host.hwnd(), SW_HIDE);
}

TEST(CaptionBar, WithoutPicturesNothingIsDrawnButButtonsStayActive)
{
    TestBar bar;
    bar.ModifyStyle(CAPSTYLE_VEIL, 0);
    bar.SetButtonStyle(WS_CAPTION | WS_MINIMIZEBOX);
    bar.SetRect(0, 0, 400, 30);
    kvtest::DibCanvas canvas(400, 30, 0xFF000000);
    bar.Draw(canvas.hdc());
    // CountOther counts pixels other than 0; none means no veil, picture or button cell was drawn.
    EXPECT_EQ(0, canvas.CountOther(0, 0, 400, 30, 0));
    POINT on = {380, 10};
    EXPECT_EQ(bar.GetButton(CAPBTN_CLOSE), bar.HiTest(on));
    // A picture that fails to load leaves empty cells: still nothing drawn.
    bar.SetImage(L"Z:\\no\\such\\caption.png");
    bar.Draw(canvas.hdc());
    EXPECT_EQ(0, canvas.CountOther(0, 0, 400, 30, 0));
}

TEST(CaptionBar, VeilLightensTheBarSlightly)
{
    TestBar bar;
    bar.SetRect(0, 0, 200, 30);
    kvtest::DibCanvas canvas(200, 40, 0xFF000000);
    bar.Draw(canvas.hdc());
    // White at 20 / 255 over black.
    const uint32_t veil = canvas.Rgb(100, 15);
    // 20 parts of white in 255 over black leaves about 20 in each channel.
    EXPECT_NEAR(20, static_cast<int>(veil & 0xFF), 1);
    EXPECT_EQ(veil, canvas.Rgb(0, 0));
    EXPECT_EQ(veil, canvas.Rgb(199, 29));
    // Row 30 lies below the 30-row bar and stays black.
    EXPECT_EQ(0u, canvas.Rgb(100, 30));
}

TEST(CaptionBar, IconIsA24PixelSquareAt7And10)
{
    const std::wstring icon = kvtest::ScratchDir(L"caption_bar") + L"icon.png";
    kvtest::WritePng(icon, 16, 16, [](int, int) { return kvtest::Rgba{0x20, 0xC0, 0x40, 0xFF}; });
    TestBar bar;
    bar.ModifyStyle(CAPSTYLE_VEIL, 0);
    bar.SetRect(0, 0, 300, 30);
    ASSERT_EQ(0, bar.SetIcon(icon.c_str()));
    kvtest::DibCanvas canvas(300, 40, 0xFF000000);
    bar.Draw(canvas.hdc());
    const uint32_t green = 0x20C040;
    // The 16 by 16 icon is scaled into the box from x 7 to 30 and y 10 to 33; e.g. x 8 and row 32
    // are inside it.
    EXPECT_EQ(green, canvas.Rgb(19, 22));
    EXPECT_EQ(green, canvas.Rgb(8, 22));
    // The rounded clip leaves out the box's last column and row.
    EXPECT_EQ(green, canvas.Rgb(29, 22));
    EXPECT_EQ(green, canvas.Rgb(19, 10));
    EXPECT_EQ(green, canvas.Rgb(19, 32));
    EXPECT_EQ(0u, canvas.Rgb(6, 22));
    EXPECT_EQ(0u, canvas.Rgb(31, 22));
    EXPECT_EQ(0u, canvas.Rgb(19, 9));
    EXPECT_EQ(0u, canvas.Rgb(19, 34));
    EXPECT_EQ(0u, canvas.Rgb(7, 10)); // rounded corner clipped
    // Nothing is drawn right of x 32 with no title set.
    EXPECT_EQ(0, canvas.CountOther(32, 0, 300, 40, 0));
}

TEST(CaptionBar, TitleSitsAfterTheMarginOrTheIcon)
{
    const uint32_t white = 0xFFFFFF;
    {
        TestBar bar;
        bar.ModifyStyle(CAPSTYLE_VEIL, 0);
        bar.SetRect(0, 0, 300, 30);
        bar.Create(nullptr, 0, 0, 0, 0, 0, 0, 0);
        bar.SetTextColor(white);
        bar.SetText(L"WWWW 标题");
        kvtest::DibCanvas canvas(300, 40, 0xFF000000);
        bar.Draw(canvas.hdc());
        // Text lies right of x 11 and in the lower part (top moved down by 8).
        EXPECT_EQ(0, canvas.CountOther(0, 0, 11, 40, 0));
        EXPECT_EQ(0, canvas.CountOther(0, 0, 300, 9, 0));
        EXPECT_EQ(0, canvas.CountOther(0, 30, 300, 40, 0));
        EXPECT_GT(canvas.CountOther(11, 9, 150, 30, 0), 20);
        int whiteSeen = 0;
        for (int y = 9; y < 30; ++y)
            for (int x = 11; x < 150; ++x)
                whiteSeen += canvas.Rgb(x, y) == white;
        // Some pixels reach the text colour exactly, not only blended edge pixels.
        EXPECT_GT(whiteSeen, 5);
    }
    {
        const std::wstring icon = kvtest::ScratchDir(L"caption_bar") + L"icon2.png";
        kvtest::WritePng(icon, 8, 8, [](int, int) { return kvtest::Rgba{0, 0, 0xFF, 0xFF}; });
        TestBar bar;
        bar.ModifyStyle(CAPSTYLE_VEIL, 0);
        bar.SetRect(0, 0, 300, 30);
        bar.Create(nullptr, 0, 0, 0, 0, 0, 0, 0);
        bar.SetTextColor(white);
        bar.SetText(L"WWWW");
        bar.SetIcon(icon.c_str());
        kvtest::DibCanvas canvas(300, 40, 0xFF000000);
        bar.Draw(canvas.hdc());
        // Columns 31 to 36 stay empty between the icon box and the title, which starts at x 37.
        EXPECT_EQ(0, canvas.CountOther(31, 0, 37, 40, 0));
        EXPECT_GT(canvas.CountOther(37, 10, 150, 34, 0), 20);
        EXPECT_EQ(0, canvas.CountOther(37, 0, 300, 10, 0));
    }
}
