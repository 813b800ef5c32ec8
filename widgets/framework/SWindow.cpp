/*
 * Skins an existing window once SubclassWindow has run. It removes the system caption, keeps a
 * resizable frame, moves the direct children below a new caption bar and builds a root view
 * container. WindowProc answers the non-client messages itself: it paints no frame, grows the
 * client area over the frame and does its own hit testing, then hands every message it does not
 * return early on to the container. A caption button acts through a press (OnLButtonDown) followed
 * by a release (OnLButtonUp), and the release posts system commands. Closing can first run a fade
 * driven by a timer until alpha drops below zero.
 */
#include "SWindow.h"

#include <cstddef>
#include <new>
#include <vector>

namespace {
// Fade period. Alpha starts at 255 and drops 25.5 per tick, so ten ticks show 255, 229, 203 … 21
// and the eleventh closes the window, about 220 ms in all.
const UINT kFadeIntervalMs = 20;
// Visiting order of the caption buttons. OnLButtonUp acts on the first pressed button it meets and
// then stops.
const int kCaptionButtons[4] = {CAPBTN_MAXIMIZE, CAPBTN_MINIMIZE, CAPBTN_CLOSE, CAPBTN_RESTORE};

// Casting through short keeps positions left of or above the primary monitor negative, e.g. 0xFFF6
// becomes -10.
POINT ScreenPoint(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Replaces a picture with a fresh one loaded from a PNG file; a failed load leaves it empty.
int ReloadPicture(CxImage*& picture, const wchar_t* path)
{
    delete picture;
    picture = new (std::nothrow) CxImage;
    // Only a failed allocation gives -1, and it leaves the pointer null, which the draw code
    // checks. A failed load still returns 0.
    if (!picture)
        return -1;
    // A null path leaves a new empty picture in place of the old one.
    if (path)
        picture->Load(path, CXIMAGE_FORMAT_PNG);
    return 0;
}

// rect is filled only for direct children and is in the parent's client coordinates.
struct ChildWindow {
    HWND hwnd;
    bool direct;
    RECT rect;
};

// Passed to RecordChild through the LPARAM of EnumChildWindows.
struct ChildSearch {
    HWND parent;
    std::vector<ChildWindow>* found;
};

// EnumChildWindows visits every descendant, so grandchildren are recorded too but marked not
// direct. Returning TRUE continues the enumeration.
BOOL CALLBACK RecordChild(HWND child, LPARAM lParam)
{
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    // GA_PARENT gives the real parent, so an owner is never mistaken for it.
    ChildWindow record = {child, ::GetAncestor(child, GA_PARENT) == search->parent, {}};
    if (record.direct) {
        ::GetWindowRect(child, &record.rect);
        ::MapWindowPoints(nullptr, search->parent, reinterpret_cast<POINT*>(&record.rect), 2);
    }
    search->found->push_back(record);
    return TRUE;
}
} // namespace

// Offsets of the fields the library's users share.
struct CSWindowLayout {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // These hold only in 32-bit builds and pin the offsets that other code reads. For example, 12
    // + 4 (m_dwInitStyle) + 4 (m_bkColor) + 4 × 4 (the pictures) puts m_pCaptionBar at 36.
    // Reordering or resizing earlier fields breaks the build.
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_dwInitStyle) == 12));
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_pCaptionBar) == 36));
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_container) == 44));
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_hFont) == 44 + sizeof(CTContainer)));
    static_assert(sizeof(void*) != 4 ||
                  (offsetof(CSWindow, m_toolTip) == 48 + sizeof(CTContainer)));
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_bEnableToolTip) ==
                                         48 + sizeof(CTContainer) + sizeof(CSToolTipWindow)));
    // m_bStretch is a bool but takes four bytes because the following int is aligned. The two
    // bools at 80 and 81 are padded the same way, so m_nRoundWidth lands on 84.
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_bStretch) ==
                                         64 + sizeof(CTContainer) + sizeof(CSToolTipWindow)));
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_bClosing) ==
                                         80 + sizeof(CTContainer) + sizeof(CSToolTipWindow)));
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_bCloseAnimateDisabled) ==
                                         81 + sizeof(CTContainer) + sizeof(CSToolTipWindow)));
    static_assert(sizeof(void*) != 4 || (offsetof(CSWindow, m_nRoundWidth) ==
                                         84 + sizeof(CTContainer) + sizeof(CSToolTipWindow)));
