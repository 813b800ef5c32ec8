/*
 * Implements the image view, which draws one picture in plain, avatar or framed mode, chosen by
 * style bits with plain taking priority over avatar. The view owns all five pictures;
 * ReloadPicture replaces each of them. Grey copies come from ViewExtra, keyed by the view:
 * SetImage drops them and the destructor removes the entry. With a loaded border picture, hover
 * and the click on release are limited to a circle inside it. Presses and releases are echoed to
 * the host as WM_VIEW_IMAGEDOWN and WM_VIEW_IMAGEUP, and WM_COMMAND with VN_CLICKED is posted only
 * for a nonzero id.
 */
#include "Image.h"

#include <cmath>
#include <new>

#include "CxImage.h"
#include "ViewExtra.h"
#include "ViewPaint.h"

namespace {

// Replaces *slot with a fresh picture loaded from path (empty when it does not load); false
// when no picture object can be made.
bool ReloadPicture(CxImage** slot, const wchar_t* path)
{
    // The old picture goes first; if allocation then fails the slot holds NULL, not a freed
    // pointer.
    delete *slot;
    *slot = new (std::nothrow) CxImage;
    if (!*slot)
        return false;
    // A file that does not load still leaves a valid empty object, and the result is true.
    ViewLoadPng(*slot, path);
    return true;
}

// Cell k of a strip of square cells of the given side.
bool CropCell(const CxImage* strip, int k, int side, CxImage* cell)
{
    // Cell k covers x from side * k to side * k + side and the top side rows: side 13 and k 2 give
    // x 26 to 39. A NULL strip gives false.
    return strip && strip->Crop(side * k, 0, side * k + side, side, cell);
}

} // namespace

CTImage::CTImage()
    : m_pImage(nullptr), m_pStateImage(nullptr), m_pImageOver(nullptr), m_pImageDown(nullptr),
      m_pBorderImage(nullptr), m_hCursor(nullptr), m_bHandCursor(0), m_bHoverToolTip(0),
      m_bDealMsg(1), m_nImageStyle(0)
{
    m_dwStyle |= IMG_STYLE_CLIP;
    m_borderColor = 0x797979;
    m_bkColor = 0xFFFFFF;
    // The radius serves both the rounded clip and the outline in framed mode.
    m_nRadius = 3;
}

CTImage::~CTImage()
{
    delete m_pImage;
    delete m_pStateImage;
    delete m_pImageOver;
    delete m_pImageDown;
    delete m_pBorderImage;
    // Drops whatever ViewExtra keeps for this view.
    ViewExtraRemove(this);
}

int CTImage::SetImage(const wchar_t* path)
{
    if (!path || !path[0])
        return -1;
    // The grey copy kept for this view is dropped before the picture changes.
    ViewExtraDropGrey(this);
    const bool made = ReloadPicture(&m_pImage, path);
    // Repaints even when no picture object could be made.
    Repaint();
    return made ? 0 : -1;
}

int CTImage::SetImageOver(const wchar_t* path)
{
    if (!path || !path[0])
        return -1;
    const bool made = ReloadPicture(&m_pImageOver, path);
    Repaint();
    return made ? 0 : -1;
}

int CTImage::SetImageDown(const wchar_t* path)
{
    if (!path || !path[0])
        return -1;
    const bool made = ReloadPicture(&m_pImageDown, path);
    Repaint();
    return made ? 0 : -1;
}

int CTImage::SetStateImage(const wchar_t* path)
{
    // Only NULL is refused here; an empty path still replaces the state picture.
    if (!path)
        return -1;
    return ReloadPicture(&m_pStateImage, path) ? 0 : -1;
}

void CTImage::SetBorderImage(const wchar_t* path)
{
    // The result is ignored; a border picture that fails to load counts as none through HasBorder.
    if (path)
        ReloadPicture(&m_pBorderImage, path);
}

void CTImage::SetImageStyle(int style)
{
    m_nImageStyle = style;
}

void CTImage::SetWebChatToolTip(int hoverToolTip)
{
    m_bHoverToolTip = hoverToolTip;
}

void CTImage::SetDealWidthMsg(int deal)
{
    m_bDealMsg = deal;
}

void CTImage::IsSetCursor(int handCursor)
{
    m_bHandCursor = handCursor;
}

void CTImage::SetCursor(HICON cursor)
{
    m_hCursor = cursor;
}

void CTImage::SetHandCursor()
{
    if (m_bHandCursor)
        ViewSetSystemCursor(IDC_HAND);
}

bool CTImage::HasBorder() const
{
    return m_pBorderImage && m_pBorderImage->IsValid();
}

