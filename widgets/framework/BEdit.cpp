/*
 * Implements the edit view's behaviour apart from painting: a stored text buffer that outlives a
 * native EDIT control, which is created on demand over the view's text rectangle and destroyed
 * again when it loses the focus. ShowWindow builds the control from the style bits, font, limit
 * and stored text. Fire receives the control's messages, keeps the stored text in step and posts
 * reports to the host window. HandleMsg opens the control on a click. Multiline text is wrapped by
 * a real EDIT (the open control or a hidden probe), and its lines are captured for unfocused
 * drawing. The context menu's items act on the stored text and on the selection saved at the
 * right-click.
 */
#include "BEdit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "Container.h"
#include "CxImage.h"
#include "EditBorder.h"
#include "EditShared.h"
#include "ViewPaint.h"

namespace {

// Native styles of the edit style bits.
struct StyleBit {
    DWORD bit;
    DWORD native;
};
// NativeStyle reads this table in order. Two view bits both map to ES_AUTOHSCROLL, so either one
// turns it on.
const StyleBit kStyleBits[] = {
    {ESTYLE_PASSWORD, ES_PASSWORD},       {ESTYLE_NUMBER, ES_NUMBER},
    {ESTYLE_MULTILINE, ES_MULTILINE},     {ESTYLE_WANTRETURN, ES_WANTRETURN},
    {ESTYLE_AUTOHSCROLL, ES_AUTOHSCROLL}, {ESTYLE_AUTOVSCROLL, ES_AUTOVSCROLL},
    {ESTYLE_READONLY, ES_READONLY},       {ESTYLE_AUTOHSCROLL2, ES_AUTOHSCROLL},
};

// Given to the control as its password character when ESTYLE_PASSWORD is set. The view draws its
// own bullets with m_chPassword, which the constructor sets to this same value.
const wchar_t kPasswordChar = 0x25CF;
// Size in wchar_t of the paste buffer in DoWithMenuEvent, passed as the buffer size to
// EditReadClipboard.
const int kClipboardChars = 1024;

// A copy of `bytes` bytes of `data` in a movable global block, or NULL.
HGLOBAL GlobalText(const void* data, size_t bytes)
{
    // GMEM_MOVEABLE is the kind of block SetClipboardData takes. Once the clipboard accepts the
    // block it owns it; otherwise the caller frees it, as PutOnClipboard does.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block)
        return nullptr;
    void* p = GlobalLock(block);
    // A block that cannot be locked is freed here, so the caller gets NULL and owns nothing.
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(p, data, bytes);
    // The block is unlocked before it is handed to the clipboard.
    GlobalUnlock(block);
    return block;
}

} // namespace

// Every text buffer starts empty and the limit starts at the full buffer size. m_nTextBandHeight
// keeps its default until a custom font's height replaces it.
CTBEdit::CTBEdit()
    : m_szInitText{}, m_szPrevText{}, m_initTextColor(0x6E6E6E), m_szText{},
      m_chPassword(kPasswordChar), m_nLimitText(EDIT_TEXT_MAX), m_textColor(0), m_bModify(0),
      m_bSetSel(0), m_bZhCount(1), m_hCustomFont(nullptr), m_hPasswordInitFont(nullptr),
      m_bUseCustomFont(0), m_pHighlightImg(nullptr), m_pHighlightPieces(nullptr),
      m_pBackImg(nullptr), m_pSelBackImg(nullptr), m_nHighlightInsets{}, m_nToolTipType(0),
      m_nTextInset(2), m_nTextBandHeight(6), m_nLineCount(0), m_szLines{}, m_bMeasured(0),
      m_nSelStart(0), m_nSelEnd(0), m_nEditType(EDIT_TYPE_NORMAL), m_pHeadImg(nullptr),
      m_pHeadHoverImg(nullptr), m_pSpecialPieces(nullptr), m_bEnter(0), m_noEditTextColor(0)
{
    // These are base-view members, so they are set in the body; a derived initializer list cannot
    // name them.
    m_bkColor = 0xFFFFFF;
    m_nOpacity = 255;
    // The items are added in the order DoWithMenuEvent numbers them, 0 to 3.
    for (const wchar_t* item : {L"剪切", L"复制", L"粘贴", L"全选"})
        m_editMenu.AddMenuItem(item);
}