#pragma GCC diagnostic pop
};

// Tooltips start enabled, and the corners are rounded 4 by 4.
CSWindow::CSWindow()
    : m_dwInitStyle(0), m_bkColor(0), m_pBackImage(nullptr), m_pLoginBackImage(nullptr),
      m_pBorderImage(nullptr), m_pTransparentImage(nullptr), m_pCaptionBar(nullptr),
      m_bMouseTracked(0), m_hFont(nullptr), m_bEnableToolTip(1), m_nDragEdge(0), m_nMainEdge(0),
      m_bLayered(0), m_bStretch(false), m_nStretchHeight(0), m_bHideBorder(0), m_nAlpha(0),
      m_bClosing(false), m_bCloseAnimateDisabled(false), m_nRoundWidth(4), m_nRoundHeight(4)
{
    // Marks the container as the root of the window's view tree.
    m_container.SetType(VIEW_TYPE_CONTAINER | VIEW_TYPE_ROOT);
}

// The pictures and the caption bar are owned here.
CSWindow::~CSWindow()
{
    delete m_pBackImage;
    delete m_pLoginBackImage;
    delete m_pBorderImage;
    delete m_pTransparentImage;
    delete m_pCaptionBar;
    m_pBackImage = m_pLoginBackImage = m_pBorderImage = m_pTransparentImage = nullptr;
    m_pCaptionBar = nullptr;
}

