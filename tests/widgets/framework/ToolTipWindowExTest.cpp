/*
 * Tests CSToolTipWindowEx: how much text it keeps, its sizes for single- and multi-line text, the
 * show that waits for the second after a request and is driven by a timer, its rounded region, and
 * the border cut from a frame picture. TipExProbe makes the window with a stock font and exposes
 * protected fields, so tests can move the request time back and send WM_TIMER directly instead of
 * waiting. LineSize measures with the same font, so expected widths follow the system's font
 * metrics.
 */
#include <windows.h>

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "CxImage.h"
#include "DibCanvas.h"
#include "PngFixture.h"
#include "ToolTipWindowEx.h"

namespace {

class TipExProbe : public CSToolTipWindowEx {
public:
    HWND Make()
    {
        // A zero-sized popup at 0, 0; the real size and place come from ShowTipWindow and the
        // text.
        HWND hwnd = CreateEx(WS_EX_TOOLWINDOW, L"TOOLTIP", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, 0);
        // The font is set after the window exists so the sizes below match LineSize, which
        // measures with DEFAULT_GUI_FONT.
        SetTipWindowFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        return hwnd;
    }
    const wchar_t* Text() const { return m_szText; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    POINT Pos() const { return POINT{m_x, m_y}; }
    // Subtracting from m_requestTime makes the request look that many seconds older.
    void AgeRequest(int seconds) { m_requestTime -= seconds; }
    UINT_PTR Timer() const { return m_nTimerId; }
    CxImage*& Border() { return m_pBorder; }
    // SendMessageW runs the timer handler synchronously, so the result is visible on return.
    void Tick() { SendMessageW(m_hWnd, WM_TIMER, TIMER_TIPEX_SHOW, 0); }
};

SIZE LineSize(const wchar_t* text)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT only measures, growing the zero rect to fit one line.
    DrawTextW(hdc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST(ToolTipWindowEx, TextIsBoundedAndNullIgnored)
{
    TipExProbe tip;
    std::wstring text(300, L'z');
    tip.SetToolTipText(text.c_str());
    // 300 characters are cut to 259; a null pointer, through either setter, leaves the stored text
    // as it was.
    EXPECT_EQ(std::wstring(tip.Text()).size(), 259u);
    tip.SetToolTipText(nullptr);
    EXPECT_EQ(std::wstring(tip.Text()).size(), 259u);
    tip.ReSetText(nullptr);
    EXPECT_EQ(std::wstring(tip.Text()).size(), 259u);
    // No window is made here, and the sizes stay at 60 by 25.
    EXPECT_EQ(tip.Width(), 60);
    EXPECT_EQ(tip.Height(), 25);
}

TEST(ToolTipWindowEx, MultiLineSizes)
{
    TipExProbe tip;
    ASSERT_NE(tip.Make(), nullptr);
    tip.NeedMultiLineShow(1);
    tip.SetToolTipText(L"short");
    // In multi-line mode a one-line text is its width plus 6 wide and 25 high.
    EXPECT_EQ(tip.Width(), LineSize(L"short").cx + 6);
    EXPECT_EQ(tip.Height(), 25);

    const wchar_t* longText =
        L"a rather long tooltip text that cannot fit on one line of the tip window at all";
    tip.SetToolTipText(longText);
    // Long text wraps at a width of 180, so the height grows past one line plus 4.
    EXPECT_EQ(tip.Width(), 180);
    EXPECT_GT(tip.Height(), LineSize(longText).cy + 4);
    const int tall = tip.Height();
    // A short text keeps the height through SetToolTipText, and gets 25 back through ReSetText.
    tip.SetToolTipText(L"short");
    EXPECT_EQ(tip.Height(), tall);
    tip.ReSetText(L"short");
    EXPECT_EQ(tip.Height(), 25);
    EXPECT_EQ(tip.Width(), LineSize(L"short").cx + 6);
}

TEST(ToolTipWindowEx, ShownOnATickAfterTheRequestSecond)
{
    TipExProbe tip;
    HWND hwnd = tip.Make();
    ASSERT_NE(hwnd, nullptr);
    // Making the window already starts the show timer.
    EXPECT_EQ(tip.Timer(), static_cast<UINT_PTR>(TIMER_TIPEX_SHOW));
    tip.SetToolTipText(L"later");
    POINT first = {300, 200}, second = {310, 220};
    tip.ShowTipWindow(first);
    tip.ShowTipWindow(second);
    // The later request replaces the stored position.
    EXPECT_EQ(tip.Pos().x, 310);
    // Within the request's second nothing is shown.
    tip.Tick();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // Two seconds back puts the request past its second, so the next tick shows the window.
    tip.AgeRequest(2);
    tip.Tick();
    ASSERT_TRUE(IsWindowVisible(hwnd));
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 220);
    EXPECT_EQ(r.right - r.left, 60);
    // Outside multi-line mode the window is 60 by 25 here.
    EXPECT_EQ(r.bottom - r.top, 25);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The show timer is stopped once the window is shown.
    EXPECT_EQ(tip.Timer(), 0u);
    // Rounded by its region.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(hwnd, rgn), ERROR);
    // The corner at (0, 0) is cut away while the centre (30, 12) stays in.
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    EXPECT_TRUE(PtInRegion(rgn, 30, 12));
    DeleteObject(rgn);

    tip.HideTipWindow();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // Hiding also resets the stored position to 0, 0.
    EXPECT_EQ(tip.Pos().x, 0);
    EXPECT_EQ(tip.Pos().y, 0);

    // ReSetText starts the wait again.
    tip.ReSetText(L"again");
    EXPECT_EQ(tip.Timer(), static_cast<UINT_PTR>(TIMER_TIPEX_SHOW));
    tip.ShowTipWindow(first);
    tip.Tick();
    // ReSetText starts the timer again, and the new request is within its second, so the tick
    // shows nothing.
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST(ToolTipWindowEx, BorderPiecesOfTheFramePicture)
{
    // 19 x 6: four 4 x 4 corners at x 0, 5, 10, 15 in their own colours, the edge at (0, 5).
    const std::wstring path = kvtest::ScratchDir(L"tipex") + L"frame.png";
    // Every pixel not listed is fully transparent.
    kvtest::WritePng(path, 19, 6, [](int x, int y) -> kvtest::Rgba {
        if (y == 5 && x == 0)
            return {0xB5, 0xB5, 0xB5, 255};
        if (y < 4 && x < 4)
            return {255, 0, 0, 255};
        if (y < 4 && x >= 5 && x < 9)
            return {0, 255, 0, 255};
        if (y < 4 && x >= 10 && x < 14)
            return {0, 0, 255, 255};
        if (y < 4 && x >= 15)
            return {255, 255, 0, 255};
        return {0, 0, 0, 0};
    });
    TipExProbe tip;
    auto* frame = new CxImage;
    ASSERT_TRUE(frame->Load(path.c_str()));
    // The probe replaces the tip's frame pointer, deleting the old picture first.
    delete tip.Border();
    tip.Border() = frame;
    kvtest::DibCanvas canvas(60, 25, 0xFF000000);
    RECT rect = {0, 0, 60, 25};
    tip.DrawWindowBorder(canvas.hdc(), rect);
    EXPECT_EQ(canvas.Rgb(1, 1), 0xFF0000u);   // top-left
    EXPECT_EQ(canvas.Rgb(1, 21), 0x00FF00u);  // bottom-left at bottom - 5
    EXPECT_EQ(canvas.Rgb(56, 21), 0x0000FFu); // bottom-right
    EXPECT_EQ(canvas.Rgb(56, 1), 0xFFFF00u);  // top-right
    EXPECT_EQ(canvas.Rgb(0, 12), 0xB5B5B5u);  // left edge
    EXPECT_EQ(canvas.Rgb(30, 0), 0xB5B5B5u);  // top edge
    EXPECT_EQ(canvas.Rgb(58, 12), 0xB5B5B5u); // right edge at right - 2
    EXPECT_EQ(canvas.Rgb(30, 23), 0xB5B5B5u); // bottom edge at bottom - 2
    // The middle stays background: only the corner and edge pieces are drawn.
    EXPECT_EQ(canvas.Rgb(30, 12), 0u);
}

TEST(ToolTipWindowEx, WithoutTheFramePictureNothingIsDrawn)
{
    TipExProbe tip;
    kvtest::DibCanvas canvas(60, 25, 0xFF000000);
    RECT rect = {0, 0, 60, 25};
    tip.DrawWindowBorder(canvas.hdc(), rect);
    // With no frame picture the border call leaves every pixel at the background.
    EXPECT_EQ(canvas.CountOther(0, 0, 60, 25, 0), 0);
}

} // namespace