CTBEdit::~CTBEdit()
{
    // The view owns every picture and piece array. Piece arrays are released with delete[], single
    // pictures with delete.
    delete m_pHighlightImg;
    delete[] m_pHighlightPieces;
    delete m_pBackImg;
    delete m_pSelBackImg;
    delete m_pHeadImg;
    delete m_pHeadHoverImg;
    delete[] m_pSpecialPieces;
    m_editMenu.DestroyWindow();
    // The view is going: its control must not report into it any more.
    m_edit.SetMsgHandler(nullptr);
    m_edit.DestroyWindow();
}

// NULL while no control is open. Callers such as the focus and right-button cases in Fire test it
// first.
HWND CTBEdit::Control()
{
    return EditControl(m_edit);
}

// Posting rather than sending means the host handles each report after the current message
// returns, by which time the control may already be gone.
void CTBEdit::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(m_hWnd, message, wParam, lParam);
}

// Always WS_CHILD, plus the native style of each table bit set in both the view's style and
// `mask`. Example: with ESTYLE_PASSWORD|ESTYLE_READONLY and mask 0xFFFF the result is
// WS_CHILD|ES_PASSWORD|ES_READONLY. The probe in SetWindowTextW passes a mask without the password
// and number bits.
DWORD CTBEdit::NativeStyle(DWORD mask)
{
    DWORD style = WS_CHILD;
    for (const StyleBit& b : kStyleBits) {
        if (m_dwStyle & mask & b.bit)
            style |= b.native;
    }
    return style;
}

int CTBEdit::GetClientRect(RECT* rect)
{
    if (!rect)
        return 0;
    GetScrollViewRect(rect);
    // A multiline box only loses a fixed margin of 5 pixels per side and 2 pixels top and bottom.
    if (m_dwStyle & ESTYLE_MULTILINE) {
        InflateRect(rect, -5, -2);
        return 0;
    }
    // A single-line box loses 2*m_nTextInset per side and is centred on a band m_nTextBandHeight
    // high. Example: a view 30 high with inset 2 and band 16 gives left+4, right-4 and
    // d=(30-16)/2=7, so top+7 and bottom-7. A view no taller than the band keeps its full height.
    rect->left += 2 * m_nTextInset;
    rect->right -= 2 * m_nTextInset;
    const int height = rect->bottom - rect->top;
    if (height > m_nTextBandHeight) {
        const int d = (height - m_nTextBandHeight) / 2;
        rect->top += d;
        rect->bottom -= d;
    }
    return 0;
}

int CTBEdit::GetBackgroundRect(RECT* rect)
{
    return GetScrollViewRect(rect);
}

int CTBEdit::GetEditRect(RECT* rect)
{
    return GetClientRect(rect);
}

void CTBEdit::StoreNativeText()
{
    // Without a control the stored text keeps its last value.
    if (!m_edit.IsWindow())
        return;
    ::GetWindowTextW(Control(), m_szText, EDIT_TEXT_MAX);
}

void CTBEdit::DestroyNative()
{
    EditDestroyControl(m_edit);
}

void CTBEdit::ToolTipOff()
{
    ActivateToolTip(0, 0, 0);
    // An empty text also clears VSTYLE_TOOLTIP.
    SetToolTip(L"");
}

void CTBEdit::ClearLines()
{
    // Every slot is emptied as well as the count.
    for (auto& line : m_szLines)
        line[0] = L'\0';
    m_nLineCount = 0;
}

void CTBEdit::CaptureLines(HWND control)
{
    ClearLines();
    const int count = static_cast<int>(SendMessageW(control, EM_GETLINECOUNT, 0, 0));
    // At most EDIT_LINE_MAX lines are kept and later lines of a longer text are dropped. A
    // negative count gives zero lines.
    const int kept = std::clamp(count, 0, EDIT_LINE_MAX);
    for (int i = 0; i < kept; ++i) {
        wchar_t* slot = m_szLines[i];
        // EM_GETLINE writes no terminator: leave room for one.
        slot[0] = static_cast<wchar_t>(EDIT_LINE_CHARS - 1);
        const LRESULT n = SendMessageW(control, EM_GETLINE, static_cast<WPARAM>(i),
                                       reinterpret_cast<LPARAM>(slot));
        // A line whose length falls outside 1..EDIT_LINE_CHARS-1 is stored empty; an empty line
        // returns 0 and is empty anyway. Example: a 10-character line gives n=10 and a terminator
        // at slot[10].
        slot[n > 0 && n < EDIT_LINE_CHARS ? n : 0] = L'\0';
    }
    m_nLineCount = kept;
}

