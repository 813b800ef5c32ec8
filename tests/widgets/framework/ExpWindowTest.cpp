#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CursorTurn.h"
#include "ExpWindow.h"
#include "RectAssert.h"
#include "SkinShot.h"
#include "Slider.h"
#include "TabCtrl.h"
#include "ViewHost.h"

using kvtest::Expect;

namespace {

// The preview box follows the real cursor: take turns with the other programs that move it.
const kvtest::CursorTurn g_cursorTurn;

// Four colours of the emoticon fixtures: white, yellow, dark brown, red.
const uint32_t kPalette[4] = {0xFFFFFF, 0xFFD23C, 0x4A3020, 0xE84A4A};

void Put16(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Image data of 2-bit colour indexes: a clear code before every two literals keeps the code width
// at 3 bits, so no dictionary is built.
std::string Lzw(const std::vector<int>& indexes)
{
    std::vector<int> codes;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(indexes[i]);
    }
    codes.push_back(5);
    std::string bytes;
    unsigned int bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= static_cast<unsigned int>(code) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            bytes += static_cast<char>(bits & 0xFF);
    }
    if (count > 0)
        bytes += static_cast<char>(bits & 0xFF);
    std::string blocks(1, '\x02');
    for (size_t i = 0; i < bytes.size(); i += 255) {
        const std::string piece = bytes.substr(i, 255);
        blocks += static_cast<char>(piece.size());
        blocks += piece;
    }
    return blocks + '\0';
}

// A 24 x 24 emoticon: a yellow face whose mouth is closed in frame 0, open in frame 1 and red
// in frame 2; `frames` of them with `delay` hundredths of a second each.
std::wstring WriteFace(const wchar_t* name, int frames, int delay)
{
    const int side = 24;
    std::string gif = "GIF89a";
    Put16(gif, side);
    Put16(gif, side);
    gif += std::string("\x91\x00\x00", 3);
    for (uint32_t c : kPalette) {
        gif += static_cast<char>(c >> 16);
        gif += static_cast<char>((c >> 8) & 0xFF);
        gif += static_cast<char>(c & 0xFF);
    }
    if (frames > 1)
        gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int f = 0; f < frames; ++f) {
        std::vector<int> pixels;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double dx = x - 11.5, dy = y - 11.5;
                int index = dx * dx + dy * dy <= 11.5 * 11.5 ? 1 : 0;
                if (index && (y == 8 || y == 9) && (x == 8 || x == 15))
                    index = 2;
                const bool mouth = y >= 15 && y < 15 + (f == 0 ? 1 : 4) && x >= 8 && x < 16;
                if (index && mouth)
                    index = f == 2 ? 3 : 2;
                pixels.push_back(index);
            }
        }
        gif += std::string("\x21\xF9\x04\x04", 4);
        Put16(gif, delay);
        gif += std::string("\x00\x00\x2C", 3);
        Put16(gif, 0);
        Put16(gif, 0);
        Put16(gif, side);
        Put16(gif, side);
        gif += '\0';
        gif += Lzw(pixels);
    }
    gif += '\x3B';
    const std::wstring path = kvtest::ScratchDir(L"emoticons") + name;
    EXPECT_TRUE(kvtest::WriteFileBytes(path, gif));
    return path;
}

bool PutCursor(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    SetCursorPos(client.x, client.y);
    for (int i = 0; i < 400; ++i) {
        POINT now;
        GetCursorPos(&now);
        if (now.x == client.x && now.y == client.y)
            return true;
        Sleep(5);
    }
    return false;
}

class ExpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(picker.CreateEx(WS_EX_TOOLWINDOW, L"KvExpWindow", nullptr, WS_POPUP, 300, 200,
                                    410, 230, nullptr, nullptr, 0));
        picker.SetNotifyWindow(notify.hwnd());
        picker.ShowWindow(SW_SHOWNOACTIVATE);
        // Cursor far from the grid's top-left corner: the preview stays at the left.
        PutCursor(Hwnd(), {300, 200});
    }
    HWND Hwnd() { return static_cast<HWND>(static_cast<void*>(picker)); }
    void Move(int x, int y) { SendMessageW(Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Press(int x, int y) { SendMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Tick() { SendMessageW(Hwnd(), WM_TIMER, reinterpret_cast<WPARAM>(&picker), 0); }
    // Whether the animation timer runs (stopping it, so a later check starts afresh).
    bool TimerRuns() { return KillTimer(Hwnd(), reinterpret_cast<UINT_PTR>(&picker)) != 0; }
    // The colour in the second row of the preview's mouth (the preview at the left): yellow
    // while the mouth is closed (frame 0), dark when open (frame 1), red in frame 2.
    uint32_t PreviewMouth()
    {
        kvtest::DibCanvas canvas(410, 230, 0xFFFFFFFF);
        picker.Draw(canvas.hdc());
        // Preview (5, 15)-(95, 105); the 24 x 24 face at (38, 48), mouth from row 15 at x 8-15.
        return canvas.Rgb(38 + 12, 48 + 16);
    }
    void AddFaces(int count, const std::wstring& path)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(0, picker.AddItem(static_cast<DWORD>(1000 + i), path.c_str()));
    }
    kvtest::RecordingWindow notify;
    CSExpWindow picker;
};

TEST_F(ExpWindowTest, AddItemTakesReadableGifsOnly)
{
    EXPECT_EQ(-1, picker.AddItem(1, nullptr));
    const std::wstring junk = kvtest::ScratchDir(L"emoticons") + L"junk.gif";
    kvtest::WriteFileBytes(junk, "GIF89a not really");
    EXPECT_EQ(0, picker.AddItem(1, junk.c_str()));
    EXPECT_EQ(0, picker.AddItem(2, L"C:\\no\\such\\face.gif"));
    EXPECT_EQ(0, picker.GetItemCount());
    EXPECT_EQ(0, picker.AddItem(3, WriteFace(L"still.gif", 1, 0).c_str()));
    EXPECT_EQ(1, picker.GetItemCount());
    RECT grid;
    picker.GetImageRect(&grid);
    EXPECT_TRUE(kvtest::SameRect(grid, {5, 15, 405, 235}));
}

// Cells of 30 pixels, 13 to a row, from (5, 15); cells past the sixth row lie below the grid
// lines and still answer. A click posts the id and hides the window.
TEST_F(ExpWindowTest, HitGridAndClick)
{
    AddFaces(81, WriteFace(L"face.gif", 1, 0));
    struct Hit {
        POINT at;
        DWORD id;
    } hits[] = {
        {{6, 16}, 1000}, {{34, 44}, 1000}, {{35, 45}, 1014}, {{394, 16}, 1012}, {{80, 210}, 1080}};
    for (const Hit& h : hits) {
        ASSERT_TRUE(picker.IsWindowVisible());
        Move(h.at.x, h.at.y);
        Press(h.at.x, h.at.y);
        EXPECT_FALSE(picker.IsWindowVisible()) << h.id;
        picker.ShowWindow(SW_SHOWNOACTIVATE);
    }
    // No cell under the mouse: nothing posted, still shown.
    Move(200, 210);
    Press(200, 210);
    EXPECT_TRUE(picker.IsWindowVisible());
    notify.Pump();
    EXPECT_TRUE(notify.Matches({{WM_VIEW_EMOTICON, 1000, 0, Expect::Posted},
                                {WM_VIEW_EMOTICON, 1000, 0, Expect::Posted},
                                {WM_VIEW_EMOTICON, 1014, 0, Expect::Posted},
                                {WM_VIEW_EMOTICON, 1012, 0, Expect::Posted},
                                {WM_VIEW_EMOTICON, 1080, 0, Expect::Posted}}));
}

TEST_F(ExpWindowTest, HoveredCellIsFramedInRed)
{
    AddFaces(25, WriteFace(L"face.gif", 1, 0));
    Move(230, 60); // cell 20: (215, 45)-(245, 75), clear of the preview at the left
    kvtest::DibCanvas canvas(410, 230, 0xFFFFFFFF);
    picker.Draw(canvas.hdc());
    EXPECT_TRUE(kvtest::SameRect(viewtest::FindColour(canvas, 0xFF0000, 0, 0, 410, 230),
                                 {215, 45, 246, 76}));
    // Grid lines in the border colour, and every face shrunk into its cell.
    EXPECT_EQ(0xC8C8C8u, canvas.Rgb(200, 15));
    EXPECT_EQ(0xC8C8C8u, canvas.Rgb(395, 100));
    EXPECT_EQ(kPalette[1], canvas.Rgb(155 + 15, 15 + 8)); // cell 5, clear of the preview
}

// The animation steps on each timer message and wraps; a still emoticon starts no timer and
// previews its picture.
TEST_F(ExpWindowTest, AnimationSteppedByTimerMessages)
{
    picker.AddItem(1, WriteFace(L"anim.gif", 3, 5).c_str());
    picker.AddItem(2, WriteFace(L"still.gif", 1, 0).c_str());
    Move(20, 30);
    EXPECT_EQ(kPalette[1], PreviewMouth()); // frame 0
    Tick();
    EXPECT_EQ(kPalette[2], PreviewMouth()); // frame 1
    Tick();
    EXPECT_EQ(kPalette[3], PreviewMouth()); // frame 2
    Tick();
    EXPECT_EQ(kPalette[1], PreviewMouth()); // back to frame 0
    EXPECT_TRUE(TimerRuns());
    // A still emoticon starts no timer, previews its picture and does not animate.
    Tick();
    Move(50, 30);
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(kPalette[1], PreviewMouth());
    Tick();
    EXPECT_EQ(kPalette[1], PreviewMouth());
    // Back on the animated one: frame 0 again.
    Move(20, 30);
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(kPalette[1], PreviewMouth());
    Tick();
    Tick();
    EXPECT_EQ(kPalette[3], PreviewMouth());
}

TEST_F(ExpWindowTest, PreviewMovesRightWhenTheCursorIsInTheTopLeftCorner)
{
    picker.AddItem(1, WriteFace(L"face.gif", 1, 0).c_str());
    Move(20, 30);
    RECT box;
    picker.GetPreviewRect(&box);
    EXPECT_TRUE(kvtest::SameRect(box, {5, 15, 95, 105}));
    ASSERT_TRUE(PutCursor(Hwnd(), {20, 30}));
    picker.GetPreviewRect(&box);
    EXPECT_TRUE(kvtest::SameRect(box, {315, 15, 405, 105}));
}

TEST_F(ExpWindowTest, FocusLossAndClearDropTheHoverAndTheTimer)
{
    picker.AddItem(1, WriteFace(L"anim.gif", 3, 5).c_str());
    Move(20, 30);
    SendMessageW(Hwnd(), WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(picker.IsWindowVisible());
    EXPECT_FALSE(TimerRuns());
    Press(20, 30); // nothing hovered any more
    picker.ShowWindow(SW_SHOWNOACTIVATE);
    Move(50, 30);
    Move(20, 30);
    picker.Clear();
    EXPECT_EQ(0, picker.GetItemCount());
    EXPECT_FALSE(TimerRuns());
    Tick();
    kvtest::DibCanvas canvas(410, 230, 0xFFFFFFFF);
    picker.Draw(canvas.hdc());
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(50, 64)); // no preview
    notify.Pump();
    EXPECT_TRUE(notify.Matches({}));
}

// A skinned window with a tab strip and a slider, with the picker open below them.
TEST(TabsMenusScreenshot, SkinnedWindowWithTabsSliderAndPicker)
{
    viewtest::SkinShot shot(480, 420, L"标签与表情 Tabs and emoticons");
    HFONT font = viewtest::SharpFont(12);
    auto* tabs = new CTTabCtrl;
    tabs->Create(shot.root(), VSTYLE_DEFAULT | TABSTYLE_CAPPED | TABSTYLE_EQUALWIDTH, 0, 20, 40,
                 360, 30, 1);
    tabs->SetFont(font);
    tabs->SetImage(viewtest::SkinShot::Skin(L"tab_capped.png").c_str());
    tabs->SetBackImage(viewtest::SkinShot::Skin(L"tab_back.png").c_str());
    for (const wchar_t* text : {L"最近联系人", L"好友", L"群", L"客服"})
        tabs->InsertPage(text, 80);
    tabs->SetCurSel(1);
    auto* slider = new CTSlider;
    slider->Create(shot.root(), VSTYLE_DEFAULT, 0, 20, 90, 200, 12, 2);
    slider->SetImage(viewtest::SkinShot::Skin(L"slider.png").c_str());
    slider->SetScrollPos(60, 0);

    CSExpWindow picker;
    ASSERT_TRUE(picker.CreateEx(WS_EX_TOOLWINDOW, L"KvExpWindow", nullptr, WS_POPUP, 0, 0, 410, 230,
                                nullptr, nullptr, 0));
    picker.SetBackImage(viewtest::SkinShot::Skin(L"exp_back.png").c_str());
    const std::wstring face = WriteFace(L"shot.gif", 3, 10);
    const std::wstring still = WriteFace(L"shot-still.gif", 1, 0);
    for (int i = 0; i < 30; ++i)
        picker.AddItem(static_cast<DWORD>(i), (i % 3 ? still : face).c_str());
    SendMessageW(static_cast<HWND>(static_cast<void*>(picker)), WM_MOUSEMOVE, 0,
                 MAKELPARAM(300, 60)); // hover cell 22

    const SIZE client = shot.Client();
    kvtest::DibCanvas canvas(client.cx, client.cy, 0xFF000000);
    ASSERT_EQ(1, shot.skin.Draw(canvas.hdc(), false));
    // The open picker, as it shows over the window below the slider.
    POINT old;
    SetViewportOrgEx(canvas.hdc(), 30, 130, &old);
    PatBlt(canvas.hdc(), 0, 0, 410, 230, WHITENESS);
    picker.Draw(canvas.hdc());
    SetViewportOrgEx(canvas.hdc(), old.x, old.y, nullptr);
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"tabs-menus.png").c_str()));

    // The selected tab is filled, the slider's track drawn, the hovered emoticon framed in red.
    EXPECT_NE(canvas.Rgb(150, 55), canvas.Rgb(60, 55));
    EXPECT_EQ(viewtest::Rgb(0xE9C654), canvas.Rgb(40, 96));
    RECT red = viewtest::FindColour(canvas, 0xFF0000, 30, 130, 440, 360);
    EXPECT_FALSE(IsRectEmpty(&red));
    DeleteObject(font);
}

} // namespace
