#include "OwnedRow.h"

#include "Hyperlink.h"

void OwnedRowScrollRect(CTView* owner, const RECT& rect, RECT* out)
{
    *out = rect;
    if (!owner)
        return;
    RECT scrolled;
    owner->GetScrollViewRect(&scrolled);
    const RECT* origin = owner->GetRect();
    OffsetRect(out, scrolled.left - origin->left, scrolled.top - origin->top);
}

WORD RowLinkId(const CTView* row, int number)
{
    return static_cast<WORD>(reinterpret_cast<UINT_PTR>(row) + static_cast<UINT_PTR>(number));
}

int RowLinkNumber(const CTView* row, WPARAM wParam)
{
    return LOWORD(wParam - reinterpret_cast<UINT_PTR>(row));
}

void RowCreateLinks(CTView* row, CMsgHandler* handler, CTHyperlink* const* links,
                    const int* numbers, int count)
{
    for (int i = 0; i < count; ++i) {
        links[i]->Create(row, VSTYLE_DEFAULT, 0, 0, 0, 0, 0, RowLinkId(row, numbers[i]));
        links[i]->SetMsgHander(handler);
    }
}

SIZE RowTextSize(HWND host, HFONT font, const wchar_t* text)
{
    SIZE size = {0, 0};
    const HWND window = ::IsWindow(host) ? host : nullptr;
    HDC hdc = GetDC(window);
    if (!hdc)
        return size;
    HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
    GetTextExtentPoint32W(hdc, text, lstrlenW(text), &size);
    if (old)
        SelectObject(hdc, old);
    ReleaseDC(window, hdc);
    return size;
}
