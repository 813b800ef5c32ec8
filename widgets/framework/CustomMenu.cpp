// The system's check-mark and menu-arrow bitmaps are OEM resources.
#define OEMRESOURCE
#include "CustomMenu.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <new>
#include <vector>

#include "CxImage.h"
#include "SideTable.h"
#include "ViewPaint.h"

namespace {

const COLORREF kBack = 0xF5F5F5;
const COLORREF kSelected = 0x8768D1;
const COLORREF kGreySelected = 0xEEEEEE;
const COLORREF kGreyOutline = 0xD3D3D3;
const COLORREF kGreyText = 0xBEBEBE;
const COLORREF kText = 0x4B4B4B;
const COLORREF kArrow = 0x988E81;
// A row is 22 pixels high and its text starts at x 27. Icons are 13-pixel squares.
const int kItemHeight = 22;
const int kTextLeft = 27;
const int kIconSide = 13;

// A brush is created and deleted on each call, so no GDI object outlives the fill.
void Fill(HDC hdc, const RECT& r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// Both the record and its text come from new in OnInitMenuPopup, so both are freed here.
void FreeRecord(sCustomMenuItem* record)
{
    delete[] record->text;
    delete record;
}

// The item records each object made, by the menu that carries them; kept beside the object.
struct MenuRecords {
    MenuRecords() = default;
    MenuRecords(const MenuRecords&) = delete;
    MenuRecords& operator=(const MenuRecords&) = delete;
    // Removing an object's entry from the table frees every record it made, for every menu.
    ~MenuRecords()
    {
        for (auto& [menu, records] : byMenu) {
            for (sCustomMenuItem* record : records)
                FreeRecord(record);
        }
    }

    // Records are keyed by popup handle, so the records of a destroyed menu can be freed as a
    // group.
    std::map<HMENU, std::vector<sCustomMenuItem*>> byMenu;
};

CSideTable<MenuRecords>& Records()
{
    // The table is never deleted, so Records() stays usable from any destructor, including those
    // of static objects.
    static auto* table = new CSideTable<MenuRecords>;
    return *table;
}

} // namespace

CTCustomMenu::CTCustomMenu() : m_hFont(nullptr), m_nMenuStyle(0), m_nMenuWidth(0) {}

CTCustomMenu::~CTCustomMenu()
{
    m_newFeatures.clear();
    m_menus.clear();
    for (auto& [menu, icons] : m_icons)
        delete[] icons.first;
    // This drops this object's entry, which frees all of its item records.
    Records().Remove(this);
}

void CTCustomMenu::SetMenuFont(HFONT font)
{
    m_hFont = font;
}

void CTCustomMenu::SetMenuStyle(int style)
{
    m_nMenuStyle = style;
}

void CTCustomMenu::SetMenuWidth(int width)
{
    m_nMenuWidth = width;
}

void CTCustomMenu::SetMenu(HMENU menu, int value)
{
    // emplace leaves an existing entry unchanged, so the first value set for a menu wins.
    m_menus.emplace(menu, value);
}

int CTCustomMenu::IsMenu(HMENU menu)
{
    return m_menus.count(menu) ? 1 : 0;
}

// Also frees that menu's icons, but leaves any new-feature mark in place.
void CTCustomMenu::RemoveMenu(HMENU menu)
{
    m_menus.erase(menu);
    auto it = m_icons.find(menu);
    if (it != m_icons.end()) {
        delete[] it->second.first;
        m_icons.erase(it);
    }
}

// Icons and item records are kept; only the marks and the menu set are cleared.
void CTCustomMenu::ClearCustomMenu()
{
    m_newFeatures.clear();
    m_menus.clear();
}

void CTCustomMenu::SetNewFeature(HMENU menu, int position, COLORREF color)
{
    // One mark per menu: a second call for the same menu is ignored.
    m_newFeatures.emplace(menu, std::make_pair(position, color));
}

void CTCustomMenu::SetMenuImage(HMENU menu, wchar_t* path, int count)
{
    // Only the first image set for a menu is used.
    if (!path || count <= 0 || m_icons.count(menu))
        return;
    CxImage strip;
    ViewLoadPng(&strip, path);
    std::vector<RECT> rects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rects[static_cast<size_t>(i)] = {0, kIconSide * i, kIconSide, kIconSide * (i + 1)};
    if (CxImage* icons = ViewCutPieces(strip, rects.data(), count))
        m_icons.emplace(menu, std::make_pair(icons, count));
}

void CTCustomMenu::FreeDeadRecords()
{
    MenuRecords* own = Records().Find(this);
    if (!own)
        return;
    for (auto it = own->byMenu.begin(); it != own->byMenu.end();) {
        // Destroying a menu does not free item data, so records are freed once their handle no
        // longer names a menu.
        if (::IsMenu(it->first)) {
            ++it;
            continue;
        }
        for (sCustomMenuItem* record : it->second)
            FreeRecord(record);
        it = own->byMenu.erase(it);
    }
}

LRESULT CTCustomMenu::OnInitMenuPopup(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // A nonzero high word marks the window menu, which is left to default handling.
    if (HIWORD(lParam)) {
        handled = FALSE;
        return 1;
    }
    FreeDeadRecords();
    HMENU popup = reinterpret_cast<HMENU>(wParam);
    // On failure this returns -1, and the loop then does not run.
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        // Item text longer than 259 characters is cut to fit the buffer.
        wchar_t text[260] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
        info.dwTypeData = text;
        info.cch = 260;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &info) ||
            (info.fType & MFT_OWNERDRAW))
            continue;
        // An allocation failure skips the item, and the system keeps drawing it.
        auto* record = new (std::nothrow) sCustomMenuItem{};
        const size_t length = wcslen(text);
        wchar_t* copy = record ? new (std::nothrow) wchar_t[length + 1] : nullptr;
        if (!copy) {
            delete record;
            continue;
        }
        wmemcpy(copy, text, length + 1);
        *record = {copy, info.fType | MFT_OWNERDRAW, info.fState, popup, i};
        MENUITEMINFOW owner = {};
        owner.cbSize = sizeof owner;
        owner.fMask = MIIM_FTYPE | MIIM_DATA;
        owner.fType = record->type;
        owner.dwItemData = reinterpret_cast<ULONG_PTR>(record);
        // If the menu refuses the item data, nothing points at the record, so it is freed at once.
        if (!SetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &owner)) {
            FreeRecord(record);
            continue;
        }
        // Get creates this object's entry on first use.
        Records().Get(this).byMenu[popup].push_back(record);
    }
    return 0;
}

