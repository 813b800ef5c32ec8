// What a customer-service account's contact tree costs: filling it, one full paint, a hit test,
// a mouse move and one status change, with 10,000 contacts in 50 expanded groups beside the same
// figures with 100 contacts, measured in the same run. The last benchmark prints the ratios
// (10,000 / 100) of the paint and the hit test, which should stay below 2, and the 10,000 fill
// against a plain decode of the same 10,000 avatar files (each record's own picture must be
// decoded when it is added), which should stay at most 1.2.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Container.h"
#include "CxImage.h"
#include "DibCanvas.h"
#include "PngFixture.h"
#include "TreeCtrlEx.h"

namespace {

const int kGroups = 50;
const int kWidth = 300;
const int kHeight = 600;

// Nanoseconds per operation of the benchmarks measured so far, by name and contact count.
std::map<std::pair<std::string, int>, double>& Figures()
{
    static std::map<std::pair<std::string, int>, double> figures;
    return figures;
}

void Note(benchmark::State& state, const char* what, int contacts, double totalNs)
{
    if (state.iterations() > 0)
        Figures()[{what, contacts}] = totalNs / static_cast<double>(state.iterations());
}

// The avatar file every record names.
std::wstring AvatarPath()
{
    return kvtest::ProgramDir() + L"skin\\main2\\head\\1.png";
}

// A hidden host window with a root container holding one tree of kWidth x kHeight.
class TreeWindow {
public:
    TreeWindow()
    {
        m_hwnd = CreateWindowExW(0, L"STATIC", L"tree", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        m_root.SetHwnd(m_hwnd);
        m_root.SetType(VIEW_TYPE_CONTAINER | VIEW_TYPE_ROOT);
        m_root.SetRect(0, 0, kWidth, kHeight);
        m_tree = new CTTreeCtrlEx;
        m_tree->Create(&m_root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 0, 0, kWidth, kHeight, 1);
        m_tree->SetModulePath(kvtest::ProgramDir().c_str());
        m_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
        m_tree->SetFont(m_font);
    }
    ~TreeWindow()
    {
        m_tree->ClearAllTreeSetNode();
        m_root.RemoveAllChildItem();
        DestroyWindow(m_hwnd);
        DeleteObject(m_font);
    }
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    // contacts records in kGroups expanded groups, added one by one; record ids 1 to contacts,
    // every fifth offline.
    void Fill(int contacts)
    {
        const std::wstring border = kvtest::ProgramDir() + L"skin\\main2\\head\\border.png";
        const std::wstring head = AvatarPath();
        for (int g = 0; g < kGroups; ++g) {
            CTreeSetNode* group = m_tree->CreateSetNode(g + 1, 0);
            group->SetNodeText(L"客户分组");
            group->SetHeadImgBorderImg(border.c_str());
            group->SetNodeExpand(1);
        }
        for (int id = 1; id <= contacts; ++id) {
            auto* r = new sTreeNodeInfo{};
            r->nId = id;
            r->byStatus = static_cast<BYTE>(id % 5 == 0 ? 2 : 1);
            lstrcpynW(r->szName, L"买家 buyer", 260);
            lstrcpynW(r->szNote, L"订单已付款，等待发货", 260);
            lstrcpynW(r->szHeadPath, head.c_str(), 260);
            m_tree->AddTreeNode((id - 1) % kGroups + 1, r);
        }
        m_tree->UpdateAllSetNodeText();
        m_tree->Relayout();
    }

    HWND hwnd() const { return m_hwnd; }
    CTContainer& root() { return m_root; }
    CTTreeCtrlEx* tree() const { return m_tree; }

private:
    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
    CTContainer m_root;
    CTTreeCtrlEx* m_tree = nullptr;
};

// The reference of the fill: decoding the avatar files of the same records into pictures made
// and freed the way a group makes and frees them, without any tree. It runs before the fills.
void BM_AvatarDecode(benchmark::State& state)
{
    const int contacts = static_cast<int>(state.range(0));
    const std::wstring head = AvatarPath();
    double ns = 0;
    bool warm = false;
    for (auto _ : state) {
        std::vector<CxImage*> pictures(static_cast<size_t>(contacts), nullptr);
        LARGE_INTEGER f, a, b;
        // The fill that follows finds the heap grown for its pictures: so does the reference.
        if (!warm) {
            for (CxImage*& picture : pictures) {
                picture = new CxImage;
                picture->Load(head.c_str(), CXIMAGE_FORMAT_PNG);
            }
            for (CxImage*& picture : pictures)
                delete picture;
            warm = true;
        }
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&a);
        for (CxImage*& picture : pictures) {
            picture = new CxImage;
            picture->Load(head.c_str(), CXIMAGE_FORMAT_PNG);
        }
        QueryPerformanceCounter(&b);
        ns += (b.QuadPart - a.QuadPart) * 1e9 / f.QuadPart;
        for (CxImage* picture : pictures)
            delete picture;
    }
    Note(state, "decode", contacts, ns);
}
BENCHMARK(BM_AvatarDecode)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TreeFill(benchmark::State& state)
{
    const int contacts = static_cast<int>(state.range(0));
    double ns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TreeWindow>();
        state.ResumeTiming();
        LARGE_INTEGER f, a, b;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&a);
        window->Fill(contacts);
        QueryPerformanceCounter(&b);
        ns += (b.QuadPart - a.QuadPart) * 1e9 / f.QuadPart;
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    Note(state, "fill", contacts, ns);
    state.SetItemsProcessed(state.iterations() * contacts);
}
BENCHMARK(BM_TreeFill)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One full paint of the window's views into an off-screen bitmap: only the visible rows draw.
void BM_TreePaint(benchmark::State& state)
{
    const int contacts = static_cast<int>(state.range(0));
    TreeWindow window;
    window.Fill(contacts);
    kvtest::DibCanvas canvas(kWidth, kHeight);
    window.root().Draw(canvas.hdc());
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    for (auto _ : state)
        window.root().Draw(canvas.hdc());
    QueryPerformanceCounter(&b);
    Note(state, "paint", contacts, (b.QuadPart - a.QuadPart) * 1e9 / f.QuadPart);
}
BENCHMARK(BM_TreePaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The host's question after a click: what lies under the cursor, in the middle of the view.
void BM_TreeHitTest(benchmark::State& state)
{
    const int contacts = static_cast<int>(state.range(0));
    TreeWindow window;
    window.Fill(contacts);
    POINT pt = {kWidth / 2, kHeight / 2 + 30};
    int setId = 0, id = 0;
    if (window.tree()->RbHitTreeNode(pt, setId, id, nullptr) != 2 || id == 0)
        state.SkipWithError("no contact under the point");
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.tree()->RbHitTreeNode(pt, setId, id, nullptr));
        benchmark::DoNotOptimize(window.tree()->DbHitTreeNode(pt, nullptr, nullptr));
    }
    QueryPerformanceCounter(&b);
    Note(state, "hit test", contacts, (b.QuadPart - a.QuadPart) * 1e9 / f.QuadPart);
}
BENCHMARK(BM_TreeHitTest)->Arg(100)->Arg(10000);

