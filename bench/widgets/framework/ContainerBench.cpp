// Cost of the two things a skinned window does most: route a mouse move through its window
// procedure and root container to a grid of buttons and labels, and paint itself whole off
// screen and copy the result to the screen. The windows are real and live on the benchmark
// thread; messages are sent to them, so they travel the same path as the user's input.
#include <windows.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Button.h"
#include "CaptionBar.h"
#include "Container.h"
#include "PaintBuffer.h"
#include "SWindow.h"
#include "Static.h"

namespace {

const wchar_t kOwnerClass[] = L"KvContainerBenchOwner";
const wchar_t kSkinProp[] = L"KvContainerBenchSkin";
const wchar_t kPaintsProp[] = L"KvContainerBenchPaints";
const wchar_t kBufferProp[] = L"KvContainerBenchBuffer";
const wchar_t kWholeProp[] = L"KvContainerBenchWhole";

// The grid: 25 columns of 28 x 11 views, 3 pixels apart, below the caption bar.
const int kColumns = 25;
const int kLeft = 10;
const int kTop = 40;
const int kWidth = 28;
const int kHeight = 11;
const int kPitchX = 31;
const int kPitchY = 13;

std::wstring ProgramDir()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1);
}

// The owner's procedure, as a program that uses the skin writes it: the skin draws into the
// owner's kept off-screen buffer what the update region touches, and only that is copied to the
// screen. With the whole-window switch on, the owner does what it did before: a new memory
// bitmap for every paint, the whole client area drawn and copied (the reference figure).
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* skin = static_cast<CSWindow*>(GetPropW(hwnd, kSkinProp));
    if (GetPropW(hwnd, kWholeProp)) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (skin)
            skin->Draw(memory, false);
        BitBlt(dc, 0, 0, rc.right, rc.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(hwnd, &ps);
    } else if (auto* buffer = static_cast<CPaintBuffer*>(GetPropW(hwnd, kBufferProp))) {
        buffer->Paint(hwnd, skin, false);
    }
    const auto paints = reinterpret_cast<INT_PTR>(GetPropW(hwnd, kPaintsProp));
    SetPropW(hwnd, kPaintsProp, reinterpret_cast<HANDLE>(paints + 1));
    return 0;
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// An 800 x 600 skinned main window whose root container holds a grid of push buttons (the
// skin's nine-grid picture and a caption) and labels, alternating like a chessboard.
class GridWindow {
public:
    explicit GridWindow(int views)
    {
        static const bool registered = [] {
            WNDCLASSEXW wc = {};
            wc.cbSize = sizeof wc;
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = OwnerProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = kOwnerClass;
            return RegisterClassExW(&wc) != 0;
        }();
        (void)registered;
        m_hwnd =
            CreateWindowExW(0, kOwnerClass, L"KV 即时通讯", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            0, 0, 800, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        m_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
        m_skin = new CSWindow;
        m_skin->SubclassWindow(m_hwnd);
        SetPropW(m_hwnd, kSkinProp, m_skin);
        SetPropW(m_hwnd, kBufferProp, &m_buffer);
        SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        const std::wstring skinDir = ProgramDir() + L"skin\\main2\\";
        if (CCaptionBar* bar = m_skin->GetCaptionBar()) {
            bar->SetImage((skinDir + L"caption.png").c_str());
            bar->SetText(L"KV 即时通讯");
        }
        m_skin->SetBackColor(RGB(0xF5, 0xF5, 0xF5));
        const std::wstring buttonPicture = skinDir + L"btn.png";
        CTContainer* root = m_skin->GetContainer();
        for (int i = 0; i < views; ++i) {
            const int column = i % kColumns;
            const int row = i / kColumns;
            const int x = kLeft + column * kPitchX;
            const int y = kTop + row * kPitchY;
            const WORD id = static_cast<WORD>(1000 + i);
            const std::wstring text = std::to_wstring(i);
            if ((column + row) % 2 == 0) {
                auto* button = new CTButton;
                button->Create(root, VSTYLE_DEFAULT, 0, x, y, kWidth, kHeight, id);
                button->SetRadius(3);
                button->SetImage(buttonPicture.c_str());
                button->SetText(text.c_str());
            } else {
                auto* label = new CTStatic;
                label->Create(root, VSTYLE_DEFAULT, 0, x, y, kWidth, kHeight, id);
                label->SetText(text.c_str());
                label->SetTextColor(RGB(0x33, 0x33, 0x33));
            }
        }
        ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(m_hwnd);
        Pump();
    }

    ~GridWindow()
    {
        m_skin->GetContainer()->RemoveAllChildItem();
        RemovePropW(m_hwnd, kSkinProp);
        RemovePropW(m_hwnd, kPaintsProp);
        RemovePropW(m_hwnd, kBufferProp);
        RemovePropW(m_hwnd, kWholeProp);
        delete m_skin; // destroys the window
        DeleteObject(m_font);
        Pump();
    }

    GridWindow(const GridWindow&) = delete;
    GridWindow& operator=(const GridWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    CTContainer* root() const { return m_skin->GetContainer(); }
    CSWindow* skin() const { return m_skin; }
    // The owner paints the whole window each time, as before the kept buffer.
    void PaintWhole(bool on) { SetPropW(m_hwnd, kWholeProp, on ? m_hwnd : nullptr); }
    INT_PTR paints() const { return reinterpret_cast<INT_PTR>(GetPropW(m_hwnd, kPaintsProp)); }

    // Centre of the child at this place of the root's list (the last is the top of the z-order
    // and is asked first).
    POINT CentreOfChild(int index) const
    {
        const RECT* r = root()->GetView(index)->GetRect();
        return POINT{(r->left + r->right) / 2, (r->top + r->bottom) / 2};
    }

private:
    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
    CSWindow* m_skin = nullptr;
    CPaintBuffer m_buffer;
};

enum class Pointer { TopView, BottomView, EmptySpace };

// One mouse move sent to the window, resting at one point: over the view the router asks
// first, over the view it asks last (every view above it says no first), or in the gap between
// two grid cells (every view says no).
void BM_ContainerMouseMove(benchmark::State& state, Pointer where)
{
    const int views = static_cast<int>(state.range(0));
    GridWindow window(views);
    CTContainer* root = window.root();
    POINT at = {kLeft + kWidth + 1, kTop + kHeight / 2};
    CTView* expected = nullptr;
    if (where == Pointer::TopView) {
        expected = root->GetView(root->GetChildItemCount() - 1);
        at = window.CentreOfChild(root->GetChildItemCount() - 1);
    } else if (where == Pointer::BottomView) {
        expected = root->GetView(0);
        at = window.CentreOfChild(0);
    }
    const LPARAM lParam = MAKELPARAM(at.x, at.y);
    SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, lParam);
    Pump();
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, lParam));
    if (expected && !(expected->GetState() & VSTATE_HOVER))
        state.SkipWithError("the move did not reach the view under the pointer");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ContainerMouseMove, over_top_view, Pointer::TopView)->Arg(1000);