bool CTImage::InCircle(POINT point) const
{
    // The radius is half of the border width less 4, and the centre sits 2 pixels in from the
    // top-left. For width 44, b is 20 with the centre at (left+22, top+22), and a point 20.9
    // pixels away still counts because the distance is truncated. Callers check HasBorder first,
    // since m_pBorderImage is dereferenced.
    const int b = static_cast<int>(m_pBorderImage->GetWidth() - 4) / 2;
    const double dx = point.x - (m_rect.left + 2 + b);
    const double dy = point.y - (m_rect.top + 2 + b);
    return b >= static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

LRESULT CTImage::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Plain mode or m_bDealMsg 0 makes the view ignore everything, including the hit test.
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED) || (m_dwStyle & IMG_STYLE_PLAIN) ||
        !m_bDealMsg)
        return 0;
    switch (message) {
    case WM_NCHITTEST:
        return ViewHitTestScreen(this, host, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
        POINT point = ViewPointFromLParam(lParam);
        if (!PtInRect(point))
            return 0;
        SetHandCursor();
        if (!(m_dwState & VSTATE_PRESSED))
            ModifyState(0, VSTATE_PRESSED, 1);
        // Posted for every press inside the view, with the circle not checked, using the original
        // wParam and lParam.
        PostMessageW(host, WM_VIEW_IMAGEDOWN, wParam, lParam);
        return 1;
    }
    case WM_LBUTTONUP: {
        LRESULT answer = OnLButtonUp(host, message, wParam, lParam);
        // WM_VIEW_IMAGEUP is posted for every release that reaches here, whether or not it was a
        // click.
        PostMessageW(host, WM_VIEW_IMAGEUP, wParam, lParam);
        return answer;
    }
    case WM_MOUSELEAVE:
        if (m_bHoverToolTip)
            ActivateToolTip(0, 0, 0);
        if (m_dwState & VSTATE_HOVER)
            ModifyState(VSTATE_HOVER, 0, 1);
        return 0;
    default:
        return 0;
    }
}

LRESULT CTImage::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    const bool inView = PtInRect(point) != 0;
    // Three cases: inside the circle sets hover; inside the view without a border changes nothing;
    // anything else, outside the view or outside the circle, clears hover.
    if (inView && HasBorder() && InCircle(point)) {
        if (!(m_dwState & (VSTATE_HOVER | VSTATE_PRESSED)))
            ModifyState(0, VSTATE_HOVER, 1);
        SetHandCursor();
        if (m_bHoverToolTip)
            ActivateToolTip(1, 0, 0);
    } else if (inView && !HasBorder()) {
        // Without a border picture the view takes no hover of its own.
    } else {
        if (m_dwState & VSTATE_HOVER)
            ModifyState(VSTATE_HOVER, 0, 1);
        if (m_bHoverToolTip)
            ActivateToolTip(0, 0, 0);
    }
    return 0;
}

LRESULT CTImage::OnLButtonUp(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    if (!PtInRect(point))
        return 0;
    // A release outside the circle is claimed, but neither clears pressed nor posts a click.
    if (HasBorder() && !InCircle(point))
        return 1;
    if (m_dwState & VSTATE_PRESSED)
        ModifyState(VSTATE_PRESSED, 0, 1);
    // A view with id 0 never posts WM_COMMAND.
    if (m_wId != 0)
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
    SetHandCursor();
    return 1;
}

int CTImage::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    if (m_dwStyle & IMG_STYLE_PLAIN)
        return DrawPlain(hdc, rc);
    if (m_dwStyle & IMG_STYLE_AVATAR)
        return DrawAvatar(hdc, rc);
    return DrawFramed(hdc, rc);
}