// The pointer moving between two rows, routed through the root container.
void BM_TreeMouseMove(benchmark::State& state)
{
    const int contacts = static_cast<int>(state.range(0));
    TreeWindow window;
    window.Fill(contacts);
    const LPARAM rows[2] = {MAKELPARAM(kWidth / 2, kHeight / 2),
                            MAKELPARAM(kWidth / 2, kHeight / 2 + 60)};
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            window.root().HandleMsg(window.hwnd(), WM_MOUSEMOVE, 0, rows[next]));
        next ^= 1;
    }
}
BENCHMARK(BM_TreeMouseMove)->Arg(100)->Arg(10000);

// A contact of the first group going offline and online again, as presence notices arrive.
void BM_TreeStatusChange(benchmark::State& state)
{
    const int contacts = static_cast<int>(state.range(0));
    TreeWindow window;
    window.Fill(contacts);
    int status = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.tree()->ChangeNodeNetStatus(1, 1, status));
        status = status == 2 ? 1 : 2;
    }
}
BENCHMARK(BM_TreeStatusChange)->Arg(100)->Arg(10000);

// The ratios of the figures above: 10,000 contacts against the 100 of the reference.
void BM_TreeRatios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const char* what : {"paint", "hit test"}) {
        const double big = Figures()[{what, 10000}];
        const double small = Figures()[{what, 100}];
        if (small > 0)
            state.counters[std::string(what) + " 10000/100"] = big / small;
    }
    state.counters["paint ms at 10000"] = Figures()[{"paint", 10000}] / 1e6;
    const double fill = Figures()[{"fill", 10000}];
    const double decode = Figures()[{"decode", 10000}];
    if (Figures()[{"fill", 100}] > 0)
        state.counters["fill 10000/100"] = fill / Figures()[{"fill", 100}];
    if (decode > 0)
        state.counters["fill/decode at 10000"] = fill / decode;
    state.counters["fill ms at 10000"] = fill / 1e6;
    state.counters["decode ms at 10000"] = decode / 1e6;
}
BENCHMARK(BM_TreeRatios)->Iterations(1);

} // namespace
