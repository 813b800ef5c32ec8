/*
 * A scroll bar drawn as a view inside a host window. It keeps a SCROLLINFO and maps scroll units
 * to pixels along the slider, which is the bar minus an arrow square at each end. It paints the
 * track, the arrows and a three-part thumb cut from one picture. User actions are reported as
 * WM_VSCROLL or WM_HSCROLL through the message handler, and only SetScrollInfo and SetScrollPos
 * move the position. A press takes the capture and, off the thumb, starts a repeat timer whose
 * ticks replay the press at the cursor. A press on the thumb sets SIF_TRACKPOS and the release
 * clears it.
 */
#include "ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "ViewPaint.h"

namespace {
// Depth in pixels from either end of the bar where a press counts as an arrow press, measured
// independently of the slider rectangle.
const int kArrowArea = 10;
const UINT kArrowRepeatMs = 20;
const UINT kPageRepeatMs = 200;
// Smallest page in scroll units, which keeps the thumb visible. With a range of 1000 and a
// 300-pixel slider, 20 units give 6 pixels.
const UINT kSmallestPage = 20;

POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Truncation of a finite value; anything else (no range, no slider) is 0.
int Truncate(double value)
{
    if (!std::isfinite(value) || value >= 2147483647.0 || value <= -2147483648.0)
        return 0;
    return static_cast<int>(value);
}

// Indices into m_images: 0 is the track, 1 and 2 the arrows, 3–5 the normal thumb (cap, middle,
// cap) and 6–8 the hot thumb.
enum Picture { kTrack, kFirstArrow, kSecondArrow, kThumb, kHotThumb = 6 };
} // namespace

// Starts with a range of 0..100 and no page or position set.
CTScrollBar::CTScrollBar()
    : m_si{}, m_nDragStartX(0), m_nDragStartY(0), m_nThumbStartX(0), m_nThumbStartY(0),
      m_pHandler(nullptr), m_nRepeatTimer(0), m_bHover(0)
{
    m_si.cbSize = sizeof m_si;
    m_si.fMask = SIF_RANGE;
    m_si.nMin = 0;
    m_si.nMax = 100;
}

CTScrollBar::~CTScrollBar()
{
    if (m_nRepeatTimer && ::IsWindow(m_hWnd))
        KillTimer(m_hWnd, m_nRepeatTimer);
}

// The position is kept between 0 and Range() − page, counted from 0 rather than from nMin.
int CTScrollBar::Range() const
{
    return m_si.nMax - m_si.nMin;
}

int CTScrollBar::SetScrollInfo(const SCROLLINFO* info, int redraw)
{
    if (!info)
        return 0;
    // Each part changes only when its mask bit is set, and a set bit stays set.
    if (info->fMask & SIF_RANGE) {
        m_si.nMin = info->nMin;
        m_si.nMax = info->nMax;
        m_si.fMask |= SIF_RANGE;
    }
    // A negative range counts as 0.
    const UINT range = static_cast<UINT>(std::max(Range(), 0));
    if (info->fMask & SIF_PAGE) {
        m_si.fMask |= SIF_PAGE;
        m_si.nPage = info->nPage;
        // The page is clamped into [20, range]: with a range of 100, a page of 10 becomes 20 and a
        // page of 150 becomes 100.
        if (m_si.nPage >= range)
            m_si.nPage = range;
        else if (m_si.nPage < kSmallestPage)
            m_si.nPage = kSmallestPage;
    }
    if (info->fMask & SIF_POS) {
        m_si.fMask |= SIF_POS;
        m_si.nPos = info->nPos;
        // The position is clamped to range − page: with a range of 100 and a page of 20, position
        // 95 becomes 80. A page covering the whole range forces 0.
        if (m_si.nPage >= range)
            m_si.nPos = 0;
        else if (m_si.nPos > static_cast<int>(range - m_si.nPage))
            m_si.nPos = static_cast<int>(range - m_si.nPage);
    }
    if (info->fMask & SIF_TRACKPOS) {
        m_si.fMask |= SIF_TRACKPOS;
        m_si.nTrackPos = info->nTrackPos;
    }
    // Shown exactly when the content does not fit.
    SetVisible(m_si.nPage < range, 1);
    if (redraw)
        Repaint();
    return 0;
}

// Clamps to 0..nMax. SetScrollInfo is called with redraw 1, so the bar repaints whatever redraw
// says.
int CTScrollBar::SetScrollPos(int position, int redraw)
{
    position = std::min(std::max(position, 0), m_si.nMax);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(&info, 1);
    if (redraw)
        Repaint();
    return 0;
}

