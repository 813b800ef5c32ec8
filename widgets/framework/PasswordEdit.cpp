/*
 * Keeps the real password text in the view and uses a native EDIT control only to take input. Each
 * edit the control reports reaches Fire. Fire reads the control's selection, builds the new stored
 * text with Replace, then rewrites the control through Mirror. ShowWindow creates the control when
 * the view gains focus, and losing focus destroys it. Draw paints the stored text, its mask or the
 * placeholder text itself. Every temporary copy of the text is zeroed after use.
 */
#include "PasswordEdit.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "BEdit.h"
#include "EditShared.h"
#include "ViewPaint.h"

namespace {

// Matches the size of m_szText, so the stored text is at most kTextMax - 1 characters plus its
// terminator.
const int kTextMax = 2048;
// The clipboard is read into a stack buffer of this many characters, so longer clipboard text is
// cut to what EditReadClipboard fits into it.
const int kClipboardChars = 1024;

// Pairs a view style bit with a native EDIT style. ShowWindow reads the pairs one way and
// SubclassWindow the other way. Both auto-scroll view bits map to ES_AUTOHSCROLL.
struct StyleBit {
    DWORD bit;
    DWORD native;
};
// Never ES_PASSWORD: the control is given password characters, not the text.
const StyleBit kStyleBits[] = {
    {ESTYLE_NUMBER, ES_NUMBER},
    {ESTYLE_MULTILINE, ES_MULTILINE},
    {ESTYLE_WANTRETURN, ES_WANTRETURN},
    {ESTYLE_AUTOHSCROLL, ES_AUTOHSCROLL},
    {ESTYLE_AUTOHSCROLL2, ES_AUTOHSCROLL},
    {ESTYLE_READONLY, ES_READONLY},
    {ESTYLE_AUTOVSCROLL, ES_AUTOVSCROLL},
};

bool ShiftDown()
{
    // The high bit of GetKeyState is set while the key is down, as of the message being handled.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool ControlDown()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

} // namespace

// Defaults: grey placeholder colour, '*' as mask, a limit equal to the buffer size, and m_bZhCount
// on, so Replace tests the limit with EditUtf8Exceeds until IsZhCount(0).
CTBPasswordEdit::CTBPasswordEdit()
    : m_szInitText{}, m_initTextColor(0x9D9D9D), m_szText{}, m_chPassword(L'*'),
      m_nLimitText(kTextMax), m_textColor(0), m_bModify(0), m_nTextX(0), m_nTextY(0), m_bSetSel(0),
      m_bZhCount(1)
{
}

CTBPasswordEdit::~CTBPasswordEdit()
{
    // The handler is detached before the control is destroyed, so the control's WM_DESTROY cannot
    // reach Fire and post to the host from a view that is going away.
    m_edit.SetMsgHandler(nullptr);
    m_edit.DestroyWindow();
    Wipe();
}

void CTBPasswordEdit::Wipe()
{
    // Zeroes the whole buffer, not just up to the terminator, so no tail of a longer earlier text
    // is left behind.
    SecureZeroMemory(m_szText, sizeof m_szText);
}

HWND CTBPasswordEdit::Control()
{
    return EditControl(m_edit);
}

void CTBPasswordEdit::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(m_hWnd, message, wParam, lParam);
}

void CTBPasswordEdit::DestroyNative()
{
    EditDestroyControl(m_edit);
}

// Single-line: a 12-pixel band centred vertically and inset 2 pixels left and right. For example,
// top 0 and bottom 30 give middle 15 and a band from 9 to 21. Multi-line: inset 2 on every side.
// The return value is always 0, even for a null rect.
int CTBPasswordEdit::GetClientRect(RECT* rect)
{
    if (!rect)
        return 0;
    GetScrollViewRect(rect);
    if (m_dwStyle & ESTYLE_MULTILINE) {
        InflateRect(rect, -2, -2);
        return 0;
    }
    const int middle = (rect->top + rect->bottom) / 2;
    rect->top = middle - 6;
    rect->bottom = middle + 6;
    rect->left += 2;
    rect->right -= 2;
    return 0;
}

int CTBPasswordEdit::GetBackgroundRect(RECT* rect)
{
    return GetScrollViewRect(rect);
}

int CTBPasswordEdit::GetEditRect(RECT* rect)
{
    return GetClientRect(rect);
}

