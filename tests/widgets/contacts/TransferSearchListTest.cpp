#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "../framework/ViewHost.h"
#include "ContactList.h"
#include "FileProgress.h"
#include "RectAssert.h"
#include "SkinnedHost.h"

using kvtest::Expect;
using kvtest::SameRect;

namespace {

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ListHost : public ::testing::Test {
protected:
    ListHost() { font = viewtest::SharpFont(14); }
    ~ListHost() override
    {
        view.root.RemoveAllChildItem();
        DeleteObject(font);
    }
    void Click(CTView* link)
    {
        const POINT p = Centre(*link->GetRect());
        view.Down(p.x, p.y);
        view.Up(p.x, p.y);
    }

    viewtest::ViewHost view;
    HFONT font = nullptr;
};

// ---- file-transfer list ----

// The list at (10, 10, 310, 160) with scroll bars; rows are 100 high.
class FileProgressTest : public ListHost {
protected:
    FileProgressTest()
    {
        list = new CTFileProgress;
        list->Create(&view.root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 10, 300, 150, 4);
        list->SetFont(font);
    }
    CTFileProgress* list = nullptr;
};

TEST_F(FileProgressTest, RowsStackAndFollowTheVerticalBar)
{
    for (const wchar_t* name : {L"a.txt", L"b.zip", L"c.png"})
        ASSERT_NE(nullptr, list->AddItem(name, 7));
    SIZE size = {0, 0};
    list->GetViewSize(size);
    EXPECT_EQ(300, size.cy);
    // The vertical bar shows (300 > 140), so rows leave its 10 pixels free.
    EXPECT_TRUE(SameRect(RECT{10, 110, 300, 210}, *list->GetItem(1)->GetRect()));
    list->GetScrollBar(1)->SetScrollPos(50, 0);
    list->Relayout();
    EXPECT_TRUE(SameRect(RECT{10, 60, 300, 160}, *list->GetItem(1)->GetRect()));
    EXPECT_EQ(nullptr, list->GetItem(3));
    EXPECT_EQ(nullptr, list->GetItem(-1));

    // Links and bar inside the row R = (10, 60, 300, 160).
    CTProgressItem* row = list->GetItem(1);
    const RECT accept = *row->GetButton(1)->GetRect();
    EXPECT_EQ(20, accept.left);
    EXPECT_EQ(150, accept.bottom);
    const RECT decline = *row->GetButton(2)->GetRect();
    EXPECT_EQ(290, decline.right);
    EXPECT_EQ(accept.top, decline.top);
    const RECT saveAs = *row->GetButton(3)->GetRect();
    EXPECT_GT(saveAs.left, accept.right);
    EXPECT_EQ(accept.top, saveAs.top);
    EXPECT_EQ(nullptr, row->GetButton(0));
    EXPECT_TRUE(SameRect(RECT{20, 105, 290, 115}, *row->GetProgressCtrl()->GetRect()));
    int low = -1, high = -1;
    row->GetProgressCtrl()->GetRange(low, high);
    EXPECT_EQ(100, high);
    EXPECT_EQ(10, row->GetProgressCtrl()->SetStep(10));
}

TEST_F(FileProgressTest, LinkClicksArePostedWithTheRowIdAndTheLinkNumber)
{
    for (const wchar_t* name : {L"a.txt", L"b.zip", L"c.png"})
        list->AddItem(name, 0);
    list->SetRect(10, 10, 310, 400);
    view.host.Clear();
    CTProgressItem* row = list->GetItem(2);
    ASSERT_EQ(2u, row->GetId());
    Click(row->GetButton(3)); // "另存为"
    Click(row->GetButton(2)); // "拒绝": number 3, although GetButton(2) returns it
    Click(list->GetItem(0)->GetButton(1));
    const auto wp = reinterpret_cast<WPARAM>(list);
    EXPECT_TRUE(view.Posted().Matches({{WM_VIEW_FILELINK, wp, MAKELONG(2, 2), Expect::Posted},
                                       {WM_VIEW_FILELINK, wp, MAKELONG(2, 3), Expect::Posted},
                                       {WM_VIEW_FILELINK, wp, MAKELONG(0, 1), Expect::Posted}}));
}

TEST_F(FileProgressTest, RowIdsRepeatAfterRemovals)
{
    CTProgressItem* rows[3];
    for (int i = 0; i < 3; ++i)
        rows[i] = list->AddItem(L"f.txt", i);
    EXPECT_EQ(0, list->RemoveItemById(1));
    EXPECT_EQ(2, list->GetItemCount());
    CTProgressItem* again = list->AddItem(L"g.txt", 9);
    EXPECT_EQ(2u, again->GetId());
    EXPECT_EQ(rows[2], list->GetItemById(2)); // the older row is found first
    EXPECT_EQ(nullptr, list->GetItemById(1));
    EXPECT_EQ(0, list->RemoveItem(0));
    EXPECT_EQ(-1, list->RemoveItem(5));
    EXPECT_EQ(rows[2], list->GetItem(0));
    EXPECT_EQ(9, list->GetItemData(1));
    EXPECT_EQ(0, list->SetItemData(1, 11));
    EXPECT_EQ(11, list->GetItemData(1));
    EXPECT_EQ(-1, list->SetItemData(2, 1));
    EXPECT_EQ(0, list->GetItemData(2));
}

TEST_F(FileProgressTest, TextsAreBoundedAndStoredValuesLeftAlone)
{
    CTProgressItem* row = list->AddItem(std::wstring(400, L'n').c_str(), 0);
    wchar_t out[MAX_PATH];
    row->GetShowFileName(out);
    EXPECT_EQ(MAX_PATH - 1u, wcslen(out));
    row->SetFileName(std::wstring(300, L'f').c_str());
    row->GetFileName(out);
    EXPECT_EQ(MAX_PATH - 1u, wcslen(out));
    row->SetFileSizeText(std::wstring(200, L's').c_str());
    EXPECT_EQ(127u, wcslen(row->GetFileSizeText()));
    list->SetProgressImage(std::wstring(300, L'p').c_str());
    EXPECT_EQ(MAX_PATH - 1u, wcslen(list->GetProgressImage()));

    row->SetValue("transfer-7");
    EXPECT_EQ("transfer-7", row->GetValue());
    row->SetID(12);
    row->SetState(3);
    row->SetThreadID(77);
    int parameter = 0;
    row->SetThreadPara(&parameter);
    EXPECT_EQ(12, row->GetID());
    EXPECT_EQ(3, row->GetState());
    EXPECT_EQ(77u, row->GetThreadID());
    EXPECT_EQ(&parameter, row->GetThreadPara());
    // The row never closes the owner's thread handle.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    row->SetThreadHandle(event);
    EXPECT_EQ(event, row->GetThreadHandle());
    list->RemoveItem(0);
    EXPECT_TRUE(SetEvent(event));
    CloseHandle(event);

    // operator= copies the item data only.
    CTProgressItem a(view.host.hwnd(), list), b(view.host.hwnd(), list);
    b.CTView::SetParam(5);
    b.SetID(8);
    a = b;
    EXPECT_EQ(5, a.CTView::GetParam());
    EXPECT_EQ(0, a.GetID());
}

TEST_F(FileProgressTest, EmptyTextsDrawNothingInTheirPlace)
{
    list->ModifyStyle(VSTYLE_BORDER, 0);
    CTProgressItem* row = list->AddItem(L"", 0);
    list->SetRect(0, 0, 320, 100);
    list->SetBackgroundColor(0xFFFFFF);
    row->GetButton(1)->SetVisible(0, 0);
    row->GetButton(2)->SetVisible(0, 0);
    row->GetButton(3)->SetVisible(0, 0);
    kvtest::DibCanvas canvas(320, 100, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
    // Only the shell's icon for the empty name, at (10, 10), is drawn.
    EXPECT_EQ(0, canvas.CountOther(50, 0, 320, 100, 0xFFFFFF));
    EXPECT_EQ(0, canvas.CountOther(0, 45, 320, 100, 0xFFFFFF));
    // The state text in grey at (50, 10 .. 27); the size text right-aligned at 310.
    row->SetStateText(L"等待接收");
    row->SetFileSizeText(L"12KB");
    list->Draw(canvas.hdc());
    const RECT state = viewtest::FindColour(canvas, 0x808080, 50, 0, 320, 100);
    EXPECT_GE(state.left, 50);
    EXPECT_LT(state.left, 54);
    EXPECT_GE(state.top, 10);
    EXPECT_LE(state.bottom, 27);
    const RECT size =
        viewtest::BoundingBox(canvas, 50, 0, 320, 100, [](uint32_t p) { return p != 0xFFFFFF; });
    EXPECT_LE(size.right, 310);
    EXPECT_GT(size.right, 300);
    EXPECT_EQ(0, canvas.CountOther(0, 74, 320, 100, 0xFFFFFF)); // no progress text
}

// A file type registered for one test (the shell reads types from the classes root), removed
// when the test ends.
class RegisteredType {
public:
    RegisteredType(const wchar_t* extension, const wchar_t* iconPlace)
        : m_extension(extension), m_class(std::wstring(extension + 1) + L".file")
    {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, m_extension.c_str(), nullptr, REG_SZ, m_class.c_str(),
                        DWORD((m_class.size() + 1) * sizeof(wchar_t)));
        RegSetKeyValueW(HKEY_CLASSES_ROOT, (m_class + L"\\DefaultIcon").c_str(), nullptr, REG_SZ,
                        iconPlace, DWORD((wcslen(iconPlace) + 1) * sizeof(wchar_t)));
    }
    ~RegisteredType()
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, m_extension.c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, m_class.c_str());
    }

