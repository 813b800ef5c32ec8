/*
 * Exercises the window and control hosting helpers: a CWindowImpl subclass routed through a static
 * message map, AtlCenterWindow's choice of what to centre on, and the AtlAxWin host window that
 * creates a COM control named by its window text. MappedWindow appends to log from each handler,
 * so a test can check which map row handled a message and in what order. The hosting tests hold a
 * COM apartment through ComApartment for their whole run and call AtlAxWinInit before creating
 * host windows.
 */
#include <windows.h>

#include <exdisp.h>
#include <objbase.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AtlAxHost.h"
#include "AtlWin.h"

namespace {

// Pairs CoInitialize with CoUninitialize for the scope of one test; the result of CoInitialize is
// not checked.
struct ComApartment {
    ComApartment() { CoInitialize(nullptr); }
    ~ComApartment() { CoUninitialize(); }
};

// A window class whose map records what reached which row.
class MappedWindow : public CWindowImpl<MappedWindow> {
public:
    static const wchar_t* GetWndClassName() { return L"KVTestMappedWindow"; }
    static const CMessageMapEntry<MappedWindow> kMessageMap[];
    static const size_t kMessageMapSize;

    // Logs the notification code (the high word of wParam) and returns 55, so the caller can tell
    // this row answered.
    LRESULT OnCommand5(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        log.push_back("5:" + std::to_string(HIWORD(wParam)));
        return 55;
    }
    // Logs the control id (the low word of wParam) and returns 77, which marks the catch-all row.
    LRESULT OnAnyCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        log.push_back("any:" + std::to_string(LOWORD(wParam)));
        return 77;
    }
    // Declines: the message goes on to default processing.
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        log.push_back("settext");
        handled = FALSE;
        return 0;
    }
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&)
    {
        // Records whether m_hWnd is already set when WM_CREATE arrives; the test expects "create
        // bound".
        log.push_back(m_hWnd ? "create bound" : "create unbound");
        return 0;
    }
    // Expected as the last log entry, after DestroyWindow.
    void OnFinalMessage(HWND) override { log.push_back("final"); }

    std::vector<std::string> log;
};

// WM_COMMAND appears twice: id 5 must reach OnCommand5 rather than the kAnyId row, while id 6
// falls to OnAnyCommand. Other messages use 0 as the id.
const CMessageMapEntry<MappedWindow> MappedWindow::kMessageMap[] = {
    {WM_CREATE, 0, &MappedWindow::OnCreate},
    {WM_COMMAND, 5, &MappedWindow::OnCommand5},
    {WM_COMMAND, CMessageMapEntry<MappedWindow>::kAnyId, &MappedWindow::OnAnyCommand},
    {WM_SETTEXT, 0, &MappedWindow::OnSetText},
};
const size_t MappedWindow::kMessageMapSize = std::size(kMessageMap);

RECT WindowRect(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

} // namespace

TEST(AtlWindow, MessageMapRowsByMessageAndId)
{
    MappedWindow window;
    ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 200, 100}, L"mapped", WS_POPUP));
    const HWND hwnd = window;
    // MAKEWPARAM(5, 0xF5) is id 5 with code 0xF5, which is logged as "5:245".
    EXPECT_EQ(55, SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(5, 0xF5), 0));
    EXPECT_EQ(77, SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(6, 0), 0));
    // A declined row lets the default procedure store the text.
    SetWindowTextW(hwnd, L"new");
    wchar_t text[16];
    GetWindowTextW(hwnd, text, 16);
    EXPECT_STREQ(L"new", text);
    window.DestroyWindow();
    // After DestroyWindow the object is unbound, and the log must already end with "final".
    EXPECT_EQ(nullptr, window.m_hWnd);
    const std::vector<std::string> expected = {"create bound", "5:245", "any:6", "settext",
                                               "final"};
    EXPECT_EQ(expected, window.log);
    // A second window of the same object after the first ended.
    EXPECT_TRUE(window.Create(nullptr, RECT{0, 0, 10, 10}, L"", WS_POPUP));
    window.DestroyWindow();
}

