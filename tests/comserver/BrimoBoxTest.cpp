#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "BrimoClient.h"
#include "DibCanvas.h"
#include "PngFixture.h"

// The boxes of the server loaded in this process: its class factory, the modal box pressed by
// a watcher thread through the vtable and through IDispatch, and the modeless box that frees
// itself.
using namespace brimotest;

namespace {

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

OLE_HANDLE ToOleHandle(HWND window)
{
    return static_cast<OLE_HANDLE>(reinterpret_cast<UINT_PTR>(window));
}

// The handle of a window that has just been destroyed.
OLE_HANDLE ClosedWindowHandle()
{
    HWND window = CreateWindowExW(0, L"STATIC", L"closed", WS_POPUP, 10, 10, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    DestroyWindow(window);
    return window && !IsWindow(window) ? ToOleHandle(window) : 0;
}

// A handle that never was a window.
const OLE_HANDLE kNotAWindow = 0x7FFF0001;

// The box is made 350 x 160; the skin adds one row when it takes the window over.
const int kBoxWidth = 350;
const int kBoxHeight = 161;

const RECT kLeftButton = {210, 129, 270, 150};
const RECT kRightButton = {280, 129, 340, 150};

class BrimoBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_TRUE(dll.Load());
        IClassFactory* factory = nullptr;
        ASSERT_EQ(S_OK, dll.getClassObject(CLSID_Brimo, IID_IClassFactory,
                                           reinterpret_cast<void**>(&factory)));
        ASSERT_EQ(S_OK,
                  factory->CreateInstance(nullptr, IID_IBrimo, reinterpret_cast<void**>(&brimo)));
        factory->Release();
    }
    void TearDown() override
    {
        if (brimo)
            brimo->Release();
        CoUninitialize();
    }

    // Shows a modal box of `type` through the vtable while the watcher does `action`.
    HRESULT RunModal(ULONG type, BoxAction action, POINT at, BoxWatch& watch,
                     const wchar_t* text = L"要删除这个联系人吗？",
                     const wchar_t* screenshot = nullptr)
    {
        watch.screenshot = screenshot;
        HANDLE watcher = StartWatcher(&watch, action, at);
        BSTR t = text ? SysAllocString(text) : nullptr;
        BSTR c = SysAllocString(L"提示");
        const HRESULT hr = brimo->MessageBox(0, t, c, type);
        SysFreeString(t);
        SysFreeString(c);
        JoinWatcher(watcher);
        return hr;
    }

    BrimoDll dll;
    IBrimo* brimo = nullptr;
};

struct ModalCase {
    ULONG type;
    BoxAction action;
    RECT button;
    HRESULT expected;
    bool pressButtonPlaces = false; // press where the two buttons of a box would be, first
};

// Sets the watch up for a case: presses at both button places before the action.
void PrepareWatch(const ModalCase& c, BoxWatch& watch)
{
    if (c.pressButtonPlaces)
        watch.tries = {Centre(kLeftButton), Centre(kRightButton)};
}

// Each button of each type, and Esc and the close command, which answer 2 in every box.
const ModalCase kModalCases[] = {
    {MB_OK, BoxAction::kClick, kRightButton, 1},
    {MB_OKCANCEL, BoxAction::kClick, kLeftButton, 1},
    {MB_OKCANCEL, BoxAction::kClick, kRightButton, 2},
    {MB_YESNO, BoxAction::kClick, kLeftButton, 6},
    {MB_YESNO, BoxAction::kClick, kRightButton, 7},
    {MB_OK, BoxAction::kClose, {}, 2},
    {MB_YESNO, BoxAction::kEscape, {}, 2},
    // A known code outside the three: icon and text, no button; only Esc ends it.
    {MB_ICONHAND, BoxAction::kEscape, {}, 2},
    {MB_OKCANCEL | MB_ICONQUESTION, BoxAction::kClose, {}, 2},
    // Codes the system's message box does not define: the same box without buttons, on which
    // presses where buttons would be do nothing.
    {0xFFFFFFFF, BoxAction::kEscape, {}, 2, true},
    {0x7FFFFFFF, BoxAction::kClose, {}, 2, true},
    {15, BoxAction::kEscape, {}, 2, true},
};

} // namespace

