/*
 * Tests that painting through a kept CPaintBuffer redraws only what changed and leaves the screen
 * as a full repaint would. PaintedWindow hosts a skinned window whose WM_PAINT handler counts
 * paints and paints through the buffer, with a grid of buttons and labels that count their own
 * draws. The first tests change one view, update the window, check which views drew, capture the
 * screen, then force a full repaint and require identical pixels. A table of every framework view
 * kind, each with a factory and a list of mouse steps and calls, feeds a parameterised test that
 * runs painttest::ExpectPartialEqualsFull once per kind.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BEdit.h"
#include "Button.h"
#include "ButtonEx.h"
#include "ButtonNum.h"
#include "CaptionBar.h"
#include "Checkbox.h"
#include "ComboBox.h"
#include "DibCanvas.h"
#include "EditVariants.h"
#include "GroupBox.h"
#include "Hyperlink.h"
#include "Image.h"
#include "PaintBuffer.h"
#include "PartialPaint.h"
#include "PasswordEdit.h"
#include "PngFixture.h"
#include "ProgressCtrl.h"
#include "PushButton.h"
#include "RecordingWindow.h"
#include "SButton.h"
#include "SWindow.h"
#include "ScrollBar.h"
#include "Slider.h"
#include "Splitter.h"
#include "Static.h"
#include "StaticEx.h"
#include "TabCtrl.h"
#include "TabCtrlEx.h"
#include "ToolTipView.h"

namespace {

// A view that counts how often the paint asks it to draw.
template <class Base> class Counting : public Base {
public:
    // The count goes up before forwarding, so every draw request is counted whatever Base::Draw
    // returns, and Base's result is passed back unchanged.
    int Draw(HDC hdc) override
    {
        ++draws;
        return Base::Draw(hdc);
    }
    // Read by PaintedWindow::Draws to tell which views a paint reached.
    int draws = 0;
};

// Passed to the RecordingWindow at construction; it answers false for every message id it is
// given.
bool NothingRecorded(UINT)
{
    return false;
}

// A skinned overlapped window whose owner paints through the kept buffer, holding a grid of
// buttons and labels that count their paints.
struct PaintedWindow {
    // 6 by 4 gives 24 views with ids 100 to 123.
    static constexpr int kColumns = 6, kRows = 4;

    PaintedWindow()
    {
        // Set before the skin subclasses the window and before the first show. Every WM_PAINT is
        // therefore counted and painted through the buffer, and handled = true keeps the host from
        // answering it again. Other messages return 0 with handled left untouched.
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
            // Index 7 gives column 1 and row 1, so x = 84 and y = 100. Views are 48 by 26 on a 64
            // by 50 pitch, so no two rectangles overlap or touch.
            const int x = 20 + (i % kColumns) * 64, y = 50 + (i / kColumns) * 50;
            const WORD id = static_cast<WORD>(100 + i);
            const std::wstring text = L"视图 " + std::to_wstring(i);
            // Even indices are buttons and odd ones labels, which is why the cases below use views
            // 8 and 14 as buttons and 9 and 15 as labels.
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
        // UpdateWindow forces the first WM_PAINT at once, and Pump then handles whatever the show
        // queued, so paints is above zero when construction ends.
        ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
        UpdateWindow(host.hwnd());
        host.Pump();
    }
    // The destructor body runs before any member is destroyed, so the children leave the container
    // while the skin and host still exist.
    ~PaintedWindow() { skin.GetContainer()->RemoveAllChildItem(); }

    int Draws(int i) const
    {
        CTView* v = views[i];
        // Every view is either a counting button or a counting label, so a failed button cast
        // means the label cast succeeds.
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
        // Copies the window's client area from its own DC. The canvas size decides how much is
        // copied, starting at the client origin.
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

    // Declared first, so the window exists before the skin and buffer and before the constructor
    // body uses its handle.
    kvtest::RecordingWindow host{NothingRecorded, WS_OVERLAPPEDWINDOW, RECT{80, 80, 520, 380}};
    CSWindow skin;
    CPaintBuffer buffer;
    std::vector<CTView*> views;
    int paints = 0;
};

// Both canvases are walked over a's size, so b must be at least as large; each position whose RGB
// differs counts once.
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
    // Each case uses a fresh window. Views 8 and 14 are buttons, and views 9 and 15 are labels.
    const Case cases[] = {
        {"button hovered", 8, [](CTView* v) { v->ModifyState(0, VSTATE_HOVER, 1); }},
        {"button pressed", 14, [](CTView* v) { v->ModifyState(0, VSTATE_PRESSED, 1); }},
        {"label text", 9,
         [](CTView* v) {
             // Repaint after the text change invalidates the label's rectangle before UpdateWindow
             // paints.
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
        // Clearing the update region ensures that the paint UpdateWindow triggers covers only what
        // the change invalidated.
        ValidateRect(w.host.hwnd(), nullptr);
        const std::vector<int> before = w.AllDraws();

        c.change(w.views[c.view]);
        UpdateWindow(w.host.hwnd());
        const std::vector<int> after = w.AllDraws();
        for (size_t i = 0; i < after.size(); ++i) {
            const int drew = after[i] - before[i];
            // The changed view may draw once or not at all; a label that was just hidden, for
            // instance, is not drawn.
            if (static_cast<int>(i) == c.view)
                EXPECT_LE(drew, 1) << "the changed view";
            else
                EXPECT_EQ(drew, 0) << "view " << i << " lies outside the repainted rectangle";
        }
        kvtest::DibCanvas partial(client.right, client.bottom);
        w.Capture(partial);

        // Invalidates the whole client area and paints at once, so each view's count rises by
        // exactly one.
        RedrawWindow(w.host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(w.AllDraws()[i], after[i] + 1) << "a full repaint asks every view";
        kvtest::DibCanvas full(client.right, client.bottom);
        w.Capture(full);
        EXPECT_EQ(DifferentPixels(partial, full), 0);
        // Only the hovered-button case leaves a screenshot in the program directory.
        if (c.view == 8) {
            EXPECT_TRUE(full.Save((kvtest::ProgramDir() + L"partial-paint.png").c_str()));
        }
    }
}

// The kept bitmap follows the client size: after a resize the whole new area is painted.
TEST(PaintBuffer, ResizedWindowIsPaintedWhole)
{
    PaintedWindow w;
    // Outer size grows from 440 by 300 to 600 by 420, so the client area grows too.
    SetWindowPos(w.host.hwnd(), nullptr, 0, 0, 600, 420,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(w.host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT client = w.Client();
    kvtest::DibCanvas grown(client.right, client.bottom);
    w.Capture(grown);
    // The background colour reaches the new bottom-right corner's neighbourhood.
    EXPECT_EQ(grown.Rgb(client.right - 20, client.bottom - 20), 0xF5F5F5u);
}

namespace {

using namespace painttest;

// Every kind of view of the framework, each through the changes it shows.
const std::vector<Kind>& FrameworkKinds()
{
    // Built once on first call and kept. Each entry holds a name, a factory that creates the view
    // in a PaintedHost, and the steps and named calls to run against it. Step coordinates are
    // offsets from the view's corner: Hover(-200, 10) on the label at x 330 points at window x
    // 130.
    static const std::vector<Kind> kinds = {
        {"picture tab strip",
         [](PaintedHost& h) -> CTView* {
             // The strip stands away from the window's left edge; its tabs start at x = 0, so
             // the first lies partly outside it.
             auto* s = Make<CTTabCtrlEx>(h, VSTYLE_DEFAULT, 40, 60, 300, 40);
             // Hover and press pictures for the tabs, followed by two pages of width 60 with an
             // icon and a selected icon each, and a drop-down arrow on page 0.
             s->SetOverAndDownImage(Skin(L"tabex_hover.png").c_str(),
                                    Skin(L"tabex_down.png").c_str());
             s->InsertPage(L"one", Skin(L"tabex_icon1.png").c_str(),
                           Skin(L"tabex_icon1_on.png").c_str(), 60);
             s->InsertPage(L"two", Skin(L"tabex_icon2.png").c_str(),
                           Skin(L"tabex_icon2_on.png").c_str(), 60);
             s->SetDropDownMenu(0, Skin(L"tabex_arrow.png").c_str(), nullptr);
             return s;
         },
         Join(Click(5, 20),
              {Hover(50, 20), Press(50, 20), Release(50, 20), Hover(5, 20), Leave(),
               Call<CTTabCtrlEx>("moved", [](CTTabCtrlEx* s) { s->SetRect(50, 110, 350, 150); }),
               Call<CTTabCtrlEx>("reset",
                                 [](CTTabCtrlEx* s) {
                                     // Reset and selection are each followed by Repaint so that
                                     // their area is invalidated before the partial paint is
                                     // compared.
                                     s->ReSetTabCtrl();
                                     s->Repaint();
                                 }),
               Call<CTTabCtrlEx>("selected", [](CTTabCtrlEx* s) {
                   s->SetCurSel(0);
                   s->Repaint();
               })})},
        {"extended label tabs",
         [](PaintedHost& h) -> CTView* {
             // The label stands right of its tabs, which are placed from the window's left edge.
             auto* s = Make<CTStaticEx>(h, VSTYLE_DEFAULT, 330, 60, 150, 40);
             // Three tab texts follow, so the rename and selection steps have more than one tab to
             // act on.
             s->SetPersionInfoTab(1);
             s->AddTabText(L"基本资料");
             s->AddTabText(L"联系方式");
             s->AddTabText(L"其他");
             return s;
         },
         {Hover(-200, 10), Press(-200, 10), Release(-200, 10),
          Call<CTStaticEx>("selected", [](CTStaticEx* s) { s->SetCurSelItem(2); }),
          Call<CTStaticEx>("renamed", [](CTStaticEx* s) { s->ModifyTabText(L"新名字", 0); }),
          Call<CTStaticEx>("hidden", [](CTStaticEx* s) { s->SetVisible(0, 1); })}},
        {"extended label switch",
         [](PaintedHost& h) -> CTView* {
             auto* s = Make<CTStaticEx>(h, VSTYLE_DEFAULT, 40, 60, 200, 30);
             s->SetSpecialCustom(1);
             // Two halves and an icon; the two clicks at x 150 and x 40 land on different halves
             // of the 200-wide view.
             s->SetChatInfoImage(Skin(L"switch_left.png").c_str(),
                                 Skin(L"switch_right.png").c_str(),
                                 Skin(L"switch_icon.png").c_str());
             return s;
         },
         Join(Click(150, 15), Click(40, 15))},
        {"extended label triangle and text",
         [](PaintedHost& h) -> CTView* {
             auto* s = Make<CTStaticEx>(h, VSTYLE_DEFAULT, 40, 60, 200, 30);
             s->SetTabCustom(1);
             s->SetText(L"三角");
             return s;
         },
         {Hover(20, 10), Call<CTStaticEx>("text", [](CTStaticEx* s) { s->SetText(L"新"); }),
          Call<CTStaticEx>("hidden", [](CTStaticEx* s) { s->SetVisible(0, 1); })}},
        {"tooltip view",
         [](PaintedHost& h) -> CTView* {
             // The tooltip is later moved to (90, 120) and hidden, so both the old area and the
             // new one must repaint correctly.
             auto* t = Make<CToolTipView>(h, VSTYLE_DEFAULT, 60, 80, 120, 50);
             t->SetText(L"提示 tip");
             return t;
         },
         {Call<CToolTipView>("text",
                             [](CToolTipView* t) {
                                 t->SetText(L"另一个提示");
                                 t->Repaint();
                             }),
          Call<CToolTipView>("moved", [](CToolTipView* t) { t->SetPos(POINT{90, 120}); }),
          Call<CToolTipView>("hidden", [](CToolTipView* t) { t->Show(false); })}},
        {"button",
         [](PaintedHost& h) -> CTView* {
             auto* b = Make<CTButton>(h, VSTYLE_DEFAULT, 40, 60, 90, 28);
             b->SetImage(Skin(L"btn.png").c_str());
             b->SetText(L"按钮");
             return b;
         },
         Join(Click(20, 10), {Leave(), Call<CTButton>("text", [](CTButton* b) {
                                  b->SetText(L"新文字");
                                  b->Repaint();
                              })})},
        {"wide button",
         [](PaintedHost& h) -> CTView* {
             auto* b = Make<CTButtonEx>(h, VSTYLE_DEFAULT, 40, 60, 200, 34);
             b->SetImage(Skin(L"btn_ex.png").c_str());
             b->SetHeadIconFile(Skin(L"switch_icon.png").c_str());
             b->SetText(L"宽按钮");
             return b;
         },
         Join(Click(30, 10), {Leave()})},
        {"number button",
         [](PaintedHost& h) -> CTView* {
             auto* b = Make<CTButtonNum>(h, VSTYLE_DEFAULT, 40, 60, 90, 28);
             b->SetImage(Skin(L"btn.png").c_str());
             b->SetText(L"12");
             return b;
         },
         Join(Click(20, 10), {Leave()})},
        {"push button",
         [](PaintedHost& h) -> CTView* {
             auto* b = Make<CTPushButton>(h, VSTYLE_DEFAULT, 40, 60, 90, 28);
             b->SetImage(Skin(L"btn.png").c_str());
             b->SetText(L"推");
             return b;
         },
         Join(Click(20, 10), {Leave()})},
        {"icon button",
         [](PaintedHost& h) -> CTView* {
             auto* b = Make<CTSButton>(h, VSTYLE_DEFAULT, 40, 60, 90, 28);
             b->SetImage(Skin(L"btn.png").c_str());
             b->SetIconFileEx(Skin(L"sbtn_icons.png").c_str());
             b->SetText(L"图标");
             return b;
         },
         Join(Click(20, 10),
              {Leave(), Call<CTSButton>("icon", [](CTSButton* b) {
                   b->SetCurSel(3);
                   b->Repaint();
               })})},
        {"image",
         [](PaintedHost& h) -> CTView* {
             // With a border picture the image reacts only inside a circle, so the click at (30,
             // 30) is aimed at the middle of the 60-square view.
             auto* i = Make<CTImage>(h, VSTYLE_DEFAULT, 40, 60, 60, 60);
             i->SetImage(Skin(L"head/1.png").c_str());
             i->SetBorderImage(Skin(L"head/border.png").c_str());
             return i;
         },
         Join(Click(30, 30), {Leave()})},
        {"label",
         [](PaintedHost& h) -> CTView* {
             auto* l = Make<CTStatic>(h, VSTYLE_DEFAULT, 40, 60, 120, 24);
             l->SetText(L"标签 label");
             l->SetShowBorder(1);
             return l;
         },
         {Hover(10, 10), Call<CTStatic>("text", [](CTStatic* l) {
              l->SetText(L"别的");
              l->Repaint();
          })}},
        {"link",
         [](PaintedHost& h) -> CTView* {
             auto* l = Make<CTHyperlink>(h, VSTYLE_DEFAULT, 40, 60, 120, 20);
             l->SetText(L"链接 link");
             return l;
         },
         Join(Click(10, 10), {Leave()})},
        {"progress bar",
         [](PaintedHost& h) -> CTView* {
             auto* p = Make<CTProgressCtrl>(h, VSTYLE_DEFAULT, 40, 60, 200, 20);
             p->SetImage(Skin(L"pg.png").c_str());
             p->SetRange(0, 100);
             p->SetPos(30);
             return p;
         },
         {Call<CTProgressCtrl>("position", [](CTProgressCtrl* p) { p->SetPos(70); }),
          Call<CTProgressCtrl>("step", [](CTProgressCtrl* p) { p->StepIt(); })}},
        {"check box",
         [](PaintedHost& h) -> CTView* {
             // The click at x 6 lands on the box picture at the left of the check box.
             auto* c = Make<CTCheckbox>(h, VSTYLE_DEFAULT | CHECKBOX_STYLE_CHECK, 40, 60, 140, 20);
             c->SetImage(Skin(L"checkbox.png").c_str());
             c->SetText(L"记住密码");
             return c;
         },
         Join(Click(6, 10), {Leave(), Call<CTCheckbox>("unchecked", [](CTCheckbox* c) {
                                 c->SetSel(0);
                                 c->Repaint();
                             })})},
        {"radio group",
         [](PaintedHost& h) -> CTView* {
             // The radios are made directly with the group as parent rather than through Make, so
             // each gets the host's font by hand. They sit at x 40, 150 and 260; the click at 40 +
             // 120 = 160 lands on the second.
             auto* g = Make<CTCheckboxGroup>(h, VSTYLE_DEFAULT, 40, 60, 340, 20);
             const wchar_t* names[] = {L"在线", L"忙碌", L"离开"};
             for (int i = 0; i < 3; ++i) {
                 auto* r = new CTCheckbox;
                 r->Create(g, VSTYLE_DEFAULT | CHECKBOX_STYLE_RADIO, 0, 40 + 110 * i, 60, 100, 20,
                           static_cast<WORD>(10 + i));
                 r->SetFont(h.font());
                 r->SetImage(Skin(L"radio.png").c_str());
                 r->SetText(names[i]);
             }
             return g;
         },
         Join(Click(120, 10), {Leave(), Call<CTCheckboxGroup>("selected", [](CTCheckboxGroup* g) {
                                  g->SetCurSel(2);
                                  g->Repaint();
                              })})},
        {"group box",
         [](PaintedHost& h) -> CTView* {
             auto* g = Make<CTGroupBox>(h, VSTYLE_DEFAULT | GROUPBOX_STYLE_ARROW, 40, 60, 240, 120);
             g->SetImage(Skin(L"groupbox.png").c_str());
             g->SetText(L"分组 group");
             return g;
         },
         Join(Click(20, 8), Join(Click(20, 8), {Leave()}))},
        {"tab strip",
         [](PaintedHost& h) -> CTView* {
             // Three pages of width 80 make the strip 240 wide, so the click at x 100 lands on the
             // second page.
             auto* t = Make<CTTabCtrl>(h, VSTYLE_DEFAULT | TABSTYLE_CAPPED, 40, 60, 360, 30);
             t->SetImage(Skin(L"tab_capped.png").c_str());
             t->SetBackImage(Skin(L"tab_back.png").c_str());
             for (const wchar_t* text : {L"最近联系人", L"好友", L"群"})
                 t->InsertPage(text, 80);
             return t;
         },
         Join(Click(100, 15),
              {Leave(), Call<CTTabCtrl>("selected",
                               [](CTTabCtrl* t) {
                                   t->SetCurSel(2);
                                   t->Repaint();
                               }),
               Call<CTTabCtrl>("renamed", [](CTTabCtrl* t) {
                   t->GetPage(0)->SetText(L"改名");
                   t->Repaint();
               })})},
        {"slider",
         [](PaintedHost& h) -> CTView* {
             auto* s = Make<CTSlider>(h, VSTYLE_DEFAULT, 40, 60, 200, 12);
             s->SetImage(Skin(L"slider.png").c_str());
             // Set without repaint (second argument 0) during setup, and later with repaint (1) as
             // a change step.
             s->SetScrollPos(30, 0);
             return s;
         },
         {Hover(60, 6), Press(60, 6), Release(60, 6),
          Call<CTSlider>("position", [](CTSlider* s) { s->SetScrollPos(80, 1); })}},
        {"splitter",
         [](PaintedHost& h) -> CTView* {
             auto* s = Make<CTSplitter>(h, VSTYLE_DEFAULT | SPLITTER_STYLE_TOGGLE, 40, 60, 8, 126);
             s->SetImage(Skin(L"splitter.png").c_str());
             return s;
         },
         Join(Click(4, 60), {Leave()})},
        {"scroll bar",
         [](PaintedHost& h) -> CTView* {
             // The press at y 20 is followed by a move to y 80 before release, so the repaint is
             // checked while dragging inside the bar.
             auto* b = Make<CTScrollBar>(h, VSTYLE_DEFAULT | SBSTYLE_VERT, 40, 60, 10, 200);
             b->SetImage(Skin(L"scrollbar_v.png").c_str());
             b->SetScrollRange(0, 400);
             return b;
         },
         {Hover(5, 20), Press(5, 20), Hover(5, 80), Release(5, 80), Leave(),
          Call<CTScrollBar>("position", [](CTScrollBar* b) { b->SetScrollPos(300, 1); })}},
        {"edit",
         [](PaintedHost& h) -> CTView* {
             auto* e = Make<CTBEdit>(h, VSTYLE_DEFAULT, 40, 60, 240, 30);
             e->SetBorderColor(RGB(0xB8, 0xB8, 0xB8));
             e->SetInitText(L"请输入");
             return e;
         },
         {Hover(20, 15), Leave(), Call<CTBEdit>("text", [](CTBEdit* e) {
              // The new text is followed by Repaint so that the edit's rectangle is invalidated
              // before the compare.
              e->SetWindowTextW(L"文字 text");
              e->Repaint();
          })}},
        {"search edit",
         [](PaintedHost& h) -> CTView* {
             auto* e = Make<CTSEdit>(h, VSTYLE_DEFAULT, 40, 60, 240, 30);
             // An icon wider than the room left of the right edge reaches past the box.
             e->SetImage(Skin(L"search_bg.png").c_str());
             e->SetImageClear(Skin(L"search_clear.png").c_str(),
                              Skin(L"search_clear_hover.png").c_str());
             e->SetInitText(L"搜索");
             return e;
         },
         {Hover(20, 15), Leave(), Call<CTSEdit>("text", [](CTSEdit* e) {
              e->SetWindowTextW(L"张");
              e->Repaint();
          })}},
        {"multi-line edit",
         [](PaintedHost& h) -> CTView* {
             // Only hover and leave are checked for the multi-line edit.
             auto* e = Make<CTMEdit>(h, VSTYLE_DEFAULT | ESTYLE_MULTILINE, 40, 60, 240, 80);
             e->SetBorderColor(RGB(0xB8, 0xB8, 0xB8));
             e->SetInitText(L"多行");
             return e;
         },
         {Hover(20, 15), Leave()}},
        {"password edit",
         [](PaintedHost& h) -> CTView* {
             auto* e = Make<CTBPasswordEdit>(h, VSTYLE_DEFAULT | ESTYLE_PASSWORD, 40, 60, 240, 30);
             e->SetBorderColor(RGB(0xB8, 0xB8, 0xB8));
             e->SetWindowTextW(L"hunter2");
             return e;
         },
         {Hover(20, 15), Leave(), Call<CTBPasswordEdit>("text", [](CTBPasswordEdit* e) {
              e->SetWindowTextW(L"abc");
              e->Repaint();
          })}},
        {"combo box",
         [](PaintedHost& h) -> CTView* {
             // Two items, so selecting index 1 changes what is shown; the hover at x 180 is near
             // the arrow end of the 200-wide box.
             auto* c = Make<CTComboBox>(h, VSTYLE_DEFAULT, 40, 60, 200, 30);
             c->SetImage(Skin(L"combo_arrow.png").c_str());
             c->AddString(L"第一");
             c->AddString(L"第二");
             return c;
         },
         {Hover(180, 15), Leave(), Call<CTComboBox>("selected", [](CTComboBox* c) {
              c->SetCurSel(1);
              c->Repaint();
          })}},
        {"scrolling container",
         [](PaintedHost& h) -> CTView* {
             // Eight 24-high rows start at y 70 on a 30 pitch, so the last one spans 280 to 304,
             // past the container's bottom at 180. Relayout runs after all children exist. The
             // same hover point is used before and after scrolling by 60, so it is over different
             // content each time.
             auto* c = Make<CTContainer>(h, VSTYLE_DEFAULT | VSTYLE_SCROLL, 40, 60, 200, 120);
             c->SetScrollBarImage(Skin(L"scrollbar_v.png").c_str(),
                                  Skin(L"scrollbar_h.png").c_str());
             for (int i = 0; i < 8; ++i) {
                 auto* b = new CTButton;
                 b->Create(c, VSTYLE_DEFAULT, 0, 50, 70 + 30 * i, 120, 24,
                           static_cast<WORD>(20 + i));
                 b->SetImage(Skin(L"btn.png").c_str());
                 b->SetText((L"行 " + std::to_wstring(i)).c_str());
             }
             c->Relayout();
             return c;
         },
         {Hover(30, 20), Call<CTContainer>("scrolled",
                                           [](CTContainer* c) {
                                               c->GetScrollBar(1)->SetScrollPos(60, 1);
                                           }),
          Hover(30, 20), Leave()}},
    };
    // The reference is kept by the parameter generator and the name function, so the vector must
    // outlive the test run, which its static storage ensures.
    return kinds;
}

} // namespace

// One view of every kind, each in its own test, put through each change it can show: the
// screen after the partial repaint equals a full repaint, and so does a repaint of any small
// part of the window. The first kind's window is the screenshot.
class PaintBufferKind : public ::testing::TestWithParam<size_t> {};

TEST_P(PaintBufferKind, RepaintsPartiallyAsWhole)
{
    // Only the first kind passes a screenshot file name; every other kind passes nullptr.
    painttest::ExpectPartialEqualsFull(FrameworkKinds()[GetParam()],
                                       GetParam() == 0 ? L"partial-paint-kinds.png" : nullptr);
}

// One test instance per entry of FrameworkKinds, named by NameOfKind so that a failure names the
// view kind.
INSTANTIATE_TEST_SUITE_P(EveryViewKind, PaintBufferKind, painttest::EveryKind(FrameworkKinds),
                         painttest::NameOfKind<FrameworkKinds>);