LRESULT CTCustomMenu::OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // Any ODT_MENU item with nonzero data is taken to be one of these records. Everything else
    // goes to default handling.
    if (item && item->CtlType == ODT_MENU && item->itemData)
        MeasureItem(item);
    else
        handled = FALSE;
    return 0;
}

LRESULT CTCustomMenu::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_MENU && item->itemData)
        DrawItem(item);
    else
        handled = FALSE;
    return 0;
}

void CTCustomMenu::MeasureItem(MEASUREITEMSTRUCT* item)
{
    const auto* record = reinterpret_cast<const sCustomMenuItem*>(item->itemData);
    // Separators are 1 pixel high.
    if (record->type & MFT_SEPARATOR) {
        item->itemWidth = 0;
        item->itemHeight = 1;
        return;
    }
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = m_hFont ? SelectObject(screen, m_hFont) : nullptr;
    RECT box = {0, 0, 0, 0};
    // The whole text is measured, including any part after a tab, although DrawItem draws only up
    // to the tab.
    DrawTextW(screen, record->text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    if (old)
        SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    item->itemHeight = kItemHeight;
    // For example, m_nMenuWidth 40 and a text 60 pixels wide give a width of 110.
    item->itemWidth = static_cast<UINT>(m_nMenuWidth + (box.right - box.left) + 10);
}

void CTCustomMenu::DrawArrow(HDC hdc, const RECT& r)
{
    // The size of the system's menu arrow; a system without that bitmap sizes its menu glyphs
    // by the menu check-mark metrics.
    auto arrow = static_cast<HBITMAP>(
        LoadImageW(nullptr, MAKEINTRESOURCEW(OBM_MNARROW), IMAGE_BITMAP, 0, 0, LR_SHARED));
    BITMAP bm = {};
    if (!arrow || !GetObjectW(arrow, sizeof bm, &bm)) {
        bm.bmWidth = GetSystemMetrics(SM_CXMENUCHECK);
        bm.bmHeight = GetSystemMetrics(SM_CYMENUCHECK);
    }
    const int w = bm.bmWidth, h = bm.bmHeight;
    if (w <= 0 || h <= 0)
        return;
    const int cy = r.top + (r.bottom - r.top - h) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, kArrow);
    HGDIOBJ old = SelectObject(hdc, pen);
    // 7 pixels into the arrow box, but never past the item's right edge when the system's arrow
    // is narrower than that.
    const int left = std::min(r.right - w + 7, r.right - 1 - h / 4);
    // This draws a right-pointing triangle of shrinking vertical lines. With h = 16, column i runs
    // from cy+4+i to cy+12-i, so the lines are 8, 6, 4, 2 and 0 pixels long.
    for (int i = 0; i <= h / 4; ++i) {
        const int x = left + i;
        MoveToEx(hdc, x, cy + h / 4 + i, nullptr);
        LineTo(hdc, x, cy + h - h / 4 - i);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
    // The system draws its own arrow after the item unless its box is cut away.
    ExcludeClipRect(hdc, r.right - w, r.top, r.right, r.bottom);
}

void CTCustomMenu::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item->CtlType != ODT_MENU)
        return;
    const auto* record = reinterpret_cast<const sCustomMenuItem*>(item->itemData);
    HDC hdc = item->hDC;
    RECT r = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool grayed = (item->itemState & ODS_GRAYED) != 0;
    const bool checked = (item->itemState & ODS_CHECKED) != 0;

    // Unselected rows use the menu colour, or the mark's colour when the mark names this item's
    // position. Selected grayed rows get a grey fill with an outline, and other selected rows the
    // selection colour.
    if (!selected) {
        COLORREF back = kBack;
        auto mark = m_newFeatures.find(record->menu);
        if (mark != m_newFeatures.end() && mark->second.first == record->position)
            back = mark->second.second;
        Fill(hdc, r, back);
    } else if (grayed) {
        Fill(hdc, r, kGreySelected);
        HPEN pen = CreatePen(PS_SOLID, 1, kGreyOutline);
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Rectangle(hdc, r.left, r.top, r.right, r.bottom);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    } else {
        Fill(hdc, r, kSelected);
    }

    if (record->type & MFT_SEPARATOR) {
        RECT line = r;
        // The separator line is drawn at mid-height of the row.
        line.top += (r.bottom - r.top) / 2;
        DrawEdge(hdc, &line, EDGE_BUMP, BF_TOP | BF_ADJUST);
    } else {
        const wchar_t* text = record->text;
        const wchar_t* tab = wcschr(text, L'\t');
        // Only the text before a tab is drawn; -1 makes DrawTextW read to the terminating zero.
        const int length = tab ? static_cast<int>(tab - text) : -1;
        const COLORREF oldColor =
            ::SetTextColor(hdc, grayed ? kGreyText : (selected ? 0xFFFFFF : kText));
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        auto icons = m_icons.find(record->menu);
        // Icons are indexed by item position, so positions past the icon count get no icon.
        if (icons != m_icons.end() && record->position < icons->second.second)
            ViewDrawNatural(&icons->second.first[record->position], hdc, r.left + 4, r.top + 5);
        HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
        RECT box = r;
        // This is an absolute x, not an offset from r.left.
        box.left = kTextLeft;
        DrawTextW(hdc, text, length, &box, DT_SINGLELINE | DT_VCENTER);
        if (oldFont)
            SelectObject(hdc, oldFont);
        SetBkMode(hdc, oldMode);
        ::SetTextColor(hdc, oldColor);
    }

    if (checked) {
        auto check = static_cast<HBITMAP>(
            LoadImageW(nullptr, MAKEINTRESOURCEW(OBM_CHECK), IMAGE_BITMAP, 0, 0, LR_SHARED));
        // The background colour matches the row fill behind the check bitmap: the selection
        // colour, or white.
        const COLORREF oldBack = SetBkColor(hdc, selected ? kSelected : 0xFFFFFF);
        DrawStateW(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(check), 0, r.left + 2, r.top + 3,
                   20, r.bottom - r.top, DST_BITMAP);
        SetBkColor(hdc, oldBack);
    }

    // A row with a submenu gets the arrow, unless it is both selected and grayed.
    if (GetSubMenu(record->menu, record->position) && !(selected && grayed))
        DrawArrow(hdc, r);
}