BENCHMARK_CAPTURE(BM_ContainerMouseMove, over_bottom_view, Pointer::BottomView)->Arg(1000);
// With no views at all, what is left is the window procedure's own share of a move.
BENCHMARK_CAPTURE(BM_ContainerMouseMove, over_empty_space, Pointer::EmptySpace)
    ->Arg(0)
    ->Arg(250)
    ->Arg(1000);

// The root container's router alone, called as the window procedure calls it: the share of a
// move that the views and the router take, without the system's message delivery.
void BM_ContainerRoute(benchmark::State& state, Pointer where)
{
    const int views = static_cast<int>(state.range(0));
    GridWindow window(views);
    CTContainer* root = window.root();
    POINT at = {kLeft + kWidth + 1, kTop + kHeight / 2};
    if (where == Pointer::TopView)
        at = window.CentreOfChild(root->GetChildItemCount() - 1);
    else if (where == Pointer::BottomView)
        at = window.CentreOfChild(0);
    const LPARAM lParam = MAKELPARAM(at.x, at.y);
    const LRESULT expected = root->HandleMsg(window.hwnd(), WM_MOUSEMOVE, 0, lParam);
    if (expected != (where == Pointer::EmptySpace ? 0 : 1))
        state.SkipWithError("the router answered unexpectedly");
    for (auto _ : state)
        benchmark::DoNotOptimize(root->HandleMsg(window.hwnd(), WM_MOUSEMOVE, 0, lParam));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_ContainerRoute, over_top_view, Pointer::TopView)->Arg(1000);
