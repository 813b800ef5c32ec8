// Cost of filling, painting and scrolling the classic tree view and the report list view with
// 10,000 items, beside the same work on 100 items measured in the same run. A paint draws only
// what the view shows, so its time should hardly grow with the item count; filling grows with
// the rows inserted (the list) or, because the tree lays out all shown items after every
// insertion, with their square (the tree).
#include <windows.h>

#include <string>

#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include "Container.h"
#include "ListViewCtrl.h"
#include "TreeViewCtrl.h"

namespace {

const int kColumns = 5;
const int kWidth = 480;
const int kHeight = 600;

// The host of every view measured here.
class Host : public bench::Host {
public:
    Host() : bench::Host(kWidth + 40, kHeight + 40) {}
};

CTListViewCtrl* MakeList(Host& host)
{
    auto* list = new CTListViewCtrl;
    list->Create(host.root(), VSTYLE_DEFAULT | VSTYLE_SCROLL | TLVS_ODDROWS, 0, 10, 10, kWidth,
                 kHeight, 1);
    list->SetFont(host.font());
    for (int c = 0; c < kColumns; ++c)
        list->GetHeaderCtrl()->InsertColumn((L"列 " + std::to_wstring(c)).c_str(), 0, 96,
                                            TLVCF_TEXT);
    return list;
}

// One row of five cells, as a caller fills it: the first through InsertItem, the rest through
// SetItem.
void AddRow(CTListViewCtrl* list, int row)
{
    const std::wstring text = L"联系人 " + std::to_wstring(row);
    _TLVITEM cell = {};
    cell.mask = TLVIF_TEXT | TLVIF_PARAM;
    cell.iItem = row;
    cell.pszText = const_cast<wchar_t*>(text.c_str());
    cell.lParam = static_cast<DWORD>(row);
    list->InsertItem(&cell);
    cell.mask = TLVIF_TEXT;
    for (int c = 1; c < kColumns; ++c) {
        cell.iSubItem = c;
        list->SetItem(&cell);
    }
}

CTListViewCtrl* FilledList(Host& host, int rows)
{
    CTListViewCtrl* list = MakeList(host);
    for (int r = 0; r < rows; ++r)
        AddRow(list, r);
    return list;
}

// Groups of 100 contacts under an expanded root, every group expanded.
CTTreeViewCtrl* FilledTree(Host& host, int items)
{
    auto* tree = new CTTreeViewCtrl;
    tree->Create(host.root(), VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 10, kWidth, kHeight, 2);
    tree->SetFont(host.font());
    CTTreeViewItem* root = tree->GetRootItem();
    root->ModifyState(0, TVISTATE_EXPANDED, 0);
    CTTreeViewItem* group = nullptr;
    for (int i = 0; i < items; ++i) {
        if (i % 100 == 0) {
            group =
                root->InsertItem((L"分组 " + std::to_wstring(i / 100)).c_str(), nullptr, nullptr);
            group->ModifyState(0, TVISTATE_EXPANDED, 0);
        }
        group->InsertItem((L"联系人 " + std::to_wstring(i)).c_str(), nullptr, nullptr);
    }
    return tree;
}

void BM_ListInsert(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Host host;
    for (auto _ : state) {
        CTListViewCtrl* list = FilledList(host, rows);
        state.PauseTiming();
        host.root()->RemoveAllChildItem();
        state.ResumeTiming();
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ListInsert)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ListPaint(benchmark::State& state)
{
    Host host;
    CTListViewCtrl* list = FilledList(host, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(list->Draw(host.dc()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListPaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One line down on the vertical bar (the bar's event, the relayout) and the paint after it;
// back to the top at the end of the content.
template <class View> void ScrollStep(benchmark::State& state, Host& host, View* view)
{
    CTScrollBar* bar = view->GetScrollBar(1);
    if (!bar || !bar->IsVisible()) {
        state.SkipWithError("the content does not scroll");
        return;
    }
    const int end = bar->GetScrollInfo()->nMax - static_cast<int>(bar->GetScrollInfo()->nPage);
    for (auto _ : state) {
        if (bar->GetScrollPos() >= end) {
            bar->SetScrollPos(0, 0);
            view->Relayout();
        }
        view->Fire(bar, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 1000);
        view->Draw(host.dc());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ListScrollStep(benchmark::State& state)
{
    Host host;
    ScrollStep(state, host, FilledList(host, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ListScrollStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TreeInsert(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    Host host;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FilledTree(host, items));
        state.PauseTiming();
        host.root()->RemoveAllChildItem();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_TreeInsert)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TreePaint(benchmark::State& state)
{
    Host host;
    CTTreeViewCtrl* tree = FilledTree(host, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->Draw(host.dc()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreePaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TreeScrollStep(benchmark::State& state)
{
    Host host;
    ScrollStep(state, host, FilledTree(host, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TreeScrollStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
