#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Button.h"
#include "CaptionBar.h"
#include "DibCanvas.h"
#include "PaintBuffer.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "SWindow.h"
#include "Static.h"

namespace {

// A view that counts how often the paint asks it to draw.
template <class Base> class Counting : public Base {
public:
    int Draw(HDC hdc) override
    {
        ++draws;
        return Base::Draw(hdc);
    }
    int draws = 0;
};

bool NothingRecorded(UINT)
{
    return false;
}

// A skinned overlapped window whose owner paints through the kept buffer, holding a grid of
// buttons and labels that count their paints.
struct PaintedWindow {
    static constexpr int kColumns = 6, kRows = 4;

    PaintedWindow()
    {
        host.onMessage = [this](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
            if (msg == WM_PAINT) {
                ++paints;
                buffer.Paint(host.hwnd(), &skin, false);
                handled = true;
            }
            return 0;
        };
        skin.SubclassWindow(host.hwnd());
        const std::wstring skinDir = kvtest::ProgramDir() + L"skin\\main2\\";
        skin.GetCaptionBar()->SetImage((skinDir + L"caption.png").c_str());
        skin.GetCaptionBar()->SetText(L"局部重画 Partial paint");
        skin.SetBackColor(RGB(0xF5, 0xF5, 0xF5));
        CTContainer* root = skin.GetContainer();
        for (int i = 0; i < kColumns * kRows; ++i) {
            const int x = 20 + (i % kColumns) * 64, y = 50 + (i / kColumns) * 50;
            const WORD id = static_cast<WORD>(100 + i);
            const std::wstring text = L"视图 " + std::to_wstring(i);
            if (i % 2 == 0) {
                auto* button = new Counting<CTButton>;
                button->Create(root, VSTYLE_DEFAULT, 0, x, y, 48, 26, id);
                button->SetImage((skinDir + L"btn.png").c_str());
                button->SetText(text.c_str());
                views.push_back(button);
            } else {
                auto* label = new Counting<CTStatic>;
                label->Create(root, VSTYLE_DEFAULT, 0, x, y, 48, 26, id);
                label->SetText(text.c_str());
                label->SetTextColor(RGB(0x20, 0x40, 0xA0));
                views.push_back(label);
            }
        }
        ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
        UpdateWindow(host.hwnd());
        host.Pump();
    }
    ~PaintedWindow() { skin.GetContainer()->RemoveAllChildItem(); }

    int Draws(int i) const
    {
        CTView* v = views[i];
        if (auto* b = dynamic_cast<Counting<CTButton>*>(v))
            return b->draws;
        return dynamic_cast<Counting<CTStatic>*>(v)->draws;
    }
    std::vector<int> AllDraws() const
    {
        std::vector<int> all;
        for (size_t i = 0; i < views.size(); ++i)
            all.push_back(Draws(static_cast<int>(i)));
        return all;
    }
    // What the screen shows of the client area.
    void Capture(kvtest::DibCanvas& canvas) const
    {
        HDC dc = GetDC(host.hwnd());
        BitBlt(canvas.hdc(), 0, 0, canvas.width(), canvas.height(), dc, 0, 0, SRCCOPY);
        ReleaseDC(host.hwnd(), dc);
    }
    RECT Client() const
    {
        RECT c;
        GetClientRect(host.hwnd(), &c);
        return c;
    }

    kvtest::RecordingWindow host{NothingRecorded, WS_OVERLAPPEDWINDOW, RECT{80, 80, 520, 380}};
    CSWindow skin;
    CPaintBuffer buffer;
    std::vector<CTView*> views;
    int paints = 0;
};

int DifferentPixels(const kvtest::DibCanvas& a, const kvtest::DibCanvas& b)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += a.Rgb(x, y) != b.Rgb(x, y);
    return different;
}

} // namespace

// A change repaints the changed view's rectangle only; the screen then shows exactly what a
// full repaint after the same change shows.
TEST(PaintBuffer, PartialRepaintMatchesAFullRepaint)
{
    struct Case {
        const char* what;
        int view;
        void (*change)(CTView*);
    };
    const Case cases[] = {
        {"button hovered", 8, [](CTView* v) { v->ModifyState(0, VSTATE_HOVER, 1); }},
        {"button pressed", 14, [](CTView* v) { v->ModifyState(0, VSTATE_PRESSED, 1); }},
        {"label text", 9,
         [](CTView* v) {
             static_cast<CTStatic*>(v)->SetText(L"新的文字");
             v->Repaint();
         }},
        {"label hidden", 15, [](CTView* v) { v->SetVisible(0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintedWindow w;
        const RECT client = w.Client();
        ASSERT_GT(w.paints, 0);
        for (int d : w.AllDraws())
            EXPECT_GT(d, 0) << "the first paint draws every view";
        // The system may still expose parts of a window just shown: let that settle first.
        w.host.Pump();
        ValidateRect(w.host.hwnd(), nullptr);
        const std::vector<int> before = w.AllDraws();

        c.change(w.views[c.view]);
        UpdateWindow(w.host.hwnd());
        const std::vector<int> after = w.AllDraws();
        for (size_t i = 0; i < after.size(); ++i) {
            const int drew = after[i] - before[i];
            if (static_cast<int>(i) == c.view)
                EXPECT_LE(drew, 1) << "the changed view";
            else
                EXPECT_EQ(drew, 0) << "view " << i << " lies outside the repainted rectangle";
        }
        kvtest::DibCanvas partial(client.right, client.bottom);
        w.Capture(partial);

        RedrawWindow(w.host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(w.AllDraws()[i], after[i] + 1) << "a full repaint asks every view";
        kvtest::DibCanvas full(client.right, client.bottom);
        w.Capture(full);
        EXPECT_EQ(DifferentPixels(partial, full), 0);
        if (c.view == 8) {
            EXPECT_TRUE(full.Save((kvtest::ProgramDir() + L"partial-paint.png").c_str()));
        }
    }
}

// The kept bitmap follows the client size: after a resize the whole new area is painted.
TEST(PaintBuffer, ResizedWindowIsPaintedWhole)
{
    PaintedWindow w;
    SetWindowPos(w.host.hwnd(), nullptr, 0, 0, 600, 420,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(w.host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT client = w.Client();
    kvtest::DibCanvas grown(client.right, client.bottom);
    w.Capture(grown);
    // The background colour reaches the new bottom-right corner's neighbourhood.
    EXPECT_EQ(grown.Rgb(client.right - 20, client.bottom - 20), 0xF5F5F5u);
}
