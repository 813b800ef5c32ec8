#define OEMRESOURCE
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "CustomMenu.h"
#include "ViewHost.h"

namespace {

bool Empty(const RECT& r)
{
    return IsRectEmpty(&r) != 0;
}

// A popup: "Open\tCtrl+O", a separator, "Disabled" (grey), "More" (opens a submenu), "Checked".
struct TestMenu {
    HMENU popup = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    TestMenu()
    {
        AppendMenuW(sub, MF_STRING, 200, L"Inner");
        AppendMenuW(popup, MF_STRING, 100, L"Open\tCtrl+O");
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(popup, MF_STRING | MF_GRAYED, 101, L"Disabled");
        AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"More");
        AppendMenuW(popup, MF_STRING | MF_CHECKED, 102, L"Checked");
    }
    ~TestMenu() { DestroyMenu(popup); }
    MENUITEMINFOW Info(int position) const
    {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info);
        return info;
    }
    sCustomMenuItem* Record(int position) const
    {
        return reinterpret_cast<sCustomMenuItem*>(Info(position).dwItemData);
    }
};

class CustomMenuTest : public ::testing::Test {
protected:
    void Init(HMENU popup, LPARAM lParam = 0)
    {
        BOOL handled = TRUE;
        menu.OnInitMenuPopup(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), lParam, handled);
    }
    // Draws item `position` of the test menu into a 200 x 22 item of a fresh canvas.
    std::unique_ptr<kvtest::DibCanvas> DrawItem(int position, UINT state)
    {
        auto canvas = std::make_unique<kvtest::DibCanvas>(200, 22, 0xFF000000);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_MENU;
        item.itemState = state;
        item.hDC = canvas->hdc();
        item.rcItem = {0, 0, 200, 22};
        item.itemData = reinterpret_cast<ULONG_PTR>(test.Record(position));
        BOOL handled = TRUE;
        menu.OnDrawItem(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item), handled);
        EXPECT_TRUE(handled);
        return canvas;
    }
    CTCustomMenu menu;
    TestMenu test;
};

TEST_F(CustomMenuTest, EveryItemBecomesOwnerDrawnOnce)
{
    Init(test.popup);
    for (int i = 0; i < 5; ++i) {
        const MENUITEMINFOW info = test.Info(i);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
        const sCustomMenuItem* record = test.Record(i);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(test.popup, record->menu);
        EXPECT_EQ(i, record->position);
    }
    EXPECT_STREQ(L"Open\tCtrl+O", test.Record(0)->text);
    EXPECT_TRUE(test.Record(1)->type & MFT_SEPARATOR);
    EXPECT_TRUE(test.Record(2)->state & MFS_GRAYED);
    // A second popup message keeps the records it made.
    sCustomMenuItem* first = test.Record(0);
    Init(test.popup);
    EXPECT_EQ(first, test.Record(0));
}

TEST_F(CustomMenuTest, WindowMenuIsNeverConverted)
{
    BOOL handled = TRUE;
    EXPECT_EQ(1, menu.OnInitMenuPopup(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(test.popup),
                                      MAKELPARAM(0, 1), handled));
    EXPECT_FALSE(handled);
    EXPECT_FALSE(test.Info(0).fType & MFT_OWNERDRAW);
}

TEST_F(CustomMenuTest, MeasureGivesSeparatorsOnePixelAndItems22)
{
    Init(test.popup);
    menu.SetMenuWidth(40);
    MEASUREITEMSTRUCT separator = {ODT_MENU, 0, 0,
                                   0,        0, reinterpret_cast<ULONG_PTR>(test.Record(1))};
    BOOL handled = TRUE;
    menu.OnMeasureItem(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&separator), handled);
    EXPECT_EQ(0u, separator.itemWidth);
    EXPECT_EQ(1u, separator.itemHeight);
    MEASUREITEMSTRUCT item = {ODT_MENU, 0, 0, 0, 0, reinterpret_cast<ULONG_PTR>(test.Record(2))};
    menu.OnMeasureItem(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item), handled);
    EXPECT_EQ(22u, item.itemHeight);
    EXPECT_GT(item.itemWidth, 50u);
    // Not a menu item, or no record: left to the host.
    MEASUREITEMSTRUCT other = {ODT_BUTTON, 0, 0, 0, 0, 1};
    menu.OnMeasureItem(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&other), handled);
    EXPECT_FALSE(handled);
}

TEST_F(CustomMenuTest, BackgroundsByState)
{
    Init(test.popup);
    struct Case {
        int position;
        UINT state;
        uint32_t back;
    } cases[] = {
        {0, 0, 0xF5F5F5},
        {0, ODS_SELECTED, viewtest::Rgb(0x8768D1)},
        {2, ODS_SELECTED | ODS_GRAYED, 0xEEEEEE},
        {2, ODS_GRAYED, 0xF5F5F5},
    };
    for (const Case& c : cases) {
        auto canvas = DrawItem(c.position, c.state);
        EXPECT_EQ(c.back, canvas->Rgb(150, 11)) << c.position << " " << c.state;
    }
    // The grey selected item is outlined.
    auto grey = DrawItem(2, ODS_SELECTED | ODS_GRAYED);
    EXPECT_EQ(0xD3D3D3u, grey->Rgb(100, 0));
    // A marked item of the menu shows its colour while not selected.
    menu.SetNewFeature(test.popup, 0, RGB(255, 240, 200));
    menu.SetNewFeature(test.popup, 2, RGB(0, 0, 0)); // the first mark stays
    EXPECT_EQ(0xFFF0C8u, DrawItem(0, 0)->Rgb(150, 11));
    EXPECT_EQ(0xF5F5F5u, DrawItem(2, 0)->Rgb(150, 11));
}

