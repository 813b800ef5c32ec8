/*
 * A skinned progress bar. SetImage cuts ten pieces from one PNG using the current corner radius.
 * Draw stretches the track and a bar sized by position over range, then adds edges and corners
 * inside a rounded clip. Position setters change m_nPos and repaint; only WM_NCHITTEST is answered
 * as input.
 */
#include "ProgressCtrl.h"

#include <algorithm>
#include <cmath>

#include "CxImage.h"
#include "ViewPaint.h"

namespace {
const int kPieces = 10;
}

CTProgressCtrl::CTProgressCtrl()
    : m_nLower(0), m_nUpper(100), m_nPos(0), m_nStep(10), m_pImage(nullptr)
{
    // The corner radius fixes both the clip and the size of the corner pieces; SetImage uses the
    // value current at the time it is called.
    m_nRadius = 2;
}

CTProgressCtrl::~CTProgressCtrl()
{
    delete[] m_pImage;
}

LRESULT CTProgressCtrl::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // A view in a hidden container, or a hidden or disabled view, answers no hit test.
    if (m_pContainer && !m_pContainer->IsVisible())
        return 0;
    if (!(m_dwStyle & VSTYLE_VISIBLE) || !(m_dwStyle & VSTYLE_ENABLED) || message != WM_NCHITTEST)
        return 0;
    return ViewHitTestScreen(this, host, lParam);
}

int CTProgressCtrl::SetRange(short low, short high)
{
    m_nLower = static_cast<unsigned short>(low);
    m_nUpper = static_cast<unsigned short>(high);
    Repaint();
    return 0;
}

int CTProgressCtrl::GetRange(int& low, int& high)
{
    low = m_nLower;
    high = m_nUpper;
    return 0;
}

int CTProgressCtrl::SetPos(int pos)
{
    const int previous = m_nPos;
    // For example, with high end 100, SetPos(150) stores 100.
    m_nPos = std::min(pos, static_cast<int>(m_nUpper));
    Repaint();
    return previous;
}

int CTProgressCtrl::OffsetPos(int offset)
{
    const int previous = m_nPos;
    // Computed wide so that a large offset cannot wrap past the high end.
    const long long pos = static_cast<long long>(m_nPos) + offset;
    m_nPos = static_cast<int>(std::min<long long>(pos, m_nUpper));
    Repaint();
    return previous;
}

int CTProgressCtrl::SetStep(int step)
{
    const int previous = m_nStep;
    m_nStep = step;
    return previous;
}

int CTProgressCtrl::StepIt()
{
    const int previous = m_nPos;
    // The sum is taken in unsigned arithmetic, so it wraps rather than overflowing signed int.
    m_nPos = static_cast<int>(static_cast<unsigned>(m_nPos) + static_cast<unsigned>(m_nStep));
    Repaint();
    return previous;
}

int CTProgressCtrl::GetPos()
{
    return m_nPos;
}

int CTProgressCtrl::SetImage(const wchar_t* path)
{
    delete[] m_pImage;
    m_pImage = nullptr;
    const int r = m_nRadius;
    // First row: four r x r corner pieces (0 to 3) spaced r+1 apart. Second row, at y = r+1: four
    // 1x1 edge pieces (4 to 7). Pieces 8 and 9 are the 1-pixel-wide columns that are stretched
    // into bar and track.
    const RECT rects[kPieces] = {
        {0, 0, r, r},
        {r + 1, 0, 2 * r + 1, r},
        {2 * r + 2, 0, 3 * r + 2, r},
        {3 * r + 3, 0, 4 * r + 3, r},
        {0, r + 1, 1, r + 2},
        {r, r + 1, r + 1, r + 2},
        {2 * r, r + 1, 2 * r + 1, r + 2},
        {3 * r, r + 1, 3 * r + 1, r + 2},
        {0, 5, 1, 22},
        {2, 5, 3, 22},
    };
    CxImage picture;
    ViewLoadPng(&picture, path);
    // Pieces from a file that failed to load are still cut, so m_pImage is null only when the cut
    // itself fails.
    m_pImage = ViewCutPieces(picture, rects, kPieces);
    return m_pImage ? 0 : -1;
}

int CTProgressCtrl::Draw(HDC hdc)
{
    RECT rc;
    GetScrollViewRect(&rc);
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    const int r = m_nRadius;
    // CreateRoundRectRgn leaves out its right and bottom edges, so R+1 and B+1 keep the view's
    // last column and row. The clip is made before the early return.
    ViewClip clip(hdc, CreateRoundRectRgn(L, T, R + 1, B + 1, r, r));
    if (!m_pImage || !IsVisible())
        return 0;
    // The track piece is stretched over the whole view.
    ViewDrawPicture(&m_pImage[9], hdc, L, T, R - L, B - T);
    // An empty or reversed range has no bar length: no bar is drawn. A bar past either end is
    // cut to the view, as the clip would show it.
    if (m_nUpper > m_nLower) {
        // The bar length is width times position over range, truncated. For example, width 200,
        // position 30 and range 0 to 100 give 60, so the bar ends at L+60.
        const double length = std::trunc(static_cast<double>(R - L) * m_nPos /
                                         (static_cast<int>(m_nUpper) - m_nLower));
        const double right = std::clamp(L + length, static_cast<double>(L), static_cast<double>(R));
        ViewDrawPicture(&m_pImage[8], hdc, L, T, static_cast<int>(right) - L, B - T);
    }
    // Edges go on top of track and bar: top, right, bottom, then left, each stopping r short of
    // the corners.
    ViewDrawPicture(&m_pImage[4], hdc, L + r, T, R - L - 2 * r, 1);
    ViewDrawPicture(&m_pImage[5], hdc, R - 1, T + r, 1, B - T - 2 * r);
    ViewDrawPicture(&m_pImage[6], hdc, L + r, B - 1, R - L - 2 * r, 1);
    ViewDrawPicture(&m_pImage[7], hdc, L, T + r, 1, B - T - 2 * r);
    // Corners are drawn last, at their natural size, over the ends of the edges.
    ViewDrawNatural(&m_pImage[0], hdc, L, T);
    ViewDrawNatural(&m_pImage[1], hdc, R - r, T);
    ViewDrawNatural(&m_pImage[2], hdc, R - r, B - r);
    ViewDrawNatural(&m_pImage[3], hdc, L, B - r);
    return 0;
}
