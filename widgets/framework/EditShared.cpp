/*
 * Helpers that the edit views and the combo box share around their native EDIT control: guarded
 * destruction, measuring UTF-8 length, clipboard access, replacing a picture, subclassing a
 * dialog's control and reading a font's height. EditDestroyControl and EditIsClosing share one
 * per-thread slot that names the control being destroyed. A handler reached during DestroyWindow
 * can therefore tell that the destruction is already under way.
 */
#include "EditShared.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "Convert.h"
#include "CxImage.h"
#include "SEdit.h"
#include "View.h"
#include "ViewPaint.h"

namespace {
thread_local HWND t_closingControl = nullptr;
} // namespace

HWND EditControl(CSEdit& edit)
{
    return static_cast<HWND>(static_cast<void*>(edit));
}

bool EditIsClosing(HWND control)
{
    return control && control == t_closingControl;
}

void EditDestroyControl(CSEdit& edit)
{
    const HWND control = EditControl(edit);
    if (!control || !::IsWindow(control) || EditIsClosing(control))
        return;
    // The outer value is saved and restored, so a destruction nested inside another leaves the
    // outer one marked when it returns.
    const HWND outer = t_closingControl;
    t_closingControl = control;
    edit.DestroyWindow();
    t_closingControl = outer;
}

int EditUtf8Length(const char* text)
{
    if (!text)
        return 0;
    // The buffer allows 3 output bytes per input byte plus the NUL; only the returned count is
    // used and the converted text is discarded.
    std::vector<char> utf8(3 * strlen(text) + 1);
    return MultiToUtf8N(text, -1, utf8.data(), static_cast<int>(utf8.size()));
}

bool EditUtf8Exceeds(const wchar_t* text, UINT limit)
{
    // The first call returns the size needed, NUL included. max(room, 1) keeps a one-NUL buffer
    // when the conversion fails and room is 0, and an empty text is then measured.
    const int room = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> ansi(static_cast<size_t>(std::max(room, 1)), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, ansi.data(), room, nullptr, nullptr);
    return static_cast<UINT>(EditUtf8Length(ansi.data())) > limit;
}

bool EditOpenClipboard(HWND owner)
{
    // Up to 20 tries 5 ms apart, about 100 ms of waiting at most.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(5);
    }
    return false;
}

bool EditReadClipboard(wchar_t* out, int count)
{
    out[0] = L'\0';
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
        if (!text)
            return false;
        // wcsnlen is bounded by the block size, so a text without a terminator stops at the end of
        // the block; count - 1 leaves room for the NUL, so count must be at least 1.
        const size_t length = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
        const size_t n = std::min(length, static_cast<size_t>(count - 1));
        wmemcpy(out, text, n);
        out[n] = L'\0';
        GlobalUnlock(data);
        return true;
    }
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        const auto* text = static_cast<const char*>(GlobalLock(data));
        if (!text)
            return false;
        const int length = static_cast<int>(strnlen(text, GlobalSize(data)));
        // MultiByteToWideChar returns 0 on failure, including a text too long for the buffer, and
        // max(0, n) then leaves an empty string rather than a cut one.
        const int n = MultiByteToWideChar(CP_ACP, 0, text, length, out, count - 1);
        out[std::max(0, n)] = L'\0';
        GlobalUnlock(data);
        return true;
    }
    return false;
}

void EditReplacePicture(CxImage*& slot, const wchar_t* path)
{
    if (!path)
        return;
    delete slot;
    slot = new (std::nothrow) CxImage;
    ViewLoadPng(slot, path);
}

CTView* EditAttachDialogControl(CSEdit& edit, HWND control, DWORD* style, RECT* place)
{
    const HWND parent = ::GetParent(control);
    auto* container = reinterpret_cast<CTView*>(SendMessageW(parent, WM_VIEW_GETCONTAINER, 0, 0));
    *style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    ::GetWindowRect(control, place);
    // Converts the two corners of the screen rectangle into the parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(place), 2);
    edit.SubclassWindow(control);
    edit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    edit.ShowWindow(SW_HIDE);
    return container;
}

int EditFontHeight(HFONT font, int fallback)
{
    LOGFONTW lf = {};
    if (!font || !GetObjectW(font, sizeof lf, &lf))
        return fallback;
    // A negative height asks for the character height: the size is wanted either way.
    return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}
