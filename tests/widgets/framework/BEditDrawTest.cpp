#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "BEdit.h"
#include "DibCanvas.h"
#include "EditHost.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "SWindow.h"
#include "ViewHost.h"

namespace {

using viewtest::Coord;
using viewtest::Rgb;

const WORD kId = 9;
const COLORREF kInk = RGB(0, 0, 255);

class DrawProbe : public CTBEdit {
public:
    void SaveSelection(int start, int end)
    {
        m_nSelStart = start;
        m_nSelEnd = end;
    }
    HWND Native() { return Control(); }
};

class BEditDrawTest : public ::testing::Test {
protected:
    void SetUp() override { font = viewtest::SharpFont(); }
    void TearDown() override
    {
        view.root.RemoveAllChildItem();
        DeleteObject(font);
    }
    DrawProbe* Make(DWORD bits, RECT r = {10, 10, 210, 40})
    {
        auto* e = new DrawProbe;
        e->Create(&view.root, VSTYLE_DEFAULT | bits, 0, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, kId);
        e->SetFont(font);
        e->SetTextColor(kInk);
        return e;
    }
    // Pixels of this colour drawn by the view on white.
    RECT Ink(CTBEdit* e, COLORREF colour)
    {
        kvtest::DibCanvas canvas(240, 60, 0xFFFFFFFF);
        e->Draw(canvas.hdc());
        return viewtest::FindColour(canvas, Rgb(colour), 0, 0, 240, 60);
    }
    static std::wstring Coords(const wchar_t* name, int w, int h)
    {
        std::wstring path = viewtest::Picture(L"bedit", name);
        EXPECT_TRUE(kvtest::WriteCoordinatePng(path, w, h));
        return path;
    }
    viewtest::ViewHost view;
    HFONT font = nullptr;
};

// The placeholder of an empty box, type by type; none while the native control is open.
TEST_F(BEditDrawTest, PlaceholderColours)
{
    struct Case {
        const char* name;
        int type;
        COLORREF setColour; // 0: keep the default
        COLORREF expected;
    };
    const Case cases[] = {
        {"normal", EDIT_TYPE_NORMAL, 0, 0x9D9D9D},
        {"password", EDIT_TYPE_PASSWORD, 0, 0x666666},
        {"search", EDIT_TYPE_SEARCH, 0, 0x6E6E6E},
        {"search, own colour", EDIT_TYPE_SEARCH, RGB(0, 0x80, 0), RGB(0, 0x80, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawProbe* e = Make(0);
        e->SetEditType(c.type);
        if (c.setColour)
            e->SetInitTextColor(c.setColour);
        e->SetInitText(L"MMM");
        const RECT ink = Ink(e, c.expected);
        EXPECT_FALSE(IsRectEmpty(&ink));
        // Vertically centred in the box.
        EXPECT_NEAR((ink.top + ink.bottom) / 2, 25, 3);
        e->ModifyState(0, VSTATE_FOCUS, 0);
        ASSERT_NE(nullptr, e->Native());
        const RECT open = Ink(e, c.expected);
        EXPECT_TRUE(IsRectEmpty(&open));
        view.root.RemoveAllChildItem();
    }
}

// A saved selection of characters 2 to 5: those three are white on the selection colour, the
// others in the text colour on either side.
TEST_F(BEditDrawTest, SavedSelectionBand)
{
    DrawProbe* e = Make(0);
    e->SetWindowTextW(L"MMMMMMM");
    const RECT whole = Ink(e, kInk);
    ASSERT_FALSE(IsRectEmpty(&whole));
    e->SaveSelection(2, 5);
    kvtest::DibCanvas canvas(240, 60, 0xFFFFFFFF);
    e->Draw(canvas.hdc());
    const RECT band = viewtest::FindColour(canvas, Rgb(0xFF9933), 0, 0, 240, 60);
    ASSERT_FALSE(IsRectEmpty(&band));
    const RECT before = viewtest::FindColour(canvas, Rgb(kInk), 0, 0, band.left, 60);
    const RECT after = viewtest::FindColour(canvas, Rgb(kInk), band.right, 0, 240, 60);
    const RECT inside = viewtest::FindColour(canvas, Rgb(kInk), band.left, 0, band.right, 60);
    const RECT white =
        viewtest::FindColour(canvas, 0xFFFFFF, band.left, band.top, band.right, band.bottom);
    EXPECT_FALSE(IsRectEmpty(&before));
    EXPECT_FALSE(IsRectEmpty(&after));
    EXPECT_TRUE(IsRectEmpty(&inside));
    EXPECT_FALSE(IsRectEmpty(&white));
    // Three of seven equal characters: the band is three sevenths of the text.
    const int width = whole.right - whole.left;
    EXPECT_NEAR(band.right - band.left, width * 3 / 7, 3);
    EXPECT_NEAR(band.left - whole.left, width * 2 / 7, 3);
    // A selection past the text is clamped to it.
    e->SaveSelection(5, 500);
    const RECT clamped = Ink(e, 0xFF9933);
    EXPECT_NEAR(clamped.right, whole.right, 3);
}

// The hand-shaded frame of the password box, hovered and not.
TEST_F(BEditDrawTest, PasswordFramePixels)
{
    struct Pixel {
        int x, y; // from the left/top when >= 0, from the right/bottom edge (exclusive) when < 0
        COLORREF colour;
    };
    const COLORREF border = RGB(0x12, 0x34, 0x56);
    const Pixel plain[] = {{0, 0, 0xD7D7DA},   {1, 0, 0xB8B8B8},   {0, 1, 0xB8B8B8},
                           {1, 1, 0xE8E8E8},   {50, 0, border},    {0, 15, border},
                           {-1, -1, 0xDBDEDE}, {-2, -2, 0xE8E8E8}, {-1, 0, 0xDBDCDE},
                           {0, -1, 0xD9D9DA},  {50, -1, border},   {-1, 15, border}};
    const Pixel hover[] = {{0, 0, 0xC6CDD9},   {50, 0, 0x7F8DB3},  {50, 1, 0xF0F0F0},
                           {50, 2, 0xF7F7F7},  {-2, 2, 0xF4F4F4},  {1, 2, 0xE9E9E9},
                           {1, 3, 0xEDEDED},   {1, 15, 0xF0F0F0},  {50, -2, 0xFCFCFC},
                           {-2, 15, 0xFCFCFC}, {-1, -1, 0xCDD3DE}, {-2, -2, 0xD5D9E4},
                           {0, -2, 0x8996B8},  {-1, 1, 0x8A97B9}};
    DrawProbe* e = Make(0);
    e->SetEditType(EDIT_TYPE_PASSWORD);
    e->SetBorderColor(border);
    e->SetWindowTextW(L"abc");
    const RECT r = *e->GetRect();
    for (bool hovered : {false, true}) {
        SCOPED_TRACE(hovered ? "hovered" : "plain");
        e->SetState(hovered ? VSTATE_DEFAULT | VSTATE_HOVER : VSTATE_DEFAULT, 0);
        kvtest::DibCanvas canvas(240, 60, 0xFF000000);
        e->Draw(canvas.hdc());
        const Pixel* table = hovered ? hover : plain;
        const size_t count = hovered ? std::size(hover) : std::size(plain);
        for (size_t i = 0; i < count; ++i) {
            const Pixel& p = table[i];
            const int x = p.x >= 0 ? r.left + p.x : r.right + p.x;
            const int y = p.y >= 0 ? r.top + p.y : r.bottom + p.y;
            EXPECT_EQ(Rgb(p.colour), canvas.Rgb(x, y)) << p.x << "," << p.y;
        }
        // Inside, the box is white, and the three bullets are drawn in the text colour.
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(r.left + 20, r.top + 5));
        const RECT bullets =
            viewtest::FindColour(canvas, Rgb(kInk), r.left, r.top, r.right, r.bottom);
        EXPECT_GE(bullets.left, r.left + 26);
    }
}

// The nine-piece highlight frame over a hovered box, and nothing for a picture of the box's
// own size.
TEST_F(BEditDrawTest, NinePieceHighlight)
{
    DrawProbe* e = Make(0, {10, 10, 110, 50});
    e->SetBorderColor(RGB(0, 0xFF, 0));
    e->SetHighlightBorderImg(Coords(L"nine.png", 12, 12).c_str(), RECT{4, 4, 4, 4});
    e->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    kvtest::DibCanvas canvas(240, 60, 0xFF000000);
    e->DrawEditBorder(canvas.hdc());
    EXPECT_EQ(Coord(0, 0), canvas.Rgb(10, 10));
    EXPECT_EQ(Coord(3, 3), canvas.Rgb(13, 13));
    EXPECT_EQ(Coord(11, 11), canvas.Rgb(109, 49));
    EXPECT_EQ(Coord(11, 0), canvas.Rgb(109, 10));
    EXPECT_EQ(Coord(0, 11), canvas.Rgb(10, 49));
    // Edges stretch their middle pixels; the centre is not drawn.
    EXPECT_EQ(0u, canvas.Rgb(50, 30));
    EXPECT_EQ(2u, canvas.Rgb(12, 30) >> 16);
    EXPECT_EQ(10u, canvas.Rgb(50, 48) >> 8 & 0xFF);

    // Not hovered: the plain border.
    e->SetState(VSTATE_DEFAULT, 0);
    kvtest::DibCanvas plain(240, 60, 0xFF000000);
    e->DrawEditBorder(plain.hdc());
    EXPECT_EQ(0x00FF00u, plain.Rgb(50, 10));

    // A picture exactly the box's size draws nothing.
    DrawProbe* same = Make(0, {10, 10, 22, 22});
    same->SetHighlightBorderImg(Coords(L"same.png", 12, 12).c_str(), RECT{4, 4, 4, 4});
    same->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    kvtest::DibCanvas none(240, 60, 0xFF000000);
    same->DrawEditBorder(none.hdc());
    EXPECT_EQ(0, none.CountOther(0, 0, 240, 60, 0));

    // The six-argument form frames the outside of the rectangle.
    kvtest::DibCanvas outside(240, 60, 0xFF000000);
    e->DrawNinePartImage(outside.hdc(), 20, 20, 30, 20, 3);
    EXPECT_EQ(Coord(0, 0), outside.Rgb(17, 17));
    EXPECT_EQ(0u, outside.Rgb(25, 25));
    EXPECT_NE(0u, outside.Rgb(51, 41));
}

// The special border: corners at natural size, a three-pixel left and top side and a
// one-pixel right and bottom side.
TEST_F(BEditDrawTest, SpecialBorderPieces)
{
    DrawProbe* e = Make(0, {10, 10, 110, 40});
    e->SetSpecialBorderImage(Coords(L"special.png", 16, 8).c_str());
    kvtest::DibCanvas canvas(240, 60, 0xFF000000);
    e->DrawSpecialBorder(canvas.hdc());
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    const Probe probes[] = {
        {10, 10, Coord(0, 0)},
        {12, 12, Coord(2, 2)},
        {107, 10, Coord(4, 0)},
        {109, 12, Coord(6, 2)},
        {109, 39, Coord(10, 2)},
        {107, 37, Coord(8, 0)},
        {10, 37, Coord(12, 0)},
        {12, 39, Coord(14, 2)},
        {10, 20, Coord(0, 4)},
        {12, 20, Coord(2, 4)},
        {50, 10, Coord(4, 4)},
        {50, 12, Coord(4, 6)},
        {109, 20, Coord(8, 4)},
        {50, 39, Coord(8, 4)},
        {50, 25, 0},
        {13, 20, 0},
        {108, 20, 0},
        {50, 13, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.expected, canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
}

// A read-only or disabled box is filled with its background colour and shows its text even
// while a native control is open.
TEST_F(BEditDrawTest, ReadOnlyAndDisabledShowTheirText)
{
    for (int disabled : {0, 1}) {
        DrawProbe* e = Make(0);
        e->SetWindowTextW(L"MMM");
        e->SetBackgroundColor(RGB(0xF0, 0xE0, 0xD0));
        e->ModifyState(0, VSTATE_FOCUS, 0);
        ASSERT_NE(nullptr, e->Native());
        if (disabled)
            e->Enable(0, 0);
        else
            e->SetReadOnly(1);
        kvtest::DibCanvas canvas(240, 60, 0xFFFFFFFF);
        e->Draw(canvas.hdc());
        EXPECT_EQ(Rgb(RGB(0xF0, 0xE0, 0xD0)), canvas.Rgb(15, 12));
        const RECT ink = viewtest::FindColour(canvas, Rgb(kInk), 0, 0, 240, 60);
        EXPECT_FALSE(IsRectEmpty(&ink));
        view.root.RemoveAllChildItem();
    }
    // A hidden view draws nothing and says so.
    DrawProbe* hidden = Make(0);
    hidden->SetVisible(0);
    kvtest::DibCanvas canvas(240, 60, 0xFFFFFFFF);
    EXPECT_EQ(-1, hidden->Draw(canvas.hdc()));
    EXPECT_EQ(0, canvas.CountOther(0, 0, 240, 60, 0xFFFFFF));
}

// Unfocused multi-line boxes draw their captured lines in the unfocused line colour.
TEST_F(BEditDrawTest, MultiLineDrawsCapturedLines)
{
    DrawProbe* e = Make(ESTYLE_MULTILINE | ESTYLE_WANTRETURN, {10, 5, 210, 78});
    e->SetNoEditTextColor(RGB(0x80, 0, 0));
    ASSERT_EQ(0, e->SetWindowTextW(L"MM\r\nMM\r\nMM"));
    kvtest::DibCanvas canvas(240, 80, 0xFFFFFFFF);
    e->Draw(canvas.hdc());
    // Three separate rows of ink, from the top of the text rectangle down.
    int rows = 0, first = -1;
    bool inRow = false;
    for (int y = 0; y < 80; ++y) {
        const RECT line =
            viewtest::FindColour(canvas, viewtest::Rgb(RGB(0x80, 0, 0)), 0, y, 240, y + 1);
        const bool ink = !IsRectEmpty(&line);
        if (ink && !inRow) {
            ++rows;
            if (first < 0)
                first = y;
        }
        inRow = ink;
    }
    EXPECT_EQ(3, rows);
    EXPECT_LE(first, 12);
}

// The screenshot: focused and unfocused edit views in a skinned window.
TEST(BEditScreenshot, EditViews)
{
    edittest::SkinnedShot shot(L"编辑框 Edit views", RECT{120, 120, 520, 520});
    HFONT font = shot.font;
    CTContainer* root = shot.root();
    const std::wstring skinDir = shot.dir;
    const std::wstring border = skinDir + L"edit_border.png";
    int y = 45;
    auto add = [&](DWORD bits, int height, WORD id) {
        auto* e = new CTBEdit;
        e->Create(root, VSTYLE_DEFAULT | bits, 0, 30, y, 300, height, id);
        e->SetFont(font);
        // The band the text is centred in follows the font.
        e->SetCustomFont(1, font, 0);
        e->SetTextColor(RGB(0x22, 0x22, 0x22));
        e->SetSpecialBorderImage(border.c_str());
        y += height + 12;
        return e;
    };
    add(0, 28, 1)->SetInitText(L"请输入帐号 (placeholder)");
    CTBEdit* selected = add(0, 28, 2);
    selected->SetWindowTextW(L"已保存的选择 saved selection");
    selected->SetNoEditTextColor(0);
    CTBEdit* password = add(0, 30, 3);
    password->SetEditType(EDIT_TYPE_PASSWORD);
    password->SetPasswordHeadImg((skinDir + L"pwd_head.png").c_str(),
                                 (skinDir + L"pwd_head_hover.png").c_str());
    password->SetBorderColor(RGB(0xB8, 0xB8, 0xB8));
    password->SetWindowTextW(L"secret");
    CTBEdit* hoveredPassword = add(0, 30, 4);
    hoveredPassword->SetEditType(EDIT_TYPE_PASSWORD);
    hoveredPassword->SetPasswordHeadImg((skinDir + L"pwd_head.png").c_str(),
                                        (skinDir + L"pwd_head_hover.png").c_str());
    hoveredPassword->SetInitText(L"密码 (hovered, empty)");
    hoveredPassword->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    CTBEdit* search = add(0, 26, 5);
    search->SetEditType(EDIT_TYPE_SEARCH);
    search->SetBackGndImage((skinDir + L"search_bg.png").c_str());
    search->SetSelBackGndImage((skinDir + L"search_bg_hover.png").c_str());
    search->SetInitText(L"搜索联系人 search");
    CTBEdit* multi = add(ESTYLE_MULTILINE | ESTYLE_WANTRETURN, 60, 6);
    multi->SetNoEditTextColor(RGB(0x33, 0x33, 0x66));
    multi->SetWindowTextW(
        L"多行编辑框 multi-line box\r\nsecond line, wrapped when it is far too long "
        L"for the box");
    CTBEdit* readOnly = add(ESTYLE_READONLY, 28, 7);
    readOnly->SetBackgroundColor(RGB(0xEE, 0xEE, 0xEE));
    readOnly->SetWindowTextW(L"只读 read-only");
    CTBEdit* focused = add(0, 28, 8);
    focused->SetWindowTextW(L"正在输入 focused: typing");
    focused->SetFocus();
    HWND control = GetFocus();
    ASSERT_TRUE(IsChild(shot.host.hwnd(), control));
    SendMessageW(control, EM_SETSEL, 0, 3);
    shot.host.Pump();

    const RECT c = shot.Client();
    kvtest::DibCanvas canvas(c.right, c.bottom, 0xFF000000);
    ASSERT_EQ(1, shot.skin.Draw(canvas.hdc(), false));
    // The open control paints itself over the frame its view drew.
    const RECT at = shot.Place(control);
    POINT old;
    SetViewportOrgEx(canvas.hdc(), at.left, at.top, &old);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.hdc()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    SetViewportOrgEx(canvas.hdc(), old.x, old.y, nullptr);
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"edit-views.png").c_str()));

    // The placeholder and the read-only background are where their views are.
    const RECT placeholder = viewtest::FindColour(canvas, 0x9D9D9D, 30, 45, 330, 73);
    EXPECT_FALSE(IsRectEmpty(&placeholder));
    EXPECT_EQ(0xEEEEEEu, canvas.Rgb(40, readOnly->GetRect()->top + 4));
}

} // namespace