void CTBPasswordEdit::ShowWindow()
{
    // Each call builds a new control: any earlier one is destroyed, then the view style bits are
    // mapped to native styles.
    DestroyNative();
    DWORD style = WS_CHILD;
    for (const StyleBit& b : kStyleBits) {
        if (m_dwStyle & b.bit)
            style |= b.native;
    }
    m_edit.SetTextColor(m_textColor);
    const HWND control =
        m_edit.CreateEx(0, L"EDIT", nullptr, style, 0, 0, 0, 0, m_hWnd, nullptr, m_wId);
    // If creation fails, no handler is attached and the view keeps drawing its own text.
    if (!control)
        return;
    m_edit.SetFont(m_hFont);
    m_edit.SetMsgHandler(this);
    // Without ESTYLE_PASSWORD the control starts empty and so does the text it edits.
    if (!(m_dwStyle & ESTYLE_PASSWORD))
        Wipe();
    // The caret starts at the end of whatever stored text is left.
    Mirror(static_cast<int>(wcslen(m_szText)));
    RECT r;
    // The control is made at zero size and then moved onto the edit rectangle, shifted by the text
    // offset set through SetTextPos.
    GetEditRect(&r);
    ::MoveWindow(control, r.left + m_nTextX, r.top + m_nTextY, r.right - r.left, r.bottom - r.top,
                 FALSE);
    ::ShowWindow(control, SW_SHOW);
    // With m_bSetSel the whole text is selected and SetFocus is not called; otherwise focus goes
    // to the control.
    if (m_bSetSel)
        m_edit.SetSel(0, -1, 0);
    else
        ::SetFocus(control);
}

// The control is rewritten in full after every edit. With ESTYLE_PASSWORD it gets only a run of
// mask characters as long as the stored text. For example, stored "abc" with caret 2 shows "***"
// with the caret before the third mask character.
void CTBPasswordEdit::Mirror(int caret)
{
    const HWND control = Control();
    if (!control)
        return;
    const size_t length = wcslen(m_szText);
    if (m_dwStyle & ESTYLE_PASSWORD) {
        ::SetWindowTextW(control, std::wstring(length, m_chPassword).c_str());
    } else {
        ::SetWindowTextW(control, m_szText);
    }
    m_edit.SetSel(caret, caret, 0);
}

void CTBPasswordEdit::Selection(int& start, int& end)
{
    DWORD a = 0, z = 0;
    // EM_GETSEL fills the two DWORDs with the selection ends.
    SendMessageW(Control(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&z));
    const int length = static_cast<int>(wcslen(m_szText));
    // Ordering with min and max makes the result independent of which end is the anchor. Clamping
    // keeps both ends inside the stored text. For example, a=5, z=2 and length 3 give start 2 and
    // end 3.
    start = std::clamp(static_cast<int>(std::min(a, z)), 0, length);
    end = std::clamp(static_cast<int>(std::max(a, z)), start, length);
}

bool CTBPasswordEdit::Replace(int start, int end, const wchar_t* insert, int count)
{
    // Callers pass 0 <= start <= end <= length, as Selection produces.
    const int length = static_cast<int>(wcslen(m_szText));
    // For example, length 10 with [2,5) replaced by 1 character gives 8. The result is checked
    // against the buffer before anything is copied.
    const int result = length - (end - start) + count;
    if (result > kTextMax - 1)
        return false;
    wchar_t merged[kTextMax];
    wmemcpy(merged, m_szText, static_cast<size_t>(start));
    wmemcpy(merged + start, insert, static_cast<size_t>(count));
    wmemcpy(merged + start + count, m_szText + end, static_cast<size_t>(length - end));
    merged[result] = L'\0';
    // The limit is tested on the merged text, so a rejected edit leaves m_szText exactly as it
    // was.
    const bool over = m_bZhCount ? EditUtf8Exceeds(merged, m_nLimitText)
                                 : static_cast<UINT>(result) > m_nLimitText;
    if (!over) {
        Wipe();
        wmemcpy(m_szText, merged, static_cast<size_t>(result) + 1);
    }
    // The scratch copy is zeroed whether or not the edit was accepted.
    SecureZeroMemory(merged, sizeof merged);
    return !over;
}