private:
    std::wstring m_extension;
    std::wstring m_class;
};

// Pixels of the icon the shell gives a name, drawn on white, against those at (x, y) of a
// canvas: the number that differ, or -1 when the shell gives no icon or a blank one.
int DiffersFromShellIcon(const wchar_t* name, const kvtest::DibCanvas& canvas, int x, int y)
{
    SHFILEINFOW info = {};
    SHGetFileInfoW(name, 0, &info, sizeof info,
                   SHGFI_TYPENAME | SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES);
    if (!info.hIcon)
        return -1;
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    kvtest::DibCanvas alone(cx, cy, 0xFFFFFFFF);
    DrawIcon(alone.hdc(), 0, 0, info.hIcon);
    DestroyIcon(info.hIcon);
    int differ = 0, drawn = 0;
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            differ += canvas.Rgb(x + i, y + j) != alone.Rgb(i, j);
            drawn += alone.Rgb(i, j) != 0xFFFFFF;
        }
    }
    return drawn ? differ : -1;
}

// A 32 x 32 icon file of one opaque colour.
void WriteIconFile(const std::wstring& path, COLORREF colour)
{
    std::string file;
    auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += char((value >> (8 * i)) & 0xFF);
    };
    const int w = 32, pixels = w * w * 4, mask = w * 4;
    put(0, 2), put(1, 2), put(1, 2);                        // header: icon, one image
    put(w, 1), put(w, 1), put(0, 2), put(1, 2), put(32, 2); // entry: size, planes, bits
    put(40 + pixels + mask, 4), put(22, 4);                 // bytes, offset
    put(40, 4), put(w, 4), put(2 * w, 4), put(1, 2), put(32, 2), put(BI_RGB, 4);
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    for (int i = 0; i < w * w; ++i)
        put(GetBValue(colour) | GetGValue(colour) << 8 | GetRValue(colour) << 16 | 0xFFu << 24, 4);
    file.append(size_t(mask), '\0');
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, file.data(), DWORD(file.size()), &written, nullptr);
    CloseHandle(h);
}

