/*
 * A text label whose setters only store values (only SetText repaints). Draw reads those values on
 * each paint and picks one text layout by a fixed priority. The optional custom font is owned
 * here, and clicks go through the view's TrackClick.
 */
#include "Static.h"

#include "ViewPaint.h"

CTStatic::CTStatic()
    : m_szText{}, m_textColor(0), m_uTextFormat(DT_SINGLELINE | DT_VCENTER), m_bTextCursor(0),
      m_bMultiLine(0), m_bMultiLineCenter(0), m_bShowBorder(0), m_bTextTop(0),
      m_hCustomFont(nullptr), m_nTextLeftOffset(0)
{
    // The base background-colour bit is cleared, so the background shows only with
    // STATIC_STYLE_BACKCOLOR.
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BACKCOLOR);
    m_bkColor = 0xEEEEEE;
}

CTStatic::~CTStatic()
{
    if (m_hCustomFont)
        DeleteObject(m_hCustomFont);
}

int CTStatic::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                     WORD id)
{
    CTView::Create(parent, style, extra, x, y, cx, cy, id);
    // The wrap style replaces the single-line, vertically centred default; a later SetTextFormat
    // overrides it again.
    if (style & STATIC_STYLE_WRAP)
        m_uTextFormat = DT_EDITCONTROL | DT_WORDBREAK;
    return 0;
}

int CTStatic::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 1024);
    Repaint();
    return 0;
}

const wchar_t* CTStatic::GetText()
{
    return m_szText;
}

int CTStatic::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTStatic::SetBackgroundColor(COLORREF color)
{
    m_bkColor = color;
    return 0;
}

int CTStatic::SetTextFormat(UINT format)
{
    m_uTextFormat = format;
    return 0;
}

int CTStatic::IsSetCursor(int textCursor)
{
    m_bTextCursor = textCursor;
    return 0;
}

int CTStatic::SetMultiLineShow(int multiLine)
{
    m_bMultiLine = multiLine;
    return 0;
}

int CTStatic::SetMultiLineCenterShow(int multiLineCenter)
{
    m_bMultiLineCenter = multiLineCenter;
    return 0;
}

int CTStatic::SetShowBorder(int showBorder)
{
    m_bShowBorder = showBorder;
    return 0;
}

int CTStatic::SetTextTop(bool textTop)
{
    m_bTextTop = textTop ? 1 : 0;
    return 0;
}

int CTStatic::SetCustomFont()
{
    LOGFONTW lf = {};
    lf.lfHeight = 24;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FF_SWISS;
    lstrcpynW(lf.lfFaceName, L"微软雅黑", LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    // The old font is deleted only after the new one has been made. Draw prefers this font to the
    // view font.
    if (m_hCustomFont)
        DeleteObject(m_hCustomFont);
    m_hCustomFont = font;
    return 0;
}

int CTStatic::SetTextLeftOffset(int offset)
{
    m_nTextLeftOffset = offset;
    return 0;
}

int CTStatic::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    if (m_dwStyle & STATIC_STYLE_BACKCOLOR)
        DrawBackground(hdc, &rc, m_bkColor);
    // Empty text skips all text drawing and leaves the DC untouched.
    if (m_szText[0]) {
        const COLORREF oldColor = ::SetTextColor(hdc, m_textColor);
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        HFONT font = m_hCustomFont ? m_hCustomFont : m_hFont;
        HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
        RECT area = rc;
        UINT format;
        // Priority runs multi-line, then centred multi-line, then top, then the stored format. The
        // 8-pixel top inset and the left offset each apply only to their own layout.
        if (m_bMultiLine) {
            format = DT_EDITCONTROL | DT_WORDBREAK | DT_VCENTER;
        } else if (m_bMultiLineCenter) {
            format = DT_EDITCONTROL | DT_WORDBREAK | DT_VCENTER | DT_CENTER;
        } else if (m_bTextTop) {
            area.top += 8;
            format = DT_EDITCONTROL | DT_WORDBREAK;
        } else {
            area.left += m_nTextLeftOffset;
            format = m_uTextFormat;
        }
        DrawTextW(hdc, m_szText, -1, &area, format);
        // The font, background mode and colour are put back in reverse order, so the shared DC is
        // left as it came.
        if (oldFont)
            SelectObject(hdc, oldFont);
        SetBkMode(hdc, oldMode);
        ::SetTextColor(hdc, oldColor);
    }
    // The border is drawn last, over the background and the text.
    if (m_bShowBorder)
        DrawBorder(hdc);
    return 0;
}

LRESULT CTStatic::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    LRESULT answer = TrackClick(host, message, lParam);
    // The I-beam is set only when TrackClick claimed the message, and never for a hit test.
    if (answer && message != WM_NCHITTEST && m_bTextCursor)
        ViewSetSystemCursor(IDC_IBEAM);
    return answer;
}