// Handles the control's messages. Messages it does not handle, including control characters,
// return 0. Every edit goes through Selection, Replace and Mirror, so the control never keeps text
// that the stored text does not match.
int CTBPasswordEdit::Fire(CTView*, UINT message, WPARAM wParam, LPARAM)
{
    int start = 0, end = 0;
    switch (message) {
    // The control's own window is being destroyed, for example by DestroyNative.
    case WM_DESTROY:
        Post(WM_VIEW_EDITCLOSED, m_wId, 0);
        return 1;
    case WM_KILLFOCUS:
        // Losing focus drops the control, and Draw paints the text itself until the next focus.
        DestroyNative();
        Post(WM_KILLFOCUS, m_wId, 0);
        return 1;
    case WM_KEYDOWN: {
        // Tab is reported without marking the text as modified.
        if (wParam == VK_TAB) {
            Post(WM_VIEW_TABKEY, 0, 0);
            return 1;
        }
        // Any key other than Tab marks the text as modified, including keys that change nothing,
        // such as arrows.
        m_bModify = 1;
        int result = 0;
        // Enter hides the control before reporting, unless the box is read-only or keeps Enter as
        // a newline.
        if (wParam == VK_RETURN && !(m_dwStyle & (ESTYLE_READONLY | ESTYLE_WANTRETURN))) {
            ::ShowWindow(Control(), SW_HIDE);
            Post(WM_VIEW_ENTER, m_wId, 0);
        } else if (wParam == VK_DELETE && !ControlDown()) {
            // Delete, and Shift+Delete (cut), remove the selection or the character after the
            // caret; nothing goes to the clipboard.
            Selection(start, end);
            // With no selection, plain Delete takes one character after the caret. At the end of
            // the text end stays equal to start, so nothing is removed. For example, "abcd" with
            // caret 4 gives end min(5, 4) = 4. Shift+Delete with no selection removes nothing.
            if (start == end && !ShiftDown())
                end = std::min(start + 1, static_cast<int>(wcslen(m_szText)));
            if (Replace(start, end, L"", 0))
                Mirror(start);
            result = 1;
        } else if (wParam == VK_INSERT) {
            // Shift+Insert pastes through the same path as WM_PASTE; Ctrl+Insert copies nothing.
            if (ShiftDown())
                SendMessageW(Control(), WM_PASTE, 0, 0);
            result = 1;
        }
        // Other keys keep result 0, so the control still handles caret movement.
        Post(WM_KEYDOWN, m_wId, 0);
        return result;
    }
    case WM_CHAR: {
        const auto ch = static_cast<wchar_t>(wParam);
        int result = 1;
        Selection(start, end);
        // Backspace with no selection removes the character before the caret. At position 0 the
        // range stays empty and Replace removes nothing.
        if (ch == VK_BACK) {
            if (start == end && start > 0)
                --start;
            if (Replace(start, end, L"", 0))
                Mirror(start);
        } else if (ch < 0x20) {
            // Control characters (Ctrl+V, Ctrl+X, Ctrl+A...) are the control's own commands;
            // those that edit arrive here again as messages.
            result = 0;
        } else if (!(m_dwStyle & ESTYLE_NUMBER) || (ch >= L'0' && ch <= L'9')) {
            // Under ESTYLE_NUMBER, non-digits fall through unchanged but still return 1 and are
            // still reported. An accepted character moves the caret past it.
            if (Replace(start, end, &ch, 1))
                Mirror(start + 1);
        }
        Post(WM_CHAR, m_wId, 0);
        return result;
    }
    case WM_PASTE: {
        // The selection is read before the clipboard is opened, so the paste replaces what was
        // selected when WM_PASTE arrived.
        Selection(start, end);
        if (EditOpenClipboard(m_hWnd)) {
            wchar_t clip[kClipboardChars];
            if (EditReadClipboard(clip, kClipboardChars)) {
                // One line of a single-line box.
                int count = static_cast<int>(wcscspn(clip, L"\r\n"));
                if (m_dwStyle & ESTYLE_MULTILINE)
                    count = static_cast<int>(wcslen(clip));
                if (Replace(start, end, clip, count))
                    Mirror(start + count);
            }
            // The clipboard is closed only when it was opened, and the local copy is zeroed first.
            SecureZeroMemory(clip, sizeof clip);
            CloseClipboard();
        }
        return 1;
    }
    // Cut removes the selection just as Clear does, and nothing is placed on the clipboard.
    case WM_CUT:
    case WM_CLEAR:
        Selection(start, end);
        if (Replace(start, end, L"", 0))
            Mirror(start);
        return 1;
    case WM_COPY:
    case WM_UNDO:
    case EM_UNDO:
    case WM_CONTEXTMENU:
        // Nothing of the password leaves the box, and the control's own undo would no longer
        // match the text.
        return 1;
    default:
        return 0;
    }
}

