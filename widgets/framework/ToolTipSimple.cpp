/*
 * Drives one CSToolTipWindow in balloon mode for a single text at a stored position. Create
 * records text, position, z-order and hide delay. Open(true) must come before anything shows,
 * since m_bClosed starts true and Show does nothing while it is set. Show builds the popup on
 * demand, then hands it the text and an anchor rectangle and starts its delayed show. SetPos,
 * SetTopPost and BringToTop all go back through that same anchor.
 */
#include "ToolTipSimple.h"

#include "View.h"

ToolTipSimple::ToolTipSimple()
    : m_hFont(nullptr), m_pos{0, 0}, m_szText{}, m_bClosed(true), m_hOwner(nullptr)
{
}

ToolTipSimple::~ToolTipSimple()
{
    m_window.DestroyWindow();
    if (m_hFont)
        DeleteObject(m_hFont);
}

void ToolTipSimple::Create(const wchar_t* text, POINT position, bool topmost, int seconds)
{
    m_pos = position;
    ViewCopyText(m_szText, text, 256);
    m_window.SetTopPost(topmost);
    m_window.SetCustomToolTip(1, seconds);
}

void ToolTipSimple::Open(bool open)
{
    m_bClosed = !open;
    if (!open)
        m_window.DestroyWindow();
}

void ToolTipSimple::Show(bool show)
{
    if (m_bClosed)
        return;
    if (!show) {
        m_window.DestroyWindow();
        return;
    }
    if (!m_window.IsWindow()) {
        // One font for the life of this object, however often the window is made again.
        if (!m_hFont)
            m_hFont = CreateFontW(12, 6, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x20, L"宋体");
        m_window.CreateEx(WS_EX_TOOLWINDOW, L"TOOLTIP", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                          nullptr, 0);
        m_window.SetFont(m_hFont);
    }
    m_window.SetToolTipText(m_szText);
    // The anchor is 50 by 30 at m_pos, and the window centres the balloon on its left edge, 5 px
    // below its bottom: at (200,100) a 90-wide balloon lands at (155,135).
    m_window.SetToolTipRect(RECT{m_pos.x, m_pos.y, m_pos.x + 50, m_pos.y + 30});
    m_window.Activate(1);
}

void ToolTipSimple::SetPos(POINT position)
{
    m_pos = position;
    Show(true);
}

void ToolTipSimple::SetTopPost(bool topmost)
{
    m_window.SetTopPost(topmost);
    // Destroying an open window makes Show create it again, so the new z-order flag takes effect.
    if (!m_bClosed)
        m_window.DestroyWindow();
    Show(true);
}

void ToolTipSimple::BringToTop()
{
    if (!m_window.IsWindow())
        return;
    m_window.SetToolTipRect(RECT{m_pos.x, m_pos.y, m_pos.x + 50, m_pos.y + 30});
    m_window.Activate(1);
}

void ToolTipSimple::SetBgColor(COLORREF color)
{
    m_window.SetBgColor(color);
}

void ToolTipSimple::SetDirection(EmTipDirection direction)
{
    m_window.SetTipDirection(direction);
}

void ToolTipSimple::SetParent(HWND owner)
{
    m_hOwner = owner;
}