// Each row shows the icon the shell gives its shown name, drawn at (10, 10) of the row, whether
// other rows of the same type came before it, were removed or were renamed.
TEST_F(FileProgressTest, RowsShowTheShellIconOfTheirName)
{
    // A type shown with an icon file of its own, beside the unregistered ones that all get the
    // plain document icon.
    const std::wstring icon = kvtest::ProgramDir() + L"kvred.ico";
    WriteIconFile(icon, RGB(220, 0, 0));
    RegisteredType red(L".kvred", icon.c_str());
    list->ModifyStyle(VSTYLE_BORDER | VSTYLE_SCROLL, 0);
    list->SetRect(0, 0, 320, 1000);
    list->SetBackgroundColor(0xFFFFFF);
    for (const wchar_t* name : {L"甲.docx", L"乙.docx", L"丙.txt", L"丁.kvred", L"戊", L"己.exe",
                                L"庚 .docx", L"辛.kvred", L"壬.bmp"})
        ASSERT_NE(nullptr, list->AddItem(name, 0));
    // The first .docx row goes, one .txt row becomes a .docx row, and the same row is renamed
    // twice: the icons the other rows share must stay alive.
    ASSERT_EQ(0, list->RemoveItem(0));
    list->GetItem(1)->SetFileNameShow(L"丙.docx");
    list->GetItem(7)->SetFileNameShow(L"壬.txt");
    list->GetItem(7)->SetFileNameShow(L"壬.bmp");
    ASSERT_EQ(8, list->GetItemCount());
    for (int i = 0; i < list->GetItemCount(); ++i) {
        for (int link = 1; link <= 3; ++link)
            list->GetItem(i)->GetButton(link)->SetVisible(0, 0);
    }
    kvtest::DibCanvas canvas(320, 1000, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
    for (int i = 0; i < list->GetItemCount(); ++i) {
        wchar_t name[MAX_PATH];
        list->GetItem(i)->GetShowFileName(name);
        EXPECT_EQ(0, DiffersFromShellIcon(name, canvas, 10, list->GetItem(i)->GetRect()->top + 10))
            << "row " << i;
    }
    // The two kinds of icon differ, so a row showing the other kind's icon would be seen: the
    // .docx row's place against the folder icon.
    EXPECT_GT(DiffersFromShellIcon(L"丁.kvred", canvas, 10, 10), 0);
}

// A type whose registered icon is each file's own: rows of that type show their own files'
// icons, not the first one's.
TEST_F(FileProgressTest, RowsOfATypeWithTheFilesOwnIconShowEachFilesIcon)
{
    RegisteredType ownIcon(L".kvownicon", L"%1");
    const std::wstring red = kvtest::ProgramDir() + L"red.kvownicon";
    const std::wstring blue = kvtest::ProgramDir() + L"blue.kvownicon";
    WriteIconFile(red, RGB(220, 0, 0));
    WriteIconFile(blue, RGB(0, 0, 220));
    list->ModifyStyle(VSTYLE_BORDER | VSTYLE_SCROLL, 0);
    list->SetRect(0, 0, 320, 200);
    list->SetBackgroundColor(0xFFFFFF);
    ASSERT_NE(nullptr, list->AddItem(red.c_str(), 0));
    ASSERT_NE(nullptr, list->AddItem(blue.c_str(), 0));
    kvtest::DibCanvas canvas(320, 200, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
    EXPECT_EQ(0, DiffersFromShellIcon(red.c_str(), canvas, 10, 10));
    EXPECT_EQ(0, DiffersFromShellIcon(blue.c_str(), canvas, 10, 110));
    EXPECT_GT(DiffersFromShellIcon(red.c_str(), canvas, 10, 110), 0);
    DeleteFileW(red.c_str());
    DeleteFileW(blue.c_str());
}

// ---- contact search results ----

// The list at (10, 20, 310, 220); rows are 30 high.
class ContactListTest : public ListHost {
protected:
    ContactListTest()
    {
        list = new CTContactList;
        list->Create(&view.root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 20, 300, 200, 5);
        list->SetFont(font);
        avatar = viewtest::Picture(L"contact_list", L"avatar.png");
        kvtest::WritePng(avatar, 20, 20, [](int, int) {
            return kvtest::Rgba{0xFF, 0x20, 0x20, 255};
        });
    }
    CTContactList* list = nullptr;
    std::wstring avatar;
};

TEST_F(ContactListTest, RowsStackThirtyPixelsHigh)
{
    EXPECT_EQ(0, list->AddItem(L"张三", L"杭州", nullptr, 1, 1, 100, 2));
    EXPECT_EQ(1, list->AddItem(L"李四", L"上海", nullptr, 2, 1, 101, 0));
    EXPECT_TRUE(SameRect(RECT{10, 20, 310, 50}, *list->GetItem(0)->GetRect()));
    EXPECT_TRUE(SameRect(RECT{10, 50, 310, 80}, *list->GetItem(1)->GetRect()));
    SIZE size = {0, 0};
    list->GetViewSize(size);
    EXPECT_EQ(60, size.cy);
    CTContactItem* row = list->GetItem(1);
    EXPECT_EQ(2, row->GetParam());
    EXPECT_EQ(101, row->GetFid());
    EXPECT_EQ(0, row->GetAuth());
    EXPECT_STREQ(L"上海", row->GetText());
    EXPECT_STREQ(L"", row->GetFidName());
    row->SetFidName(L"客服");
    EXPECT_STREQ(L"客服", row->GetFidName());
    // Links: name right of the avatar square, add at the right edge, profile 65 left of it.
    const RECT name = *row->GetButton(0)->GetRect();
    EXPECT_EQ(10 + 30 + 5, name.left);
    EXPECT_EQ(53, name.top);
    EXPECT_GT(name.right, name.left);
    EXPECT_TRUE(SameRect(RECT{250, name.top, 300, name.bottom}, *row->GetButton(2)->GetRect()));
    EXPECT_TRUE(SameRect(RECT{185, name.top, 235, name.bottom}, *row->GetButton(1)->GetRect()));
    EXPECT_STREQ(L"李四", row->GetButton(0)->GetText());
    EXPECT_STREQ(L"查看资料", row->GetButton(1)->GetText());
    EXPECT_STREQ(L"加为好友", row->GetButton(2)->GetText());
    EXPECT_EQ(nullptr, row->GetButton(3));
    EXPECT_EQ(0, list->SetItemData(1, 44));
    EXPECT_EQ(44, list->GetItemData(1));
    EXPECT_EQ(-1, list->SetItemData(2, 1));
    EXPECT_EQ(0, list->GetItemData(2));
    row->SetText(std::wstring(600, L't').c_str());
    EXPECT_EQ(511u, wcslen(row->GetText()));
}

TEST_F(ContactListTest, PressSelectsExactlyThePressedRowAndHoverFollowsTheMouse)
{
    list->AddItem(L"张三", L"", nullptr, 0, 1, 0, 0);
    list->AddItem(L"李四", L"", nullptr, 0, 1, 0, 0);
    CTContactItem* first = list->GetItem(0);
    CTContactItem* second = list->GetItem(1);
    EXPECT_EQ(1, view.Down(150, 30));
    EXPECT_TRUE(first->GetState() & VSTATE_SELECTED);
    EXPECT_EQ(1, view.Down(150, 60));
    EXPECT_FALSE(first->GetState() & VSTATE_SELECTED);
    EXPECT_TRUE(second->GetState() & VSTATE_SELECTED);
    // Hover: a selected row takes none; the other one does while the mouse is over it.
    view.Move(150, 60);
    EXPECT_FALSE(second->GetState() & VSTATE_HOVER);
    view.Move(150, 30);
    EXPECT_TRUE(first->GetState() & VSTATE_HOVER);
    view.Move(150, 60);
    EXPECT_FALSE(first->GetState() & VSTATE_HOVER);
    view.Move(150, 30);
    list->HandleMsg(view.host.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(first->GetState() & VSTATE_HOVER);
    // Outside the list nothing is taken.
    EXPECT_EQ(0, list->HandleMsg(view.host.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(350, 30)));
    EXPECT_TRUE(second->GetState() & VSTATE_SELECTED);
}

TEST_F(ContactListTest, LinkClicksArePostedWithTheRowAndTheLinkNumber)
{
    list->AddItem(L"张三", L"", nullptr, 0, 1, 0, 0);
    list->AddItem(L"李四", L"", nullptr, 0, 1, 0, 0);
    view.host.Clear();
    CTContactItem* row = list->GetItem(1);
    Click(row->GetButton(2));
    Click(row->GetButton(0));
    Click(row->GetButton(1));
    const auto wp = reinterpret_cast<WPARAM>(static_cast<CTView*>(row));
    EXPECT_TRUE(view.Posted().Matches({{WM_VIEW_CONTACTLINK, wp, 3, Expect::Posted},
                                       {WM_VIEW_CONTACTLINK, wp, 1, Expect::Posted},
                                       {WM_VIEW_CONTACTLINK, wp, 2, Expect::Posted}}));
}

TEST_F(ContactListTest, AvatarIsGreyWithColourZeroAndTextNeedsAnAvatar)
{
    list->ModifyStyle(VSTYLE_BORDER, 0);
    list->SetRect(0, 0, 300, 200);
    list->AddItem(L"彩", L"", avatar.c_str(), 0, 1, 0, 0);
    list->AddItem(L"灰", L"", avatar.c_str(), 0, 0, 0, 0);
    list->AddItem(L"无", L"说明文字", nullptr, 0, 1, 0, 0);
    list->AddItem(L"有", L"说明文字", avatar.c_str(), 0, 1, 0, 0);
    kvtest::DibCanvas canvas(320, 200, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
    // Avatar square: (2, top, 2 + 30, bottom) narrowed by 10: a 10 x 10 picture at x 12.
    EXPECT_EQ(0xFF2020u, canvas.Rgb(17, 15));
    const uint32_t grey = canvas.Rgb(17, 45);
    EXPECT_EQ(grey >> 16, (grey >> 8) & 0xFF);
    EXPECT_EQ(grey >> 16, grey & 0xFF);
    EXPECT_NE(0xFFFFFFu, grey);
    // The text, in the DC's colour (black here; the links are blue), right of the square
    // (x 22 + 10 ..): only in the row that has an avatar.
    const auto black = [](uint32_t p) { return p == 0; };
    EXPECT_TRUE(SameRect(RECT{0, 0, 0, 0}, viewtest::BoundingBox(canvas, 0, 60, 320, 90, black)))
        << "no text without an avatar";
    const RECT text = viewtest::BoundingBox(canvas, 0, 90, 320, 120, black);
    EXPECT_GE(text.left, 32);
    EXPECT_GT(text.right - text.left, 10);

    // A picture that does not load leaves the avatar empty: nothing drawn for it.
    list->GetItem(0)->SetImage(L"Z:\\no\\such.png", 1);
    ASSERT_NE(nullptr, list->GetItem(0)->GetImage());
    EXPECT_FALSE(list->GetItem(0)->GetImage()->IsValid());
    list->Draw(canvas.hdc());
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(17, 15));
}

TEST_F(ContactListTest, SelectedAndHoveredRowsUseTheirColours)
{
    list->ModifyStyle(VSTYLE_BORDER, 0);
    list->SetRect(0, 0, 300, 200);
    list->AddItem(L"甲", L"", nullptr, 0, 1, 0, 0);
    list->AddItem(L"乙", L"", nullptr, 0, 1, 0, 0);
    list->GetItem(0)->ModifyState(0, VSTATE_SELECTED, 0);
    list->GetItem(1)->ModifyState(0, VSTATE_HOVER, 0);
    list->GetItem(1)->SetMouseMoveColor(0x00FF00);
    kvtest::DibCanvas canvas(320, 200, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
    EXPECT_EQ(viewtest::Rgb(0xADE9F5), canvas.Rgb(150, 15));
    EXPECT_EQ(0x00FF00u, canvas.Rgb(150, 45));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(150, 75));
}

// Both lists in a skinned window, as a chat window shows them.
TEST(TransferSearchScreenshot, BothListsInASkinnedWindow)
{
    viewtest::SkinnedHost window(RECT{80, 80, 760, 480}, L"文件传输与查找联系人");
    CTContainer* root = window.root();
    HFONT font = window.font;
    const auto skinDir = viewtest::SkinnedHost::Skin(L"");

    auto* transfers = new CTFileProgress;
    transfers->Create(root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 40, 320, 340, 1);
    transfers->SetFont(font);
    transfers->SetBorderColor(0xE3E1D0);
    transfers->SetProgressImage((skinDir + L"pg.png").c_str());
    transfers->SetScrollBarImage((skinDir + L"scrollbar_v.png").c_str(),
                                 (skinDir + L"scrollbar_h.png").c_str());
    // As the owner shows them: the links while an offer waits, the progress once it runs.
    const struct {
        const wchar_t *name, *state, *speed, *size, *progress;
        int pos;
        bool links;
    } files[] = {{L"季度报表.xlsx", L"正在接收", L"256KB/s", L"1.2MB", L"45%", 45, false},
                 {L"商品图片.zip", L"等待接收", L"", L"8.6MB", L"", 0, true},
                 {L"合同.pdf", L"已完成", L"", L"320KB", L"100%", 100, false},
                 {L"说明.txt", L"等待接收", L"", L"2KB", L"", 0, true}};
    for (const auto& f : files) {
        CTProgressItem* row = transfers->AddItem(f.name, 0);
        row->SetStateText(f.state);
        row->SetSpeedText(f.speed);
        row->SetFileSizeText(f.size);
        row->SetProgressText(f.progress);
        row->GetProgressCtrl()->SetPos(f.pos);
        for (int link = 1; link <= 3; ++link)
            row->GetButton(link)->SetVisible(f.links ? 1 : 0, 0);
    }

    auto* results = new CTContactList;
    results->Create(root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 340, 40, 320, 340, 2);
    results->SetFont(font);
    const std::wstring avatar = skinDir + L"contact_avatar.png";
    const wchar_t* names[] = {L"张三", L"李四", L"王五", L"赵六", L"钱七"};
    const wchar_t* texts[] = {L"杭州 在线", L"上海", L"北京 离线", L"广州", L"深圳"};
    for (int i = 0; i < 5; ++i)
        results->AddItem(names[i], texts[i], avatar.c_str(), i, i == 2 ? 0 : 1, 1000 + i, 0);
    results->SetItemHeight(60);
    results->Relayout();
    results->GetItem(1)->ModifyState(0, VSTATE_SELECTED, 0);
    results->GetItem(3)->ModifyState(0, VSTATE_HOVER, 0);

    kvtest::DibCanvas canvas(window.Client().cx, window.Client().cy, 0xFF000000);
    window.Shoot(canvas, L"transfer-search-lists.png");

    // The selected result's band, and the link colour in the results.
    EXPECT_GT(canvas.CountOther(340, 100, 660, 160, viewtest::Rgb(0xADE9F5)), 0);
    EXPECT_LT(canvas.CountOther(450, 150, 500, 155, viewtest::Rgb(0xADE9F5)), 20);
}

} // namespace