int CSWindow::SubclassWindow(HWND hwnd)
{
    CBaseWindow::SubclassWindow(hwnd);

    // The descendants are only needed here: the direct children move below the caption bar.
    std::vector<ChildWindow> children;
    // The children are recorded with their current positions before the caption bar exists.
    ChildSearch search = {hwnd, &children};
    ::EnumChildWindows(hwnd, RecordChild, reinterpret_cast<LPARAM>(&search));

    // The dialog's own font becomes the font of the views and of the tooltip.
    m_hFont = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
    m_container.SetFont(m_hFont);
    m_container.SetHwnd(hwnd);
    // Created with an empty rectangle; the OnSize call at the end sizes it.
    m_container.Create(nullptr, VSTYLE_DEFAULT, 0, 0, 0, 0, 0, 0);

    RECT window;
    ::GetWindowRect(hwnd, &window);
    // The original style is kept: its WS_CAPTION decides the caption bar and the caption tests,
    // and its WS_THICKFRAME decides the resize edges. The window itself loses its caption and
    // gains a thick frame so it can be resized, while WM_NCCALCSIZE hides that frame.
    m_dwInitStyle = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
    ::SetWindowLongW(
        hwnd, GWL_STYLE,
        static_cast<LONG>((m_dwInitStyle & ~static_cast<DWORD>(WS_CAPTION)) | WS_THICKFRAME));
    // SWP_FRAMECHANGED below makes the new styles take effect. The window comes out one pixel
    // taller than before.
    DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE));
    exStyle &= ~static_cast<DWORD>(WS_EX_WINDOWEDGE);
    // WS_EX_LAYERED survives only when SetLayered was called before this method.
    if (!m_bLayered)
        exStyle &= ~static_cast<DWORD>(WS_EX_LAYERED);
    ::SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    ::SetWindowPos(hwnd, nullptr, window.left, window.top, window.right - window.left,
                   window.bottom - window.top + 1,
                   SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);

    // The caption bar is created only if the original style had a caption, and only once.
    if ((m_dwInitStyle & WS_CAPTION) && !m_pCaptionBar) {
        m_pCaptionBar = new (std::nothrow) CCaptionBar;
        if (m_pCaptionBar) {
            // The bar's buttons follow the caption, system menu, maximize and minimize bits of the
            // original style.
            m_pCaptionBar->SetButtonStyle(
                m_dwInitStyle & (WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
            m_pCaptionBar->Create(&m_container, 0, 0, 0, 0, 0, 0, 0);
            m_pCaptionBar->SetHwnd(hwnd);
            // Each direct child moves down by the bar's height and keeps its size, e.g. a child at
            // top 10 under a 30-pixel bar ends at 40. Grandchildren move with their parents.
            const int drop = m_pCaptionBar->GetHeight();
            for (const ChildWindow& child : children) {
                if (child.direct)
                    ::SetWindowPos(child.hwnd, nullptr, child.rect.left, child.rect.top + drop, 0,
                                   0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    // Allocated even where no resource is loaded, so builtin builds carry an empty border picture.
    if (!m_pBorderImage)
        m_pBorderImage = new (std::nothrow) CxImage;
#if !defined(WEXEL_BUILTIN)
    if (m_pBorderImage)
        m_pBorderImage->LoadResource(WexelModuleInstance(), MAKEINTRESOURCEW(118), L"PNG",
                                     CXIMAGE_FORMAT_PNG);
#endif

    // Sizes the caption bar, the region and the container to the final window.
    OnSize(hwnd, WM_SIZE, 0, 0);
    return 0;
}

LRESULT CSWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // OnSize always returns 0, so WM_SIZE also reaches the container.
        if (int answer = OnSize(hwnd, message, wParam, lParam))
            return answer;
        break;
    // Returning 1 here means no background erase and no non-client painting; the owner paints
    // everything through Draw.
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        return 1;
    // A maximized window fills the work area, so the taskbar stays visible. It is 2 pixels wider
    // and placed at x = -1, one pixel past each side. Windows with a dialog frame grow by the
    // frame size as well.
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        RECT work;
        if (info && ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
            info->ptMaxSize.x = work.right - work.left + 2;
            info->ptMaxSize.y = work.bottom - work.top;
            info->ptMaxPosition.x = -1;
            info->ptMaxPosition.y = 0;
            if (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) {
                info->ptMaxSize.x += ::GetSystemMetrics(SM_CXDLGFRAME);
                info->ptMaxSize.y += ::GetSystemMetrics(SM_CYDLGFRAME);
            }
        }
        break;
    }
    // Stored for the views; the message still goes on to the container.
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        m_container.SetFont(m_hFont);
        break;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    // rgrc[0] grows outward on each side by the frame size less one pixel, plus a border for
    // dialog frames. With SM_CXFRAME 4 that is 3 pixels per side.
    case WM_NCCALCSIZE:
        if (wParam && lParam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            int dx = ::GetSystemMetrics(SM_CXFRAME) - 1;
            int dy = ::GetSystemMetrics(SM_CYFRAME) - 1;
            if (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) {
                dx += ::GetSystemMetrics(SM_CXBORDER);
                dy += ::GetSystemMetrics(SM_CYBORDER);
            }
            InflateRect(&params->rgrc[0], dx, dy);
        }
        break;
    case WM_NCHITTEST:
        return OnNcHiTest(hwnd, message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        // Only a layered window with a caption bar posts the drag command, and only for a point on
        // the bar.
        if (m_bLayered && m_pCaptionBar) {
            POINT point = ScreenPoint(lParam);
            ::ScreenToClient(hwnd, &point);
            if (m_pCaptionBar->PtInRect(point))
                ::PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(ID_CAPTION_LAYERED_DRAG, VN_CLICKED),
                               0);
        }
        break;
    case WM_TIMER:
        // Other timers, such as those of views, reach the container after the break.
        if (wParam == TIMER_WINDOW_ANIMATE)
            animateClose();
        break;
    case WM_MOUSEMOVE:
        // Leave tracking is armed once per entry. WM_MOUSELEAVE clears the flag, so the next move
        // arms it again.
        if (!m_bMouseTracked) {
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, HOVER_DEFAULT};
            ::TrackMouseEvent(&track);
            m_bMouseTracked = 1;
        }
        OnMouseMove(hwnd, message, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(hwnd, message, wParam, lParam);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(hwnd, message, wParam, lParam);
        break;
    case WM_MOUSELEAVE:
        // Leaving the window re-enables tooltips (a press turns them off), closes the open one and
        // resets the caption buttons. The bar is repainted only when Reset returns nonzero.
        m_bMouseTracked = 0;
        if (m_pCaptionBar) {
            m_bEnableToolTip = 1;
            ActivateToolTip(0);
            if (m_pCaptionBar->Reset())
                ::InvalidateRect(hwnd, m_pCaptionBar->GetRect(), FALSE);
        }
        break;
    // Lets views find the root container from the window handle.
    case WM_VIEW_GETCONTAINER:
        return reinterpret_cast<LRESULT>(&m_container);
    default:
        break;
    }
    // Every message that was not returned above goes to the container, and its answer is returned.
    return m_container.HandleMsg(hwnd, message, wParam, lParam);
}

// Ignores its parameters and reads the window rectangle, not the client rectangle, so
// SubclassWindow and animateClose can call it directly. Without a window, everything is sized to
// zero.
int CSWindow::OnSize(HWND, UINT, WPARAM, LPARAM)
{
    RECT window = {0, 0, 0, 0};
    const bool exists = m_hWnd && ::IsWindow(m_hWnd);
    if (exists)
        ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // The caption bar spans the window width less one pixel.
    if (m_pCaptionBar)
        m_pCaptionBar->SetRect(0, 0, width - 1, m_pCaptionBar->GetHeight());
    // SetWindowRgn takes ownership of the region, so it is not deleted here. The corner ellipse is
    // m_nRoundWidth by m_nRoundHeight.
    if (exists) {
        ::SetWindowRgn(
            m_hWnd, ::CreateRoundRectRgn(0, 0, width, height, m_nRoundWidth, m_nRoundHeight), TRUE);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    m_container.SetRect(0, 0, width, height);
    return 0;
}

// The tests run in order. Caption bar buttons answer HTCLIENT so clicks reach them. Resize edges
// apply only when the original style had a thick frame. Then the container is asked. Any point
// that nothing claims is HTCAPTION and drags the window.
LRESULT CSWindow::OnNcHiTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT point = ScreenPoint(lParam);
    ::ScreenToClient(hwnd, &point);
    if (m_pCaptionBar && m_pCaptionBar->HiTest(point))
        return HTCLIENT;
    if (m_dwInitStyle & WS_THICKFRAME) {
        RECT w;
        ::GetWindowRect(hwnd, &w);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&w), 2);
        // d, the dialog frame width, is both the width of the left strip and the size of its
        // corners.
        const int d = ::GetSystemMetrics(SM_CXDLGFRAME);
        const int x = point.x, y = point.y;
        // The top and bottom bands are 10 pixels deep and leave out 10 pixels at each end.
        const bool inTop = x >= w.left + 10 && x < w.right - 10 && y >= w.top && y < w.top + 10;
        const bool inBottom =
            x >= w.left + 10 && x < w.right - 10 && y >= w.bottom - 10 && y < w.bottom;
        // Only a value of exactly 1 enables all edges. The right strip is 50 wide, its top 10
        // pixels are top-right and its lowest 20 are bottom-right. Example: a 400×300 window,
        // point (395, 290): x ≥ 350 and y ≥ 280 gives HTBOTTOMRIGHT.
        if (m_nDragEdge == 1) {
            if (x >= w.left && x < w.left + d) {
                if (y < w.top + d)
                    return HTTOPLEFT;
                if (y > w.bottom - d)
                    return HTBOTTOMLEFT;
                return HTLEFT;
            }
            if (x >= w.right - 50 && x < w.right) {
                if (y < w.top + 10)
                    return HTTOPRIGHT;
                if (y >= w.bottom - 20)
                    return HTBOTTOMRIGHT;
                return HTRIGHT;
            }
            if (inTop)
                return HTTOP;
            if (inBottom)
                return HTBOTTOM;
        }
        // Only the top and bottom bands apply here.
        if (m_nMainEdge) {
            if (inTop)
                return HTTOP;
            if (inBottom)
                return HTBOTTOM;
        }
    }
    // A nonzero answer from a view wins; zero becomes HTCAPTION.
    LRESULT answer = m_container.HandleMsg(hwnd, message, wParam, lParam);
    return answer ? answer : HTCAPTION;
}

