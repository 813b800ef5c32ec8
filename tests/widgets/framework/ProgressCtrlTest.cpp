#include <windows.h>

#include <climits>

#include <gtest/gtest.h>

#include "ProgressCtrl.h"
#include "ViewHost.h"

using viewtest::Coord;

namespace {

class ProgressCtrlTest : public ::testing::Test {
protected:
    CTProgressCtrl* Make(DWORD style = VSTYLE_DEFAULT)
    {
        auto* p = new CTProgressCtrl;
        p->Create(&view.root, style, 0, 10, 10, 100, 20, 5);
        return p;
    }
    // The picture with radius 2: corners at x 0, 3, 6, 9 on rows 0-1, edge pixels on row 3 at
    // x 0, 2, 4, 6, fills at x 0 (bar) and 2 (track) on rows 5-21.
    static std::wstring Pieces()
    {
        std::wstring path = viewtest::Picture(L"progress", L"pg.png");
        kvtest::WriteCoordinatePng(path, 12, 22);
        return path;
    }
    static uint32_t Column(const kvtest::DibCanvas& c, int x, int y) { return c.Rgb(x, y) >> 16; }
    viewtest::ViewHost view;
};

TEST_F(ProgressCtrlTest, DefaultsAndClamps)
{
    CTProgressCtrl* p = Make();
    int low = -1, high = -1;
    p->GetRange(low, high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(100, high);
    EXPECT_EQ(0, p->GetPos());

    EXPECT_EQ(0, p->SetPos(40));
    EXPECT_EQ(40, p->SetPos(150));
    EXPECT_EQ(100, p->GetPos());
    EXPECT_EQ(100, p->OffsetPos(-30));
    EXPECT_EQ(70, p->OffsetPos(50));
    EXPECT_EQ(100, p->GetPos());
    EXPECT_EQ(100, p->OffsetPos(INT_MAX)); // no wrap past the high end
    EXPECT_EQ(100, p->GetPos());

    EXPECT_EQ(10, p->SetStep(30));
    EXPECT_EQ(100, p->StepIt());
    EXPECT_EQ(130, p->GetPos()); // stepping has no bound

    // Nothing raises the position to the low end.
    p->SetRange(20, 100);
    EXPECT_EQ(130, p->SetPos(5));
    EXPECT_EQ(5, p->GetPos());

    p->SetRange(-1, 100);
    p->GetRange(low, high);
    EXPECT_EQ(65535, low);
    EXPECT_EQ(100, high);
}

TEST_F(ProgressCtrlTest, HitTestOnlyWhenVisibleAndEnabled)
{
    CTProgressCtrl* p = Make();
    HWND h = view.host.hwnd();
    EXPECT_EQ(1, p->HandleMsg(h, WM_NCHITTEST, 0, view.Screen(50, 20)));
    EXPECT_EQ(0, p->HandleMsg(h, WM_NCHITTEST, 0, view.Screen(150, 20)));
    EXPECT_EQ(0, p->HandleMsg(h, WM_LBUTTONDOWN, 0, MAKELPARAM(50, 20)));
    p->Enable(0, 0);
    EXPECT_EQ(0, p->HandleMsg(h, WM_NCHITTEST, 0, view.Screen(50, 20)));
}

// View (10, 10, 110, 30) at position 50 of 0-100: bar to x 60, track after it, edges and
// corners from the table.
TEST_F(ProgressCtrlTest, PiecesLandWhereTheTableSays)
{
    CTProgressCtrl* p = Make();
    ASSERT_EQ(0, p->SetImage(Pieces().c_str()));
    p->SetPos(50);
    kvtest::DibCanvas canvas(130, 40, 0xFFFFFFFF);
    p->Draw(canvas.hdc());
    // Fills are stretched 17 rows to 20: only their column is certain.
    EXPECT_EQ(0u, Column(canvas, 30, 20));
    EXPECT_EQ(0u, Column(canvas, 59, 11));
    EXPECT_EQ(2u, Column(canvas, 60, 20));
    EXPECT_EQ(2u, Column(canvas, 100, 27));
    struct Probe {
        int x, y, sx, sy;
    } probes[] = {
        {50, 10, 0, 3},  // top edge
        {109, 20, 2, 3}, // right edge
        {50, 29, 4, 3},  // bottom edge
        {10, 20, 6, 3},  // left edge
        {11, 11, 1, 1},  // corner 0 at (10, 10)
        {109, 11, 4, 1}, // corner 1 at (108, 10)
        {109, 29, 7, 1}, // corner 2 at (108, 28)
        {11, 29, 10, 1}, // corner 3 at (10, 28)
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(Coord(pr.sx, pr.sy), canvas.Rgb(pr.x, pr.y)) << pr.x << "," << pr.y;
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(110, 20));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(50, 30));
}

// Bar length by range and position: the position is not reduced by the low end; an empty or
// reversed range, or a position below the start, draws no bar; a position past the end fills
// the view and no more.
TEST_F(ProgressCtrlTest, BarLengthCases)
{
    struct Case {
        short low, high;
        int pos;
        int barEnd; // first track column; 10 = no bar
    } cases[] = {
        {0, 100, 0, 10},  {0, 100, 25, 35}, {0, 200, 100, 60}, {50, 150, 50, 60},
        {50, 50, 50, 10}, {100, 0, 50, 10}, {0, 100, -20, 10}, {0, 3, 1, 43},
    };
    CTProgressCtrl* p = Make();
    ASSERT_EQ(0, p->SetImage(Pieces().c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " at " << c.pos);
        p->SetRange(c.low, c.high);
        p->SetPos(c.pos);
        kvtest::DibCanvas canvas(130, 40, 0xFFFFFFFF);
        p->Draw(canvas.hdc());
        if (c.barEnd > 11) {
            EXPECT_EQ(0u, Column(canvas, c.barEnd - 1, 20));
        }
        EXPECT_EQ(2u, Column(canvas, c.barEnd == 10 ? 11 : c.barEnd, 20));
    }
    // Stepping past the end fills the whole view and stops at its edge.
    p->SetRange(0, 100);
    p->SetPos(90);
    p->SetStep(1000000);
    p->StepIt();
    kvtest::DibCanvas full(130, 40, 0xFFFFFFFF);
    p->Draw(full.hdc());
    EXPECT_EQ(0u, Column(full, 108, 20));
    EXPECT_EQ(0xFFFFFFu, full.Rgb(111, 20));
}

TEST_F(ProgressCtrlTest, NothingDrawnWithoutPiecesOrWhileHidden)
{
    CTProgressCtrl* p = Make();
    p->SetPos(50);
    kvtest::DibCanvas bare(130, 40, 0xFFFFFFFF);
    p->Draw(bare.hdc());
    EXPECT_EQ(0, bare.CountOther(0, 0, 130, 40, 0xFFFFFF));

    ASSERT_EQ(0, p->SetImage(Pieces().c_str()));
    p->SetVisible(0, 0);
    kvtest::DibCanvas hidden(130, 40, 0xFFFFFFFF);
    p->Draw(hidden.hdc());
    EXPECT_EQ(0, hidden.CountOther(0, 0, 130, 40, 0xFFFFFF));

    // A picture that does not load gives empty pieces: still nothing drawn.
    p->SetVisible(1, 0);
    EXPECT_EQ(0, p->SetImage(L"C:\\no\\such\\pg.png"));
    kvtest::DibCanvas missing(130, 40, 0xFFFFFFFF);
    p->Draw(missing.hdc());
    EXPECT_EQ(0, missing.CountOther(0, 0, 130, 40, 0xFFFFFF));
}

TEST_F(ProgressCtrlTest, DrawingLeavesTheCallersClipAlone)
{
    CTProgressCtrl* p = Make();
    ASSERT_EQ(0, p->SetImage(Pieces().c_str()));
    kvtest::DibCanvas canvas(130, 40, 0xFFFFFFFF);
    HRGN outer = CreateRectRgn(0, 0, 50, 40);
    SelectClipRgn(canvas.hdc(), outer);
    p->Draw(canvas.hdc());
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(60, 20));
    EXPECT_EQ(2u, Column(canvas, 40, 20));
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(1, GetClipRgn(canvas.hdc(), after));
    EXPECT_TRUE(EqualRgn(after, outer));
    DeleteObject(after);
    DeleteObject(outer);
}

} // namespace