// The page, the position and the visibility are not rechecked here.
int CTScrollBar::SetScrollRange(int min, int max)
{
    m_si.nMin = min;
    m_si.nMax = max;
    m_si.fMask |= SIF_RANGE;
    Repaint();
    return 0;
}

// 0 until a position has been set.
int CTScrollBar::GetScrollPos()
{
    return (m_si.fMask & SIF_POS) ? m_si.nPos : 0;
}

SCROLLINFO* CTScrollBar::GetScrollInfo()
{
    return &m_si;
}

int CTScrollBar::SetMsgHandler(CMsgHandler* handler)
{
    m_pHandler = handler;
    return 0;
}

int CTScrollBar::SetImage(const wchar_t* path)
{
    CxImage picture;
    // PNG is tried first, then the file's own format. When both fail nothing changes, and 0 is
    // returned either way.
    if (!path || (!picture.Load(path, CXIMAGE_FORMAT_PNG) && !picture.Load(path)))
        return 0;
    const bool vertical = IsVertical();
    // Cells of 14 along the bar's axis: track, two arrows, then the normal and the hot thumb
    // (cap, middle, cap).
    static const int cells[9][2] = {{0, 14},  {14, 28}, {28, 42}, {42, 46}, {46, 52},
                                    {52, 56}, {56, 60}, {60, 66}, {66, 70}};
    // Each cell is 10 pixels across the bar. For example, cell {42,46} gives a 4-pixel thumb cap.
    for (int i = 0; i < 9; ++i) {
        if (vertical)
            picture.Crop(0, cells[i][0], 10, cells[i][1], &m_images[i]);
        else
            picture.Crop(cells[i][0], 0, cells[i][1], 10, &m_images[i]);
    }
    return 0;
}

int CTScrollBar::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    // A new size can change whether the content fits.
    SetVisible(m_si.nPage < static_cast<UINT>(std::max(Range(), 0)), 1);
    return 0;
}

// The arrows are squares as thick as the bar, plus a 1-pixel gap. A vertical bar 10 wide and 200
// tall at top 0 has a slider from 11 to 189, 178 pixels long.
RECT CTScrollBar::GetSliderRect()
{
    RECT r;
    GetScrollViewRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (IsVertical())
        return RECT{r.left, r.top + w + 1, r.right, r.bottom - w - 1};
    return RECT{r.left + h + 1, r.top, r.right - h - 1, r.bottom};
}

int CTScrollBar::GetSliderHeight()
{
    RECT s = GetSliderRect();
    return IsVertical() ? s.bottom - s.top : s.right - s.left;
}

// Example: range 100, slider 178, value 20 → 20/100 × 178 + 0.5 = 36.1 → 36 pixels.
int CTScrollBar::V2S(int value)
{
    const int range = Range();
    const int length = GetSliderHeight();
    // A zero range or a bar shorter than its arrows has no scale.
    if (range <= 0 || length <= 0)
        return 0;
    return Truncate(static_cast<double>(value) / range * length + 0.5);
}

// Inverse of V2S: 36 pixels → 100 × 36/178 + 0.5 = 20.7 → 20 units.
int CTScrollBar::S2V(int pixels)
{
    const int range = Range();
    const int length = GetSliderHeight();
    if (range <= 0 || length <= 0)
        return 0;
    return Truncate(range * (static_cast<double>(pixels) / length) + 0.5);
}

int CTScrollBar::GetThumbHeight()
{
    return V2S(static_cast<int>(m_si.nPage));
}

RECT CTScrollBar::GetThumbRect()
{
    RECT s = GetSliderRect();
    // While dragging, the thumb follows the track position before the owner moves the real
    // position.
    const int offset = V2S(IsDragging() ? m_si.nTrackPos : GetScrollPos());
    const int length = GetThumbHeight();
    if (IsVertical())
        return RECT{s.left, s.top + offset, s.right, s.top + offset + length};
    return RECT{s.left + offset, s.top, s.left + offset + length, s.bottom};
}

// The position travels in the high word of wParam, truncated to 16 bits, and the view id goes in
// lParam.
void CTScrollBar::Notify(int code, int position)
{
    if (m_pHandler)
        m_pHandler->Fire(this, IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                         MAKEWPARAM(code, static_cast<WORD>(position)), m_wId);
}