TEST_F(BrimoBoxTest, ModalBoxAnswersThePressedButtonThroughTheVtable)
{
    for (const ModalCase& c : kModalCases) {
        BoxWatch watch;
        PrepareWatch(c, watch);
        EXPECT_EQ(c.expected,
                  RunModal(c.type, c.action, Centre(c.button), watch, L"要删除这个联系人吗？",
                           c.pressButtonPlaces ? L"message-box-no-buttons.png" : nullptr))
            << "type " << c.type << " action " << static_cast<int>(c.action);
        ASSERT_NE(nullptr, watch.box) << c.type;
        if (c.pressButtonPlaces) {
            // Nothing is drawn where the buttons would be.
            ASSERT_TRUE(watch.shot);
            EXPECT_EQ(0, watch.shot->CountOther(kLeftButton.left - 2, kLeftButton.top - 2,
                                                kRightButton.right + 2, kRightButton.bottom + 2,
                                                0xFFFFFF))
                << c.type;
        }
        EXPECT_EQ(kBoxWidth, watch.window.right - watch.window.left) << c.type;
        EXPECT_EQ(kBoxHeight, watch.window.bottom - watch.window.top) << c.type;
        EXPECT_TRUE(watch.topmost) << c.type;
        EXPECT_EQ(L"提示", watch.caption);
        EXPECT_FALSE(IsWindow(watch.box));
    }
}

TEST_F(BrimoBoxTest, ModalBoxIsOwnedByTheActiveWindowOfTheCaller)
{
    // No active window: no owner.
    ASSERT_EQ(nullptr, GetActiveWindow());
    BoxWatch alone;
    EXPECT_EQ(1, RunModal(MB_OK, BoxAction::kClick, Centre(kRightButton), alone));
    EXPECT_EQ(nullptr, alone.owner);

    // The caller's active window owns the box; the parent argument plays no part.
    HWND active = CreateWindowExW(0, L"STATIC", L"caller", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 300, 10, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, active);
    SetActiveWindow(active);
    ASSERT_EQ(active, GetActiveWindow());
    BoxWatch watch;
    HANDLE watcher = StartWatcher(&watch, BoxAction::kClick, Centre(kRightButton));
    BSTR text = SysAllocString(L"x");
    EXPECT_EQ(7, brimo->MessageBox(ToOleHandle(other), text, text, MB_YESNO));
    SysFreeString(text);
    JoinWatcher(watcher);
    EXPECT_EQ(active, watch.owner);
    DestroyWindow(other);
    DestroyWindow(active);
}

TEST_F(BrimoBoxTest, ModalBoxAnswersThePressedButtonThroughIDispatch)
{
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(S_OK, brimo->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    UINT count = 0;
    EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    DISPID ids[2] = {};
    LPOLESTR names[2] = {const_cast<LPOLESTR>(L"ShowBrimo"), const_cast<LPOLESTR>(L"MessageBox")};
    EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, &names[0], 1, 0, &ids[0]));
    EXPECT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, &names[1], 1, 0, &ids[1]));
    EXPECT_EQ(1, ids[0]);
    EXPECT_EQ(2, ids[1]);
    LPOLESTR unknown = const_cast<LPOLESTR>(L"NoSuchMethod");
    DISPID none = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, dispatch->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &none));

    for (const ModalCase& c : kModalCases) {
        BoxWatch watch;
        PrepareWatch(c, watch);
        HANDLE watcher = StartWatcher(&watch, c.action, Centre(c.button));
        LONG button = 0;
        EXPECT_EQ(S_OK, InvokeMessageBox(dispatch, L"通过IDispatch调用", L"提示", c.type, &button));
        JoinWatcher(watcher);
        EXPECT_EQ(c.expected, button) << "type " << c.type;
        EXPECT_NE(nullptr, watch.box);
    }

    // The modeless box's window comes back as the [out, retval] result.
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(S_OK, InvokeBrimo(dispatch, L"ShowBrimo", L"无模式", L"提示", MB_OK, &result));
    VARIANT handle;
    VariantInit(&handle);
    ASSERT_EQ(S_OK, VariantChangeType(&handle, &result, 0, VT_I4));
    HWND box = reinterpret_cast<HWND>(static_cast<LONG_PTR>(V_I4(&handle)));
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(box, FindBox(GetCurrentThreadId()));
    PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(PumpUntil([box] { return !IsWindow(box); }, 5000));
    dispatch->Release();
}

