/*
 * Keeps six icons cut from one strip and points the inherited m_pIcon at one of them. DropSetIcon
 * clears that pointer whenever it points into the set, before the set is freed or the icon is
 * replaced.
 */
#include "SButton.h"

#include "CxImage.h"
#include "ViewExtra.h"
#include "ViewPaint.h"

CTSButton::CTSButton() : m_pIconSet(nullptr)
{
    m_nRadius = 2;
}

CTSButton::~CTSButton()
{
    // Clearing the borrowed icon first leaves no pointer into the array that delete[] frees next.
    DropSetIcon();
    delete[] m_pIconSet;
}

void CTSButton::DropSetIcon()
{
    if (m_pIconSet && m_pIcon >= m_pIconSet && m_pIcon < m_pIconSet + SBTN_ICON_COUNT) {
        m_pIcon = nullptr;
        ViewExtraDropGrey(this);
    }
}

int CTSButton::SetIconFileEx(const wchar_t* path)
{
    m_dwStyle |= BTN_STYLE_ICON;
    DropSetIcon();
    delete[] m_pIconSet;
    CxImage strip;
    ViewLoadPng(&strip, path);
    RECT rects[SBTN_ICON_COUNT];
    for (int k = 0; k < SBTN_ICON_COUNT; ++k)
        rects[k] = {0, 13 * k, 13, 13 * k + 13};
    m_pIconSet = ViewCutPieces(strip, rects, SBTN_ICON_COUNT);
    return 0;
}

int CTSButton::SetCurSel(int index)
{
    if (index < 0 || index >= SBTN_ICON_COUNT || !m_pIconSet)
        return 0;
    DropSetIcon();
    // An icon of its own (from SetIconFile) is replaced, so it is freed.
    delete m_pIcon;
    ViewExtraDropGrey(this);
    m_pIcon = &m_pIconSet[index];
    Repaint();
    return 0;
}

int CTSButton::SetIconFile(const wchar_t* path)
{
    DropSetIcon();
    return CTButton::SetIconFile(path);
}

int CTSButton::Draw(HDC hdc)
{
    return CTButton::Draw(hdc);
}