LRESULT CTBPasswordEdit::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A hidden or disabled view ignores every mouse message, including hit tests.
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_NCHITTEST:
        return ViewHitTestScreen(this, host, lParam);
    case WM_MOUSEMOVE:
        if (!PtInRect(point))
            return 0;
        ViewSetSystemCursor(IDC_IBEAM);
        return 1;
    case WM_LBUTTONDOWN: {
        if (!PtInRect(point))
            return 0;
        ViewSetSystemCursor(IDC_IBEAM);
        // A click always builds a new control through ShowWindow, even if one already exists.
        ShowWindow();
        const HWND control = Control();
        // With ESTYLE_SELECTALL the click selects everything and is not passed to the control.
        if (m_dwStyle & ESTYLE_SELECTALL) {
            m_edit.SetSel(0, -1, 0);
            Post(WM_LBUTTONDOWN, m_wId, 0);
            return 1;
        }
        if (control) {
            POINT inside = point;
            // The point is converted from host to control coordinates, then the click is posted to
            // the control. The caret is placed at once from the character under the point, which
            // is the low word of the CharFromPos result.
            MapWindowPoints(host, control, &inside, 1);
            PostMessageW(control, WM_LBUTTONDOWN, wParam, MAKELPARAM(inside.x, inside.y));
            const int at = LOWORD(m_edit.CharFromPos(inside));
            SetSel(at, at);
        }
        Post(WM_CHAR, m_wId, 0);
        return 1;
    }
    default:
        return 0;
    }
}

// The redraw argument is ignored, and every call repaints.
int CTBPasswordEdit::ModifyState(DWORD remove, DWORD add, int)
{
    m_dwState = (m_dwState & ~remove) | add;
    const HWND control = Control();
    // Focus is moved back to the host before the control is destroyed, so it never stays on a
    // destroyed window.
    if ((remove & VSTATE_FOCUS) && control) {
        if (::GetFocus() == control)
            ::SetFocus(m_hWnd);
        DestroyNative();
    }
    // Gaining focus creates the control only if none exists.
    if ((add & VSTATE_FOCUS) && !Control())
        ShowWindow();
    Repaint();
    return 0;
}

int CTBPasswordEdit::Draw(HDC hdc)
{
    // Returns -1 when hidden, 0 after drawing.
    if (!IsVisible())
        return -1;
    RECT b;
    GetBackgroundRect(&b);
    DrawBackground(hdc, &b, m_edit.GetBrush(0));
    const size_t length = wcslen(m_szText);
    std::wstring text;
    RECT area;
    GetClientRect(&area);
    OffsetRect(&area, m_nTextX, m_nTextY);
    COLORREF color = m_textColor;
    // Empty stored text shows the placeholder in its own colour. With ESTYLE_PASSWORD one mask
    // character is drawn per stored character, 1 pixel further right.
    if (length == 0) {
        text = m_szInitText;
        color = m_initTextColor;
    } else if (m_dwStyle & ESTYLE_PASSWORD) {
        text.assign(length, m_chPassword);
        area.left += 1;
    } else {
        text = m_szText;
    }
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    // Multi-line text wraps at words; single-line text is vertically centred.
    const UINT format = (m_dwStyle & ESTYLE_MULTILINE) ? DT_EDITCONTROL | DT_WORDBREAK
                                                       : DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
    DrawTextW(hdc, text.c_str(), -1, &area, format);
    // The drawn copy of the text is zeroed before the string releases its memory.
    SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    if (oldFont)
        SelectObject(hdc, oldFont);
    SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
    return 0;
}

int CTBPasswordEdit::GetWindowTextW(wchar_t* buffer, int size)
{
    // Copies at most size characters through ViewCopyText, but returns the full stored length
    // whatever size is.
    if (buffer && size > 0)
        ViewCopyText(buffer, m_szText, static_cast<size_t>(size));
    return static_cast<int>(wcslen(m_szText));
}

int CTBPasswordEdit::GetWindowTextLengthW()
{
    return static_cast<int>(wcslen(m_szText));
}