TEST_F(BrimoBoxTest, ScreenshotOfTheModalBox)
{
    BoxWatch watch;
    EXPECT_EQ(2, RunModal(MB_OKCANCEL, BoxAction::kClick, Centre(kRightButton), watch,
                          L"文件已被删除，是否重新下载？", L"message-box.png"));
    ASSERT_NE(nullptr, watch.box);

    // The caption band (a blue gradient from header1.png stretched over the width, white title
    // on it), the white body, the red icon at (20, 50) and the buttons' frames where the table
    // puts them.
    ASSERT_TRUE(watch.shot);
    const kvtest::DibCanvas& shot = *watch.shot;
    const uint32_t band = shot.Rgb(200, 15);
    EXPECT_GT(band & 0xFF, 0xB0u);                     // blue
    EXPECT_LT((band >> 16) & 0xFF, 0x60u);             // little red
    EXPECT_EQ(band, shot.Rgb(340 - 60, 15));           // the same across the width
    EXPECT_LT(0, shot.CountOther(5, 5, 60, 28, band)); // the title
    EXPECT_EQ(0xFFFFFFu, shot.Rgb(200, 45));
    const uint32_t icon = shot.Rgb(44, 56);
    EXPECT_GT((icon >> 16) & 0xFF, 0xA0u);
    EXPECT_LT(icon & 0xFF, 0x60u);
    for (const RECT& b : {kLeftButton, kRightButton}) {
        EXPECT_NE(0xFFFFFFu, shot.Rgb(b.left + 1, (b.top + b.bottom) / 2)); // frame
        EXPECT_EQ(0xFFFFFFu, shot.Rgb(b.left - 3, (b.top + b.bottom) / 2));
    }
    // The text, centred between 40 and 340 below the icon's top.
    EXPECT_LT(0, shot.CountOther(100, 60, 280, 110, 0xFFFFFF));
    EXPECT_EQ(0, shot.CountOther(72, 100, 200, 125, 0xFFFFFF));
}

TEST_F(BrimoBoxTest, TextsThatAreLongOrMissing)
{
    // A text far longer than the label holds (300 000 characters): wrapped and cut inside the
    // box, which keeps its size and opens at once.
    std::wstring text;
    for (int i = 0; i < 50000; ++i)
        text += L"很长的消息 ";
    BoxWatch watch;
    EXPECT_EQ(1, RunModal(MB_OK, BoxAction::kClick, Centre(kRightButton), watch, text.c_str()));
    EXPECT_EQ(kBoxWidth, watch.window.right - watch.window.left);
    EXPECT_EQ(kBoxHeight, watch.window.bottom - watch.window.top);

    // NULL text and caption show as empty.
    BoxWatch empty;
    HANDLE watcher = StartWatcher(&empty, BoxAction::kClick, Centre(kLeftButton));
    EXPECT_EQ(6, brimo->MessageBox(0, nullptr, nullptr, MB_YESNO));
    JoinWatcher(watcher);
    EXPECT_EQ(L"", empty.caption);
}

TEST_F(BrimoBoxTest, ModalBoxForAParentThatIsNoWindow)
{
    // The handle of a window that has just closed, and one that never was a window: the box is
    // shown all the same, owned by the caller's active window (none here).
    const OLE_HANDLE closed = ClosedWindowHandle();
    ASSERT_NE(0u, closed);
    ASSERT_EQ(nullptr, GetActiveWindow());
    struct {
        OLE_HANDLE parent;
        ULONG type;
        RECT button;
        HRESULT expected;
    } const cases[] = {
        {closed, MB_OKCANCEL, kLeftButton, 1},
        {kNotAWindow, MB_YESNO, kRightButton, 7},
    };
    BSTR text = SysAllocString(L"父窗口已关闭");
    for (const auto& c : cases) {
        BoxWatch watch;
        HANDLE watcher = StartWatcher(&watch, BoxAction::kClick, Centre(c.button));
        EXPECT_EQ(c.expected, brimo->MessageBox(c.parent, text, text, c.type)) << c.parent;
        JoinWatcher(watcher);
        EXPECT_NE(nullptr, watch.box) << c.parent;
        EXPECT_EQ(nullptr, watch.owner) << c.parent;
    }
    SysFreeString(text);
}

TEST_F(BrimoBoxTest, ModelessBoxForAnyParentAndType)
{
    const OLE_HANDLE closed = ClosedWindowHandle();
    ASSERT_NE(0u, closed);
    // The parent stands alone when it is no window; the type plays no part: every box has its
    // OK button, whose press ends it.
    struct {
        OLE_HANDLE parent;
        ULONG type;
    } const cases[] = {
        {closed, MB_OK}, {kNotAWindow, MB_YESNO}, {0, 0xFFFFFFFF}, {closed, 0x7FFFFFFF}, {0, 15},
    };
    BSTR text = SysAllocString(L"对方已接收文件。");
    for (const auto& c : cases) {
        OLE_HANDLE handle = 0;
        ASSERT_EQ(S_OK, brimo->ShowBrimo(c.parent, text, text, c.type, &handle)) << c.type;
        HWND box = reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(handle)));
        ASSERT_TRUE(IsWindowVisible(box)) << c.type;
        EXPECT_EQ(box, FindBox(GetCurrentThreadId())) << c.type;
        EXPECT_EQ(nullptr, GetWindow(box, GW_OWNER)) << c.type;
        const LPARAM at = MAKELPARAM(270, 115);
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(box, WM_LBUTTONUP, 0, at);
        EXPECT_TRUE(PumpUntil([box] { return !IsWindow(box); }, 5000)) << c.type;
    }
    SysFreeString(text);
}

