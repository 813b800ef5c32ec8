/*
 * Tests how a `CTHyperlink` click is delivered. It goes to a message handler when one is set, to
 * the open procedure when only an address is set, and as a posted WM_COMMAND to the host
 * otherwise. `SetUp` swaps in `RecordOpen`, which records open requests into the fixture's list,
 * and `TearDown` restores the previous procedure. The tests also cover hover and press states, hit
 * testing, colours, underline, auto-sizing and the length limits on text and address.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Hyperlink.h"
#include "ViewHost.h"

using kvtest::Expect;

namespace {

// Id of every link made here, expected in the low word of the WM_COMMAND wParam.
const WORD kId = 1010;

struct Opened {
    std::wstring verb, file;
    INT show;
};
// `RecordOpen` is a plain function pointer with no context, so it reaches the fixture's list
// through this global. While the global is null, calls are not recorded.
std::vector<Opened>* g_opened = nullptr;

// Records only requests without parameters or a directory. It returns 42, a value above 32, which
// ShellExecuteW returns on success.
HINSTANCE WINAPI RecordOpen(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT show)
{
    if (g_opened && !params && !dir)
        g_opened->push_back({verb ? verb : L"", file ? file : L"", show});
    return reinterpret_cast<HINSTANCE>(42);
}

// Records every `Fire` call in order and returns 0.
class Target final : public CMsgHandler {
public:
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back({sender, message, wParam, lParam});
        return 0;
    }
    struct Call {
        CTView* sender;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Call> calls;
};

class HyperlinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_opened = &opened;
        // Keeps the procedure that was installed before, so `TearDown` can put it back.
        previous = SetHyperlinkOpenProc(RecordOpen);
        font = viewtest::SharpFont();
    }
    void TearDown() override
    {
        view.root.RemoveAllChildItem();
        // The procedure is restored before the global is cleared, so `RecordOpen` stops being used
        // before its list goes away.
        SetHyperlinkOpenProc(previous);
        g_opened = nullptr;
        DeleteObject(font);
    }
    // Every link gets the font and the text "Wexel", so the clicks at (20, 20) land on its text.
    CTHyperlink* Make(DWORD style, RECT r)
    {
        auto* l = new CTHyperlink;
        l->Create(&view.root, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, kId);
        l->SetFont(font);
        l->SetText(L"Wexel");
        return l;
    }
    // Moves the mouse before pressing, so the link is hovered when the press arrives; the
    // release's result is returned.
    LRESULT Click(int x, int y)
    {
        view.Move(x, y);
        view.Down(x, y);
        return view.Up(x, y);
    }
    viewtest::ViewHost view;
    std::vector<Opened> opened;
    HyperlinkOpenProc previous = nullptr;
    HFONT font = nullptr;
};

// With both a handler and an address set, the handler gets the click as WM_COMMAND with (kId,
// VN_CLICKED), the release returns 1, nothing is opened or posted, and the state returns to
// default.
TEST_F(HyperlinkTest, TargetTakesTheClickEvenWithAnAddress)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT, {10, 10, 110, 30});
    Target target;
    l->SetMsgHander(&target);
    l->SetURL(L"http://example.invalid/");
    EXPECT_EQ(1, Click(20, 20));
    ASSERT_EQ(1u, target.calls.size());
    EXPECT_EQ(l, target.calls[0].sender);
    EXPECT_EQ(static_cast<UINT>(WM_COMMAND), target.calls[0].message);
    EXPECT_EQ(MAKEWPARAM(kId, VN_CLICKED), target.calls[0].wParam);
    EXPECT_EQ(0, target.calls[0].lParam);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(view.Posted().Matches({}));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), l->GetState());
}

// With only an address, it is opened with the "open" verb and SW_SHOW, and the release returns 0.
TEST_F(HyperlinkTest, AddressAloneIsOpenedAndNothingPosted)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT, {10, 10, 110, 30});
    l->SetURL(L"http://example.invalid/index.php?app=im1");
    EXPECT_EQ(0, Click(20, 20));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(L"open", opened[0].verb);
    EXPECT_EQ(L"http://example.invalid/index.php?app=im1", opened[0].file);
    EXPECT_EQ(SW_SHOW, opened[0].show);
    EXPECT_TRUE(view.Posted().Matches({}));
}

TEST_F(HyperlinkTest, NeitherTargetNorAddressPostsToTheHost)
{
    Make(VSTYLE_DEFAULT, {10, 10, 110, 30});
    EXPECT_EQ(0, Click(20, 20));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(
        view.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted}}));
}

// Hover gives HOVER|ACTIVE and the press gives PRESSED|ACTIVE, with any focus bit masked out. A
// release at (200, 200), outside the {10, 10, 110, 30} link, resets the state without calling the
// handler.
TEST_F(HyperlinkTest, ReleaseOutsideResetsTheStateAndReportsNothing)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT, {10, 10, 110, 30});
    Target target;
    l->SetMsgHander(&target);
    view.Move(20, 20);
    EXPECT_EQ(static_cast<DWORD>(VSTATE_HOVER | VSTATE_ACTIVE), l->GetState());
    view.Down(20, 20);
    EXPECT_EQ(static_cast<DWORD>(VSTATE_PRESSED | VSTATE_ACTIVE), l->GetState() & ~VSTATE_FOCUS);
    EXPECT_EQ(1, l->IsEnableToolTip());
    EXPECT_EQ(0, l->HandleMsg(view.host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(200, 200)));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), l->GetState());
    EXPECT_TRUE(target.calls.empty());
    // Without a press a release does nothing.
    EXPECT_EQ(0, view.Up(20, 20));
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(view.Posted().Matches({}));
}

// A move inside returns 1 and sets HOVER|ACTIVE; a move outside or a leave returns the link to the
// default state.
TEST_F(HyperlinkTest, HoverFollowsTheMouse)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT, {10, 10, 110, 30});
    EXPECT_EQ(1, view.Move(20, 20));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_HOVER | VSTATE_ACTIVE), l->GetState());
    EXPECT_EQ(0, view.Move(200, 20));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), l->GetState());
    view.Move(20, 20);
    view.Leave();
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), l->GetState());
}

TEST_F(HyperlinkTest, DisabledOrHiddenLinkAnswersNothing)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT & ~VSTYLE_ENABLED, {10, 10, 110, 30});
    // WM_NCHITTEST takes screen coordinates, hence `view.Screen`. The link answers 0 while
    // disabled or hidden and 1 when enabled and visible.
    EXPECT_EQ(0, l->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    EXPECT_EQ(0, Click(20, 20));
    l->Enable(1, 0);
    EXPECT_EQ(1, l->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    l->SetVisible(0);
    EXPECT_FALSE(l->GetStyle() & VSTYLE_VISIBLE);
    EXPECT_EQ(0, l->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    EXPECT_TRUE(view.Posted().Matches({}));
}

TEST_F(HyperlinkTest, ColoursUnderlineAndPressedShift)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT, {10, 10, 150, 40});
    // As the test uses them, the first colour is drawn on hover and the second in the normal
    // state.
    l->SetTextColor(RGB(255, 0, 0), RGB(0, 0, 255));
    l->SetDisableTextColor(RGB(0, 160, 0));
    auto draw = [&](uint32_t rgb, RECT* box) {
        kvtest::DibCanvas canvas(160, 50, 0xFFFFFFFF);
        l->Draw(canvas.hdc());
        *box = viewtest::FindColour(canvas, rgb, 0, 0, 160, 50);
        // Rows in which the colour runs across (nearly) the whole text: the underline.
        int runs = 0;
        for (int y = box->top; y < box->bottom; ++y) {
            int n = 0;
            for (int x = box->left; x < box->right; ++x)
                n += canvas.Rgb(x, y) == rgb;
            // Counts a row when at least 90% of the box width is in the colour. For a text 40
            // pixels wide, a row needs 36 matching pixels.
            runs += n * 10 >= 9 * (box->right - box->left);
        }
        return runs;
    };
    RECT normal, hover, pressed, disabled;
    EXPECT_EQ(0, draw(0x0000FF, &normal));
    ASSERT_FALSE(IsRectEmpty(&normal));
    l->SetState(VSTATE_HOVER | VSTATE_ACTIVE, 0);
    EXPECT_GE(draw(0xFF0000, &hover), 1);
    l->SetUnderline(0);
    RECT plainHover;
    EXPECT_EQ(0, draw(0xFF0000, &plainHover));
    l->SetState(VSTATE_PRESSED | VSTATE_ACTIVE, 0);
    draw(0xFF0000, &pressed);
    // The pressed text is drawn one pixel right and one pixel down from the normal text.
    EXPECT_EQ(normal.left + 1, pressed.left);
    EXPECT_EQ(normal.top + 1, pressed.top);
    l->SetState(VSTATE_DEFAULT, 0);
    l->Enable(0, 0);
    draw(0x00A000, &disabled);
    // A disabled link draws in its disabled colour over the same box as the normal text.
    EXPECT_TRUE(EqualRect(&disabled, &normal));
    // An empty link draws nothing.
    l->SetText(L"");
    kvtest::DibCanvas empty(160, 50, 0xFFFFFFFF);
    l->Draw(empty.hdc());
    EXPECT_EQ(0, empty.CountOther(0, 0, 160, 50, 0xFFFFFF));
}

// The expected size is measured with the same font, and the auto-sized view keeps its top-left
// corner and takes exactly the text's width and height.
TEST_F(HyperlinkTest, AutoSizeStyleFitsTheViewToItsText)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT | LINK_STYLE_AUTOSIZE, {10, 10, 300, 100});
    HDC dc = GetDC(view.host.hwnd());
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size;
    GetTextExtentPoint32W(dc, L"Wexel link", 10, &size);
    SelectObject(dc, old);
    ReleaseDC(view.host.hwnd(), dc);
    l->SetText(L"Wexel link");
    EXPECT_EQ(10, l->GetRect()->left);
    EXPECT_EQ(10 + size.cx, l->GetRect()->right);
    EXPECT_EQ(10 + size.cy, l->GetRect()->bottom);
    // Without the style the rectangle stays.
    CTHyperlink* fixed = Make(VSTYLE_DEFAULT, {10, 50, 300, 100});
    fixed->SetText(L"Wexel link");
    EXPECT_EQ(300, fixed->GetRect()->right);
}

TEST_F(HyperlinkTest, TextAndAddressAreCut)
{
    CTHyperlink* l = Make(VSTYLE_DEFAULT, {10, 10, 110, 30});
    std::wstring longText(300, L'a');
    l->SetText(longText.c_str());
    // Text of 300 characters is cut to 127.
    EXPECT_EQ(127u, wcslen(l->GetText()));
    std::wstring longUrl = L"http://" + std::wstring(2000, L'b');
    l->SetURL(longUrl.c_str());
    Click(20, 20);
    ASSERT_EQ(1u, opened.size());
    // The 2007-character address reaches the open procedure cut to 1023 characters.
    EXPECT_EQ(1023u, opened[0].file.size());
}

} // namespace
