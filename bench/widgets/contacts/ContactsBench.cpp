// Cost of the contact views as the number of contacts grows, each figure printed beside the
// same measurement for a small tree or list in the same run:
// - the node-view tree: one full walk (the content height), one hit test near the top of the
//   view, and one paint of the visible rows, for 10,000 nodes beside 100;
// - the list box: adding rows one by one, 10,000 beside 1,000.
#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "ListBox.h"
#include "TreeCtrl.h"

namespace {

const int kLeavesPerGroup = 99;

// A tree of 280 x 480 whose nodes come in expanded groups of one group node and 99 leaves,
// built once per size (building relays the tree out at every link).
class TreeFixture {
public:
    explicit TreeFixture(int nodes)
    {
        m_tree.Create(nullptr, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 0, 0, 280, 480, 1);
        CTTreeNode* root = m_tree.GetRootNode();
        const int groups = nodes / (kLeavesPerGroup + 1);
        for (int g = 0; g < groups; ++g) {
            CTTreeNode* group = m_tree.CreateNode();
            group->SetText((L"Group " + std::to_wstring(g)).c_str());
            root->AppendChild(group, 0);
            group->ModifyState(0, NODESTATE_EXPANDED, 0);
            for (int i = 0; i < kLeavesPerGroup; ++i) {
                CTTreeNode* leaf = m_tree.CreateNode();
                leaf->SetText((L"Contact " + std::to_wstring(g * 100 + i)).c_str());
                leaf->SetNoteText(L"note");
                leaf->ModifyState(0, 0x0400, 0);
                group->AppendChild(leaf, 1);
            }
        }
        m_tree.Relayout();
    }
    CTTreeCtrl& tree() { return m_tree; }

    static TreeFixture& Get(int nodes)
    {
        static std::map<int, std::unique_ptr<TreeFixture>> built;
        auto& slot = built[nodes];
        if (!slot)
            slot = std::make_unique<TreeFixture>(nodes);
        return *slot;
    }

private:
    CTTreeCtrl m_tree;
};

void BM_TreeWalk(benchmark::State& state)
{
    CTTreeCtrl& tree = TreeFixture::Get(static_cast<int>(state.range(0))).tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.GetVisibleNodeHeight());
    state.counters["nodes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TreeWalk)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TreeHitTest(benchmark::State& state)
{
    CTTreeCtrl& tree = TreeFixture::Get(static_cast<int>(state.range(0))).tree();
    POINT at = {100, 5 * 25 + 12};
    if (!tree.HiTest(at))
        state.SkipWithError("no node under the point");
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.HiTest(at));
}
BENCHMARK(BM_TreeHitTest)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TreePaint(benchmark::State& state)
{
    CTTreeCtrl& tree = TreeFixture::Get(static_cast<int>(state.range(0))).tree();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 280, 480);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetBkMode(memory, TRANSPARENT);
    for (auto _ : state)
        tree.Draw(memory);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}
BENCHMARK(BM_TreePaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Adds the rows one by one to a fresh list with a scroll bar in a hidden window's view tree.
void BM_ListBoxAddRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = new CTListBox;
        list->Create(nullptr, VSTYLE_DEFAULT | VSTYLE_SCROLL | LBSTYLE_IMAGE, 0, 0, 0, 200, 400, 1);
        state.ResumeTiming();
        for (int i = 0; i < rows; ++i)
            list->AddItem(L"联系人", nullptr, i);
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListBoxAddRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