void CTBEdit::ShowWindow()
{
    // The control is always rebuilt, and destroying an open one reports a close through Fire. The
    // saved selection is reset, so a later menu item sees no selection unless a right-click saves
    // one again.
    DestroyNative();
    m_nSelStart = 0;
    m_nSelEnd = 0;
    m_edit.SetTextColor(m_textColor);
    // Created at zero size as a child of the host window, with the view's id as its control id. It
    // is placed below, once the font and text are set.
    const HWND control = m_edit.CreateEx(0, L"EDIT", nullptr, NativeStyle(0xFFFF), 0, 0, 0, 0,
                                         m_hWnd, nullptr, m_wId);
    if (!control)
        return;
    // The custom font is used only when m_bUseCustomFont is set. Any held custom font still sets
    // the text band, before GetEditRect uses it below.
    m_edit.SetFont(m_bUseCustomFont ? m_hCustomFont : m_hFont);
    if (m_hCustomFont)
        m_nTextBandHeight = EditFontHeight(m_hCustomFont, 0);
    m_edit.SetMsgHandler(this);
    if (m_dwStyle & ESTYLE_PASSWORD)
        SendMessageW(control, EM_SETPASSWORDCHAR, kPasswordChar, 0);
    m_edit.SetLimitText(m_nLimitText);
    ::SetWindowTextW(control, m_szText);
    RECT r;
    GetEditRect(&r);
    // A multiline control is widened by 3 pixels per side. The probe in SetWindowTextW uses the
    // same placement, so captured lines wrap as the control wraps them.
    if (m_dwStyle & ESTYLE_MULTILINE) {
        ::MoveWindow(control, r.left - 3, r.top, r.right - r.left + 6, r.bottom - r.top, FALSE);
    } else {
        // Password boxes start 13 text insets in, leaving room for the head picture
        // DrawPassWordEditImg paints at the left.
        if (m_nEditType == EDIT_TYPE_PASSWORD)
            r.left += 13 * m_nTextInset;
        ::MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
    ::ShowWindow(control, SW_SHOW);
    // With m_bSetSel (select all, IsSetSel) the whole text is selected; otherwise only the focus
    // moves to the control.
    if (m_bSetSel)
        m_edit.SetSel(0, -1, 0);
    else
        ::SetFocus(control);
}

void CTBEdit::SavedSelection(int& start, int& end)
{
    // Both ends are clamped into 0..length because the text may have shrunk since the right-click
    // saved them. Example: a saved 3..9 on a 5-character text gives 3..5. The ends are not
    // reordered, and callers treat start >= end as no selection.
    const int length = static_cast<int>(wcslen(m_szText));
    start = std::clamp(m_nSelStart, 0, length);
    end = std::clamp(m_nSelEnd, 0, length);
}

int CTBEdit::Fire(CTView*, UINT message, WPARAM wParam, LPARAM)
{
    const HWND control = Control();
    switch (message) {
    case WM_DESTROY:
        // The control's text is read into the stored text before the close is reported; after this
        // message the text can no longer be read.
        StoreNativeText();
        Post(WM_VIEW_EDITCLOSED, m_wId, 0);
        return 1;
    case WM_KILLFOCUS:
        ToolTipOff();
        // Skipped while EditIsClosing reports the control already going, so a focus loss caused by
        // a destroy in progress does not destroy it again.
        if (control && ::IsWindow(control) && !EditIsClosing(control)) {
            if (m_dwStyle & ESTYLE_MULTILINE) {
                // The wrapped lines are captured for unfocused drawing. If every kept line is
                // empty the count is reset, so DrawMultiLineEdit shows the placeholder or the
                // stored text instead.
                CaptureLines(control);
                bool allEmpty = true;
                for (int i = 0; i < m_nLineCount && allEmpty; ++i)
                    allEmpty = m_szLines[i][0] == L'\0';
                if (allEmpty)
                    m_nLineCount = 0;
            }
            DestroyNative();
        }
        // Hover is cleared only if the control was destroyed above; while a control is open,
        // ModifyState keeps it.
        ModifyState(VSTATE_HOVER, 0, 1);
        // m_bEnter is 1 only when this focus loss comes from hiding the control on Enter in the
        // key-down case.
        Post(WM_KILLFOCUS, m_wId, m_bEnter);
        return 1;
    case WM_KEYDOWN:
        ToolTipOff();
        // Tab is reported to the host and consumed.
        if (wParam == VK_TAB) {
            Post(WM_VIEW_TABKEY, 0, 0);
            return 1;
        }
        // Any key other than Tab marks the text modified, including keys that change nothing.
        m_bModify = 1;
        // Enter ends the edit unless the box is read-only or keeps new lines with
        // ESTYLE_WANTRETURN.
        if (wParam == VK_RETURN && !(m_dwStyle & (ESTYLE_READONLY | ESTYLE_WANTRETURN))) {
            m_bEnter = 1;
            // Hiding the focused control moves the focus away, which destroys the control
            // right here; nothing below may use it.
            ::ShowWindow(control, SW_HIDE);
            Post(WM_VIEW_ENTER, m_wId, 0);
        }
        Post(WM_KEYDOWN, wParam, m_wId);
        // Cleared only after the synchronous focus loss caused by the hide above has posted it.
        m_bEnter = 0;
        return 0;
    case WM_CHAR: {
        ToolTipOff();
        ::GetWindowTextW(control, m_szText, EDIT_TEXT_MAX);
        const int n = static_cast<int>(wcslen(m_szText));
        // Backspace drops the stored text's last character, and the full limit is restored because
        // the text is shrinking.
        if (wParam == VK_BACK) {
            if (n > 0)
                m_szText[n - 1] = L'\0';
            m_edit.SetLimitText(m_nLimitText);
        } else if (n >= EDIT_TEXT_MAX - 1) {
            // The stored text is full: the control takes no more either.
            m_edit.SetLimitText(static_cast<UINT>(n));
        } else {
            // Any other character is appended to the stored text. With m_bZhCount, when
            // EditUtf8Exceeds reports the new text past m_nLimitText, the character is removed
            // again and the control's limit is pinned at the current length.
            m_szText[n] = static_cast<wchar_t>(wParam);
            m_szText[n + 1] = L'\0';
            if (m_bZhCount && EditUtf8Exceeds(m_szText, m_nLimitText)) {
                m_edit.SetLimitText(static_cast<UINT>(n));
                m_szText[n] = L'\0';
            }
        }
        Post(WM_CHAR, m_wId, 0);
        return 0;
    }
    case WM_RBUTTONUP: {
        if (!control || !::IsWindow(control))
            return 0;
        // A password box saves no selection and posts nothing, so the host gets no WM_RBUTTONUP.
        if (m_dwStyle & ESTYLE_PASSWORD)
            return 1;
        DWORD start = 0, end = 0;
        SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // The selection is saved now because the control may be gone before a menu item runs;
        // DoWithMenuEvent reads it through SavedSelection.
        m_nSelStart = static_cast<int>(start);
        m_nSelEnd = static_cast<int>(end);
        // The pop-menu flag is set only on a CTContainer; DoWithMenuEvent sets it back to 0.
        if (auto* container = dynamic_cast<CTContainer*>(m_pContainer))
            container->SetPopMenu(1);
        Post(WM_RBUTTONUP, m_wId, 0);
        return 1;
    }
    case WM_COPY:
    case WM_PASTE:
    case WM_CUT:
        // A password never leaves the box through the clipboard.
        return (m_dwStyle & ESTYLE_PASSWORD) ? 1 : 0;
    case EM_SHOWBALLOONTIP:
        // The control's balloon is replaced by the view's own tooltip: number boxes get the
        // digits-only text, all others the caps-lock text. Type 2 lets a later click in a password
        // box show the caps-lock tip again.
        SetToolTip((m_dwStyle & ESTYLE_NUMBER) ? L"只能输入数字" : L"大写锁定已打开");
        m_nToolTipType = 2;
        return 1;
    default:
        return 0;
    }
}

LRESULT CTBEdit::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // Handles host-window mouse messages. They are ignored while the view is hidden or lacks
    // VSTYLE_ENABLED, which SubclassWindow leaves off.
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    const bool multi = (m_dwStyle & ESTYLE_MULTILINE) != 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_NCHITTEST:
        return ViewHitTestScreen(this, host, lParam);
    case WM_MOUSEMOVE:
        // Points outside the view return 0.
        if (!PtInRect(point))
            return 0;
        ViewSetSystemCursor(IDC_IBEAM);
        // An open multiline control leaves the hover state unchanged.
        if (!(multi && m_edit.IsWindow()))
            ModifyState(0, VSTATE_HOVER, 1);
        return 1;
    case WM_LBUTTONDOWN: {
        if (!PtInRect(point))
            return 0;
        if (m_dwStyle & ESTYLE_PASSWORD) {
            // In a password box, the caps-lock tip is shown again when caps lock is on and the
            // last tip was of that kind; turning the tooltip off and on restarts it. Type 1 shows
            // again a tip that is already set.
            if (m_nToolTipType == 2 && (GetKeyState(VK_CAPITAL) & 1)) {
                SetToolTip(L"大写锁定已打开");
                ActivateToolTip(0, 0, 0);
                ActivateToolTip(1, 1, 10);
            } else if (m_nToolTipType == 1 && (m_dwStyle & VSTYLE_TOOLTIP)) {
                ActivateToolTip(1, 1, 5);
            }
        }
        ViewSetSystemCursor(IDC_IBEAM);
        // Every click rebuilds the control, since ShowWindow destroys an open one first.
        ShowWindow();
        if (m_dwStyle & ESTYLE_SELECTALL) {
            m_edit.SetSel(0, -1, 0);
            Post(WM_LBUTTONDOWN, m_wId, 0);
        } else {
            // Without ESTYLE_SELECTALL the caret goes to the end of the stored text, and the click
            // is reported as WM_CHAR.
            const int end = static_cast<int>(wcslen(m_szText));
            m_edit.SetSel(end, end, 0);
            Post(WM_CHAR, m_wId, 0);
        }
        return 1;
    }
    case WM_MOUSELEAVE:
        // Hover is dropped only when the cursor has really left the view and no multiline control
        // is open. The leave can arrive while the cursor is over the child control.
        if (m_dwState & VSTATE_HOVER) {
            POINT cursor;
            GetCursorPos(&cursor);
            ScreenToClient(host, &cursor);
            if (!PtInRect(cursor) && !(multi && m_edit.IsWindow()))
                ModifyState(VSTATE_HOVER, 0, 1);
        }
        return 0;
    default:
        return 0;
    }
}