// Paints at once on a window DC instead of invalidating.
void CTScrollBar::DrawNow(HWND host)
{
    HDC hdc = ::GetDC(host);
    if (!hdc)
        return;
    Draw(hdc);
    ::ReleaseDC(host, hdc);
}

void CTScrollBar::StopRepeat(HWND host)
{
    if (m_nRepeatTimer) {
        KillTimer(host, m_nRepeatTimer);
        m_nRepeatTimer = 0;
    }
}

// Return codes: 5 for the thumb; 3 or 4 for a page before or after the thumb on a vertical bar, 6
// or 7 on a horizontal one; 1 or 2 for the arrows on a vertical bar, 8 or 9 on a horizontal one.
LRESULT CTScrollBar::OnLButtonDown(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = PointOf(lParam);
    if (!PtInRect(pt))
        return 0;
    const bool vertical = IsVertical();
    UINT interval = kArrowRepeatMs;
    LRESULT result = 0;
    RECT bar;
    GetScrollViewRect(&bar);
    RECT slider = GetSliderRect();
    RECT thumb = GetThumbRect();
    const bool onThumb = ::PtInRect(&thumb, pt) != FALSE;
    if (onThumb) {
        // Starts a drag. The track position begins at the current position, and the thumb's pixel
        // offset and the press point are saved. OnMouseMove adds the mouse movement to that
        // offset.
        m_si.fMask |= SIF_TRACKPOS;
        m_si.nTrackPos = GetScrollPos();
        const int offset = V2S(GetScrollPos());
        m_nThumbStartX = vertical ? 0 : offset;
        m_nThumbStartY = vertical ? offset : 0;
        m_nDragStartX = pt.x;
        m_nDragStartY = pt.y;
        Repaint();
        result = 5;
    } else if (::PtInRect(&slider, pt)) {
        interval = kPageRepeatMs;
        const int at = vertical ? pt.y : pt.x;
        const int sliderStart = vertical ? slider.top : slider.left;
        const int thumbStart = vertical ? thumb.top : thumb.left;
        if (at > sliderStart && at < thumbStart) {
            Notify(SB_PAGEUP, GetScrollPos());
            result = vertical ? 3 : 6;
        } else {
            Notify(SB_PAGEDOWN, GetScrollPos());
            result = vertical ? 4 : 7;
        }
    }
    const int along = vertical ? pt.y - bar.top : pt.x - bar.left;
    const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // The arrow test runs after the slider test, so its code replaces any earlier result.
    if (along < kArrowArea) {
        Notify(SB_LINEUP, GetScrollPos());
        result = vertical ? 1 : 8;
    } else if (along >= length - kArrowArea) {
        Notify(SB_LINEDOWN, GetScrollPos());
        result = vertical ? 2 : 9;
    }
    ModifyState(0, VSTATE_CAPTURE, 1);
    if (!GetCapture())
        SetCapture(host);
    if (onThumb)
        return 5;
    // Once position plus page reaches the range (e.g. range 100, page 20, position 80), no timer
    // runs.
    if (GetScrollPos() + static_cast<int>(m_si.nPage) >= Range()) {
        StopRepeat(host);
    } else if (!m_nRepeatTimer) {
        // The object's address is the timer id, so several bars in one host keep separate timers
        // and OnTimer recognises its own. A running timer keeps the period of the press that
        // started it.
        const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
        if (SetTimer(host, id, interval, nullptr))
            m_nRepeatTimer = id;
    }
    return result;
}

LRESULT CTScrollBar::OnMouseMove(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = PointOf(lParam);
    const int wasHovered = m_bHover;
    // Only a vertical bar turns hot under the mouse. It is redrawn on entering and on leaving.
    m_bHover = (PtInRect(pt) && IsVertical()) ? 1 : 0;
    if (!IsDragging()) {
        if (m_bHover || wasHovered)
            DrawNow(host);
        return 0;
    }
    const bool vertical = IsVertical();
    // Thumb start plus mouse movement, clamped to [0, slider − thumb]. Example: start 36, dragged
    // 50 down, slider 178, thumb 36 → 86 → S2V gives 48.
    int offset = vertical ? m_nThumbStartY + (pt.y - m_nDragStartY)
                          : m_nThumbStartX + (pt.x - m_nDragStartX);
    offset = std::min(offset, GetSliderHeight() - GetThumbHeight());
    offset = std::max(offset, 0);
    m_si.nTrackPos = S2V(offset);
    Notify(SB_THUMBTRACK, m_si.nTrackPos);
    return 1;
}