BENCHMARK_CAPTURE(BM_ContainerRoute, over_bottom_view, Pointer::BottomView)->Arg(1000);
BENCHMARK_CAPTURE(BM_ContainerRoute, over_empty_space, Pointer::EmptySpace)->Arg(250)->Arg(1000);

// The pointer crossing the grid diagonally, one cell per move or so: most moves change the
// hover view, which clears and sets the hover state and invalidates both views.
void BM_ContainerMouseSweep(benchmark::State& state)
{
    GridWindow window(static_cast<int>(state.range(0)));
    const int rows = static_cast<int>(state.range(0)) / kColumns;
    std::vector<LPARAM> path;
    for (int step = 0; step < 64; ++step) {
        const int x = kLeft + step * (kColumns * kPitchX) / 64 + kWidth / 2;
        const int y = kTop + step * (rows * kPitchY) / 64 + kHeight / 2;
        path.push_back(MAKELPARAM(x, y));
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, path[next]));
        if (++next == path.size()) {
            // The window would have painted by now; keep the update region from piling up.
            state.PauseTiming();
            ValidateRect(window.hwnd(), nullptr);
            next = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContainerMouseSweep)->Arg(1000);

// One full paint as the system asks for it: the whole client area invalidated and painted at
// once, through the window procedure (the root container sees WM_PAINT first and lets it pass)
// to the owner, which draws into a memory bitmap and copies it to the screen.
void BM_ContainerPaint(benchmark::State& state)
{
    const int views = static_cast<int>(state.range(0));
    GridWindow window(views);
    window.PaintWhole(state.range(1) != 0);
    const INT_PTR before = window.paints();
    for (auto _ : state)
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (window.paints() - before != static_cast<INT_PTR>(state.iterations()))
        state.SkipWithError("not every redraw painted the window");
    RECT rc;
    GetClientRect(window.hwnd(), &rc);
    state.SetLabel(std::to_string(rc.right) + "x" + std::to_string(rc.bottom) + " client");
    state.SetItemsProcessed(state.iterations());
    state.counters["views/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * views,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContainerPaint)
    ->ArgNames({"views", "whole"})
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({1000, 1});

// The paint that follows a hover change: the pointer moves to the neighbouring view, which
// invalidates the two views, and the window paints what is invalid.
void BM_ContainerHoverRepaint(benchmark::State& state)
{
    GridWindow window(static_cast<int>(state.range(0)));
    window.PaintWhole(state.range(1) != 0);
    const LPARAM cells[2] = {MAKELPARAM(kLeft + kWidth / 2, kTop + kHeight / 2),
                             MAKELPARAM(kLeft + kPitchX + kWidth / 2, kTop + kHeight / 2)};
    const INT_PTR before = window.paints();
    int next = 0;
    for (auto _ : state) {
        SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, cells[next]);
        next ^= 1;
        UpdateWindow(window.hwnd());
    }
    if (window.paints() - before != static_cast<INT_PTR>(state.iterations()))
        state.SkipWithError("not every hover change painted the window");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContainerHoverRepaint)->ArgNames({"views", "whole"})->Args({1000, 0})->Args({1000, 1});

// The skin's drawing alone into an 800 x 600 memory bitmap: what the paint costs without the
// window messages, the screen copy and the bitmap's creation.
void BM_ContainerDrawOffscreen(benchmark::State& state)
{
    const int views = static_cast<int>(state.range(0));
    GridWindow window(views);
    RECT rc;
    GetClientRect(window.hwnd(), &rc);
    HDC screen = GetDC(window.hwnd());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    ReleaseDC(window.hwnd(), screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.skin()->Draw(memory, false));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    state.SetItemsProcessed(state.iterations());
    state.counters["views/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * views,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ContainerDrawOffscreen)->Arg(1000);

} // namespace