int CTBEdit::ModifyState(DWORD remove, DWORD add, int)
{
    const bool open = m_edit.IsWindow() != FALSE;
    // Removing hover is refused while a control is open, so the frame keeps its highlight during
    // editing. Other bits change as asked.
    if (!((remove & VSTATE_HOVER) && open))
        m_dwState = (m_dwState & ~remove) | add;
    if ((remove & VSTATE_FOCUS) && open) {
        const HWND control = Control();
        // Moving the focus away runs the control's own focus loss, which destroys it and
        // reports in the usual order; a control without the focus is simply destroyed.
        if (::GetFocus() == control)
            ::SetFocus(m_hWnd);
        DestroyNative();
    }
    // Adding focus opens a control only if none is open.
    if ((add & VSTATE_FOCUS) && !m_edit.IsWindow())
        ShowWindow();
    Repaint();
    return 0;
}

int CTBEdit::SetWindowTextW(const wchar_t* text)
{
    if (!text)
        return -1;
    if (wcslen(text) > EDIT_TEXT_MAX)
        return -1;
    ViewCopyText(m_szText, text, EDIT_TEXT_MAX);
    if (m_dwStyle & ESTYLE_MULTILINE) {
        // The wrap is measured at the first text and again whenever a new text is set while
        // no control is open, so the unfocused box never shows an earlier text's lines.
        const bool first = !m_bMeasured;
        m_bMeasured = 1;
        // The first measurement destroys any open control, so the first text is always wrapped by
        // a probe.
        if (first)
            DestroyNative();
        if (!m_edit.IsWindow()) {
            // The probe gets only the layout bits, never password or number, with the same font,
            // limit and placement as ShowWindow's control, so its wrap matches.
            const DWORD style =
                NativeStyle(ESTYLE_MULTILINE | ESTYLE_WANTRETURN | ESTYLE_AUTOHSCROLL |
                            ESTYLE_AUTOVSCROLL | ESTYLE_READONLY | ESTYLE_AUTOHSCROLL2);
            // NativeStyle adds no WS_VISIBLE, so the probe is never shown. It is destroyed right
            // after the capture. While a control is open, the lines are captured at its focus loss
            // instead.
            HWND probe = CreateWindowExW(0, L"EDIT", nullptr, style, 0, 0, 0, 0, m_hWnd, nullptr,
                                         WexelModuleInstance(), nullptr);
            // If the probe cannot be created, the old lines stay and no repaint happens.
            if (!probe)
                return 0;
            SendMessageW(probe, WM_SETFONT,
                         reinterpret_cast<WPARAM>(m_bUseCustomFont ? m_hCustomFont : m_hFont), 0);
            SendMessageW(probe, EM_LIMITTEXT, m_nLimitText, 0);
            RECT r;
            GetEditRect(&r);
            ::MoveWindow(probe, r.left - 3, r.top, r.right - r.left + 6, r.bottom - r.top, FALSE);
            ::SetWindowTextW(probe, m_szText);
            CaptureLines(probe);
            ::DestroyWindow(probe);
        }
    }
    Repaint();
    return 0;
}

