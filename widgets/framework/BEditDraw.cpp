// How the edit view paints itself from its skin: while it has no native control it draws its
// own text, placeholder, bullets, saved selection and captured lines; while the control is open
// only the frame around it.
#include "BEdit.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "CxImage.h"
#include "EditBorder.h"
#include "ViewPaint.h"

namespace {

// Placeholder colour of the normal type and of an empty multiline box.
const COLORREF kPlaceholderGrey = 0x9D9D9D;
const COLORREF kPasswordPlaceholder = 0x666666;
// Background of a saved selection drawn while no control is open; the text on it uses
// kSelectionText.
const COLORREF kSelectionBack = 0xFF9933;
const COLORREF kSelectionText = 0xFFFFFF;
// Single-line text centred vertically; DT_VCENTER applies only together with DT_SINGLELINE.
const UINT kSingleLine = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
// Wrapped the way an edit control wraps, for the multiline placeholder and stored text.
const UINT kWrapped = DT_EDITCONTROL | DT_WORDBREAK;

// Width of `count` characters of `text` in the DC's font and format.
int TextWidth(HDC hdc, const wchar_t* text, int count, UINT format)
{
    // No characters measure 0 without calling DrawTextW. DT_CALCRECT makes the call measure rather
    // than draw, and DT_VCENTER is stripped for it.
    if (count <= 0)
        return 0;
    RECT r = {0, 0, 0, 0};
    DrawTextW(hdc, text, count, &r, (format & ~static_cast<UINT>(DT_VCENTER)) | DT_CALCRECT);
    return r.right - r.left;
}

// Draws `count` characters white on the selection colour starting at `area.left`; returns the
// right edge of what was drawn.
int DrawSelected(HDC hdc, const wchar_t* text, int count, RECT area, UINT format)
{
    const int width = TextWidth(hdc, text, count, format);
    RECT band = area;
    // The band is clipped to the area's right edge.
    band.right = std::min<LONG>(area.right, area.left + width);
    // For centred text the band is only as tall as the text and is centred the way DT_VCENTER
    // places it. Example: an area 30 high with text 16 high gives band.top = top+7.
    if (format & DT_VCENTER) {
        RECT calc = {0, 0, 0, 0};
        DrawTextW(hdc, text, count, &calc, (format & ~static_cast<UINT>(DT_VCENTER)) | DT_CALCRECT);
        const int h = calc.bottom - calc.top;
        band.top = area.top + (area.bottom - area.top - h) / 2;
        band.bottom = band.top + h;
    }
    // A brush is created and deleted on each call.
    HBRUSH brush = CreateSolidBrush(kSelectionBack);
    FillRect(hdc, &band, brush);
    DeleteObject(brush);
    const COLORREF old = SetTextColor(hdc, kSelectionText);
    DrawTextW(hdc, text, count, &area, format);
    SetTextColor(hdc, old);
    return area.left + width;
}

} // namespace

int CTBEdit::Draw(HDC hdc)
{
    if (!IsVisible())
        return -1;
    // A multiline box draws its own text only while no control is open; the special border is
    // drawn either way.
    if (m_dwStyle & ESTYLE_MULTILINE) {
        if (!m_edit.IsWindow())
            DrawMultiLineEdit(hdc);
        DrawSpecialBorder(hdc);
        return 0;
    }
    DrawSingleLineEdit(hdc);
    return 0;
}

void CTBEdit::DrawSingleLineEdit(HDC hdc)
{
    RECT b;
    GetBackgroundRect(&b);
    const bool inactive = (m_dwStyle & ESTYLE_READONLY) || !(m_dwStyle & VSTYLE_ENABLED);
    // Read-only or disabled boxes get only their background colour, with no text or frame.
    if (inactive) {
        DrawBackground(hdc, &b, m_bkColor);
    } else if (m_edit.IsWindow()) {
        // The control draws the text: only its frame here.
        switch (m_nEditType) {
        case EDIT_TYPE_PASSWORD:
            DrawPassWordEditImg(hdc);
            DrawPwdEditBorder(hdc);
            break;
        case EDIT_TYPE_SEARCH:
            DrawBackground(hdc, &b, m_edit.GetBrush(0));
            ViewDrawPicture(m_pSelBackImg, hdc, b.left, b.top, b.right - b.left, b.bottom - b.top);
            break;
        default:
            DrawBackground(hdc, &b, m_edit.GetBrush(0));
            DrawSpecialBorder(hdc);
            break;
        }
        return;
    }
    // No control is open, so the view paints the text itself.
    switch (m_nEditType) {
    case EDIT_TYPE_PASSWORD:
        DrawPassWordEdit(hdc);
        break;
    case EDIT_TYPE_SEARCH:
        DrawSearchEdit(hdc);
        break;
    default:
        // The background colour is painted only with VSTYLE_BACKCOLOR; otherwise whatever lies
        // behind shows through.
        if (m_dwStyle & VSTYLE_BACKCOLOR)
            DrawBackground(hdc, &b, m_bkColor);
        DrawSpecialBorder(hdc);
        DrawPlainText(hdc, kPlaceholderGrey, false);
        break;
    }
}

