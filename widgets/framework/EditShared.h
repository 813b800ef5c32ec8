#pragma once

#include <windows.h>

class CSEdit;
class CxImage;
class CTView;

// Steps the edit views and the combo box share around their native control.

// The control's window, NULL while there is none.
HWND EditControl(CSEdit& edit);
// Destroys the control unless this thread is destroying it already: the focus loss that a
// destruction causes must not start a second one.
void EditDestroyControl(CSEdit& edit);
// Whether this thread is destroying `control` now.
bool EditIsClosing(HWND control);

// The value MultiToUtf8 gives for a text of the local code page: its UTF-8 bytes and the NUL.
int EditUtf8Length(const char* text);
// Whether `text`, taken to the thread's code page, measures more than `limit` as above.
bool EditUtf8Exceeds(const wchar_t* text, UINT limit);

// Opens the clipboard for `owner`; another program (the display's clipboard bridge among them)
// may hold it for a moment, so a few short waits are allowed before giving up.
bool EditOpenClipboard(HWND owner);

// Text from the open clipboard, UTF-16 preferred over the local code page, at most count - 1
// characters; false when it holds no text.
bool EditReadClipboard(wchar_t* out, int count);

// Replaces an owned picture with the PNG at `path` (a picture that does not load stays empty
// and draws nothing); a NULL path changes nothing.
void EditReplacePicture(CxImage*& slot, const wchar_t* path);

// Subclasses a dialog's EDIT control for an edit view: the parent is asked for its container
// (WM_VIEW_GETCONTAINER), the wrapper attaches the control, which loses its client edge and is
// hidden. Gives the control's window style as it was, its rectangle in the parent's client area
// and the container (NULL when the parent answers none).
CTView* EditAttachDialogControl(CSEdit& edit, HWND control, DWORD* style, RECT* place);

// The height a font asks for, as a positive number of pixels; `fallback` without a font.
int EditFontHeight(HFONT font, int fallback);