TEST_F(BrimoBoxTest, NullOutPointerIsRefusedWithoutABox)
{
    BSTR text = SysAllocString(L"x");
    EXPECT_EQ(E_POINTER, brimo->ShowBrimo(0, text, text, MB_OK, nullptr));
    EXPECT_EQ(nullptr, FindBox(GetCurrentThreadId()));
    SysFreeString(text);
}

TEST_F(BrimoBoxTest, ModelessBoxFreesItselfAndHoldsTheModule)
{
    EXPECT_EQ(S_FALSE, dll.canUnloadNow()); // the object
    BSTR text = SysAllocString(L"对方已接收文件。");
    BSTR caption = SysAllocString(L"提示");
    OLE_HANDLE handle = 0;
    ASSERT_EQ(S_OK, brimo->ShowBrimo(0, text, caption, MB_OK, &handle));
    HWND box = reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(handle)));
    ASSERT_TRUE(IsWindow(box));
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(0, GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // A second box is independent of the first.
    OLE_HANDLE second = 0;
    ASSERT_EQ(S_OK, brimo->ShowBrimo(0, nullptr, nullptr, 0, &second));
    HWND secondBox = reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(second)));
    EXPECT_NE(box, secondBox);

    // The boxes hold the module after the object is gone.
    brimo->Release();
    brimo = nullptr;
    EXPECT_EQ(S_FALSE, dll.canUnloadNow());

    PumpUntil([] { return false; }, 100);
    // The band of header.png at its natural size under the caption, the grey body, the text
    // on one line in the middle of its view (10, 5)-(250, 80) and the OK button's frame.
    auto shot = Screenshot(box, L"message-box-modeless.png");
    const uint32_t band = shot->Rgb(150, 10);
    EXPECT_GT(band & 0xFF, 0xB0u);
    EXPECT_LT((band >> 16) & 0xFF, 0x60u);
    EXPECT_EQ(0xEEEEEEu, shot->Rgb(20, 95));
    EXPECT_LT(0, shot->CountOther(10, 32, 250, 55, 0xEEEEEE));
    EXPECT_EQ(0, shot->CountOther(10, 60, 250, 80, 0xEEEEEE));
    EXPECT_NE(0xEEEEEEu, shot->Rgb(240, 115));
    EXPECT_EQ(0xEEEEEEu, shot->Rgb(236, 115));

    // The OK button at (240, 105)-(300, 126).
    const LPARAM at = MAKELPARAM(270, 115);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(box, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(PumpUntil([box] { return !IsWindow(box); }, 5000));
    EXPECT_TRUE(IsWindow(secondBox));
    EXPECT_EQ(S_FALSE, dll.canUnloadNow());

    // Closing the second box frees the module.
    PostMessageW(secondBox, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(PumpUntil([secondBox] { return !IsWindow(secondBox); }, 5000));
    EXPECT_EQ(S_OK, dll.canUnloadNow());
    SysFreeString(text);
    SysFreeString(caption);
}

TEST_F(BrimoBoxTest, ClassFactoryAndUnloading)
{
    IClassFactory* factory = nullptr;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, dll.getClassObject(IID_IBrimo, IID_IClassFactory,
                                                            reinterpret_cast<void**>(&factory)));
    EXPECT_EQ(nullptr, factory);
    ASSERT_EQ(S_OK, dll.getClassObject(CLSID_Brimo, IID_IClassFactory,
                                       reinterpret_cast<void**>(&factory)));
    // Aggregation hands out the inner IUnknown only.
    IUnknown* outer = brimo;
    IUnknown* inner = nullptr;
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              factory->CreateInstance(outer, IID_IBrimo, reinterpret_cast<void**>(&inner)));
    ASSERT_EQ(S_OK, factory->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void**>(&inner)));
    IBrimo* aggregated = nullptr;
    EXPECT_EQ(S_OK, inner->QueryInterface(IID_IBrimo, reinterpret_cast<void**>(&aggregated)));
    // Its IUnknown methods are the outer object's.
    IUnknown* identity = nullptr;
    aggregated->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    IUnknown* outerIdentity = nullptr;
    outer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&outerIdentity));
    EXPECT_EQ(outerIdentity, identity);
    identity->Release();
    outerIdentity->Release();
    aggregated->Release();
    inner->Release();

    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    brimo->Release();
    brimo = nullptr;
    factory->Release();
    EXPECT_EQ(S_FALSE, dll.canUnloadNow()); // the server lock
    EXPECT_EQ(S_OK, dll.getClassObject(CLSID_Brimo, IID_IClassFactory,
                                       reinterpret_cast<void**>(&factory)));
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(S_OK, dll.canUnloadNow());
}
