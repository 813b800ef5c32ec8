/*
 * Runs the EDIT control's messages through CSEdit::WindowProc. Read-only is kept as a flag rather
 * than a control style, so keys and text-changing commands are swallowed while the flag is set.
 * The reflected colour messages answer with the wrapper's text colour and one of its two brushes.
 * Messages not ended here go to DefaultReflectionHandler and, when it answers zero, to the handler
 * set by SetMsgHandler.
 */
#include "SEdit.h"

namespace {
// A reflecting parent sends a control's notifications back to it at the message + 0x2000.
const UINT kReflected = 0x2000;

// The old brush is deleted before the new one is made. If creation fails, the caller stores NULL,
// and the reflected colour case then falls through to the default handling.
HBRUSH ReplaceBrush(HBRUSH old, COLORREF color)
{
    if (old)
        DeleteObject(old);
    return CreateSolidBrush(color);
}

// Commands that change the text without a key: refused while read-only.
bool ChangesText(UINT message)
{
    return message == WM_PASTE || message == WM_CUT || message == WM_CLEAR || message == WM_UNDO ||
           message == EM_UNDO;
}
} // namespace

CSEdit::CSEdit()
    : m_pMsgHandler(nullptr), m_borderColor(0xD5A554), m_hBrush(CreateSolidBrush(0xFFFFFF)),
      m_hReadOnlyBrush(CreateSolidBrush(0xEEEEEE)), m_textColor(0), m_bReadOnly(0),
      m_dwCreateStyle(0)
{
}

CSEdit::~CSEdit()
{
    DeleteObject(m_hBrush);
    DeleteObject(m_hReadOnlyBrush);
}

HWND CSEdit::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                      int x, int y, int cx, int cy, HWND parent, HMENU menu, UINT id)
{
    // Each creation states the read-only wish afresh: a box switched back to writable must
    // not keep refusing keys from an earlier creation.
    m_bReadOnly = (style & ES_READONLY) ? 1 : 0;
    // Kept so WM_ERASEBKGND knows whether the box is multiline.
    m_dwCreateStyle = style;
    return CBaseWindow::CreateEx(exStyle, className, title,
                                 style & ~static_cast<DWORD>(ES_READONLY), x, y, cx, cy, parent,
                                 menu, id);
}

int CSEdit::SubclassWindow(HWND hwnd)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    if (style & ES_READONLY) {
        // The style is removed from the control and emulated through the flag instead, as CreateEx
        // does.
        SendMessageW(hwnd, EM_SETREADONLY, FALSE, 0);
        m_bReadOnly = 1;
    }
    return CBaseWindow::SubclassWindow(hwnd);
}

LRESULT CSEdit::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        if (m_dwCreateStyle & ES_MULTILINE) {
            RECT client;
            ::GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetBrush(m_bReadOnly));
        }
        // Erasing is always reported as done, but only multiline boxes get a fill here.
        return 1;
    case EM_SETREADONLY:
        m_bReadOnly = wParam ? 1 : 0;
        // The flag is recorded, and the message still goes on to the handlers below.
        break;
    case WM_KEYDOWN:
    case WM_CHAR:
        // Returning 1 keeps the key from reaching the control while the flag is set.
        if (m_bReadOnly)
            return 1;
        ::InvalidateRect(hwnd, nullptr, FALSE);
        // A centred box takes no Ctrl+V.
        if ((GetWindowLongW(hwnd, GWL_STYLE) & ES_CENTER) && (GetKeyState(VK_CONTROL) & 0x8000) &&
            (wParam == 0x56 || wParam == 0x76))
            return 1;
        break;
    case WM_KEYUP:
        // The parent gets the control id in wParam, not the key.
        PostMessageW(::GetParent(hwnd), WM_KEYUP, static_cast<WPARAM>(GetWindowLongW(hwnd, GWL_ID)),
                     0);
        break;
    case kReflected + WM_CTLCOLOREDIT:
    case kReflected + WM_CTLCOLORSTATIC: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, m_textColor);
        // A NULL brush, left by a failed colour change, falls through to the default handling.
        if (HBRUSH brush = GetBrush(m_bReadOnly))
            return reinterpret_cast<LRESULT>(brush);
        break;
    }
    default:
        // Paste, cut, clear and undo are dropped while read-only, because they change text without
        // passing through the key filter.
        if (m_bReadOnly && ChangesText(message))
            return 1;
        break;
    }
    LRESULT result = DefaultReflectionHandler(hwnd, message, wParam, lParam);
    // The sink only sees messages that the reflection handler answered with zero.
    if (!result && m_pMsgHandler)
        result = m_pMsgHandler->Fire(nullptr, message, wParam, lParam);
    // Clearing m_hWnd when its own window is finally destroyed lets the wrapper create a new
    // control later.
    if (message == WM_NCDESTROY && hwnd == m_hWnd)
        m_hWnd = nullptr;
    return result;
}

int CSEdit::SetMsgHandler(CMsgHandler* handler)
{
    m_pMsgHandler = handler;
    return 0;
}

int CSEdit::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

COLORREF CSEdit::GetTextColor()
{
    return m_textColor;
}

int CSEdit::SetBackColor(COLORREF color)
{
    m_hBrush = ReplaceBrush(m_hBrush, color);
    return 0;
}

int CSEdit::SetReadOnlyBackColor(COLORREF color)
{
    m_hReadOnlyBrush = ReplaceBrush(m_hReadOnlyBrush, color);
    return 0;
}

int CSEdit::SetBorderColor(COLORREF color)
{
    m_borderColor = color;
    return 0;
}

HBRUSH CSEdit::GetBrush(int readOnly)
{
    return readOnly ? m_hReadOnlyBrush : m_hBrush;
}

int CSEdit::SetReadOnly(int readOnly)
{
    m_bReadOnly = readOnly;
    return 0;
}

int CSEdit::GetReadOnly()
{
    return m_bReadOnly;
}

void CSEdit::SetSel(int start, int end, int)
{
    // The third argument is ignored.
    SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

int CSEdit::SetLimitText(UINT limit)
{
    SendMessageW(m_hWnd, EM_LIMITTEXT, limit, 0);
    return 0;
}

int CSEdit::CharFromPos(POINT& point)
{
    // MAKELPARAM packs each coordinate into 16 bits.
    return static_cast<int>(SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
}
