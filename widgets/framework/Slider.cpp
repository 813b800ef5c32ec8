/*
 * Draws a horizontal slider as a rounded track with a filled part and a thumb image, and turns
 * mouse presses and drags into WM_VIEW_SLIDER messages posted to the host window. Its model is a
 * SCROLLINFO whose position the setters cap to the range; SetScrollInfo also hides the slider when
 * the page is not below the range. GetSliderRect, PositionX and GetThumbRect derive the pixel
 * positions from that model, and Paint and the mouse handlers use them. A press on the thumb
 * starts tracking, moves update the track position, and the release ends tracking.
 */
#include "Slider.h"

#include <algorithm>

#include "ViewPaint.h"

namespace {

const COLORREF kTrack = 0x593A16;
const COLORREF kFill = 0xE9C654;
// kMarginX and kMarginY inset the track inside the view; kThumbHalf is half the thumb's width.
const int kMarginX = 4;
const int kMarginY = 1;
const int kThumbHalf = 3;

} // namespace

// The slider starts with a range of 0 to 100 and only SIF_RANGE set in its mask.
CTSlider::CTSlider()
    : m_info{sizeof(SCROLLINFO), SIF_RANGE, 0, 100, 0, 0, 0}, m_nPressX(0), m_nPressY(0),
      m_nPressPos(0), m_nTimerId(0)
{
    Repaint();
}

CTSlider::~CTSlider() = default;

int CTSlider::SetImage(const wchar_t* path)
{
    // Cuts five pieces out of one image using fixed rectangles; Paint draws piece 4, which is 7 by
    // 7 pixels, as the thumb.
    CxImage picture;
    ViewLoadPng(&picture, path);
    const RECT rects[5] = {
        {0, 0, 2, 5}, {3, 0, 5, 5}, {0, 6, 1, 11}, {2, 6, 3, 11}, {0, 12, 7, 19}};
    for (int i = 0; i < 5; ++i)
        picture.Crop(rects[i], &m_pieces[i]);
    return 0;
}

int CTSlider::SetScrollRange(int min, int max)
{
    m_info.nMin = min;
    m_info.nMax = max;
    m_info.fMask |= SIF_RANGE;
    Repaint();
    return 0;
}

int CTSlider::SetScrollInfo(const SCROLLINFO* info, int redraw)
{
    if (!info)
        return 0;
    if (info->fMask & SIF_RANGE) {
        m_info.nMin = info->nMin;
        m_info.nMax = info->nMax;
        m_info.fMask |= SIF_RANGE;
    }
    // The range is read after any new one is applied, so a page and a position in the same call
    // are checked against the new range.
    const UINT range = static_cast<UINT>(Range());
    if (info->fMask & SIF_PAGE) {
        // The page is kept between the range and 10: with a range of 100, a page of 250 becomes
        // 100 and a page of 3 becomes 10.
        m_info.nPage = std::max(std::min(info->nPage, range), 10u);
        m_info.fMask |= SIF_PAGE;
    }
    if (info->fMask & SIF_POS) {
        int pos = info->nPos;
        // A page that covers the whole range pins the position to 0; otherwise a position above
        // the range is capped to it.
        if (m_info.nPage >= range)
            pos = 0;
        else if (pos > Range())
            pos = Range();
        m_info.nPos = pos;
        m_info.fMask |= SIF_POS;
    }
    if (info->fMask & SIF_TRACKPOS) {
        m_info.nTrackPos = info->nTrackPos;
        m_info.fMask |= SIF_TRACKPOS;
    }
    // Once a page has been set it is at least 10, so from then on a range of 10 or less hides the
    // slider.
    SetVisible(static_cast<int>(m_info.nPage) < Range(), 1);
    if (redraw)
        Repaint();
    return 0;
}

int CTSlider::SetScrollPos(int pos, int redraw)
{
    SCROLLINFO info = {
        sizeof info, SIF_POS, 0, 0, 0, std::clamp(pos, 0, std::max(m_info.nMax, 0)), 0};
    SetScrollInfo(&info, 1);
    if (redraw)
        Repaint();
    return 0;
}

