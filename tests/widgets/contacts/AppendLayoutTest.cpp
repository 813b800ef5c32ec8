// Adding rows one at a time to each list and to the classic tree: after every add, the places,
// the scroll bars and the pixels (painted only where the add invalidated the window) must be
// those a layout of the whole view gives, and the add reports nothing to the host.
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../framework/ViewHost.h"
#include "ContactList.h"
#include "Container.h"
#include "FileProgress.h"
#include "ListBox.h"
#include "ListViewCtrl.h"
#include "RecordingWindow.h"
#include "SpecialListBox.h"
#include "TreeViewCtrl.h"

namespace {

const int kWidth = 320;
const int kHeight = 260;
const int kAdds = 40;
// After this many adds the view is scrolled down, so later adds land in a scrolled view.
const int kScrollAt = 24;

std::wstring Numbered(const wchar_t* text, int n)
{
    return text + std::to_wstring(n);
}

// One view kind: how it is made, how a row is added, and the places of its rows or items.
struct FillCase {
    const char* name;
    CTScrollView* (*make)(CTContainer* root, HFONT font);
    void (*add)(CTScrollView* view, int i);
    std::vector<RECT> (*places)(CTScrollView* view);
    int horizontalBar; // GetScrollBar argument of the horizontal bar
};

// Names the case in test output instead of its bytes.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class View> View* Place(CTContainer* root, HFONT font, DWORD style)
{
    auto* view = new View;
    view->Create(root, VSTYLE_DEFAULT | VSTYLE_SCROLL | style, 0, 10, 10, 300, 240, 3);
    view->SetFont(font);
    return view;
}

std::vector<RECT> ChildPlaces(CTScrollView* view)
{
    std::vector<RECT> places;
    for (int i = 0; i < view->GetChildItemCount(); ++i)
        places.push_back(*view->GetView(i)->GetRect());
    return places;
}

std::vector<RECT> NoPlaces(CTScrollView*)
{
    return {};
}

void TreePlaces(CTTreeViewItem* item, std::vector<RECT>& places)
{
    for (int i = 0; i < item->GetChildItemCount(); ++i) {
        CTTreeViewItem* child = item->GetChildItem(i);
        places.push_back(*child->GetRect());
        TreePlaces(child, places);
    }
}

const FillCase kCases[] = {
    {"ListBox",
     [](CTContainer* root, HFONT font) -> CTScrollView* {
         auto* list = Place<CTListBox>(root, font, LBSTYLE_IMAGE);
         list->SetLineColor(1);
         return list;
     },
     [](CTScrollView* view, int i) {
         if (i == 36) {
             // Scrolled further: the layout's own repaint must cover every moved row.
             view->GetScrollBar(1)->SetScrollPos(100, 0);
             view->Relayout();
         }
         static_cast<CTListBox*>(view)->AddItem(Numbered(L"联系人 ", i).c_str(), nullptr, i);
     },
     ChildPlaces, 0},
    {"Conversations",
     [](CTContainer* root, HFONT font) -> CTScrollView* {
         return Place<CTSpecialListBox>(root, font, 0);
     },
     [](CTScrollView* view, int i) {
         // Now and then a conversation goes to the front, which moves all the others.
         static_cast<CTSpecialListBox*>(view)->AddListItem(i + 1, Numbered(L"会话 ", i).c_str(),
                                                           i % 2, i % 9 == 4);
     },
     NoPlaces, 0},
    {"SearchResults",
     [](CTContainer* root, HFONT font) -> CTScrollView* {
         return Place<CTContactList>(root, font, 0);
     },
     [](CTScrollView* view, int i) {
         auto* list = static_cast<CTContactList*>(view);
         if (i == 30) {
             // A wider list and another font for the rows that follow.
             const RECT* r = list->GetRect();
             list->SetRect(r->left, r->top, r->right + 10, r->bottom);
             list->SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
         }
         if (i == 36) {
             // Scrolled further: the layout's own repaint must cover every moved row.
             list->GetScrollBar(1)->SetScrollPos(100, 0);
             list->Relayout();
         }
         // Some names reach past the row's right edge.
         const wchar_t* name =
             i % 7 == 3 ? L"一个很长很长很长很长很长很长很长很长很长的名字 " : L"联系人 ";
         list->AddItem(Numbered(name, i).c_str(), L"北京", nullptr, i, 1, i, 0);
     },
     [](CTScrollView* view) {
         // Each row and its three links.
         std::vector<RECT> places;
         auto* list = static_cast<CTContactList*>(view);
         for (int i = 0; i < list->GetItemCount(); ++i) {
             places.push_back(*list->GetItem(i)->GetRect());
             for (int link = 0; link < 3; ++link)
                 places.push_back(*list->GetItem(i)->GetButton(link)->GetRect());
         }
         return places;
     },
     0},
    {"Transfers",
     [](CTContainer* root, HFONT font) -> CTScrollView* {
         return Place<CTFileProgress>(root, font, 0);
     },
     [](CTScrollView* view, int i) {
         auto* list = static_cast<CTFileProgress*>(view);
         // Now and then a row in the middle goes, which moves the rows below it; later rows
         // come in another font, so their links measure otherwise.
         if (i % 9 == 6)
             list->RemoveItem(list->GetItemCount() / 2);
         if (i == 30)
             list->SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
         const wchar_t* types[] = {L".txt", L".docx", L""};
         list->AddItem(Numbered(L"报告 ", i).append(types[i % 3]).c_str(), i);
     },
     [](CTScrollView* view) {
         // Each row with its links and bar.
         std::vector<RECT> places;
         for (int i = 0; i < view->GetChildItemCount(); ++i) {
             auto* row = static_cast<CTProgressItem*>(view->GetView(i));
             places.push_back(*row->GetRect());
             for (CTView* part :
                  {static_cast<CTView*>(row->GetButton(1)), static_cast<CTView*>(row->GetButton(2)),
                   static_cast<CTView*>(row->GetButton(3)),
                   static_cast<CTView*>(row->GetProgressCtrl())})
                 places.push_back(*part->GetRect());
         }
         return places;
     },
     0},
    {"Report",
     [](CTContainer* root, HFONT font) -> CTScrollView* {
         auto* list = Place<CTListViewCtrl>(root, font, TLVS_ODDROWS);
         for (int c = 0; c < 3; ++c)
             list->GetHeaderCtrl()->InsertColumn(Numbered(L"列 ", c).c_str(), 0, 110, TLVCF_TEXT);
         return list;
     },
     [](CTScrollView* view, int i) {
         auto* list = static_cast<CTListViewCtrl*>(view);
         if (i == 30) {
             // A middle row goes, then the list widens: the adds after them land on places
             // laid out anew.
             list->RemoveItem(3);
         } else if (i == 32) {
             const RECT* r = list->GetRect();
             list->SetRect(r->left, r->top, r->right + 20, r->bottom);
         }
         const std::wstring text = Numbered(L"联系人 ", i);
         _TLVITEM cell = {};
         cell.mask = TLVIF_TEXT;
         cell.pszText = const_cast<wchar_t*>(text.c_str());
         cell.iItem = list->InsertItem(&cell);
         // Every third row keeps only the cell InsertItem gave it.
         for (cell.iSubItem = 1; cell.iSubItem < 3 && i % 3 != 1; ++cell.iSubItem)
             list->SetItem(&cell);
     },
     NoPlaces, 512},
    {"ClassicTree",
     [](CTContainer* root, HFONT font) -> CTScrollView* {
         auto* tree = Place<CTTreeViewCtrl>(root, font, 0);
         tree->GetRootItem()->ModifyState(0, TVISTATE_EXPANDED, 0);
         return tree;
     },
     [](CTScrollView* view, int i) {
         CTTreeViewItem* root = static_cast<CTTreeViewCtrl*>(view)->GetRootItem();
         const std::wstring text = Numbered(L"联系人 ", i);
         if (i % 8 == 0) {
             // Every third group stays collapsed; a long title widens the content.
             CTTreeViewItem* group = root->InsertItem(
                 Numbered(i == 16 ? L"一个很长很长很长很长的分组名称 " : L"分组 ", i).c_str(),
                 nullptr, nullptr);
             if ((i / 8) % 3 != 2)
                 group->ModifyState(0, TVISTATE_EXPANDED, 0);
         } else if (i % 11 == 5) {
             // An item in the first group pushes every later item down.
             root->GetChildItem(0)->InsertItem(text.c_str(), nullptr, nullptr);
         } else if (i == 21) {
             // A child of a child: a third level, its parent expanded first.
             CTTreeViewItem* group = root->GetChildItem(root->GetChildItemCount() - 1);
             CTTreeViewItem* last = group->GetChildItem(group->GetChildItemCount() - 1);
             last->ModifyState(0, TVISTATE_EXPANDED, 0);
             last->InsertItem(text.c_str(), nullptr, nullptr);
         } else if (i == 30) {
             // A middle item goes, then the font changes: the adds after them land on places
             // laid out anew, with texts measured in the new font.
             CTTreeViewItem* first = root->GetChildItem(0);
             first->RemoveChildItem(first->GetChildItem(1));
         } else if (i == 34) {
             view->SetFont(nullptr);
             root->GetChildItem(1)->InsertItem(text.c_str(), nullptr, nullptr);
         } else if (i == 36) {
             const RECT* r = view->GetRect();
             view->SetRect(r->left, r->top, r->right + 20, r->bottom);
         } else {
             CTTreeViewItem* last = root->GetChildItem(root->GetChildItemCount() - 1);
             last->InsertItem(text.c_str(), nullptr, nullptr);
         }
     },
     [](CTScrollView* view) {
         std::vector<RECT> places;
         TreePlaces(static_cast<CTTreeViewCtrl*>(view)->GetRootItem(), places);
         return places;
     },
     0},
};

// Places of the rows and state of both bars.
struct Layout {
    std::vector<RECT> places;
    std::vector<int> bars; // visible, max, page, position and rectangle of each bar