void CTBEdit::DrawPlainText(HDC hdc, COLORREF placeholderColor, bool alwaysRestoreFont)
{
    const bool empty = m_szText[0] == L'\0';
    const wchar_t* text = m_szText;
    COLORREF color = m_textColor;
    // An empty box shows the placeholder in `placeholderColor`, or nothing while a control is
    // open. The placeholder always uses the view font; stored text uses the custom font when one
    // is in use.
    if (empty) {
        text = m_edit.IsWindow() ? L"" : m_szInitText;
        color = placeholderColor;
    }
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const bool custom = m_bUseCustomFont && m_hCustomFont;
    HFONT font = (custom && !empty) ? m_hCustomFont : m_hFont;
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    RECT area;
    GetClientRect(&area);
    area.left += 1;
    UINT format = (m_dwStyle & ESTYLE_MULTILINE) ? kWrapped : kSingleLine;
    // The search type is always single-line.
    if (m_nEditType == EDIT_TYPE_SEARCH)
        format = kSingleLine;
    if (empty)
        DrawTextW(hdc, text, -1, &area, format);
    else
        DrawTextWithSelection(hdc, text, area, format);
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    // The previous font is restored when a custom font was selected or when the caller asks;
    // otherwise the view font stays selected in the DC.
    if (oldFont && (custom || alwaysRestoreFont))
        SelectObject(hdc, oldFont);
}

void CTBEdit::DrawTextWithSelection(HDC hdc, const wchar_t* text, RECT area, UINT format)
{
    int start = 0, end = 0;
    SavedSelection(start, end);
    // Draws in three pieces: text before the selection in the normal colour, the selection on its
    // band, then the rest from where the band ended. Example: "hello" with 1..3 draws "h", then
    // "el" selected at h's width, then "lo".
    if (start >= end) {
        DrawTextW(hdc, text, -1, &area, format);
        return;
    }
    if (start > 0)
        DrawTextW(hdc, text, start, &area, format);
    RECT rest = area;
    rest.left = area.left + TextWidth(hdc, text, start, format);
    rest.left = DrawSelected(hdc, text + start, end - start, rest, format);
    DrawTextW(hdc, text + end, -1, &rest, format);
}

void CTBEdit::DrawPassWordEditImg(HDC hdc)
{
    RECT b;
    GetBackgroundRect(&b);
    DrawBackground(hdc, &b, static_cast<COLORREF>(0xFFFFFF));
    // Uses the hover head picture while hovering if one exists, otherwise the normal one, drawn at
    // natural size at the top-left.
    const CxImage* head =
        ((m_dwState & VSTATE_HOVER) && m_pHeadHoverImg) ? m_pHeadHoverImg : m_pHeadImg;
    ViewDrawNatural(head, hdc, b.left, b.top);
}

void CTBEdit::DrawPassWordEdit(HDC hdc)
{
    DrawPassWordEditImg(hdc);
    const int length = static_cast<int>(wcslen(m_szText));
    // One password character is drawn per stored character, so the length shows but not the text.
    std::wstring text(static_cast<size_t>(length), m_chPassword);
    COLORREF color = m_textColor;
    // The placeholder shows only while no control is open, in kPasswordPlaceholder. Font order:
    // the custom font for non-empty text when in use, else the password placeholder font, else the
    // view font.
    if (length == 0) {
        text = m_edit.IsWindow() ? L"" : m_szInitText;
        color = kPasswordPlaceholder;
    }
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    HFONT font =
        (m_bUseCustomFont && m_hCustomFont && length > 0) ? m_hCustomFont : m_hPasswordInitFont;
    if (!font)
        font = m_hFont;
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    RECT area;
    GetClientRect(&area);
    // The text starts 13 insets plus one pixel in, past the head picture, one pixel right of where
    // ShowWindow places the control.
    area.left += 13 * m_nTextInset + 1;
    DrawTextW(hdc, text.c_str(), -1, &area, kSingleLine);
    if (oldFont)
        SelectObject(hdc, oldFont);
    SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
    DrawPwdEditBorder(hdc);
}