int CTBPasswordEdit::SetWindowTextW(const wchar_t* text)
{
    // Null or longer than 2048 characters is rejected with nothing changed. The control, if any,
    // is not rewritten here, and m_bModify is not set.
    if (!text || wcslen(text) > static_cast<size_t>(kTextMax))
        return -1;
    Wipe();
    ViewCopyText(m_szText, text, kTextMax);
    Repaint();
    return 0;
}

int CTBPasswordEdit::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTBPasswordEdit::SetInitTextColor(COLORREF color)
{
    m_initTextColor = color;
    return 0;
}

int CTBPasswordEdit::SetLimitText(UINT limit)
{
    // Only later edits are checked against a new limit, through Replace; text already stored is
    // kept.
    m_nLimitText = limit;
    return 0;
}

int CTBPasswordEdit::IsZhCount(int count)
{
    // Nonzero makes Replace test the limit with EditUtf8Exceeds; zero tests the character count.
    m_bZhCount = count;
    return 0;
}

void CTBPasswordEdit::SetTextPos(int x, int y)
{
    m_nTextX = x;
    m_nTextY = y;
}

int CTBPasswordEdit::IsSetSel(int selectAll)
{
    // The control is rebuilt at once, so the new setting applies straight away.
    m_bSetSel = selectAll;
    ShowWindow();
    return 0;
}

int CTBPasswordEdit::SetFocus()
{
    // The view is registered as the container's focus view first, then a control is created if
    // none exists.
    if (m_pContainer)
        m_pContainer->SetFocusView(this);
    if (!Control())
        ShowWindow();
    return 0;
}

int CTBPasswordEdit::SetSel(int start, int end)
{
    // A control is created first, so the selection has a window to land in.
    if (!Control())
        ShowWindow();
    m_edit.SetSel(start, end, 0);
    return 0;
}

int CTBPasswordEdit::IsModify()
{
    return m_bModify;
}

int CTBPasswordEdit::SetVisible(int visible)
{
    if (visible) {
        m_dwStyle |= VSTYLE_VISIBLE;
    } else {
        // Hiding hides the control but keeps it. Showing only sets the style bit.
        if (Control())
            m_edit.ShowWindow(SW_HIDE);
        m_dwStyle &= ~static_cast<DWORD>(VSTYLE_VISIBLE);
    }
    Repaint();
    return 0;
}

int CTBPasswordEdit::SetReadOnly(int on)
{
    if (on)
        ModifyStyle(0, ESTYLE_READONLY);
    else
        ModifyStyle(ESTYLE_READONLY, 0);
    return 0;
}

int CTBPasswordEdit::SetInitText(const wchar_t* text)
{
    if (!text)
        return 0;
    // Cut to the 128-character buffer; a null text is ignored.
    ViewCopyText(m_szInitText, text, 128);
    Repaint();
    return 0;
}

int CTBPasswordEdit::GetWindowTextLength2(char* text)
{
    // Measures the given string with EditUtf8Length; the view's own text is not used.
    return EditUtf8Length(text);
}

int CTBPasswordEdit::SubclassWindow(HWND hwnd)
{
    if (!hwnd)
        return 0;
    DWORD native = 0;
    RECT place;
    // Attaches the dialog's control and reads back its native style and placement.
    CTView* container = EditAttachDialogControl(m_edit, hwnd, &native, &place);
    if (container)
        m_edit.SetFont(container->GetFont());
    DWORD style = 0xF0000000;
    const StyleBit readBack[] = {
        {ES_NUMBER, ESTYLE_NUMBER},
        {ES_MULTILINE, ESTYLE_MULTILINE},
        {ES_WANTRETURN, ESTYLE_WANTRETURN},
        {ES_AUTOVSCROLL, ESTYLE_AUTOHSCROLL | ESTYLE_AUTOVSCROLL},
        {ES_READONLY, ESTYLE_READONLY},
    };
    // ES_AUTOVSCROLL sets both auto-scroll view bits. ES_PASSWORD has no entry, so ESTYLE_PASSWORD
    // never comes from the dialog control.
    for (const StyleBit& b : readBack) {
        if (native & b.bit)
            style |= b.native;
    }
    // Without a container the view itself is not created.
    if (!container)
        return 0;
    // The view is created with an empty rectangle, then given the control's place.
    CTView::Create(container, style, 0, 0, 0, 0, 0, 0);
    CTView::SetRect(place.left, place.top, place.right, place.bottom);
    return 0;
}
