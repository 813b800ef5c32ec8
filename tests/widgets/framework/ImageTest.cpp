/*
 * Tests for the CTImage view. The fixture creates image views under the root of a
 * viewtest::ViewHost and writes small PNG pictures for them to load: coordinate-coded,
 * single-colour, or a border with one blue pixel. Input tests send mouse messages, either through
 * the host's Down/Up/Move or straight into HandleMsg. They then check the answers, the pressed and
 * hover state bits, and the queue of posted messages. Drawing tests render into a
 * kvtest::DibCanvas and read pixels back; comparing a pixel with Coord(x, y) shows which source
 * pixel of a coordinate picture landed there. Looping tests empty the root after each case so that
 * only one view is present at a time.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "Image.h"
#include "ViewHost.h"

using kvtest::Expect;
using viewtest::Coord;

namespace {

// Control id carried in the high-order-free word of WM_COMMAND's wParam, so a click is expected as
// MAKEWPARAM(kId, VN_CLICKED).
const WORD kId = 31;

class ImageTest : public ::testing::Test {
protected:
    // Turns the rectangle into the position and size that Create takes: {10, 10, 60, 60} gives x
    // 10, y 10, width 50, height 50. The view is parented to the host's root.
    CTImage* Make(DWORD style, RECT r, WORD id = kId)
    {
        auto* v = new CTImage;
        v->Create(&view.root, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, id);
        return v;
    }
    // Writes a w by h coordinate-coded PNG and returns its path for SetImage. A drawn pixel that
    // equals Coord(x, y) therefore came from source pixel (x, y), which lets tests trace scaling
    // and placement.
    static std::wstring Coords(const wchar_t* name, int w, int h)
    {
        std::wstring path = viewtest::Picture(L"image", name);
        kvtest::WriteCoordinatePng(path, w, h);
        return path;
    }
    // The lambda ignores its coordinates, so every pixel of the picture gets the same colour.
    static std::wstring Solid(const wchar_t* name, int w, int h, kvtest::Rgba colour)
    {
        std::wstring path = viewtest::Picture(L"image", name);
        kvtest::WritePng(path, w, h, [=](int, int) { return colour; });
        return path;
    }
    // A border picture of the given width, transparent but for its top-left pixel.
    static std::wstring Border(int w)
    {
        std::wstring path = viewtest::Picture(L"image", L"border.png");
        // Reading canvas colour 0x0000FF at a point shows where the border's top-left corner was
        // drawn; the transparent rest leaves the picture under it visible.
        kvtest::WritePng(path, w, w, [](int x, int y) {
            return x == 0 && y == 0 ? kvtest::Rgba{0, 0, 255, 255} : kvtest::Rgba{0, 0, 0, 0};
        });
        return path;
    }
    // Checks that the low byte equals the next byte and equals everything above bit 16. For the
    // 0xRRGGBB values that Rgb returns, that means all three channels are equal: 0x797979 passes,
    // 0x336699 does not.
    static bool IsGrey(uint32_t px)
    {
        return (px & 0xFF) == ((px >> 8) & 0xFF) && (px & 0xFF) == (px >> 16);
    }
    // Host window and root container shared by every test; its Posted() queue collects what the
    // views post.
    viewtest::ViewHost view;
};

// A press and release inside the view answer 1 each and post three messages in order. The
// image-down carries MK_LBUTTON and the press point, the click comes next, and the image-up
// carries the release point.
TEST_F(ImageTest, ClickPostsDownClickedAndUp)
{
    CTImage* v = Make(VSTYLE_DEFAULT, {10, 10, 60, 60});
    EXPECT_EQ(1, view.Down(20, 25));
    EXPECT_TRUE(v->GetState() & VSTATE_PRESSED);
    EXPECT_EQ(1, view.Up(22, 27));
    EXPECT_FALSE(v->GetState() & VSTATE_PRESSED);
    EXPECT_TRUE(
        view.Posted().Matches({{WM_VIEW_IMAGEDOWN, MK_LBUTTON, MAKELPARAM(20, 25), Expect::Posted},
                               {WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted},
                               {WM_VIEW_IMAGEUP, 0, MAKELPARAM(22, 27), Expect::Posted}}));
}

// With id 0 the click command is left out, but the down and up are still posted.
TEST_F(ImageTest, IdZeroPostsOnlyDownAndUp)
{
    Make(VSTYLE_DEFAULT, {10, 10, 60, 60}, 0);
    view.Down(20, 20);
    view.Up(20, 20);
    EXPECT_TRUE(
        view.Posted().Matches({{WM_VIEW_IMAGEDOWN, MK_LBUTTON, MAKELPARAM(20, 20), Expect::Posted},
                               {WM_VIEW_IMAGEUP, 0, MAKELPARAM(20, 20), Expect::Posted}}));
}

// Pump and Clear drop everything posted by the press and the move, so the expected list holds only
// what the direct release posts.
TEST_F(ImageTest, PressMoveOutReleasePostsOnlyUp)
{
    CTImage* v = Make(VSTYLE_DEFAULT, {10, 10, 60, 60});
    view.Down(20, 20);
    view.Move(200, 200);
    view.host.Pump();
    view.host.Clear();
    // The release outside is still reported as an up, answered 0 and leaves the press.
    EXPECT_EQ(0, v->HandleMsg(view.host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(200, 200)));
    EXPECT_TRUE(v->GetState() & VSTATE_PRESSED);
    EXPECT_TRUE(
        view.Posted().Matches({{WM_VIEW_IMAGEUP, 0, MAKELPARAM(200, 200), Expect::Posted}}));
}

// Disabled, plain mode and "no messages" each silence the view, hit tests included.
TEST_F(ImageTest, SilencedViewsAnswerNothing)
{
    CTImage* disabled = Make(VSTYLE_DEFAULT & ~VSTYLE_ENABLED, {10, 10, 60, 60});
    CTImage* plain = Make(VSTYLE_DEFAULT | IMG_STYLE_PLAIN, {70, 10, 120, 60});
    CTImage* deaf = Make(VSTYLE_DEFAULT, {130, 10, 180, 60});
    // Third way to silence a view; the loop below shows it answers like the disabled and plain
    // ones.
    deaf->SetDealWidthMsg(0);
    struct Case {
        CTImage* v;
        int x;
    } cases[] = {{disabled, 20}, {plain, 80}, {deaf, 140}};
    for (const Case& c : cases) {
        // The hit test takes screen coordinates (view.Screen), while the button messages take
        // client coordinates packed with MAKELPARAM.
        EXPECT_EQ(0, c.v->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(c.x, 20)));
        EXPECT_EQ(0, c.v->HandleMsg(view.host.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(c.x, 20)));
        EXPECT_EQ(0, c.v->HandleMsg(view.host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, 20)));
    }
    EXPECT_TRUE(view.Posted().Matches({}));
}

// The right and bottom edges are exclusive: in {10, 10, 60, 60}, (59, 59) hits and (60, 59) does
// not.
TEST_F(ImageTest, HitTestInsideAndOutside)
{
    CTImage* v = Make(VSTYLE_DEFAULT, {10, 10, 60, 60});
    EXPECT_EQ(1, v->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(59, 59)));
    EXPECT_EQ(0, v->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(60, 59)));
}

// A border picture 44 wide makes the view react only inside the circle of radius 20 whose
// centre lies 22 pixels from its top-left corner.
TEST_F(ImageTest, BorderPictureGivesARoundHitArea)
{
    // Centre (10 + 22, 10 + 22) = (32, 32). (13, 13) lies about 26.9 away, so it misses; (52, 32)
    // is exactly 20 away and hits; (53, 32) is 21 away and misses.
    CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_AVATAR, {10, 10, 60, 60});
    v->SetBorderImage(Border(44).c_str());
    EXPECT_EQ(0, view.Move(13, 13)); // inside the view, outside the circle
    EXPECT_FALSE(v->GetState() & VSTATE_HOVER);
    EXPECT_EQ(0, view.Move(32, 32));
    EXPECT_TRUE(v->GetState() & VSTATE_HOVER);
    EXPECT_EQ(0, view.Move(52, 32)); // distance 20: still inside
    EXPECT_TRUE(v->GetState() & VSTATE_HOVER);
    EXPECT_EQ(0, view.Move(53, 32)); // distance 21
    EXPECT_FALSE(v->GetState() & VSTATE_HOVER);

    // The press posts are cleared, so the expected list starts at the first release. The release
    // outside the circle posts an up but keeps the view pressed; only the later release inside
    // clicks and clears the press.
    view.Down(13, 13);
    view.host.Pump();
    view.host.Clear();
    EXPECT_EQ(1, view.Up(13, 13)); // taken, but no click
    EXPECT_TRUE(v->GetState() & VSTATE_PRESSED);
    EXPECT_EQ(1, view.Up(32, 32));
    EXPECT_FALSE(v->GetState() & VSTATE_PRESSED);
    EXPECT_TRUE(view.Posted().Matches({{WM_VIEW_IMAGEUP, 0, MAKELPARAM(13, 13), Expect::Posted},
                                       {WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted},
                                       {WM_VIEW_IMAGEUP, 0, MAKELPARAM(32, 32), Expect::Posted}}));
}

// Without a border picture a move over the view never sets hover. ModifyState forces hover on so
// the test can show that a move away and WM_MOUSELEAVE each clear it.
TEST_F(ImageTest, WithoutBorderPictureMovesGiveNoHover)
{
    CTImage* v = Make(VSTYLE_DEFAULT, {10, 10, 60, 60});
    EXPECT_EQ(0, view.Move(20, 20));
    EXPECT_FALSE(v->GetState() & VSTATE_HOVER);
    v->ModifyState(0, VSTATE_HOVER, 0);
    view.Move(100, 100);
    EXPECT_FALSE(v->GetState() & VSTATE_HOVER);
    v->ModifyState(0, VSTATE_HOVER, 0);
    v->HandleMsg(view.host.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(v->GetState() & VSTATE_HOVER);
}

TEST_F(ImageTest, SetImageRefusesEmptyPaths)
{
    CTImage* v = Make(VSTYLE_DEFAULT, {10, 10, 60, 60});
    // Null and empty paths are refused with -1 before any load is tried; SetStateImage refuses
    // null the same way.
    EXPECT_EQ(-1, v->SetImage(nullptr));
    EXPECT_EQ(-1, v->SetImage(L""));
    EXPECT_EQ(-1, v->SetStateImage(nullptr));
    // A file that does not load leaves an empty picture, which draws nothing.
    EXPECT_EQ(0, v->SetImage(L"C:\\no\\such.png"));
    kvtest::DibCanvas canvas(80, 80, 0xFF336699);
    v->ModifyStyle(VSTYLE_BORDER | VSTYLE_BACKCOLOR, IMG_STYLE_STRETCH);
    v->Draw(canvas.hdc());
    // CountOther counts pixels that differ from the fill 0x336699, so zero means the draw changed
    // nothing on the canvas.
    EXPECT_EQ(0, canvas.CountOther(0, 0, 80, 80, 0x336699));
}

// The 20 by 10 picture is stretched over the 40 by 20 view at (10, 10). Source (0, 0) lands at
// (10, 10) and source (19, 9) at (49, 29), while (50, 29), just past the right edge, keeps the
// white fill.
TEST_F(ImageTest, PlainModeStretchesOverTheView)
{
    CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_PLAIN, {10, 10, 50, 30});
    ASSERT_EQ(0, v->SetImage(Coords(L"plain.png", 20, 10).c_str()));
    kvtest::DibCanvas canvas(80, 60, 0xFFFFFFFF);
    v->Draw(canvas.hdc());
    EXPECT_EQ(Coord(0, 0), canvas.Rgb(10, 10));
    EXPECT_EQ(Coord(19, 9), canvas.Rgb(49, 29));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(50, 29));
}

// The first draw shows a grey pixel near the bottom-right that differs from the top-left corner.
// After an all-white picture is set, both corners come out white. A grey copy kept from the
// coordinate picture would have shown non-white pixels there.
TEST_F(ImageTest, GreyCopyIsRemadeWhenThePictureChanges)
{
    CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_PLAIN | IMG_STYLE_GREY, {10, 10, 50, 30});
    ASSERT_EQ(0, v->SetImage(Coords(L"grey.png", 20, 10).c_str()));
    kvtest::DibCanvas first(80, 60, 0xFFFFFFFF);
    v->Draw(first.hdc());
    EXPECT_TRUE(IsGrey(first.Rgb(48, 28)));
    EXPECT_NE(first.Rgb(10, 10), first.Rgb(48, 28));

    ASSERT_EQ(0, v->SetImage(Solid(L"white.png", 20, 10, {255, 255, 255, 255}).c_str()));
    kvtest::DibCanvas second(80, 60, 0xFF000000);
    v->Draw(second.hdc());
    EXPECT_EQ(0xFFFFFFu, second.Rgb(10, 10));
    EXPECT_EQ(0xFFFFFFu, second.Rgb(48, 28));
}

// Avatar mode: the picture at (L + 2, T + 2) scaled to (W - 1) square; the border picture at
// its own size, placed by the image style.
TEST_F(ImageTest, AvatarPlacesPictureAndBorderByImageStyle)
{
    struct Case {
        int style;
        int borderAt; // offset of the border picture from (L, T)
    } cases[] = {{0, 1}, {1, 0}, {2, -1}, {3, 1}};
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure inside this case with the image style being checked.
        SCOPED_TRACE(c.style);
        CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_AVATAR, {20, 20, 80, 80});
        v->ModifyStyle(IMG_STYLE_CLIP, 0);
        ASSERT_EQ(0, v->SetImage(Coords(L"avatar.png", 21, 21).c_str()));
        v->SetBorderImage(Border(22).c_str());
        v->SetImageStyle(c.style);
        kvtest::DibCanvas canvas(120, 120, 0xFFFFFFFF);
        v->Draw(canvas.hdc());
        EXPECT_EQ(0x0000FFu, canvas.Rgb(20 + c.borderAt, 20 + c.borderAt));
        // The 21-square picture starts at 22 (20 for style 2). Its last pixel, Coord(20, 20),
        // therefore lands at (42, 42), or (40, 40) for style 2, and the next diagonal pixel keeps
        // the white fill.
        const int at = c.style == 2 ? 20 : 22;
        EXPECT_EQ(Coord(20, 20), canvas.Rgb(at + 20, at + 20));
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(at + 21, at + 21));
        // Empties the root so the next case's view is the only one drawn and hit.
        view.root.RemoveAllChildItem();
    }
}

// The 40 by 20 picture fills exactly the 40 by 20 view: source (0, 0) at (20, 20), source (39, 19)
// at (59, 39), with (60, 40) outside and still white.
TEST_F(ImageTest, AvatarStyleTwoWithoutBorderStretchesOverTheView)
{
    CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_AVATAR, {20, 20, 60, 40});
    ASSERT_EQ(0, v->SetImage(Coords(L"avatar2.png", 40, 20).c_str()));
    v->SetImageStyle(2);
    kvtest::DibCanvas canvas(100, 100, 0xFFFFFFFF);
    v->Draw(canvas.hdc());
    EXPECT_EQ(Coord(0, 0), canvas.Rgb(20, 20));
    EXPECT_EQ(Coord(39, 19), canvas.Rgb(59, 39));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(60, 40));
}

TEST_F(ImageTest, AvatarGreysForStyleOrOfflineState)
{
    CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_AVATAR, {20, 20, 60, 60});
    v->ModifyStyle(IMG_STYLE_CLIP, 0);
    ASSERT_EQ(0, v->SetImage(Coords(L"offline.png", 40, 40).c_str()));
    kvtest::DibCanvas live(100, 100, 0xFFFFFFFF);
    v->Draw(live.hdc());
    EXPECT_FALSE(IsGrey(live.Rgb(50, 30)));
    // Adding state bit 0x200 to the default state turns the sampled picture pixel grey, where the
    // same pixel was coloured in the plain draw.
    v->SetState(VSTATE_DEFAULT | 0x200, 0);
    kvtest::DibCanvas offline(100, 100, 0xFFFFFFFF);
    v->Draw(offline.hdc());
    EXPECT_TRUE(IsGrey(offline.Rgb(50, 30)));
    // Style 2 never greys for the state.
    v->SetImageStyle(2);
    kvtest::DibCanvas two(100, 100, 0xFFFFFFFF);
    v->Draw(two.hdc());
    EXPECT_FALSE(IsGrey(two.Rgb(50, 30)));
}

// Style 3 draws status cell 1 (state 0x400) or 2 (0x800), 13 pixels square, at (L + 26, T + 31).
TEST_F(ImageTest, AvatarStatusOverlayCells)
{
    struct Case {
        DWORD state;
        int cell;
    } cases[] = {{0x400, 1}, {0x800, 2}, {0xC00, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_AVATAR, {10, 10, 70, 70});
        v->ModifyStyle(IMG_STYLE_CLIP, 0);
        ASSERT_EQ(0, v->SetImage(Solid(L"face.png", 8, 8, {255, 255, 255, 255}).c_str()));
        ASSERT_EQ(0, v->SetStateImage(Coords(L"state.png", 39, 13).c_str()));
        v->SetImageStyle(3);
        v->SetState(VSTATE_DEFAULT | c.state, 0);
        kvtest::DibCanvas canvas(100, 100, 0xFF000000);
        v->Draw(canvas.hdc());
        if (c.cell) {
            // For view corner (10, 10) the cell starts at (36, 41) and ends at (48, 53), 12 pixels
            // further, unscaled. Where no cell is drawn, (36, 41) shows the white face picture.
            EXPECT_EQ(Coord(13 * c.cell, 0), canvas.Rgb(36, 41));
            EXPECT_EQ(Coord(13 * c.cell + 12, 12), canvas.Rgb(48, 53));
        } else {
            EXPECT_EQ(0xFFFFFFu, canvas.Rgb(36, 41));
        }
        view.root.RemoveAllChildItem();
    }
}

// Framed mode, stretched: picture over the view inset by 2, status cell k (the highest bit of
// state bits 8 to 15) in the bottom-right corner, suppressed by 0x2000; border colour outline.
TEST_F(ImageTest, FramedOverlayAndOutline)
{
    struct Case {
        DWORD state;
        int cell; // -1: none
    } cases[] = {{0x1000, 4}, {0x0400, 2}, {0x0C00, 3}, {0x3000, -1}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        CTImage* v = Make(VSTYLE_DEFAULT | IMG_STYLE_STRETCH, {10, 10, 70, 70});
        v->ModifyStyle(IMG_STYLE_CLIP | VSTYLE_BACKCOLOR, 0);
        ASSERT_EQ(0, v->SetImage(Solid(L"framed.png", 8, 8, {255, 255, 255, 255}).c_str()));
        ASSERT_EQ(0, v->SetStateImage(Coords(L"cells.png", 88, 11).c_str()));
        v->SetState(VSTATE_DEFAULT | c.state, 0);
        kvtest::DibCanvas canvas(100, 100, 0xFF000000);
        v->Draw(canvas.hdc());
        // Inset area (12, 12, 68, 68); the cell lands at (56, 56).
        if (c.cell >= 0) {
            EXPECT_EQ(Coord(11 * c.cell, 0), canvas.Rgb(56, 56));
            // The cell is drawn unscaled: (56, 56) + 6 = (62, 62) shows source (11k + 6, 6).
            EXPECT_EQ(Coord(11 * c.cell + 6, 6), canvas.Rgb(62, 62));
        } else {
            EXPECT_EQ(0xFFFFFFu, canvas.Rgb(56, 56));
        }
        // The middle of the inset area shows the white picture, and the outline sits on the inset
        // edge. The pixel just above it at (40, 11) keeps the black fill.
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(30, 30));
        EXPECT_EQ(0x797979u, canvas.Rgb(40, 12)); // outline (12, 12, 67, 67)
        EXPECT_EQ(0x797979u, canvas.Rgb(66, 40));
        EXPECT_EQ(0u, canvas.Rgb(40, 11));
        view.root.RemoveAllChildItem();
    }
}

// Without stretch the 20 by 10 picture keeps its size at the inset corner (12, 12), ending at (31,
// 21). The green background covers the rest of the inset area up to (67, 67), and (68, 68) stays
// black.
TEST_F(ImageTest, FramedNaturalSizeAtTheInsetCorner)
{
    CTImage* v = Make(VSTYLE_DEFAULT, {10, 10, 70, 70});
    v->ModifyStyle(IMG_STYLE_CLIP | VSTYLE_BORDER, 0);
    v->SetBackgroundColor(RGB(0, 255, 0));
    ASSERT_EQ(0, v->SetImage(Coords(L"natural.png", 20, 10).c_str()));
    kvtest::DibCanvas canvas(100, 100, 0xFF000000);
    v->Draw(canvas.hdc());
    EXPECT_EQ(Coord(0, 0), canvas.Rgb(12, 12));
    EXPECT_EQ(Coord(19, 9), canvas.Rgb(31, 21));
    EXPECT_EQ(0x00FF00u, canvas.Rgb(32, 21)); // the background past the picture
    EXPECT_EQ(0x00FF00u, canvas.Rgb(67, 67));
    EXPECT_EQ(0u, canvas.Rgb(68, 68));
    // Greyed by the state: the grey copy in the same place.
    v->SetState(VSTATE_DEFAULT | 0x100, 0);
    kvtest::DibCanvas grey(100, 100, 0xFF000000);
    v->Draw(grey.hdc());
    EXPECT_TRUE(IsGrey(grey.Rgb(31, 21)));
    EXPECT_NE(0u, grey.Rgb(31, 21));
}

} // namespace