TEST(AtlWindow, CenterWindowOnOwnerWorkAreaAndParent)
{
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, owner, nullptr,
                                 nullptr, nullptr);
    // The owner is 400 x 300 at (100, 100), so its centre is (300, 250). Taking half of the 200 x
    // 100 window away gives the expected (200, 200).
    ASSERT_TRUE(AtlCenterWindow(owned));
    RECT r = WindowRect(owned);
    EXPECT_EQ(200, r.left);
    EXPECT_EQ(200, r.top);

    // A hidden owner does not count: the work area's centre.
    ShowWindow(owner, SW_HIDE);
    ASSERT_TRUE(AtlCenterWindow(owned));
    r = WindowRect(owned);
    // Work area centre minus half the window size: 100 across, 50 down.
    EXPECT_EQ((work.left + work.right) / 2 - 100, r.left);
    EXPECT_EQ((work.top + work.bottom) / 2 - 50, r.top);

    // Centred on itself beyond the work area: moved only as far as needed to lie inside.
    SetWindowPos(owned, nullptr, work.right - 50, work.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // With its left at work.right - 50, the 200-wide window stays in place when centred on itself,
    // then moves left until its right edge meets the work area: left becomes work.right - 200. Its
    // top is already inside, so it keeps work.top + 20.
    ASSERT_TRUE(AtlCenterWindow(owned, owned));
    r = WindowRect(owned);
    EXPECT_EQ(work.right - 200, r.left);
    EXPECT_EQ(work.top + 20, r.top);

    // A child centres in its parent's client area.
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 50, owner, nullptr,
                                 nullptr, nullptr);
    // The owner's 400 x 300 client area minus the 100 x 50 child, halved, gives (150, 125).
    // MapWindowPoints turns the screen rectangle into owner client coordinates for the comparison.
    ASSERT_TRUE(AtlCenterWindow(child));
    r = WindowRect(child);
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(150, r.left);
    EXPECT_EQ(125, r.top);
    // A null window is refused.
    EXPECT_FALSE(AtlCenterWindow(nullptr));
    DestroyWindow(owned);
    DestroyWindow(owner);
}

TEST(AtlAxHost, HostsTheWebBrowserAndKeepsItSilent)
{
    ComApartment com;
    ASSERT_TRUE(AtlAxWinInit());
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    // The host's window text is a class id, and the control is created from that text.
    HWND host = CreateWindowExW(0, L"AtlAxWin90", L"{8856F961-340A-11D0-A96B-00C04FD705A2}",
                                WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent, nullptr,
                                AtlModuleInstance(), nullptr);
    ASSERT_NE(nullptr, host);
    IUnknown* control = nullptr;
    // AtlAxGetControl hands back an interface that the test later releases itself.
    ASSERT_EQ(S_OK, AtlAxGetControl(host, &control));
    IWebBrowser2* browser = nullptr;
    ASSERT_EQ(S_OK, control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)));
    EXPECT_EQ(S_OK, browser->put_Silent(VARIANT_TRUE));
    VARIANT_BOOL silent = VARIANT_FALSE;
    EXPECT_EQ(S_OK, browser->get_Silent(&silent));
    EXPECT_EQ(VARIANT_TRUE, silent);
    // The control's in-place site answers with the host window.
    IOleObject* object = nullptr;
    // Walks from the control to its client site and asks the site for its window, which must be
    // the host window itself.
    ASSERT_EQ(S_OK, control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)));
    IOleClientSite* site = nullptr;
    ASSERT_EQ(S_OK, object->GetClientSite(&site));
    ASSERT_NE(nullptr, site);
    IOleWindow* siteWindow = nullptr;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&siteWindow)));
    HWND answered = nullptr;
    EXPECT_EQ(S_OK, siteWindow->GetWindow(&answered));
    EXPECT_EQ(host, answered);
    siteWindow->Release();
    site->Release();
    object->Release();
    browser->Release();
    control->Release();
    DestroyWindow(parent);
    // Destroying the parent also destroys the child host window.
    EXPECT_FALSE(IsWindow(host));
}

TEST(AtlAxHost, WithoutAControlTheHostStaysEmpty)
{
    ComApartment com;
    ASSERT_TRUE(AtlAxWinInit());
    // Starts as a non-null value, so the check below shows that a failed call writes nullptr.
    IUnknown* control = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(E_POINTER, AtlAxGetControl(nullptr, nullptr));
    // An unknown class id, an unknown ProgID, empty text and a malformed id each still create a
    // host window, but one that holds no control. The class name AtlAxWin is used here, and
    // AtlAxWin90 above.
    for (const wchar_t* name :
         {L"{00000000-1111-2222-3333-444444444444}", L"No.Such.ProgId", L"", L"{not a class id"}) {
        HWND host = CreateWindowExW(0, L"AtlAxWin", name, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                    AtlModuleInstance(), nullptr);
        ASSERT_NE(nullptr, host);
        EXPECT_EQ(E_FAIL, AtlAxGetControl(host, &control));
        EXPECT_EQ(nullptr, control);
        DestroyWindow(host);
    }
    // Another class's window has no site, whatever its user data holds.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                                 nullptr);
    // A STATIC window with arbitrary user data must not be taken for a host.
    SetWindowLongPtrW(other, GWLP_USERDATA, 0x1234);
    EXPECT_EQ(E_FAIL, AtlAxGetControl(other, &control));
    DestroyWindow(other);
}
