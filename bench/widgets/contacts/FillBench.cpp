// Cost of filling each list and the classic tree one row at a time, as a host fills them: a new
// view placed in a window's view tree, then 100 or 10,000 adds, then the window's first paint
// (the fill is done when the user sees it, so work put off until the paint counts). The
// 100-row fill of the same view, measured in the same run, is the reference of its 10,000-row
// fill; the counter "per_row" makes the two comparable.
//
// A 10,000-row fill also takes new memory for its rows (their layouts are published, so their
// size is fixed), and the 100-row fill reuses freed memory; where a first touch of a page is
// slow (about 15 us in the VMs the figures come from, native code included) that alone can
// outweigh the rest. So each fill also prints "new_MB", the working set it grew by, and
// "fresh_ms", the time to touch that many bytes of freshly committed memory in the same run;
// the last benchmark prints each view's 10,000 / 100 ratio with and without it.
#include <windows.h>

#include <psapi.h>

#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "ContactList.h"
#include "BenchHost.h"
#include "Container.h"
#include "FileProgress.h"
#include "ListBox.h"
#include "ListViewCtrl.h"
#include "SpecialListBox.h"
#include "TreeViewCtrl.h"

namespace {

const int kWidth = 360;
const int kHeight = 480;
const int kColumns = 5;

// The host of every view measured here.
class Host : public bench::Host {
public:
    Host() : bench::Host(kWidth + 20, kHeight + 20) {}
};

std::wstring Numbered(const wchar_t* text, int n)
{
    return text + std::to_wstring(n);
}

// The view a fill starts from: made, placed in the host and given the host's font.
template <class View> View* Place(Host& host, DWORD style)
{
    auto* view = new View;
    view->Create(host.root(), VSTYLE_DEFAULT | VSTYLE_SCROLL | style, 0, 10, 10, kWidth, kHeight,
                 1);
    view->SetFont(host.font());
    return view;
}

void FillListBox(Host& host, int rows)
{
    auto* list = Place<CTListBox>(host, LBSTYLE_IMAGE);
    for (int i = 0; i < rows; ++i)
        list->AddItem(Numbered(L"联系人 ", i).c_str(), nullptr, i);
}

void FillConversations(Host& host, int rows)
{
    auto* list = Place<CTSpecialListBox>(host, 0);
    for (int i = 0; i < rows; ++i)
        list->AddListItem(i + 1, Numbered(L"会话 ", i).c_str(), i % 2, false);
}

void FillSearchResults(Host& host, int rows)
{
    auto* list = Place<CTContactList>(host, 0);
    for (int i = 0; i < rows; ++i)
        list->AddItem(Numbered(L"联系人 ", i).c_str(), L"北京", nullptr, i, 1, i, 0);
}

void FillTransfers(Host& host, int rows)
{
    auto* list = Place<CTFileProgress>(host, 0);
    for (int i = 0; i < rows; ++i)
        list->AddItem(Numbered(L"报告 ", i).append(L".docx").c_str(), i);
}

// Five columns; each row as a caller fills it: the first cell through InsertItem, the rest
// through SetItem.
void FillReport(Host& host, int rows)
{
    auto* list = new CTListViewCtrl;
    list->Create(host.root(), VSTYLE_DEFAULT | VSTYLE_SCROLL | TLVS_ODDROWS, 0, 10, 10, kWidth,
                 kHeight, 1);
    list->SetFont(host.font());
    for (int c = 0; c < kColumns; ++c)
        list->GetHeaderCtrl()->InsertColumn(Numbered(L"列 ", c).c_str(), 0, 96, TLVCF_TEXT);
    for (int r = 0; r < rows; ++r) {
        const std::wstring text = Numbered(L"联系人 ", r);
        _TLVITEM cell = {};
        cell.mask = TLVIF_TEXT | TLVIF_PARAM;
        cell.iItem = r;
        cell.pszText = const_cast<wchar_t*>(text.c_str());
        cell.lParam = static_cast<DWORD>(r);
        list->InsertItem(&cell);
        cell.mask = TLVIF_TEXT;
        for (int c = 1; c < kColumns; ++c) {
            cell.iSubItem = c;
            list->SetItem(&cell);
        }
    }
}

// Expanded groups of 100 items under the expanded root, each group inserted before its items.
void FillTree(Host& host, int items)
{
    auto* tree = Place<CTTreeViewCtrl>(host, 0);
    CTTreeViewItem* root = tree->GetRootItem();
    root->ModifyState(0, TVISTATE_EXPANDED, 0);
    CTTreeViewItem* group = nullptr;
    for (int i = 0; i < items; ++i) {
        if (i % 100 == 0) {
            group = root->InsertItem(Numbered(L"分组 ", i / 100).c_str(), nullptr, nullptr);
            group->ModifyState(0, TVISTATE_EXPANDED, 0);
        }
        group->InsertItem(Numbered(L"联系人 ", i).c_str(), nullptr, nullptr);
    }
}

// Milliseconds of each view's fills and of touching their new memory, by view and row count.
struct Figure {
    double fillMs = 0;
    double freshMs = 0;
};
std::map<std::pair<std::string, int>, Figure>& Figures()
{
    static std::map<std::pair<std::string, int>, Figure> figures;
    return figures;
}

SIZE_T WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

double Now()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * 1e3 / static_cast<double>(frequency.QuadPart);
}