int CTBEdit::GetWindowTextW(wchar_t* buffer, int size)
{
    if (buffer && size > 0)
        ViewCopyText(buffer, m_szText, static_cast<size_t>(size));
    // Returns the stored length, not the count copied. Example: a buffer of size 5 and a
    // 10-character text gets 4 characters and returns 10.
    return static_cast<int>(wcslen(m_szText));
}

int CTBEdit::GetWindowTextLengthW()
{
    return static_cast<int>(wcslen(m_szText));
}

bool CTBEdit::ReGetWindowText(wchar_t* buffer, int size)
{
    if (!buffer || !m_edit.IsWindow())
        return false;
    wchar_t line[EDIT_LINE_CHARS] = {};
    m_edit.GetWindowTextW(line, EDIT_LINE_CHARS);
    // With size <= 0 nothing is copied, but true is still returned.
    if (size > 0)
        ViewCopyText(buffer, line, static_cast<size_t>(size));
    return true;
}

int CTBEdit::GetWindowTextLength2(char* text)
{
    return EditUtf8Length(text);
}

int CTBEdit::SetVisible(int visible)
{
    if (visible) {
        m_dwStyle |= VSTYLE_VISIBLE;
    } else {
        // An open control is hidden but stays alive. Showing the view only sets the style bit and
        // leaves a hidden control hidden.
        if (m_edit.IsWindow())
            m_edit.ShowWindow(SW_HIDE);
        m_dwStyle &= ~static_cast<DWORD>(VSTYLE_VISIBLE);
    }
    Repaint();
    return 0;
}