int CTSlider::GetSliderRect(RECT* rect)
{
    if (!rect)
        return 0;
    GetScrollViewRect(rect);
    // Insets the view rectangle by 4 pixels left and right and 1 pixel top and bottom to get the
    // track.
    rect->left += kMarginX;
    rect->right -= kMarginX;
    rect->top += kMarginY;
    rect->bottom -= kMarginY;
    // A view narrower than its margins has a track without width, not a negative one.
    rect->right = std::max(rect->right, rect->left);
    rect->bottom = std::max(rect->bottom, rect->top);
    return 0;
}

int CTSlider::GetSliderHeight()
{
    RECT track;
    GetSliderRect(&track);
    // Returns the track's width, which the drag code divides by.
    return track.right - track.left;
}

int CTSlider::PositionX(int p)
{
    RECT track;
    GetSliderRect(&track);
    const int width = track.right - track.left;
    // An empty range or a zero-width track maps every value to the track's left end, which also
    // avoids a division by zero. Otherwise the map is linear: with the track's left at 10, a width
    // of 100, a range of 200 and p at 50, the result is 10 + 25 = 35.
    if (Range() <= 0 || width <= 0)
        return track.left;
    return track.left + static_cast<int>(static_cast<double>(p) / Range() * width);
}

int CTSlider::GetThumbRect(RECT* rect)
{
    if (!rect)
        return 0;
    RECT track;
    GetSliderRect(&track);
    // While tracking, the thumb follows the drag's track position rather than the committed
    // position.
    const int p = (m_info.fMask & SLIDER_TRACKING) ? m_info.nTrackPos : m_info.nPos;
    const int x = PositionX(p);
    *rect = {x - kThumbHalf, track.top, x + kThumbHalf, track.bottom};
    return 0;
}

int CTSlider::GetThumbHeight()
{
    return 2 * kThumbHalf;
}

void CTSlider::Paint(HDC hdc)
{
    RECT rc, track;
    GetScrollViewRect(&rc);
    GetSliderRect(&track);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Everything is drawn into an off-screen buffer the size of the view, whose origin is the
    // view's top-left corner.
    ViewBuffer buffer(hdc, w, h);
    HDC memory = buffer.dc();
    if (!memory)
        return;
    RECT all = {0, 0, w, h};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int tw = track.right - track.left, th = track.bottom - track.top;
    HBRUSH trackBrush = CreateSolidBrush(kTrack);
    HGDIOBJ oldBrush = SelectObject(memory, trackBrush);
    RoundRect(memory, kMarginX, kMarginY, tw + kMarginX, th + kMarginY, 4, 3);
    SelectObject(memory, oldBrush);
    DeleteObject(trackBrush);
    // Converts the position into buffer coordinates. With the track starting 4 pixels into the
    // view, a value a quarter of the way along a 100-pixel track gives 4 + 25 = 29.
    const int a = PositionX(m_info.nPos) - track.left + kMarginX;
    // At position 0 the fill would have no width, so it is drawn only past the track's start. It
    // is clipped to a rounded region so its corners follow the track.
    if (a > kMarginX) {
        ViewClip clip(memory,
                      CreateRoundRectRgn(kMarginX + 1, kMarginY + 1, a, th + kMarginY, 3, 2));
        HBRUSH fill = CreateSolidBrush(kFill);
        RECT filled = {kMarginX, kMarginY, a, th + kMarginY};
        FillRect(memory, &filled, fill);
        DeleteObject(fill);
    }
    ViewDrawNatural(&m_pieces[4], memory, a - kThumbHalf, kMarginY);
    // White is the transparency key, so the white background filled above is not copied to the
    // target.
    TransparentBlt(hdc, rc.left, rc.top, w, h, memory, 0, 0, w, h, 0xFFFFFF);
}