void CTBEdit::DrawPwdEditBorder(HDC hdc)
{
    RECT r;
    GetScrollViewRect(&r);
    EditDrawShadedFrame(hdc, r, (m_dwState & VSTATE_HOVER) != 0, m_borderColor);
}

void CTBEdit::DrawSearchEdit(HDC hdc)
{
    RECT b;
    GetBackgroundRect(&b);
    // Hover picks the selected background picture. Text and placeholder go through DrawPlainText,
    // with m_initTextColor as the placeholder colour.
    const CxImage* back = (m_dwState & VSTATE_HOVER) ? m_pSelBackImg : m_pBackImg;
    ViewDrawPicture(back, hdc, b.left, b.top, b.right - b.left, b.bottom - b.top);
    DrawPlainText(hdc, m_initTextColor, true);
}

void CTBEdit::DrawMultiLineEdit(HDC hdc)
{
    if (m_edit.IsWindow())
        return;
    HFONT font = (m_bUseCustomFont && m_hCustomFont) ? m_hCustomFont : m_hFont;
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(hdc);
    RECT area;
    GetClientRect(&area);
    // Without captured lines, the placeholder is drawn in grey, or the stored text is wrapped in
    // the unfocused colour.
    if (m_nLineCount == 0) {
        const bool empty = m_szText[0] == L'\0';
        ::SetTextColor(hdc, empty ? kPlaceholderGrey : m_noEditTextColor);
        DrawTextW(hdc, empty ? m_szInitText : m_szText, -1, &area, kWrapped);
    } else {
        RECT first = {0, 0, 0, 0};
        // The row height is measured from the first captured line, or from a space if that line is
        // empty.
        DrawTextW(hdc, m_szLines[0][0] ? m_szLines[0] : L" ", -1, &first,
                  DT_EXPANDTABS | DT_SINGLELINE | DT_CALCRECT);
        // At least 1, so each row advances.
        const int lineHeight = std::max<LONG>(1, first.bottom - first.top);
        int start = 0, end = 0;
        SavedSelection(start, end);
        ::SetTextColor(hdc, m_noEditTextColor);
        const UINT format = DT_EXPANDTABS | DT_SINGLELINE;
        int position = 0;
        for (int i = 0; i < m_nLineCount; ++i) {
            // Each row reaches one pixel past the area on each side.
            RECT row = {area.left - 1, area.top + i * lineHeight, area.right + 1,
                        area.top + (i + 1) * lineHeight};
            // A row that would end below the text area stops the loop, and no later line is drawn.
            if (row.bottom > area.bottom)
                break;
            const wchar_t* line = m_szLines[i];
            const int length = static_cast<int>(wcslen(line));
            const int a = std::clamp(start - position, 0, length);
            const int z = std::clamp(end - position, 0, length);
            if (a >= z) {
                DrawTextW(hdc, line, length, &row, format);
            } else {
                if (a > 0)
                    DrawTextW(hdc, line, a, &row, format);
                RECT rest = row;
                rest.left = row.left + TextWidth(hdc, line, a, format);
                rest.left = DrawSelected(hdc, line + a, z - a, rest, format);
                DrawTextW(hdc, line + z, length - z, &rest, format);
            }
            position += length;
        }
    }
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
}

void CTBEdit::DrawSpecialBorder(HDC hdc)
{
    RECT r;
    GetScrollViewRect(&r);
    EditDrawSpecialBorder(m_pSpecialPieces, hdc, r);
}

void CTBEdit::DrawEditBorder(HDC hdc)
{
    // Only boxes with VSTYLE_BORDER get a frame.
    if (!(m_dwStyle & VSTYLE_BORDER))
        return;
    RECT r;
    GetScrollViewRect(&r);
    if ((m_dwState & VSTATE_HOVER) && m_pHighlightImg) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        // While hovering with a highlight picture, the nine pieces are stretched over the view
        // only when the picture's size differs from the view's. A picture of the same size draws
        // nothing here.
        if (m_pHighlightImg->GetWidth() != w || m_pHighlightImg->GetHeight() != h)
            DrawNinePartImage(hdc, r.left, r.top, w, h, m_nHighlightInsets[0],
                              m_nHighlightInsets[1], m_nHighlightInsets[2], m_nHighlightInsets[3]);
        return;
    }
    // Otherwise, single-line boxes without a background picture get the plain border.
    if (!(m_dwStyle & ESTYLE_MULTILINE) && !m_pBackImg)
        DrawBorder(hdc);
}