int CTBEdit::SetFocus()
{
    if (m_pContainer)
        m_pContainer->SetFocusView(this);
    // Becoming the focus view may have opened the control already; opening it again would
    // report a focus loss for nothing.
    if (!m_edit.IsWindow())
        ShowWindow();
    return 0;
}

int CTBEdit::SetFocusEx()
{
    // Makes this the container's focus view without opening the control itself.
    if (m_pContainer)
        m_pContainer->SetFocusView(this);
    return 0;
}

int CTBEdit::IsSetSel(int selectAll)
{
    // The flag stays set for every later ShowWindow until changed; the control is rebuilt now.
    m_bSetSel = selectAll;
    ShowWindow();
    return 0;
}

int CTBEdit::IsModify()
{
    return m_bModify;
}

int CTBEdit::IsZhCount(int count)
{
    m_bZhCount = count;
    return 0;
}

int CTBEdit::SetTextPos(int, int)
{
    return 0;
}

int CTBEdit::SetLimitText(UINT limit)
{
    // Takes effect at the next ShowWindow or probe.
    m_nLimitText = limit;
    return 0;
}

int CTBEdit::SetReadOnly(int on)
{
    if (on)
        ModifyStyle(0, ESTYLE_READONLY);
    else
        ModifyStyle(ESTYLE_READONLY, 0);
    return 0;
}

int CTBEdit::SetInitText(const wchar_t* text)
{
    // NULL leaves the placeholder unchanged; the copy is bounded by the 128-character buffer.
    if (!text)
        return 0;
    ViewCopyText(m_szInitText, text, 128);
    Repaint();
    return 0;
}

int CTBEdit::SetInitTextColor(COLORREF color)
{
    m_initTextColor = color;
    return 0;
}

int CTBEdit::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTBEdit::SetNoEditTextColor(COLORREF color)
{
    m_noEditTextColor = color;
    return 0;
}

int CTBEdit::SetToolTipType(int type)
{
    m_nToolTipType = type;
    return 0;
}

int CTBEdit::SetEditType(int type)
{
    m_nEditType = type;
    return 0;
}

int CTBEdit::SetCustomFont(int use, HFONT& font, int)
{
    // The font is stored even when `use` is 0, and its height still sets the text band that
    // GetClientRect centres on.
    m_bUseCustomFont = use;
    m_hCustomFont = font;
    if (font)
        m_nTextBandHeight = EditFontHeight(font, 0);
    return 0;
}

int CTBEdit::SetPasswordInitFont(HFONT& font)
{
    m_hPasswordInitFont = font;
    return 0;
}

int CTBEdit::SetPrevText(const wchar_t* text)
{
    // NULL and texts longer than EDIT_TEXT_MAX are ignored without an error.
    if (text && wcslen(text) <= EDIT_TEXT_MAX)
        ViewCopyText(m_szPrevText, text, EDIT_TEXT_MAX);
    return 0;
}