int CTSlider::Draw(HDC hdc)
{
    if (IsVisible())
        Paint(hdc);
    return 0;
}

LRESULT CTSlider::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A hidden or disabled slider handles no messages.
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    switch (message) {
    case WM_NCHITTEST:
        return ViewHitTestScreen(this, host, lParam);
    case WM_TIMER:
        return OnTimer(host, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(host, message, wParam, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(host, message, wParam, lParam);
    default:
        return 0;
    }
}

LRESULT CTSlider::OnTimer(HWND host, UINT, WPARAM wParam, LPARAM)
{
    // Only this slider's own non-zero timer counts. Each tick replays a press at the cursor's
    // current position, so holding the button repeats the action.
    if (wParam != m_nTimerId || m_nTimerId == 0)
        return 0;
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(host, &cursor);
    OnLButtonDown(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cursor.x, cursor.y));
    return 1;
}

LRESULT CTSlider::OnLButtonDown(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    if (!PtInRect(point))
        return 0;
    RECT thumb, track;
    GetThumbRect(&thumb);
    GetSliderRect(&track);
    // A press on the thumb starts tracking from the current position. A press elsewhere on the
    // track pages left when it is left of the thumb and right otherwise. Any other point inside
    // the view reports SLIDER_MARGIN.
    int code = SLIDER_MARGIN;
    if (::PtInRect(&thumb, point)) {
        m_info.fMask |= SLIDER_TRACKING;
        m_info.nTrackPos = m_info.nPos;
        m_nPressX = point.x;
        m_nPressY = point.y;
        m_nPressPos = m_info.nPos;
        Repaint();
        code = SLIDER_THUMB;
    } else if (::PtInRect(&track, point)) {
        code = point.x > track.left && point.x < thumb.left ? SLIDER_PAGELEFT : SLIDER_PAGERIGHT;
    }
    // Capture is taken only when no window holds it. The code goes out in the low word, with the
    // track position in the high word and the id as lParam.
    ModifyState(0, VSTATE_CAPTURE, 1);
    if (!GetCapture())
        SetCapture(host);
    PostMessageW(host, WM_VIEW_SLIDER, MAKELONG(code, m_info.nTrackPos), m_wId);
    return code;
}

LRESULT CTSlider::OnMouseMove(HWND host, UINT, WPARAM, LPARAM lParam)
{
    if (!(m_info.fMask & SLIDER_TRACKING))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    const int width = GetSliderHeight();
    int now = m_nPressPos;
    if (width > 0)
        now += static_cast<int>(static_cast<double>(point.x - m_nPressX) / width * Range());
    now = std::clamp(now, 0, std::max(Range(), 0));
    m_info.nTrackPos = now;
    PostMessageW(host, WM_VIEW_SLIDER, MAKELONG(SLIDER_THUMB, now), m_wId);
    // During the drag the slider paints straight to the window, but only while VSTATE_PRESSED is
    // set.
    if (m_dwState & VSTATE_PRESSED) {
        HDC hdc = ::GetDC(host);
        Paint(hdc);
        ::ReleaseDC(host, hdc);
    }
    return 1;
}

LRESULT CTSlider::OnLButtonUp(HWND host, UINT, WPARAM, LPARAM)
{
    // A release is handled only while this host window holds capture. Handling it clears the
    // capture state, stops any repeat timer and ends tracking.
    if (GetCapture() != host)
        return 0;
    const bool held = (m_dwState & VSTATE_CAPTURE) != 0;
    ModifyState(VSTATE_CAPTURE, 0, 1);
    ReleaseCapture();
    if (m_nTimerId) {
        KillTimer(host, m_nTimerId);
        m_nTimerId = 0;
    }
    if (m_info.fMask & SLIDER_TRACKING) {
        m_info.fMask &= ~static_cast<UINT>(SLIDER_TRACKING);
        Repaint();
        return 1;
    }
    // Returns 1 when the slider was in the capture state before the release, and 0 otherwise.
    return held ? 1 : 0;
}