// Milliseconds to commit `bytes` and write once to each of their pages, the best of three.
double FreshTouchMs(SIZE_T bytes)
{
    double best = 0;
    for (int round = 0; round < 3 && bytes > 0; ++round) {
        const double start = Now();
        auto* memory = static_cast<volatile char*>(
            VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!memory)
            return 0;
        for (SIZE_T at = 0; at < bytes; at += 4096)
            memory[at] = 1;
        const double took = Now() - start;
        VirtualFree(const_cast<char*>(memory), 0, MEM_RELEASE);
        if (round == 0 || took < best)
            best = took;
    }
    return best;
}

void Fill(benchmark::State& state, const char* view, void (*fill)(Host&, int))
{
    const int rows = static_cast<int>(state.range(0));
    Host host;
    // One untimed fill first, which also tells how much memory a fill takes.
    const SIZE_T before = WorkingSet();
    fill(host, rows);
    host.root()->Draw(host.dc());
    const SIZE_T after = WorkingSet();
    host.root()->RemoveAllChildItem();
    double filling = 0;
    for (auto _ : state) {
        const double start = Now();
        fill(host, rows);
        host.root()->Draw(host.dc());
        filling += Now() - start;
        state.PauseTiming();
        host.root()->RemoveAllChildItem();
        state.ResumeTiming();
    }
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
    const SIZE_T grown = after > before ? after - before : 0;
    Figure& figure = Figures()[{view, rows}];
    figure.fillMs = filling / static_cast<double>(state.iterations());
    figure.freshMs = FreshTouchMs(grown);
    state.counters["new_MB"] = static_cast<double>(grown) / (1024.0 * 1024.0);
    state.counters["fresh_ms"] = figure.freshMs;
}

#define FILL_BENCH(name, fill)                                                                     \
    void name(benchmark::State& state)                                                             \
    {                                                                                              \
        Fill(state, #fill, fill);                                                                  \
    }                                                                                              \
    BENCHMARK(name)                                                                                \
        ->Arg(100)                                                                                 \
        ->Arg(10000)                                                                               \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->MinTime(0.2)                                                                             \
        ->UseRealTime()

FILL_BENCH(BM_FillListBox, FillListBox);
FILL_BENCH(BM_FillConversations, FillConversations);
FILL_BENCH(BM_FillSearchResults, FillSearchResults);
FILL_BENCH(BM_FillTransfers, FillTransfers);
FILL_BENCH(BM_FillReport, FillReport);
FILL_BENCH(BM_FillTree, FillTree);

// Each view's 10,000-row fill against its 100-row fill ("x"), and the same with the time of
// touching the 10,000-row fill's new memory taken out ("x_net").
void BM_FillRatios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const auto& [key, big] : Figures()) {
        if (key.second != 10000)
            continue;
        const Figure& small = Figures()[{key.first, 100}];
        if (small.fillMs <= 0)
            continue;
        const std::string view = key.first.substr(4);
        state.counters[view + " x"] = big.fillMs / small.fillMs;
        state.counters[view + " x_net"] = (big.fillMs - big.freshMs) / small.fillMs;
    }
}
BENCHMARK(BM_FillRatios)->Iterations(1);

} // namespace
