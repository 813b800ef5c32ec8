#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BEdit.h"
#include "ComboBox.h"
#include "CursorTurn.h"
#include "DibCanvas.h"
#include "EditHost.h"
#include "PasswordEdit.h"
#include "PngFixture.h"
#include "SWindow.h"

using kvtest::Expect;

namespace {

const WORD kId = 44;

HWND ListWindow(CTComboBox* box)
{
    return static_cast<HWND>(static_cast<void*>(*box->GetDropList()));
}

RECT ListRect(CTComboBox* box)
{
    RECT r;
    GetWindowRect(ListWindow(box), &r);
    return r;
}

class ComboBoxTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        view.root.RemoveAllChildItem();
        view.Pump();
    }
    CTComboBox* Make(DWORD bits, int items)
    {
        auto* box = new CTComboBox;
        box->Create(&view.root, VSTYLE_DEFAULT | bits, 0, 10, 10, 200, 30, kId);
        for (int i = 0; i < items; ++i)
            box->AddItem((L"item " + std::to_wstring(i)).c_str(), nullptr, 100 + i);
        return box;
    }
    // A press on the arrow square at the right end of the box.
    void ClickArrow()
    {
        view.Down(195, 25);
        view.Up(195, 25);
        view.Pump();
    }
    // The mouse moves to a list point and is released there.
    void ReleaseOnList(CTComboBox* box, int x, int y)
    {
        SendMessageW(ListWindow(box), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        SendMessageW(ListWindow(box), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    edittest::EditHost view;
};

// The list is the default 100 pixels high, or fitted to fewer rows; rows that do not fit get
// the scroll bar.
TEST_F(ComboBoxTest, ListHeightTable)
{
    struct Case {
        int items;
        int height;
        bool scrollBar;
    };
    for (const Case& c : {Case{0, 100, false}, Case{2, 60, false}, Case{3, 90, false},
                          Case{4, 100, true}, Case{5, 100, true}}) {
        SCOPED_TRACE(c.items);
        CTComboBox* box = Make(CBSTYLE_RIGHTARROW, c.items);
        ClickArrow();
        ASSERT_TRUE(IsWindowVisible(ListWindow(box)));
        EXPECT_TRUE(box->GetState() & CBSTATE_DROPPED);
        const RECT r = ListRect(box);
        EXPECT_EQ(c.height, r.bottom - r.top);
        EXPECT_EQ(200, r.right - r.left);
        POINT below = {10, 41};
        ClientToScreen(view.host.hwnd(), &below);
        EXPECT_EQ(below.x, r.left);
        EXPECT_EQ(below.y, r.top);
        EXPECT_EQ(c.scrollBar,
                  (box->GetDropList()->GetScrolLBar()->GetStyle() & VSTYLE_VISIBLE) != 0);
        if (c.items > 0) {
            EXPECT_EQ(static_cast<DWORD>(LISTITEM_HOVER), box->GetItem(0)->GetState());
        }
        view.root.RemoveAllChildItem();
    }
}

TEST_F(ComboBoxTest, OpensAboveNearTheScreenBottom)
{
    const int bottom = GetSystemMetrics(SM_CYFULLSCREEN);
    SetWindowPos(view.host.hwnd(), nullptr, 50, bottom - 60, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CTComboBox* box = Make(CBSTYLE_RIGHTARROW, 2);
    ClickArrow();
    POINT top = {10, 10};
    ClientToScreen(view.host.hwnd(), &top);
    const RECT r = ListRect(box);
    // Above the box, its bottom one pixel above the box's top, fitted to the two rows.
    EXPECT_EQ(top.y - 1, r.bottom);
    EXPECT_EQ(60, r.bottom - r.top);
}

// A release on a row's delete button reports the row's param and keeps the selection; a
// release elsewhere on a row selects it; a release below the last row or on an empty list
// only closes it.
TEST_F(ComboBoxTest, DeleteButtonAndSelectionPosts)
{
    const std::wstring del = viewtest::Picture(L"combo", L"del.png");
    ASSERT_TRUE(kvtest::WritePng(del, 26, 26, [](int, int) {
        return kvtest::Rgba{200, 0, 0, 255};
    }));
    CTComboBox* box = Make(CBSTYLE_RIGHTARROW, 3);
    box->SetDropListDeleteImg(del.c_str(), del.c_str());
    ClickArrow();
    view.Clear();
    // Row 1, on its delete button (32 pixels from the right edge, 26 wide).
    ReleaseOnList(box, 200 - 32 + 10, 30 + 15);
    EXPECT_TRUE(view.PostedMatch({{WM_VIEW_DROPDELETE, 0, 101}}));
    EXPECT_EQ(-1, box->GetCurSel());
    EXPECT_FALSE(IsWindowVisible(ListWindow(box)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<DWORD>(LISTITEM_NORMAL), box->GetItem(i)->GetState());

    ClickArrow();
    view.Clear();
    ReleaseOnList(box, 20, 60 + 10);
    EXPECT_TRUE(view.PostedMatch({{WM_COMMAND, MAKEWPARAM(kId, 1), 0}}));
    EXPECT_EQ(2, box->GetCurSel());
    wchar_t text[64];
    box->GetWindowTextW(text, 64);
    EXPECT_STREQ(L"item 2", text);

    CTComboBox* empty = Make(CBSTYLE_RIGHTARROW, 0);
    empty->SetRect(10, 100, 210, 130);
    view.Down(195, 115);
    view.Clear();
    ReleaseOnList(empty, 20, 50);
    EXPECT_TRUE(view.PostedMatch({}));
    EXPECT_EQ(-1, empty->GetCurSel());
}

// A close that is not forced is ignored while the cursor is over the list; the focus loss of
// the box closes the list once the cursor is elsewhere.
TEST_F(ComboBoxTest, UnforcedCloseWaitsForTheCursorToLeaveTheList)
{
    const kvtest::CursorTurn turn;
    CTComboBox* box = Make(CBSTYLE_RIGHTARROW, 2);
    ClickArrow();
    const RECT list = ListRect(box);
    auto putCursor = [](int x, int y) {
        SetCursorPos(x, y);
        for (int i = 0; i < 400; ++i) {
            POINT now;
            GetCursorPos(&now);
            if (now.x == x && now.y == y)
                return true;
            Sleep(5);
        }
        return false;
    };
    ASSERT_TRUE(putCursor(list.left + 20, list.top + 20));
    view.Route(WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(IsWindowVisible(ListWindow(box)));
    EXPECT_TRUE(box->GetState() & CBSTATE_DROPPED);
    ASSERT_TRUE(putCursor(list.right + 40, list.bottom + 40));
    view.Route(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(IsWindowVisible(ListWindow(box)));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL | VSTATE_ACTIVE), box->GetState());
}

TEST_F(ComboBoxTest, SetCurSelTable)
{
    CTComboBox* box = Make(CBSTYLE_RIGHTARROW, 2);
    struct Case {
        int index;
        int selected;
        const wchar_t* text;
    };
    for (const Case& c : {Case{1, 1, L"item 1"}, Case{-1, -1, L""}, Case{0, 0, L"item 0"},
                          Case{2, -1, L""}, Case{500, -1, L""}}) {
        EXPECT_EQ(0, box->SetCurSel(c.index));
        EXPECT_EQ(c.selected, box->GetCurSel()) << c.index;
        wchar_t text[64];
        EXPECT_EQ(0, box->GetWindowTextW(text, 64));
        EXPECT_STREQ(c.text, text);
    }
    wchar_t whole[1024];
    EXPECT_EQ(6, box->GetLBText(1, whole));
    EXPECT_EQ(0, box->GetLBText(2, whole));
    EXPECT_EQ(0, box->GetLBText(0, nullptr));
    EXPECT_EQ(101, box->GetItemData(1));
    EXPECT_EQ(-1, box->SetItemData(7, 1));
    EXPECT_EQ(-1, box->AddItem(nullptr, nullptr, 0));
    // A 1023-character item text comes back whole.
    const int last = box->AddString(std::wstring(1500, L'k').c_str());
    EXPECT_EQ(1023, box->GetLBText(last, whole));
    box->SetCurSel(0);
    box->RemoveAllItem();
    EXPECT_EQ(-1, box->GetCurSel());
    EXPECT_EQ(0, box->GetItemCount());
}

// The inline edit of an editable box: at most 32 characters; Enter and Tab are reported.
TEST_F(ComboBoxTest, InlineEditLimits)
{
    CTComboBox* box = Make(CBSTYLE_EDIT | CBSTYLE_RIGHTARROW, 1);
    HFONT font = viewtest::SharpFont();
    box->SetComBoxFont(font);
    view.Down(40, 25);
    view.Pump();
    EXPECT_TRUE(box->GetState() & CBSTATE_EDITING);
    HWND control = GetFocus();
    ASSERT_TRUE(IsChild(view.host.hwnd(), control));
    view.Type(std::wstring(40, L'z'));
    EXPECT_EQ(32u, edittest::WindowText(control).size());
    view.Clear();
    view.Key(VK_RETURN);
    view.Key(VK_TAB);
    const Expect up{WM_KEYUP, kId, 0};
    EXPECT_TRUE(view.PostedMatch({{WM_VIEW_ENTER, kId, 0},
                                  {WM_CHAR, kId, '\r'},
                                  up,
                                  {WM_VIEW_TABKEY, kId, 0},
                                  {WM_CHAR, kId, '\t'},
                                  up}));
    // Leaving copies the text back and ends the editing.
    SetFocus(view.host.hwnd());
    view.Pump();
    EXPECT_FALSE(IsWindow(control));
    EXPECT_FALSE(box->GetState() & CBSTATE_EDITING);
    wchar_t text[64];
    box->GetWindowTextW(text, 64);
    EXPECT_EQ(std::wstring(32, L'z'), text);
    view.root.RemoveAllChildItem();
    DeleteObject(font);
}

TEST_F(ComboBoxTest, LongItemTextsAreListedCut)
{
    CTComboBox* box = Make(CBSTYLE_RIGHTARROW, 0);
    HFONT font = viewtest::SharpFont();
    box->SetFont(font);
    box->GetDropList()->SetUnselectedTextColor(RGB(0, 0, 255));
    box->AddString(L"MMMMMMMMMMMMMMMMMMMM");
    box->AddString(L"MMMMMMMMMMMMMMMMMMMMMMMMM");
    box->SetRect(10, 10, 390, 40);
    view.Down(375, 25);
    view.Pump();
    box->GetItem(0)->SetState(LISTITEM_NORMAL);
    kvtest::DibCanvas canvas(600, 60, 0xFFFFFFFF);
    box->GetDropList()->Draw(canvas.hdc());
    const RECT exact = viewtest::FindColour(canvas, 0x0000FF, 0, 0, 600, 30);
    const RECT cut = viewtest::FindColour(canvas, 0x0000FF, 0, 30, 600, 60);
    // The same 20 characters, then the three dots.
    EXPECT_EQ(exact.left, cut.left);
    EXPECT_GT(cut.right, exact.right + 4);
    EXPECT_LT(cut.right, exact.right + 40);
    view.root.RemoveAllChildItem();
    DeleteObject(font);
}

// The screenshot: a password box, a password-type edit view and an open user-name combo box
// in a skinned window.
TEST(ComboScreenshot, ComboAndPasswordOpen)
{
    edittest::SkinnedShot shot(L"登录 Combo box and password", RECT{140, 140, 540, 480});
    HFONT font = shot.font;
    CTContainer* root = shot.root();
    const std::wstring dir = shot.dir;

    auto* box = new CTComboBox;
    box->Create(root, VSTYLE_DEFAULT | CBSTYLE_RIGHTARROW | CBSTYLE_EDIT, 0, 40, 50, 300, 30, 1);
    box->SetFont(font);
    box->SetComBoxFont(font);
    box->SetComboBoxType(COMBO_TYPE_USERNAME);
    box->SetHeadImg((dir + L"pwd_head.png").c_str(), (dir + L"pwd_head_hover.png").c_str());
    box->SetImage((dir + L"combo_arrow.png").c_str());
    box->SetBorderColor(RGB(0xB8, 0xB8, 0xB8));
    box->SetDropListHeadBorder((dir + L"combo_head_border.png").c_str());
    box->SetDropListDeleteImg((dir + L"combo_delete.png").c_str(),
                              (dir + L"combo_delete_hover.png").c_str());
    box->SetDropListSelectedTextColor(RGB(255, 255, 255));
    box->SetDropListUnselectedTextColor(RGB(0x33, 0x33, 0x33));
    const std::wstring avatar = viewtest::Picture(L"combo", L"avatar.png");
    ASSERT_TRUE(kvtest::WritePng(avatar, 40, 40, [](int x, int y) {
        return kvtest::Rgba{static_cast<uint8_t>(80 + x * 3), static_cast<uint8_t>(140 + y * 2),
                            220, 255};
    }));
    box->AddItem(L"zhangsan@shop 张三", avatar.c_str(), 1);
    box->AddItem(L"lisi 李四", avatar.c_str(), 2);
    box->AddItem(L"wangwu 王五 (a very long account name)", nullptr, 3);
    box->SetCurSel(0);

    auto* password = new CTBPasswordEdit;
    password->Create(root, VSTYLE_DEFAULT | ESTYLE_PASSWORD, 0, 40, 200, 300, 30, 2);
    password->SetFont(font);
    password->SetBorderColor(RGB(0xB8, 0xB8, 0xB8));
    password->SetWindowTextW(L"hunter2");
    auto* styled = new CTBEdit;
    styled->Create(root, VSTYLE_DEFAULT, 0, 40, 250, 300, 30, 3);
    styled->SetFont(font);
    styled->SetEditType(EDIT_TYPE_PASSWORD);
    styled->SetPasswordHeadImg((dir + L"pwd_head.png").c_str(),
                               (dir + L"pwd_head_hover.png").c_str());
    styled->SetBorderColor(RGB(0xB8, 0xB8, 0xB8));
    styled->SetWindowTextW(L"secret");

    // Open the list with a click on the arrow, and hover the second row's delete button.
    PostMessageW(shot.host.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(325, 65));
    shot.host.Pump();
    HWND list = ListWindow(box);
    ASSERT_TRUE(IsWindowVisible(list));
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(300 - 32 + 10, 45));

    const RECT c = shot.Client();
    kvtest::DibCanvas canvas(c.right, c.bottom, 0xFF000000);
    ASSERT_EQ(1, shot.skin.Draw(canvas.hdc(), false));
    // The list is a window of its own: paint it as it paints itself, then where it stands
    // over the host.
    const RECT at = shot.Place(list);
    const int w = at.right - at.left, h = at.bottom - at.top;
    kvtest::DibCanvas popup(w, h, 0xFFFFFFFF);
    HPEN pen = CreatePen(PS_SOLID, 1, 0xB3B3B3);
    HGDIOBJ oldPen = SelectObject(popup.hdc(), pen);
    Rectangle(popup.hdc(), 0, 0, w, h);
    SelectObject(popup.hdc(), oldPen);
    DeleteObject(pen);
    box->GetDropList()->Draw(popup.hdc());
    BitBlt(canvas.hdc(), at.left, at.top, w, h, popup.hdc(), 0, 0, SRCCOPY);
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"combo-password.png").c_str()));

    // The hovered row is filled with the list's hover colour.
    EXPECT_EQ(viewtest::Rgb(0xCC8C35), canvas.Rgb(at.left + 20, at.top + 31));
}

} // namespace