// Reads the live cursor, not the message's point. When it returns false, the point is left
// unchanged.
bool CSWindow::CursorInCaption(POINT& point)
{
    if (!(m_dwInitStyle & WS_CAPTION) || !m_pCaptionBar)
        return false;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    return m_pCaptionBar->PtInRect(point) != 0;
}

void CSWindow::InvalidateButton(const tagButtonInfo* button)
{
    ::InvalidateRect(m_hWnd, &button->rect, FALSE);
}

// Shows hover and a tooltip for the button under the cursor unless it is pressed. Leaving a
// hovered button closes the tooltip and clears its hover.
int CSWindow::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    POINT point;
    if (!CursorInCaption(point))
        return 0;
    for (int type : kCaptionButtons) {
        tagButtonInfo* button = m_pCaptionBar->GetButton(type);
        if (!button)
            continue;
        if (::PtInRect(&button->rect, point)) {
            if (!(button->dwState & VSTATE_PRESSED)) {
                if (m_bEnableToolTip) {
                    // While tooltips are enabled, the tooltip text is set and activated again on
                    // every move over a button.
                    m_toolTip.SetToolTipText(button->szToolTip);
                    ActivateToolTip(1);
                }
                button->dwState |= VSTATE_HOVER;
                InvalidateButton(button);
            }
        } else if (button->dwState & VSTATE_HOVER) {
            m_toolTip.DestroyWindow();
            button->dwState &= ~static_cast<DWORD>(VSTATE_HOVER);
            InvalidateButton(button);
        }
    }
    return 0;
}

