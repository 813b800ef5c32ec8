/*
 * Tests CTStaticEx by drawing it into DIB canvases and probing pixel colours, and by handing mouse
 * messages straight to HandleMsg and comparing the WM_COMMAND notifications posted to the host.
 * The fixture creates each widget as a child of view.root with id kId, writes solid-colour picture
 * files for the picture-based modes, and sends messages with the host's window handle. The cases
 * cover which drawing mode wins when several are switched on, the triangle's shape, the two-halved
 * switch and its captions, the tab strip and its index limits, plain and gradient text placement,
 * and the hover/press/leave states. Loops that build one widget per case call RemoveAllChildItem
 * so only the current case's widget stays attached.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "RectAssert.h"
#include "StaticEx.h"
#include "PictureFiles.h"
#include "ViewHost.h"

using kvtest::Expect;

namespace {

// Control id the widget puts in the low word of WM_COMMAND's wParam; Clicked builds the matching
// expectation.
const WORD kId = 90;

// Expected VN_CLICKED notification whose lParam is the part number: 1 or 2 for a newly selected
// switch half, the 1-based tab number for the tab strip, and 0 for every handled release.
Expect Clicked(LPARAM part)
{
    return {WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), part, Expect::Posted};
}

class StaticExTest : public ::testing::Test {
protected:
    // Converts the rectangle to position and size for Create; the test keeps only the raw pointer
    // while the widget hangs under view.root.
    CTStaticEx* Make(DWORD style, RECT r)
    {
        auto* v = new CTStaticEx;
        v->Create(&view.root, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, kId);
        return v;
    }
    static std::wstring Solid(const wchar_t* name, int w, int h, kvtest::Rgba colour)
    {
        return viewtest::SolidPicture(L"staticex", name, w, h, colour);
    }
    // Skips the host's hit testing: the message goes straight to this view with the client
    // coordinates packed into lParam, so presses outside the view still reach it.
    LRESULT Send(CTView* v, UINT msg, int x, int y)
    {
        return v->HandleMsg(view.host.hwnd(), msg, 0, MAKELPARAM(x, y));
    }
    viewtest::ViewHost view;
};

// Default style without the background fill and border, so only the mode's own drawing shows on
// the black canvas.
const DWORD kBare = VSTYLE_DEFAULT & ~VSTYLE_BACKCOLOR & ~VSTYLE_BORDER;

// Group wins over every other mode, the switch over tabs and triangle, tabs over the triangle.
TEST_F(StaticExTest, FirstModeSetDraws)
{
    // Each row clears one more flag from the front, so the first set flag among group, special,
    // tabs and triangle decides the drawing; each probe below must hit only for its own mode.
    enum Mode { Group, Switch, Tabs, Triangle };
    struct Case {
        bool group, special, tabs, triangle;
        Mode mode;
    } cases[] = {
        {true, true, true, true, Group},
        {false, true, true, true, Switch},
        {false, false, true, true, Tabs},
        {false, false, false, true, Triangle},
    };
    HFONT font = viewtest::SharpFont();
    const std::wstring green = Solid(L"green.png", 40, 20, {0, 255, 0, 255});
    for (const Case& c : cases) {
        // Widget 60 x 50 at (200, 10); every mode gets content (text, picture, one tab) so a mode
        // that draws anything is visible.
        CTStaticEx* s = Make(kBare, {200, 10, 260, 60});
        s->SetFont(font);
        s->SetTextColor(RGB(0, 0, 255));
        s->SetText(L"group text");
        s->SetChatInfoImage(green.c_str(), nullptr, nullptr);
        s->AddTabText(L"tab");
        s->SetGroupCustom(c.group);
        s->SetSpecialCustom(c.special);
        s->SetPersionInfoTab(c.tabs);
        s->SetTabCustom(c.triangle);
        // Opaque black background, so Rgb reads 0 where nothing was drawn.
        kvtest::DibCanvas canvas(300, 80, 0xFF000000);
        s->Draw(canvas.hdc());
        const RECT text = viewtest::FindColour(canvas, 0x0000FF, 190, 0, 300, 80);
        EXPECT_EQ(c.mode == Group, !IsRectEmpty(&text)) << c.mode;
        // The 40 x 20 picture is centred: x 200 + (60 - 40) / 2 = 210, y 10 + (50 - 20) / 2 = 25,
        // so (212, 27) lies inside it.
        EXPECT_EQ(c.mode == Switch, canvas.Rgb(212, 27) == 0x00FF00u) << c.mode;
        // (255, 12) lies in the tab strip's light grey band.
        EXPECT_EQ(c.mode == Tabs, canvas.Rgb(255, 12) == 0xF0F0F0u) << c.mode;
        // Apex at x 230 on row 10; row y 20 is i = 10, which covers 220..239 and so includes x
        // 230.
        EXPECT_EQ(c.mode == Triangle, canvas.Rgb(230, 20) == 0xFFFFFFu) << c.mode;
        view.root.RemoveAllChildItem();
    }
    DeleteObject(font);
}

// The triangle grows by one pixel on each side per row from the apex at the top centre.
TEST_F(StaticExTest, TriangleRows)
{
    // 40 x 20 at (10, 10): apex at x 30, last row y 29.
    CTStaticEx* s = Make(kBare, {10, 10, 50, 30});
    s->SetTabCustom(1);
    kvtest::DibCanvas canvas(60, 40, 0xFF000000);
    s->Draw(canvas.hdc());
    // Row i runs from 30 - i to 30 + i - 1.
    for (int i : {1, 5, 19}) {
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(30 - i, 10 + i)) << i;
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(29 + i, 10 + i)) << i;
        EXPECT_EQ(0u, canvas.Rgb(31 + i, 10 + i)) << i;
        EXPECT_EQ(0u, canvas.Rgb(29 - i, 10 + i)) << i;
    }
}

// A press on the half that is not selected selects it and posts 1 or 2; the release posts 0.
TEST_F(StaticExTest, SwitchHalvesReportTheirNumber)
{
    // 200 x 40 view; the two 100 x 20 pictures are centred in it.
    CTStaticEx* s = Make(kBare, {10, 10, 210, 50});
    s->SetSpecialCustom(1);
    s->SetChatInfoImage(Solid(L"left.png", 100, 20, {0, 255, 0, 255}).c_str(),
                        Solid(L"right.png", 100, 20, {255, 0, 0, 255}).c_str(), nullptr);
    // The picture lies at (60, 20)-(160, 40): left half to x 110.
    struct Press {
        int x;
        // Whether the green left picture rather than the red right one is drawn after the click.
        int leftSelected;
    } presses[] = {{70, 1}, {130, 0}, {150, 0}, {109, 1}, {20, 1}};
    for (const Press& p : presses) {
        // Both return 1 even at x 20, which is inside the view though outside the picture.
        EXPECT_EQ(1, Send(s, WM_LBUTTONDOWN, p.x, 30));
        EXPECT_EQ(1, Send(s, WM_LBUTTONUP, p.x, 30));
        kvtest::DibCanvas canvas(220, 60, 0xFF000000);
        s->Draw(canvas.hdc());
        // (62, 22) is inside the drawn picture, so its colour tells which half's picture is
        // showing.
        EXPECT_EQ(p.leftSelected ? 0x00FF00u : 0xFF0000u, canvas.Rgb(62, 22)) << p.x;
    }
    EXPECT_TRUE(view.Posted().Matches(
        {Clicked(0), Clicked(2), Clicked(0), Clicked(0), Clicked(1), Clicked(0), Clicked(0)}));
}

TEST_F(StaticExTest, SwitchTextsLandInTheirHalves)
{
    HFONT font = viewtest::SharpFont(12);
    // 240 x 40 view; the 200 x 26 picture is centred, giving the origin (30, 17).
    CTStaticEx* s = Make(kBare, {10, 10, 250, 50});
    s->SetFont(font);
    s->SetSpecialCustom(1);
    s->SetChatInfoImage(Solid(L"grey.png", 200, 26, {0x80, 0x80, 0x80, 255}).c_str(),
                        Solid(L"grey2.png", 200, 26, {0x80, 0x80, 0x80, 255}).c_str(),
                        Solid(L"icon.png", 10, 10, {0, 0, 255, 255}).c_str());
    // Index 0 is the left half's caption.
    s->SetTabText(L"A", 0);
    kvtest::DibCanvas left(260, 60, 0xFF000000);
    s->Draw(left.hdc());
    // Picture at (30, 17); icon stretched to 22 x 22 at (42, 19).
    EXPECT_TRUE(
        kvtest::SameRect(viewtest::FindColour(left, 0x0000FF, 0, 0, 260, 60), {42, 19, 64, 41}));
    RECT black = viewtest::FindColour(left, 0x000000, 130, 17, 230, 43);
    EXPECT_FALSE(IsRectEmpty(&black)); // "最近联系人" in the right half
    // The selected half's caption is drawn white and the other black.
    RECT white = viewtest::FindColour(left, 0xFFFFFF, 30, 17, 230, 43);
    EXPECT_FALSE(IsRectEmpty(&white));
    EXPECT_LT(white.right, 131); // tab text 0, left of the middle

    // Selects the right half, which swaps the caption colours: white moves right of 130 and the
    // left caption turns black.
    s->SetTabLeftSel(0);
    kvtest::DibCanvas right(260, 60, 0xFF000000);
    s->Draw(right.hdc());
    RECT whiteRight = viewtest::FindColour(right, 0xFFFFFF, 30, 17, 230, 43);
    EXPECT_GE(whiteRight.left, 130);
    RECT blackLeft = viewtest::FindColour(right, 0x000000, 30, 17, 130, 43);
    EXPECT_FALSE(IsRectEmpty(&blackLeft));
    DeleteObject(font);
}

// Tabs from the host's left edge, 93 pixels apart; a press on another tab posts its number.
TEST_F(StaticExTest, TabPressesPostTheTabNumber)
{
    CTStaticEx* s = Make(kBare, {0, 40, 500, 80});
    s->SetPersionInfoTab(1);
    // AddTabText returns the new tab count, which equals the tab's 1-based number.
    EXPECT_EQ(1, s->AddTabText(L"基本资料"));
    EXPECT_EQ(2, s->AddTabText(L"联系方式"));
    EXPECT_EQ(3, s->AddTabText(L"其他"));
    struct Press {
        int x;
        int selected;
    } presses[] = {{150, 1}, {190, 1}, {300, 1}, {30, 0}, {215, 2}};
    for (const Press& p : presses) {
        Send(s, WM_LBUTTONDOWN, p.x, 50);
        Send(s, WM_LBUTTONUP, p.x, 50);
        EXPECT_EQ(p.selected, s->GetSel()) << p.x;
    }
    EXPECT_TRUE(view.Posted().Matches({Clicked(2), Clicked(0), Clicked(0), Clicked(0), Clicked(1),
                                       Clicked(0), Clicked(3), Clicked(0)}));
}

TEST_F(StaticExTest, TabListLimitsAndSelection)
{
    CTStaticEx* s = Make(kBare, {0, 40, 500, 80});
    // A null text adds nothing and returns -1.
    EXPECT_EQ(-1, s->AddTabText(nullptr));
    for (int i = 1; i <= STATICEX_MAX_TABS; ++i)
        EXPECT_EQ(i, s->AddTabText(L"t"));
    // Once STATICEX_MAX_TABS tabs exist, further adds fail.
    EXPECT_EQ(-1, s->AddTabText(L"sixth"));
    // Index 5 and -1 are out of range for ModifyTabText, as is a null text.
    EXPECT_EQ(-1, s->ModifyTabText(L"x", 5));
    EXPECT_EQ(-1, s->ModifyTabText(L"x", -1));
    EXPECT_EQ(-1, s->ModifyTabText(nullptr, 1));
    EXPECT_EQ(0, s->ModifyTabText(L"x", 1));
    // SetSel needs the system-settings flag; SetCurSelItem does not.
    EXPECT_EQ(0, s->SetSel(3));
    EXPECT_EQ(0, s->GetSel());
    EXPECT_EQ(0, s->SetCurSelItem(3));
    EXPECT_EQ(3, s->GetSel());
    // SetCurSelItem rejects index 5 but accepts 3.
    EXPECT_EQ(-1, s->SetCurSelItem(5));
    s->SetSystemSetTab(1);
    EXPECT_EQ(0, s->SetSel(4));
    EXPECT_EQ(4, s->GetSel());
    EXPECT_EQ(-1, s->SetSel(-1));
    // A null text is rejected for index 0 but accepted for index 1.
    EXPECT_EQ(-1, s->SetTabText(nullptr, 0));
    EXPECT_EQ(0, s->SetTabText(nullptr, 1));
    EXPECT_EQ(-1, s->SetBackImage(nullptr));
}

TEST_F(StaticExTest, TabStripDrawsBandSelectedTabAndGreyTexts)
{
    HFONT font = viewtest::SharpFont(12);
    CTStaticEx* s = Make(kBare, {0, 40, 320, 90});
    s->SetFont(font);
    s->SetSystemSetTab(1);
    s->AddTabText(L"AAAA");
    s->AddTabText(L"BBBB");
    // Takes effect only because SetSystemSetTab(1) came first.
    s->SetSel(1);
    kvtest::DibCanvas canvas(330, 100, 0xFF000000);
    s->Draw(canvas.hdc());
    // The band starts at the view's top row, y 40, and runs 32 rows, so y 72 is already outside
    // it.
    EXPECT_EQ(0xF0F0F0u, canvas.Rgb(5, 41));   // band
    EXPECT_EQ(0xF0F0F0u, canvas.Rgb(300, 71)); // band to the right edge, 32 high
    EXPECT_EQ(0u, canvas.Rgb(300, 72));        // nothing below it
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(119, 41)); // tab 1 from x 118 filled white
    EXPECT_EQ(0xF0F0F0u, canvas.Rgb(117, 41));
    // The unselected tab's caption is grey and lies between x 25 and 105; the selected tab's
    // caption is black within its white fill.
    RECT grey = viewtest::FindColour(canvas, 0x8C8C8C, 0, 40, 330, 90);
    EXPECT_GE(grey.left, 25);
    EXPECT_LE(grey.right, 105);
    RECT black = viewtest::FindColour(canvas, 0x000000, 118, 40, 198, 72);
    EXPECT_FALSE(IsRectEmpty(&black));
    DeleteObject(font);
}

// Style bit 0x1 at Create: underlined, word-wrapping text moved down by H / 8 and right by W / 4.
TEST_F(StaticExTest, PlainTextUnderlinedByStyleBit)
{
    HFONT font = viewtest::SharpFont();
    // 200 x 80 view at (10, 10): text starts near x 10 + 200 / 4 = 60 and at y 10 + 80 / 8 = 20 or
    // below.
    CTStaticEx* s = Make(kBare | 0x1, {10, 10, 210, 90});
    s->SetFont(font);
    s->SetTextColor(RGB(0, 0, 255));
    s->SetText(L"under");
    kvtest::DibCanvas canvas(220, 100, 0xFFFFFFFF);
    s->Draw(canvas.hdc());
    RECT text = viewtest::FindColour(canvas, 0x0000FF, 0, 0, 220, 100);
    ASSERT_FALSE(IsRectEmpty(&text));
    EXPECT_GE(text.left, 60);
    EXPECT_LE(text.left, 62);
    EXPECT_GE(text.top, 20);
    // Longest blue run in any row: the glyphs alone leave gaps, so a run almost as wide as the
    // text proves the underline.
    int longest = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        int run = 0;
        for (int x = text.left; x < text.right; ++x)
            run += canvas.Rgb(x, y) == 0x0000FF;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, text.right - text.left - 2); // the underline spans the text
    DeleteObject(font);
}

TEST_F(StaticExTest, EmptyPlainTextDrawsOnlyBackgroundAndBorder)
{
    // VSTYLE_DEFAULT keeps the background and border bits, so both colours show with no text.
    CTStaticEx* s = Make(VSTYLE_DEFAULT, {10, 10, 60, 40});
    s->SetBackgroundColor(RGB(0, 200, 0));
    s->SetBorderColor(RGB(200, 0, 0));
    kvtest::DibCanvas canvas(70, 50, 0xFF000000);
    s->Draw(canvas.hdc());
    // The border covers the corner pixel; the inside takes the background colour.
    EXPECT_EQ(0xC80000u, canvas.Rgb(10, 10));
    EXPECT_EQ(0x00C800u, canvas.Rgb(30, 25));
    // SetTextUnderLine clears the background and border bits and sets both low style bits.
    s->SetTextUnderLine();
    EXPECT_EQ(0u, s->GetStyle() & (VSTYLE_BACKCOLOR | VSTYLE_BORDER));
    EXPECT_EQ(0x3u, s->GetStyle() & 0x3);
}

TEST_F(StaticExTest, GradientAndCustomizedLeftPlaces)
{
    HFONT font = viewtest::SharpFont();
    // 160 x 40 view: vertical middle at 10 + 40 / 2 = 30.
    CTStaticEx* s = Make(kBare, {10, 10, 170, 50});
    s->SetFont(font);
    s->SetTextColor(RGB(0, 0, 255));
    s->SetText(L"text");
    s->SetCustomGChange(1);
    kvtest::DibCanvas gradient(180, 60, 0xFF000000);
    s->Draw(gradient.hdc());
    // The gradient starts white on the top row and is already darker by row 19.
    EXPECT_EQ(0xFFFFFFu, gradient.Rgb(5 + 10, 10));
    EXPECT_EQ(0xF6F6F6u, gradient.Rgb(15, 19));
    RECT text = viewtest::FindColour(gradient, 0x0000FF, 0, 0, 180, 60);
    EXPECT_GE(text.left, 30);
    EXPECT_LE(text.left, 32);
    EXPECT_NEAR((text.top + text.bottom) / 2, 30, 3);

    // The left-customized form moves the text and leaves the gradient out, so (15, 19) stays
    // black.
    s->SetCustomizeLeft(1);
    kvtest::DibCanvas left(180, 60, 0xFF000000);
    s->Draw(left.hdc());
    RECT moved = viewtest::FindColour(left, 0x0000FF, 0, 0, 180, 60);
    EXPECT_GE(moved.left, 20); // 10 + 160 / 16
    EXPECT_LE(moved.left, 22);
    EXPECT_EQ(0u, left.Rgb(15, 19)); // no gradient
    DeleteObject(font);
}

TEST_F(StaticExTest, ReleaseOutsideAndLeaveClearThePress)
{
    CTStaticEx* s = Make(kBare, {10, 10, 110, 40});
    // Hover is set even though the move returns 0.
    EXPECT_EQ(0, Send(s, WM_MOUSEMOVE, 20, 20));
    EXPECT_TRUE(s->GetState() & VSTATE_HOVER);
    // A press turns off the tooltip until the pointer leaves.
    EXPECT_EQ(1, Send(s, WM_LBUTTONDOWN, 20, 20));
    EXPECT_EQ(0, s->IsEnableToolTip());
    // A release outside the view is not handled, keeps the pressed state and posts nothing.
    EXPECT_EQ(0, Send(s, WM_LBUTTONUP, 200, 20));
    EXPECT_TRUE(s->GetState() & VSTATE_PRESSED);
    // Leaving clears hover and pressed and restores the tooltip.
    Send(s, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), s->GetState());
    EXPECT_EQ(1, s->IsEnableToolTip());
    // While disabled the view still answers hit tests, which take screen coordinates, but ignores
    // presses.
    s->Enable(0, 0);
    EXPECT_EQ(1, s->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    EXPECT_EQ(0, Send(s, WM_LBUTTONDOWN, 20, 20));
    EXPECT_TRUE(view.Posted().Matches({}));
}

} // namespace
