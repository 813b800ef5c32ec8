/*
 * Gives every updater window the same look. Picture paths are built from the program's own folder,
 * which is read once and then cached. Fonts are made here and freed again by DeleteUpdateFonts.
 * SetUpUpdateSkin runs at the start of a window's creation handler, before its controls are made.
 * PaintUpdateSkin answers that window's WM_PAINT.
 */
#include "UpdateSkin.h"

#include <cwchar>

#include "AtlWin.h"

const wchar_t* UpdateProgramFolder()
{
    static wchar_t folder[MAX_PATH];
    // An empty buffer means the folder has not been read yet, or the last read failed. A failure
    // leaves it empty, so the next call tries again, and callers get an empty folder until a read
    // succeeds.
    if (!folder[0]) {
        wchar_t path[MAX_PATH];
        const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        // A result equal to MAX_PATH means the name was cut off, so it counts as a failure just
        // like 0.
        if (n == 0 || n >= MAX_PATH)
            return folder;
        wchar_t* slash = wcsrchr(path, L'\\');
        if (!slash)
            return folder;
        slash[1] = L'\0';
        wcscpy(folder, path);
    }
    return folder;
}

bool UpdatePicturePath(wchar_t (&path)[MAX_PATH], const wchar_t* file)
{
    const int n =
        swprintf(path, MAX_PATH, L"%ls%ls%ls", UpdateProgramFolder(), L"skin\\main2\\", file);
    // swprintf reports output that does not fit as a negative count. With an empty folder the path
    // comes out relative, as skin\main2\pg.png.
    if (n < 0 || n >= MAX_PATH) {
        path[0] = L'\0';
        return false;
    }
    return true;
}

HFONT CreateUpdateFont(int weight)
{
    return CreateFontW(12, 6, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

void SetUpUpdateSkin(CSWindow& skin, HWND hwnd, HFONT& normal, HFONT& bold,
                     const wchar_t* backPicture, bool stretch, int height, const wchar_t* caption)
{
    skin.SubclassWindow(hwnd);
    skin.SetBackColor(0xEEEEEE);
    AtlCenterWindow(hwnd);
    normal = CreateUpdateFont(FW_NORMAL);
    bold = CreateUpdateFont(FW_BOLD);
    wchar_t path[MAX_PATH];
    if (UpdatePicturePath(path, backPicture))
        skin.SetBackImage(path, stretch, height);
    if (CCaptionBar* bar = skin.GetCaptionBar()) {
        bar->SetHeight(30);
        if (UpdatePicturePath(path, L"caption.png"))
            bar->SetImage(path);
        bar->SetText(caption);
        bar->ModifyStyle(0, CAPSTYLE_TEXT);
        bar->SetTextColor(0xFFFFFF);
    }
    // The window and the root container both take the normal font; the bold font is only created
    // here, for the caller to use.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(normal), 0);
    CTContainer* root = skin.GetContainer();
    root->SetFont(normal);
    root->SetVisible(TRUE, TRUE);
}

void PaintUpdateSkin(HWND hwnd, CSWindow* skin, bool transparent)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (transparent)
            SetBkMode(memory, TRANSPARENT);
        if (skin)
            skin->Draw(memory);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // The original bitmap goes back into the DC before the memory bitmap is deleted, because
        // GDI does not delete an object that is still selected.
        SelectObject(memory, old);
    }
    // Each object is released on its own, so if only one of the DC and bitmap was created it is
    // still freed. EndPaint runs even when nothing was drawn.
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    EndPaint(hwnd, &ps);
}

void CreateUpdateSeparator(CTImage& separator, CTContainer* root, int width)
{
    separator.Create(root, 0xF4000010, 0, 0, 30, width, 1, 0);
    wchar_t path[MAX_PATH];
    if (UpdatePicturePath(path, L"ls2.png"))
        separator.SetImage(path);
}

void DeleteUpdateFonts(HFONT normal, HFONT bold)
{
    // The null checks let a window whose creation handler never ran pass in the null fonts its
    // constructor left.
    if (normal)
        DeleteObject(normal);
    if (bold)
        DeleteObject(bold);
}