int CSWindow::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    POINT point;
    if (!CursorInCaption(point))
        return 0;
    // Tooltips stay off until the mouse leaves the window (WM_MOUSELEAVE turns them back on).
    m_bEnableToolTip = 0;
    m_toolTip.DestroyWindow();
    for (int type : kCaptionButtons) {
        tagButtonInfo* button = m_pCaptionBar->GetButton(type);
        if (!button)
            continue;
        // Every button loses hover and press, then the button under the cursor alone is pressed.
        // The whole bar is repainted.
        button->dwState &= ~static_cast<DWORD>(VSTATE_HOVER | VSTATE_PRESSED);
        if (::PtInRect(&button->rect, point))
            button->dwState |= VSTATE_PRESSED;
    }
    ::InvalidateRect(m_hWnd, m_pCaptionBar->GetRect(), FALSE);
    return 0;
}

// Only a button pressed earlier acts. It goes back to normal even when released elsewhere, but it
// fires only if the cursor is still over it.
int CSWindow::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    POINT point;
    if (!CursorInCaption(point))
        return 0;
    for (int type : kCaptionButtons) {
        tagButtonInfo* button = m_pCaptionBar->GetButton(type);
        if (!button || !(button->dwState & VSTATE_PRESSED))
            continue;
        button->dwState = VSTATE_NORMAL;
        InvalidateButton(button);
        if (!::PtInRect(&button->rect, point))
            continue;
        // Read at release, before the posted minimize or close runs. Its top goes in wParam and
        // its left in lParam of WM_VIEW_WINDOWCMD.
        RECT window;
        ::GetWindowRect(m_hWnd, &window);
        switch (type) {
        // Both buttons toggle by the current zoom state.
        case CAPBTN_MAXIMIZE:
        case CAPBTN_RESTORE:
            ::PostMessageW(m_hWnd, WM_SYSCOMMAND, ::IsZoomed(m_hWnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
            break;
        case CAPBTN_MINIMIZE:
            ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            ::PostMessageW(m_hWnd, WM_VIEW_WINDOWCMD, static_cast<WPARAM>(window.top), window.left);
            break;
        default:
            // The first close click starts the fade unless fading is disabled. A second click
            // during the fade closes at once.
            if (!m_bClosing && !m_bCloseAnimateDisabled)
                showCloseAnimate();
            else
                ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            ::PostMessageW(m_hWnd, WM_VIEW_WINDOWCMD, static_cast<WPARAM>(window.top), window.left);
            break;
        }
        break;
    }
    return 0;
}

// The fade starts fully opaque. The flag m_bClosing makes a later close click skip the fade.
int CSWindow::showCloseAnimate()
{
    m_nAlpha = 255;
    m_bClosing = true;
    ::SetTimer(m_hWnd, TIMER_WINDOW_ANIMATE, kFadeIntervalMs, nullptr);
    return 0;
}

int CSWindow::animateClose()
{
    if (m_nAlpha <= 0) {
        ::KillTimer(m_hWnd, TIMER_WINDOW_ANIMATE);
        OnSize(m_hWnd, WM_SIZE, 0, 0);
        ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    ::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(m_nAlpha), LWA_ALPHA);
    // Each step truncates: 255 − 25.5 = 229.5 becomes 229, and 21 − 25.5 gives -4, which ends the
    // fade on the next tick.
    m_nAlpha = static_cast<int>(m_nAlpha - 25.5);
    return 0;
}

#if defined(WEXEL_BUILTIN)
// This variant always paints a single colour.
int CSWindow::Draw(HDC hdc)
{
    return DrawWindow(hdc, false);
}
#else
int CSWindow::Draw(HDC hdc, bool twoTone)
{
    return DrawWindow(hdc, twoTone);
}
#endif

// Layers are painted in order: background, pictures, caption bar, views, then the border. Returns
// 1 once anything is painted.
int CSWindow::DrawWindow(HDC hdc, bool twoTone)
{
    if (!hdc || ::IsIconic(m_hWnd))
        return 0;
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    RECT c;
    ::GetClientRect(m_hWnd, &c);
    const int clientWidth = c.right - c.left;
    const int clientHeight = c.bottom - c.top;

    if (twoTone) {
        // The split lies 15 pixels below the middle, e.g. a client 400 high at top 0 splits at
        // 215. Both colours are COLORREF values.
        const int split = static_cast<int>(clientHeight * 0.5 + c.top + 15);
        HBRUSH upper = ::CreateSolidBrush(0xFDFDFD);
        HBRUSH lower = ::CreateSolidBrush(0xF5F5F5);
        RECT top = {c.left, c.top, c.right, split};
        RECT bottom = {c.left, split, c.right, c.bottom};
        ::FillRect(hdc, &top, upper);
        ::FillRect(hdc, &bottom, lower);
        ::DeleteObject(upper);
        ::DeleteObject(lower);
    } else {
        HBRUSH back = ::CreateSolidBrush(m_bkColor);
        ::FillRect(hdc, &c, back);
        ::DeleteObject(back);
    }

    // The login picture hides the back and transparent pictures. It is drawn 3 pixels wider than
    // its own width and 213 high.
    if (m_pLoginBackImage) {
        m_pLoginBackImage->Draw(hdc, c.left, c.top, m_pLoginBackImage->GetWidth() + 3, 213);
    } else {
        if (m_pBackImage) {
            // Stretch with a height of 1 or more gives client width by that height. Stretch with a
            // smaller height fills the client. Otherwise the picture keeps its natural size.
            if (m_bStretch && m_nStretchHeight >= 1)
                m_pBackImage->Draw(hdc, c.left, c.top, clientWidth, m_nStretchHeight);
            else if (m_bStretch)
                m_pBackImage->Draw(hdc, c.left, c.top, clientWidth, clientHeight);
            else
                m_pBackImage->Draw(hdc, c.left, c.top);
        }
        // Drawn from x 134 to the right edge of the client.
        if (m_pTransparentImage)
            m_pTransparentImage->Draw(hdc, 134, c.top, c.right - 134, clientHeight);
    }

    // The font is selected only when one is set, and it is restored afterwards.
    HGDIOBJ oldFont = m_hFont ? ::SelectObject(hdc, m_hFont) : nullptr;
    // A partial paint (the owner clips to the update region) leaves out what it cannot touch.
    if (m_pCaptionBar && ::RectVisible(hdc, m_pCaptionBar->GetRect()))
        m_pCaptionBar->Draw(hdc);
    m_container.Draw(hdc);

    // The border is skipped when it is hidden, has no picture, or the repainted area lies wholly
    // inside it.
    if (!m_bHideBorder && m_pBorderImage && BorderVisible(hdc, c))
        DrawBorder(hdc, c);

    if (oldFont)
        ::SelectObject(hdc, oldFont);
    ::SetBkMode(hdc, oldMode);
    return 1;
}

// Example: a 200×100 client with corners 4 gives inner {5,5,195,95}. A clip box {10,10,50,50}
// returns false. An unreadable clip box or a client too small to have an inside returns true.
bool CSWindow::BorderVisible(HDC hdc, const RECT& c) const
{
    // The frame and its corners lie within the corner size plus one of the edges.
    RECT box, inner = c;
    InflateRect(&inner, -(m_nRoundWidth + 1), -(m_nRoundWidth + 1));
    if (::GetClipBox(hdc, &box) == ERROR || ::IsRectEmpty(&inner))
        return true;
    return box.left < inner.left || box.top < inner.top || box.right > inner.right ||
           box.bottom > inner.bottom;
}

int CSWindow::DrawBorder(HDC hdc, const RECT& c)
{
    // Layout of the border picture: corners side by side, each r+1 wide from x 0 and r high, and
    // an edge pixel at (0, r+1). With r = 4 the corners start at x 0, 5, 10 and 15.
    const int r = m_nRoundWidth;
    CxImage edge;
    if (!m_pBorderImage->Crop(0, r + 1, 1, r + 2, &edge))
        return 0;
    // The single edge pixel is stretched into the four sides between the corners.
    edge.Draw(hdc, 0, r, 1, c.bottom - r);
    edge.Draw(hdc, r, 0, c.right - r, 1);
    edge.Draw(hdc, c.right - 2, r, c.right - 1, c.bottom - r);
    edge.Draw(hdc, r, c.bottom - 2, c.right - r, c.bottom - 1);

    // These follow the order of the corner cells in the picture: top-left, bottom-left,
    // bottom-right, top-right. For a 200×100 client with r = 4 they are (0,0), (0,95), (195,95)
    // and (195,0).
    const POINT corners[4] = {
        {0, 0}, {0, c.bottom - r - 1}, {c.right - r - 1, c.bottom - r - 1}, {c.right - r - 1, 0}};
    for (int i = 0; i < 4; ++i) {
        CxImage corner;
        if (m_pBorderImage->Crop(i * (r + 1), 0, i * (r + 1) + r, r, &corner))
            corner.Draw(hdc, corners[i].x, corners[i].y);
    }
    return 0;
}

CTContainer* CSWindow::GetContainer()
{
    return &m_container;
}

CCaptionBar* CSWindow::GetCaptionBar()
{
    return m_pCaptionBar;
}

int CSWindow::SetBackColor(COLORREF color)
{
    m_bkColor = color;
    return 0;
}

// The stretch settings change even when the picture fails to load.
int CSWindow::SetBackImage(const wchar_t* path, bool stretch, int height)
{
    m_bStretch = stretch;
    m_nStretchHeight = height;
    return ReloadPicture(m_pBackImage, path);
}

int CSWindow::SetLoginBackImage(const wchar_t* path)
{
    return ReloadPicture(m_pLoginBackImage, path);
}

// A null path keeps the current picture, whereas SetBackImage with a null path empties it.
int CSWindow::SetTransparentImage(const wchar_t* path)
{
    if (!path)
        return 0;
    return ReloadPicture(m_pTransparentImage, path);
}

int CSWindow::SetDragEdage(int on)
{
    m_nDragEdge = on;
    return 0;
}

int CSWindow::SetMainEdage(int on)
{
    m_nMainEdge = on;
    return 0;
}

int CSWindow::SetLayered(int on)
{
    m_bLayered = on;
    return 0;
}

int CSWindow::HideBorder(int hide)
{
    m_bHideBorder = hide;
    return 0;
}

// One size serves both corner axes. The region follows at the next OnSize and the border at the
// next paint.
int CSWindow::setRoundSize(int size)
{
    m_nRoundWidth = size;
    m_nRoundHeight = size;
    return 0;
}

// Read only when the close button is released.
int CSWindow::disableCloseAnimate(bool disable)
{
    m_bCloseAnimateDisabled = disable;
    return 0;
}

int CSWindow::ActivateToolTip(int on)
{
    if (on) {
        if (!m_toolTip.IsWindow()) {
            // The popup is created on first use and destroyed, not hidden, when turned off.
            m_toolTip.CreateEx(WS_EX_TOOLWINDOW, L"TOOLTIP", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, 0);
        }
        m_toolTip.SetFont(m_hFont);
        m_toolTip.Activate(1);
    } else {
        m_toolTip.DestroyWindow();
    }
    return 0;
}

// Disabling also closes an open tooltip. OnLButtonDown and WM_MOUSELEAVE change the same flag.
int CSWindow::EnableToolTip(int enable)
{
    m_bEnableToolTip = enable;
    if (!enable)
        m_toolTip.DestroyWindow();
    return 0;
}

int CSWindow::IsEnableToolTip()
{
    return m_bEnableToolTip;
}