int CTBEdit::GetPrevText(wchar_t* buffer, int size)
{
    if (buffer && size > 0)
        ViewCopyText(buffer, m_szPrevText, static_cast<size_t>(size));
    return 0;
}

int CTBEdit::SetHighlightBorderImg(const wchar_t* path, RECT insets)
{
    // A NULL path keeps the old picture and pieces. The insets are remembered for DrawEditBorder.
    if (!path)
        return 0;
    delete m_pHighlightImg;
    delete[] m_pHighlightPieces;
    m_pHighlightPieces = nullptr;
    m_nHighlightInsets[0] = insets.left;
    m_nHighlightInsets[1] = insets.top;
    m_nHighlightInsets[2] = insets.right;
    m_nHighlightInsets[3] = insets.bottom;
    // If the allocation fails, m_pHighlightImg is NULL and SetNineBorder cuts nothing.
    m_pHighlightImg = new (std::nothrow) CxImage;
    ViewLoadPng(m_pHighlightImg, path);
    return SetNineBorder(insets.left, insets.top, insets.right, insets.bottom);
}

int CTBEdit::SetNineBorder(int left, int top, int right, int bottom)
{
    // Without a loaded picture the existing pieces are left as they are.
    if (!m_pHighlightImg)
        return 0;
    delete[] m_pHighlightPieces;
    m_pHighlightPieces = EditCutNineBorder(*m_pHighlightImg, left, top, right, bottom);
    return 0;
}

int CTBEdit::DrawNinePartImage(HDC hdc, int x, int y, int cx, int cy, int left, int top, int right,
                               int bottom)
{
    // Stretches the cut pieces over cx by cy with the given insets; always returns 1.
    EditDrawNineBorder(m_pHighlightPieces, hdc, x, y, cx, cy, left, top, right, bottom);
    return 1;
}

void CTBEdit::DrawNinePartImage(HDC hdc, int x, int y, int cx, int cy, int thickness)
{
    EditDrawNineOutside(m_pHighlightPieces, hdc, x, y, cx, cy, thickness);
}

void CTBEdit::SetBackGndImage(const wchar_t* path)
{
    EditReplacePicture(m_pBackImg, path);
}

void CTBEdit::SetSelBackGndImage(const wchar_t* path)
{
    EditReplacePicture(m_pSelBackImg, path);
}

void CTBEdit::SetPasswordHeadImg(const wchar_t* normal, const wchar_t* hover)
{
    // Both paths are needed; if either is NULL, both pictures are left unchanged.
    if (!normal || !hover)
        return;
    EditReplacePicture(m_pHeadImg, normal);
    EditReplacePicture(m_pHeadHoverImg, hover);
}

void CTBEdit::SetSpecialBorderImage(const wchar_t* path)
{
    // A NULL path keeps the old pieces.
    if (!path)
        return;
    delete[] m_pSpecialPieces;
    m_pSpecialPieces = EditCutSpecialBorder(path);
}

void CTBEdit::PutOnClipboard(const wchar_t* text, int length)
{
    // The clipboard must already be open and emptied, as DoWithMenuEvent arranges. The range is
    // copied so it gets a terminator even though `length` need not end at a NUL.
    std::wstring wide(text, static_cast<size_t>(length));
    // Put as CF_UNICODETEXT and, below, converted through the ANSI code page as CF_TEXT. A block
    // the clipboard refuses is freed here; one it takes belongs to the clipboard.
    if (HGLOBAL block = GlobalText(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t))) {
        if (!SetClipboardData(CF_UNICODETEXT, block))
            GlobalFree(block);
    }
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // `bytes` counts the terminator, so 1 means an empty text and no CF_TEXT is put.
    if (bytes <= 1)
        return;
    std::vector<char> ansi(static_cast<size_t>(bytes));
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(), bytes, nullptr, nullptr);
    if (HGLOBAL block = GlobalText(ansi.data(), ansi.size())) {
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
}