LRESULT CTScrollBar::OnLButtonUp(HWND host, UINT, WPARAM, LPARAM)
{
    // Only the bar that was pressed ends the press: the other bar of the same view is asked
    // first and must neither take the capture away from it nor leave it marked as pressed.
    const bool hadCapture = (m_dwState & VSTATE_CAPTURE) != 0;
    if (hadCapture) {
        ModifyState(VSTATE_CAPTURE, 0, 1);
        if (GetCapture() == host)
            ReleaseCapture();
    }
    StopRepeat(host);
    // Ends a drag by clearing SIF_TRACKPOS, then reports the final track position, again as
    // SB_THUMBTRACK.
    if (IsDragging()) {
        m_si.fMask &= ~static_cast<UINT>(SIF_TRACKPOS);
        Notify(SB_THUMBTRACK, m_si.nTrackPos);
        Repaint();
        return 1;
    }
    return hadCapture ? 1 : 0;
}

// Timers that are not its own return 0. Each tick repaints and replays the press at the current
// cursor, so holding the button keeps stepping or paging.
LRESULT CTScrollBar::OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM)
{
    if (wParam != reinterpret_cast<UINT_PTR>(this))
        return 0;
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(host, &cursor);
    DrawNow(host);
    OnLButtonDown(host, message, 0, MAKELPARAM(cursor.x, cursor.y));
    return 1;
}

LRESULT CTScrollBar::OnMouseLeave(HWND host, UINT, WPARAM, LPARAM)
{
    if (m_bHover) {
        m_bHover = 0;
        DrawNow(host);
    }
    return 0;
}

LRESULT CTScrollBar::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A hidden or disabled bar, or one in a hidden container, answers 0 to everything.
    if ((m_pContainer && !m_pContainer->IsVisible()) || !(m_dwStyle & VSTYLE_VISIBLE) ||
        !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    switch (message) {
    case WM_NCHITTEST: {
        POINT pt = PointOf(lParam);
        ScreenToClient(host, &pt);
        RECT r;
        GetScrollViewRect(&r);
        // 1 when the screen point lies on the bar.
        return ::PtInRect(&r, pt) ? 1 : 0;
    }
    case WM_TIMER:
        return OnTimer(host, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(host, message, wParam, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(host, message, wParam, lParam);
    case WM_MOUSELEAVE:
        return OnMouseLeave(host, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        return -1;
    default:
        return 0;
    }
}

int CTScrollBar::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return 0;
    // The caller's clip region is saved, narrowed to the bar and then restored. GetClipRgn returns
    // 1 only when there is a region, otherwise NULL is selected back.
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = GetClipRgn(hdc, saved) == 1;
    IntersectClipRect(hdc, r.left, r.top, r.right, r.bottom);

    ViewBuffer buffer(hdc, w, h);
    if (HDC memory = buffer.dc()) {
        const bool vertical = IsVertical();
        const bool hot = IsDragging() || m_bHover;
        // A bar that is not hot shows only a white background and the thumb, without track or
        // arrows.
        if (hot) {
            m_images[kTrack].Draw(memory, 0, 0, w, h);
            m_images[kFirstArrow].Draw(memory, 0, 0);
            if (vertical)
                m_images[kSecondArrow].Draw(memory, 0, h - w);
            else
                m_images[kSecondArrow].Draw(memory, w - h, 0);
        } else {
            RECT all = {0, 0, w, h};
            FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        RECT thumb = GetThumbRect();
        OffsetRect(&thumb, -r.left, -r.top);
        const int first = hot ? kHotThumb : kThumb;
        // The middle cell is stretched over the whole thumb, then the start cap and the end cap
        // are drawn over it, the end cap 3 pixels before the thumb's end.
        if (thumb.right > thumb.left && thumb.bottom > thumb.top) {
            m_images[first + 1].Draw(memory, thumb.left, thumb.top, thumb.right - thumb.left,
                                     thumb.bottom - thumb.top);
            m_images[first].Draw(memory, thumb.left, thumb.top);
            if (vertical)
                m_images[first + 2].Draw(memory, thumb.left, thumb.bottom - 3);
            else
                m_images[first + 2].Draw(memory, thumb.right - 3, thumb.top);
        }
        BitBlt(hdc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
    }

    SelectClipRgn(hdc, hadClip ? saved : nullptr);
    DeleteObject(saved);
    return 0;
}
