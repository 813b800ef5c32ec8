#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptionBar.h"
#include "Container.h"
#include "DibCanvas.h"
#include "PaintBuffer.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "SWindow.h"

namespace painttest {

// A shown skinned window whose owner paints through the kept buffer, clipped to the update
// region, as a program using the skin does. It compares what the screen shows after a paint of
// the update region alone with what a repaint of the whole window shows.
class PaintedHost {
public:
    explicit PaintedHost(const wchar_t* title)
        : m_host(NothingRecorded, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, RECT{60, 60, 600, 480})
    {
        m_host.onMessage = [this](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
            // The views' popups and menus are not what is compared; keep system commands away.
            handled = msg == WM_SYSCOMMAND;
            if (msg == WM_PAINT) {
                m_buffer.Paint(m_host.hwnd(), &m_skin, false);
                handled = true;
            }
            return 0;
        };
        m_skin.SubclassWindow(m_host.hwnd());
        m_skin.GetCaptionBar()->SetImage(Skin(L"caption.png").c_str());
        m_skin.GetCaptionBar()->SetText(title);
        m_skin.SetBackColor(RGB(0xF5, 0xF5, 0xF5));
        m_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
        SendMessageW(m_host.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    }
    ~PaintedHost()
    {
        m_skin.GetContainer()->RemoveAllChildItem();
        DeleteObject(m_font);
    }
    PaintedHost(const PaintedHost&) = delete;
    PaintedHost& operator=(const PaintedHost&) = delete;

    HWND hwnd() const { return m_host.hwnd(); }
    CTContainer* root() { return m_skin.GetContainer(); }
    HFONT font() const { return m_font; }
    RECT Client() const
    {
        RECT c;
        GetClientRect(m_host.hwnd(), &c);
        return c;
    }
    static std::wstring Skin(const wchar_t* name)
    {
        return kvtest::ProgramDir() + L"skin\\main2\\" + name;
    }

    // Mouse input through the window procedure, as the system delivers it.
    void Move(int x, int y) { SendMessageW(hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Down(int x, int y) { SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Up(int x, int y) { SendMessageW(hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void Leave() { SendMessageW(hwnd(), WM_MOUSELEAVE, 0, 0); }

    // Shows the window, paints it whole and lets the system's own exposures settle, so that
    // nothing is left invalid before a change.
    void Show()
    {
        ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
        RedrawWindow(hwnd(), nullptr, nullptr, kWhole);
        m_host.Pump();
        RedrawWindow(hwnd(), nullptr, nullptr, kWhole);
        ValidateRect(hwnd(), nullptr);
    }

    // Paints what the last change left invalid, then the whole window; the number of pixels
    // in which the screen differed between the two.
    int PartialAgainstFull()
    {
        UpdateWindow(hwnd());
        const RECT c = Client();
        kvtest::DibCanvas partial(c.right, c.bottom), full(c.right, c.bottom);
        Capture(partial);
        RedrawWindow(hwnd(), nullptr, nullptr, kWhole);
        Capture(full);
        const int different = Different(partial, full, c);
        if (different != 0) {
            // Kept for a look at what differs.
            partial.Save((kvtest::ProgramDir() + L"partial-paint-failed-partial.png").c_str());
            full.Save((kvtest::ProgramDir() + L"partial-paint-failed-full.png").c_str());
        }
        return different;
    }

    // Invalidates the client area one tile at a time, as other views' changes and uncovered
    // parts of the window do, and paints each; the tiles whose paint left the screen different
    // from a full repaint, as "(x, y)" of their top-left corners.
    std::string TilesAgainstFull(int tile = 53)
    {
        const RECT c = Client();
        RedrawWindow(hwnd(), nullptr, nullptr, kWhole);
        kvtest::DibCanvas full(c.right, c.bottom), partial(c.right, c.bottom);
        Capture(full, c);
        std::string bad;
        for (int y = 0; y < c.bottom; y += tile) {
            for (int x = 0; x < c.right; x += tile) {
                RECT r = {x, y, x + tile, y + tile};
                // The window's background covers the tile first, so a view the tile's paint
                // leaves out shows.
                InvalidateRect(hwnd(), &r, FALSE);
                UpdateWindow(hwnd());
                IntersectRect(&r, &r, &c);
                Capture(partial, r);
                if (Different(partial, full, r) != 0)
                    bad += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
            }
        }
        return bad;
    }

    // What the screen shows of the client area.
    void Capture(kvtest::DibCanvas& canvas) const { Capture(canvas, Client()); }
    void Capture(kvtest::DibCanvas& canvas, const RECT& r) const
    {
        HDC dc = GetDC(hwnd());
        BitBlt(canvas.hdc(), r.left, r.top, r.right - r.left, r.bottom - r.top, dc, r.left, r.top,
               SRCCOPY);
        ReleaseDC(hwnd(), dc);
    }
    bool Save(const wchar_t* file) const
    {
        const RECT c = Client();
        kvtest::DibCanvas shot(c.right, c.bottom);
        Capture(shot);
        return shot.Save((kvtest::ProgramDir() + file).c_str());
    }

private:
    // A repaint of the whole window; the edits' native windows paint themselves.
    static constexpr UINT kWhole = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN;
    static bool NothingRecorded(UINT) { return false; }
    static int Different(const kvtest::DibCanvas& a, const kvtest::DibCanvas& b, const RECT& r)
    {
        int different = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                different += a.Rgb(x, y) != b.Rgb(x, y);
        return different;
    }

    kvtest::RecordingWindow m_host;
    CSWindow m_skin;
    CPaintBuffer m_buffer;
    HFONT m_font = nullptr;
};

// One change a view can show, made the way the user or the program makes it.
struct Step {
    const char* what;
    std::function<void(PaintedHost&, CTView*)> act;
};

// Mouse steps at a point given from the view's top-left corner.
inline Step Hover(int dx, int dy)
{
    return {"hover", [dx, dy](PaintedHost& h, CTView* v) {
                h.Move(v->GetRect()->left + dx, v->GetRect()->top + dy);
            }};
}
inline Step Press(int dx, int dy)
{
    return {"press", [dx, dy](PaintedHost& h, CTView* v) {
                h.Down(v->GetRect()->left + dx, v->GetRect()->top + dy);
            }};
}
inline Step Release(int dx, int dy)
{
    return {"release", [dx, dy](PaintedHost& h, CTView* v) {
                h.Up(v->GetRect()->left + dx, v->GetRect()->top + dy);
            }};
}
inline Step Leave()
{
    return {"leave", [](PaintedHost& h, CTView*) {
                h.Move(2, h.Client().bottom - 2);
                h.Leave();
            }};
}
// The wheel turned down by `notches` (up when negative); it reaches the view that has the focus.
inline Step Wheel(int notches)
{
    return {"wheel", [notches](PaintedHost& h, CTView*) {
                SendMessageW(h.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * notches), 0);
            }};
}
// A click: hover, press and release at one point, each compared.
inline std::vector<Step> Click(int dx, int dy)
{
    return {Hover(dx, dy), Press(dx, dy), Release(dx, dy)};
}

// The picture of the shipped skin folder.
inline std::wstring Skin(const wchar_t* name)
{
    return PaintedHost::Skin(name);
}

// Makes a view of type T at (x, y, cx, cy) in the window's root with the window's font.
template <class T> T* Make(PaintedHost& h, DWORD style, int x, int y, int cx, int cy)
{
    auto* v = new T;
    v->Create(h.root(), style, 0, x, y, cx, cy, 7);
    v->SetFont(h.font());
    return v;
}

// A step that calls the view's own operation.
template <class T> Step Call(const char* what, void (*change)(T*))
{
    return {what, [change](PaintedHost&, CTView* v) { change(static_cast<T*>(v)); }};
}

// Steps one after the other.
inline std::vector<Step> Join(const std::vector<std::vector<Step>>& parts)
{
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
inline std::vector<Step> Join(const std::vector<Step>& a, const std::vector<Step>& b)
{
    return Join(std::vector<std::vector<Step>>{a, b});
}

// One kind of view: how it is made in the window, and the changes it is put through.
struct Kind {
    const char* name;
    std::function<CTView*(PaintedHost&)> make;
    std::vector<Step> steps;
};

// Every change of the kind repaints, partially, exactly what a full repaint shows; so does a
// paint of any small part of the window afterwards. `shot`, when given, names the screenshot
// saved after the changes.
inline void ExpectPartialEqualsFull(const Kind& k, const wchar_t* shot)
{
    PaintedHost h(L"局部重画 Partial paint");
    CTView* view = k.make(h);
    ASSERT_NE(nullptr, view);
    h.Show();
    ASSERT_EQ(0, h.PartialAgainstFull()) << "nothing changed yet";
    for (const Step& s : k.steps) {
        s.act(h, view);
        EXPECT_EQ(0, h.PartialAgainstFull()) << s.what;
    }
    EXPECT_EQ("", h.TilesAgainstFull()) << "tiles painted alone";
    if (shot) {
        EXPECT_TRUE(h.Save(shot));
    }
}

// A kind's name as a test name: its words run together, each begun in capitals.
inline std::string KindTestName(const Kind& k)
{
    std::string name;
    bool wordStart = true;
    for (const char* c = k.name; *c; ++c) {
        const bool alnum =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (alnum)
            name += wordStart && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        wordStart = !alnum;
    }
    return name;
}

// The indexes of a table of kinds as test parameters, each test named after its kind, so that
// every kind runs as its own test and a slow or failing one is named.
inline auto EveryKind(const std::vector<Kind>& (*kinds)())
{
    return ::testing::Range<size_t>(0, kinds().size());
}
template <const std::vector<Kind>& (*kinds)()>
std::string NameOfKind(const ::testing::TestParamInfo<size_t>& info)
{
    return KindTestName(kinds()[info.param]);
}

} // namespace painttest