    bool operator==(const Layout& other) const
    {
        if (bars != other.bars || places.size() != other.places.size())
            return false;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!EqualRect(&places[i], &other.places[i]))
                return false;
        }
        return true;
    }
};

Layout Capture(const FillCase& c, CTScrollView* view)
{
    Layout layout{c.places(view), {}};
    for (CTScrollBar* bar : {view->GetScrollBar(1), view->GetScrollBar(c.horizontalBar)}) {
        const SCROLLINFO* info = bar->GetScrollInfo();
        const RECT* r = bar->GetRect();
        layout.bars.insert(layout.bars.end(),
                           {bar->IsVisible(), info->nMax, static_cast<int>(info->nPage),
                            bar->GetScrollPos(), static_cast<int>(r->left),
                            static_cast<int>(r->top), static_cast<int>(r->right),
                            static_cast<int>(r->bottom)});
    }
    return layout;
}

// The first pixel in which two canvases differ, as text; empty when none does.
std::string FirstDifference(const kvtest::DibCanvas& a, const kvtest::DibCanvas& b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.Rgb(x, y) != b.Rgb(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return {};
}

class AppendLayoutTest : public ::testing::TestWithParam<FillCase> {
protected:
    AppendLayoutTest()
    {
        root.SetHwnd(host.hwnd());
        root.SetType(VIEW_TYPE_CONTAINER | VIEW_TYPE_ROOT);
        root.SetRect(0, 0, kWidth + 20, kHeight + 20);
        font = viewtest::SharpFont(14);
    }
    ~AppendLayoutTest() override
    {
        root.RemoveAllChildItem();
        DeleteObject(font);
    }

    // Paints the window into `screen` where it is invalid, as WM_PAINT would, and validates it.
    void PaintInvalid()
    {
        HRGN invalid = CreateRectRgn(0, 0, 0, 0);
        if (GetUpdateRgn(host.hwnd(), invalid, FALSE) != NULLREGION) {
            SelectClipRgn(screen.hdc(), invalid);
            root.Draw(screen.hdc());
            SelectClipRgn(screen.hdc(), nullptr);
        }
        DeleteObject(invalid);
        ValidateRect(host.hwnd(), nullptr);
    }
    void PaintAll(kvtest::DibCanvas& canvas)
    {
        canvas.Fill(0xFF000000);
        root.Draw(canvas.hdc());
        ValidateRect(host.hwnd(), nullptr);
    }

    kvtest::RecordingWindow host{kvtest::RecordingWindow::DefaultFilter, WS_POPUP | WS_VISIBLE,
                                 RECT{40, 40, 40 + kWidth + 20, 40 + kHeight + 20}};
    CTContainer root;
    HFONT font = nullptr;
    kvtest::DibCanvas screen{kWidth + 20, kHeight + 20};
};

TEST_P(AppendLayoutTest, EachAddShowsWhatAFullLayoutShows)
{
    const FillCase& c = GetParam();
    CTScrollView* view = c.make(&root, font);
    PaintAll(screen);
    host.Pump();
    host.Clear();
    kvtest::DibCanvas full(kWidth + 20, kHeight + 20);
    for (int i = 0; i < kAdds; ++i) {
        if (i == kScrollAt) {
            ASSERT_TRUE(view->GetScrollBar(1)->IsVisible());
            view->GetScrollBar(1)->SetScrollPos(45, 0);
            view->Relayout();
            PaintAll(screen);
        }
        c.add(view, i);
        const Layout added = Capture(c, view);
        PaintInvalid();
        view->Relayout();
        EXPECT_TRUE(added == Capture(c, view)) << c.name << ": layout differs after add " << i;
        PaintAll(full);
        const std::string difference = FirstDifference(screen, full);
        EXPECT_EQ("", difference) << c.name << ": paint differs after add " << i;
        if (!difference.empty()) {
            screen.Save((kvtest::ProgramDir() + L"append_layout_partial.png").c_str());
            full.Save((kvtest::ProgramDir() + L"append_layout_full.png").c_str());
            return;
        }
    }
    EXPECT_TRUE(host.Matches({})) << c.name << ": an add reported something";
}

INSTANTIATE_TEST_SUITE_P(Views, AppendLayoutTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