int CTImage::DrawPlain(HDC hdc, const RECT& rc)
{
    // With the clip style off the shape is NULL.
    HRGN shape = (m_dwStyle & IMG_STYLE_CLIP) ? CreateRectRgnIndirect(&rc) : nullptr;
    ViewClip clip(hdc, shape);
    const CxImage* picture = m_pImage;
    if (m_dwStyle & IMG_STYLE_GREY)
        picture = ViewExtraGrey(this, m_pImage);
    ViewDrawPicture(picture, hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return 0;
}

int CTImage::DrawAvatar(HDC hdc, const RECT& rc)
{
    const int L = rc.left, T = rc.top;
    const int s = m_nImageStyle;
    const bool hasBorder = HasBorder();
    const int W = hasBorder ? static_cast<int>(m_pBorderImage->GetWidth()) : 0;
    const bool stateGrey = (m_dwState & IMG_STATE_GREY) != 0;
    bool greyed = false;
    {
        HRGN shape = nullptr;
        if (m_dwStyle & IMG_STYLE_CLIP) {
            // For a 44-pixel border at L 0: style 2 clips the ellipse 0 to 43, other styles 2 to
            // 43; without a border the view rectangle is used.
            if (!hasBorder)
                shape = CreateRectRgnIndirect(&rc);
            else if (s == 2)
                shape = CreateEllipticRgn(L, T, L + W - 1, T + W - 1);
            else
                shape = CreateEllipticRgn(L + 2, T + 2, L + W - 1, T + W - 1);
        }
        // The border picture is drawn after this block closes, so it is outside the scope of clip.
        ViewClip clip(hdc, shape);
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        // The grey style greys in every avatar style; the grey state bits grey every style but 2.
        if (m_dwStyle & IMG_STYLE_GREY) {
            greyed = true;
            ViewDrawPicture(ViewExtraGrey(this, m_pImage), hdc, L, T, cx, cy);
        } else if (s == 2) {
            if (hasBorder)
                ViewDrawPicture(m_pImage, hdc, L, T, W - 1, W - 1, true);
            else
                ViewDrawPicture(m_pImage, hdc, L, T, cx, cy, true);
        } else {
            // greyed records whether a grey copy was drawn, so the overlay is skipped on a grey
            // avatar.
            greyed = stateGrey;
            const CxImage* picture = greyed ? ViewExtraGrey(this, m_pImage) : m_pImage;
            if (hasBorder)
                ViewDrawPicture(picture, hdc, L + 2, T + 2, W - 1, W - 1);
            else
                ViewDrawPicture(picture, hdc, L, T, cx, cy);
        }
        // Only style 3 has the overlay: 0x400 picks 13-pixel cell 1, 0x800 cell 2, and otherwise
        // nothing is drawn; it sits at (L+26, T+31).
        if (s == 3 && !greyed && m_pStateImage) {
            int cell = 0;
            if (m_dwState & 0x400)
                cell = 1;
            else if (m_dwState & 0x800)
                cell = 2;
            CxImage overlay;
            if (cell && CropCell(m_pStateImage, cell, 13, &overlay))
                ViewDrawNatural(&overlay, hdc, L + 26, T + 31);
        }
    }
    if (hasBorder) {
        // The border picture is offset by 1 pixel, by 0 in style 1 and by -1 in style 2.
        int offset = 1;
        if (s == 1)
            offset = 0;
        else if (s == 2)
            offset = -1;
        ViewDrawNatural(m_pBorderImage, hdc, L + offset, T + offset);
    }
    return 0;
}

int CTImage::DrawFramed(HDC hdc, const RECT& rc)
{
    RECT inner = rc;
    InflateRect(&inner, -2, -2);
    {
        HRGN shape = nullptr;
        if (m_dwStyle & IMG_STYLE_CLIP)
            shape = CreateRoundRectRgn(inner.left, inner.top, inner.right, inner.bottom, m_nRadius,
                                       m_nRadius);
        ViewClip clip(hdc, shape);
        if (m_dwStyle & VSTYLE_BACKCOLOR)
            DrawBackground(hdc, &inner, m_bkColor);
        RECT area = inner;
        // Without stretch the picture keeps its natural size from the inner top-left; with no
        // picture the whole inner area is used.
        if (!(m_dwStyle & IMG_STYLE_STRETCH) && m_pImage) {
            area.right = area.left + static_cast<int>(m_pImage->GetWidth());
            area.bottom = area.top + static_cast<int>(m_pImage->GetHeight());
        }
        const int cx = area.right - area.left, cy = area.bottom - area.top;
        if ((m_dwStyle & IMG_STYLE_GREY) || (m_dwState & IMG_STATE_GREY)) {
            ViewDrawPicture(ViewExtraGrey(this, m_pImage), hdc, area.left, area.top, cx, cy, true);
        } else {
            ViewDrawPicture(m_pImage, hdc, area.left, area.top, cx, cy, true);
            // n holds state bits 8 to 15 and k becomes the index of its highest set bit: 0x400
            // gives n 4 and k 2, 0x8000 gives n 0x80 and k 7. The bits 0x100 and 0x200 take the
            // grey branch instead.
            const DWORD n = (m_dwState >> 8) & 0xFF;
            if (!(m_dwState & IMG_STATE_NOOVERLAY) && m_pStateImage && n) {
                int k = 0;
                while ((n >> (k + 1)) != 0)
                    ++k;
                CxImage overlay;
                if (CropCell(m_pStateImage, k, 11, &overlay))
                    ViewDrawPicture(&overlay, hdc, area.right - 12, area.bottom - 12, 11, 11, true);
            }
        }
    }
    if (m_dwStyle & VSTYLE_BORDER) {
        // The outline is drawn after the clipped block, with a hollow brush and the same radius;
        // the pen is deleted only after it has been deselected.
        HPEN pen = CreatePen(PS_SOLID, 1, m_borderColor);
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        RoundRect(hdc, rc.left + 2, rc.top + 2, rc.right - 3, rc.bottom - 3, m_nRadius, m_nRadius);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    }
    return 0;
}