int CTBEdit::DoWithMenuEvent(int item)
{
    auto* container = dynamic_cast<CTContainer*>(m_pContainer);
    if (container)
        container->SetPopMenu(0);
    int start = 0, end = 0;
    SavedSelection(start, end);
    const bool readOnly = (m_dwStyle & ESTYLE_READONLY) != 0;
    switch (item) {
    case 0:
    case 1: {
        const bool cut = item == 0;
        // A password never reaches the clipboard; a read-only text is never cut.
        if ((m_dwStyle & ESTYLE_PASSWORD) || (cut && readOnly) || end <= start ||
            !EditOpenClipboard(m_hWnd)) {
            // A refused copy still repaints the view; a refused cut does not.
            if (!cut)
                ::InvalidateRect(m_hWnd, nullptr, FALSE);
            return 0;
        }
        EmptyClipboard();
        // A multiline cut drops the captured lines, so the unfocused box draws the stored text
        // wrapped until lines are captured again.
        if (cut && (m_dwStyle & ESTYLE_MULTILINE))
            ClearLines();
        PutOnClipboard(m_szText + start, end - start);
        // The text leaves the box only once the clipboard holds it.
        if (cut && IsClipboardFormatAvailable(CF_UNICODETEXT)) {
            // Removes start..end by moving the tail, with its terminator, left. Example: "abcdef"
            // with 1..3 puts "bc" on the clipboard and leaves "adef".
            wmemmove(m_szText + start, m_szText + end, wcslen(m_szText + end) + 1);
            m_nSelStart = 0;
            m_nSelEnd = 0;
        }
        CloseClipboard();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    }
    case 2: {
        // Read-only boxes and a clipboard that cannot be opened do nothing. Every later path
        // closes the clipboard.
        if (readOnly || !EditOpenClipboard(m_hWnd))
            return 0;
        wchar_t clip[kClipboardChars];
        if (!EditReadClipboard(clip, kClipboardChars)) {
            CloseClipboard();
            return 0;
        }
        // Cleared so that ShowWindow gives the control the focus instead of selecting all.
        m_bSetSel = 0;
        ShowWindow();
        // Showing the control read its text back: take the selection against that text.
        const int length = static_cast<int>(wcslen(m_szText));
        start = std::min(start, length);
        // Clamped again so that start <= end <= length.
        end = std::clamp(end, start, length);
        const HWND control = Control();
        if (control) {
            const int p = static_cast<int>(wcslen(clip));
            const int tail = length - end;
            // Merged only if start + pasted + tail fits below EDIT_TEXT_MAX; otherwise the text is
            // unchanged but still written back. Example: "hello" with 1..3 and "XY" pasted gives
            // start 1, p 2, tail 2, result "hXYlo" and caret at 3.
            if (start + p + tail < EDIT_TEXT_MAX) {
                std::wstring merged(m_szText, static_cast<size_t>(start));
                merged.append(clip);
                merged.append(m_szText + end);
                ViewCopyText(m_szText, merged.c_str(), EDIT_TEXT_MAX);
            }
            ::SetWindowTextW(control, L"");
            ::SetWindowTextW(control, m_szText);
            m_edit.SetSel(start + p, start + p, 0);
        }
        CloseClipboard();
        return 0;
    }
    case 3:
        if (m_dwStyle & ESTYLE_MULTILINE)
            ClearLines();
        // Opens the control with the whole text selected, then resets the flag so later openings
        // only take the focus.
        m_bSetSel = 1;
        ShowWindow();
        m_bSetSel = 0;
        return 0;
    default:
        return 0;
    }
}

int CTBEdit::SubclassWindow(HWND hwnd)
{
    if (!hwnd)
        return 0;
    DWORD native = 0;
    RECT place;
    // Attaches m_edit to an existing dialog EDIT control. The control's ES_ bits are translated
    // back into view style bits, and the view takes the control's placement.
    CTView* container = EditAttachDialogControl(m_edit, hwnd, &native, &place);
    // Without a custom font the container's font is used, or NULL when there is no container.
    m_edit.SetFont(m_bUseCustomFont ? m_hCustomFont : (container ? container->GetFont() : nullptr));
    DWORD style = 0xF0000000;
    const StyleBit readBack[] = {
        {ES_PASSWORD, ESTYLE_PASSWORD},
        {ES_NUMBER, ESTYLE_NUMBER},
        {ES_MULTILINE, ESTYLE_MULTILINE},
        {ES_WANTRETURN, ESTYLE_WANTRETURN},
        {ES_AUTOVSCROLL, ESTYLE_AUTOHSCROLL | ESTYLE_AUTOVSCROLL},
        {ES_READONLY, ESTYLE_READONLY},
    };
    for (const StyleBit& b : readBack) {
        if (native & b.bit)
            style |= b.native;
    }
    // Without VSTYLE_ENABLED: the view ignores the mouse until the caller enables it.
    if (container)
        CTView::Create(container, style, 0, 0, 0, 0, 0, 0);
    else
        m_dwStyle = style;
    CTView::SetRect(place.left, place.top, place.right, place.bottom);
    return 0;
}