// The text starts at x 27 and stops at the tab: the accelerator is not drawn.
TEST_F(CustomMenuTest, TextWithoutTheAcceleratorInItsColour)
{
    HFONT font = viewtest::SharpFont(12);
    menu.SetMenuFont(font);
    Init(test.popup);
    auto plain = DrawItem(0, 0);
    RECT text = viewtest::FindColour(*plain, viewtest::Rgb(0x4B4B4B), 0, 0, 200, 22);
    ASSERT_FALSE(IsRectEmpty(&text));
    EXPECT_GE(text.left, 27);
    EXPECT_LE(text.left, 29);
    EXPECT_LT(text.right, 70); // "Open" only
    auto selected = DrawItem(0, ODS_SELECTED);
    EXPECT_FALSE(Empty(viewtest::FindColour(*selected, 0xFFFFFF, 0, 0, 200, 22)));
    auto grey = DrawItem(2, ODS_GRAYED);
    EXPECT_FALSE(Empty(viewtest::FindColour(*grey, 0xBEBEBE, 0, 0, 200, 22)));
    DeleteObject(font);
}

TEST_F(CustomMenuTest, IconsByPositionWhileThereAreEnough)
{
    std::wstring path = viewtest::Picture(L"menu", L"icons.png");
    kvtest::WriteCoordinatePng(path, 13, 39);
    std::wstring copy = path;
    menu.SetMenuImage(test.popup, nullptr, 3);
    menu.SetMenuImage(test.popup, copy.data(), 0); // refused
    menu.SetMenuImage(test.popup, copy.data(), 3);
    Init(test.popup);
    EXPECT_EQ(viewtest::Coord(0, 0), DrawItem(0, 0)->Rgb(4, 5));
    EXPECT_EQ(viewtest::Coord(12, 38), DrawItem(2, 0)->Rgb(16, 17));
    EXPECT_EQ(0xF5F5F5u, DrawItem(3, 0)->Rgb(4, 5)); // no fourth icon
    menu.RemoveMenu(test.popup);
    EXPECT_EQ(0xF5F5F5u, DrawItem(0, 0)->Rgb(4, 5));
}

// A right-pointing triangle in 0x988E81 at the right of an item that opens a submenu, but not
// when it is selected and grey; no arrow on other items.
TEST_F(CustomMenuTest, SubmenuArrow)
{
    Init(test.popup);
    const uint32_t arrow = viewtest::Rgb(0x988E81);
    auto more = DrawItem(3, 0);
    RECT box = viewtest::FindColour(*more, arrow, 0, 0, 200, 22);
    ASSERT_FALSE(IsRectEmpty(&box));
    EXPECT_GT(box.left, 170);
    EXPECT_GT(box.bottom - box.top, box.right - box.left); // taller than wide
    auto greySelected = DrawItem(3, ODS_SELECTED | ODS_GRAYED);
    EXPECT_TRUE(Empty(viewtest::FindColour(*greySelected, arrow, 0, 0, 200, 22)));
    auto open = DrawItem(0, 0);
    EXPECT_TRUE(Empty(viewtest::FindColour(*open, arrow, 0, 0, 200, 22)));
}

TEST_F(CustomMenuTest, SeparatorAndCheckMark)
{
    Init(test.popup);
    auto separator = DrawItem(1, 0);
    EXPECT_EQ(0xF5F5F5u, separator->Rgb(100, 5));
    EXPECT_NE(0xF5F5F5u, separator->Rgb(100, 11)); // the bump line at half height
    auto checked = DrawItem(4, ODS_CHECKED);
    // The check bitmap's dark pixels land in (2, 3)-(22, 22).
    RECT dark = viewtest::BoundingBox(*checked, 0, 0, 200, 22,
                                      [](uint32_t p) { return (p & 0xFF) < 0x40; });
    EXPECT_GE(dark.left, 2);
    EXPECT_LT(dark.left, 22);
    EXPECT_GE(dark.top, 3);
}

TEST_F(CustomMenuTest, RegistrationMaps)
{
    EXPECT_EQ(0, menu.IsMenu(test.popup));
    menu.SetMenu(test.popup, 1);
    EXPECT_EQ(1, menu.IsMenu(test.popup));
    menu.ClearCustomMenu();
    EXPECT_EQ(0, menu.IsMenu(test.popup));
    menu.SetMenu(test.popup, 2);
    menu.RemoveMenu(test.popup);
    EXPECT_EQ(0, menu.IsMenu(test.popup));
}

// Records of a destroyed menu are freed at the next popup; a menu that still exists keeps its.
TEST_F(CustomMenuTest, RecordsOfDestroyedMenusAreFreed)
{
    HMENU gone = CreatePopupMenu();
    AppendMenuW(gone, MF_STRING, 1, L"gone");
    Init(gone);
    DestroyMenu(gone);
    Init(test.popup);
    EXPECT_STREQ(L"Open\tCtrl+O", test.Record(0)->text);
}

} // namespace
