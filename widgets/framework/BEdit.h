#pragma once

#include "SEdit.h"
#include "View.h"
#include "WindowMenu.h"

class CxImage;

// Edit style bits (low word of the view's style word).
#define ESTYLE_PASSWORD 0x0001
#define ESTYLE_NUMBER 0x0002
#define ESTYLE_MULTILINE 0x0004
#define ESTYLE_WANTRETURN 0x0008
#define ESTYLE_AUTOHSCROLL 0x0010
#define ESTYLE_AUTOVSCROLL 0x0020
#define ESTYLE_READONLY 0x0040
#define ESTYLE_SELECTALL 0x0080
#define ESTYLE_AUTOHSCROLL2 0x0800

// Edit types (SetEditType).
#define EDIT_TYPE_NORMAL 0
#define EDIT_TYPE_PASSWORD 1
#define EDIT_TYPE_SEARCH 2

#define EDIT_TEXT_MAX 2048
#define EDIT_LINE_MAX 50
#define EDIT_LINE_CHARS 260

// The windowless text-entry view. Unfocused it keeps and draws its text itself; focused (a
// click, SetFocus, IsSetSel, paste or select-all, a state change adding VSTATE_FOCUS) it opens
// a real EDIT control over its rectangle, whose messages reach Fire, and destroys it again at
// the next focus loss. The stored text follows the control on every character and when the
// control goes. Reports reach the host window as posted messages:
//   WM_VIEW_EDITCLOSED (id, 0)   the control was destroyed
//   WM_KILLFOCUS (id, enter)     the control lost the focus; 1 while an Enter key is handled
//   WM_VIEW_TABKEY (0, 0)        Tab (the control never sees it)
//   WM_VIEW_ENTER (id, 0)        Enter, without ESTYLE_READONLY and ESTYLE_WANTRETURN
//   WM_KEYDOWN (key, id)         any key other than Tab
//   WM_CHAR (id, 0)              a character, or a click without ESTYLE_SELECTALL
//   WM_LBUTTONDOWN (id, 0)       a click with ESTYLE_SELECTALL
//   WM_RBUTTONUP (id, 0)         right button released (not in a password box)
// and the wrapper's WM_KEYUP (id, 0) for every key release.
class WEXEL_API CTBEdit : public CTView, public CMsgHandler {
public:
    CTBEdit();
    ~CTBEdit() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    // -1 when the view or a containing view is hidden.
    int Draw(HDC hdc) override;
    // `redraw` is not used: the view always repaints.
    int ModifyState(DWORD remove, DWORD add, int redraw) override;
    // The text rectangle.
    int GetClientRect(RECT* rect) override;
    // Edit-menu item 0 cut, 1 copy, 2 paste, 3 select all.
    int DoWithMenuEvent(int item) override;
    virtual int GetBackgroundRect(RECT* rect);
    virtual int GetEditRect(RECT* rect);

    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    // -1 for more than 2048 characters; stores at most 2047.
    int SetWindowTextW(const wchar_t* text);
    // Copies at most size - 1 characters; returns the stored text's length.
    int GetWindowTextW(wchar_t* buffer, int size);
    int GetWindowTextLengthW();
    // The open control's text (at most 259 characters) copied with the size bound; false
    // without a buffer or a control.
    bool ReGetWindowText(wchar_t* buffer, int size);
    // The value MultiToUtf8 returns for `text` (local code page): its UTF-8 bytes and the NUL.
    int GetWindowTextLength2(char* text);
    using CTView::SetVisible;
    int SetVisible(int visible);
    int SetFocus();
    int SetFocusEx();
    int IsSetSel(int selectAll);
    int IsModify();
    int IsZhCount(int count);
    int SetTextPos(int x, int y);
    int SetLimitText(UINT limit);
    int SetReadOnly(int on);
    int SetInitText(const wchar_t* text);
    int SetInitTextColor(COLORREF color);
    int SetTextColor(COLORREF color);
    int SetNoEditTextColor(COLORREF color);
    int SetToolTipType(int type);
    int SetEditType(int type);
    int SetCustomFont(int use, HFONT& font, int unused);
    int SetPasswordInitFont(HFONT& font);
    int SetPrevText(const wchar_t* text);
    int GetPrevText(wchar_t* buffer, int size);
    int SetHighlightBorderImg(const wchar_t* path, RECT insets);
    int SetNineBorder(int left, int top, int right, int bottom);
    int DrawNinePartImage(HDC hdc, int x, int y, int cx, int cy, int left, int top, int right,
                          int bottom);
    void DrawNinePartImage(HDC hdc, int x, int y, int cx, int cy, int thickness);
    void DrawEditBorder(HDC hdc);
    void SetBackGndImage(const wchar_t* path);
    void SetSelBackGndImage(const wchar_t* path);
    void SetPasswordHeadImg(const wchar_t* normal, const wchar_t* hover);
    void SetSpecialBorderImage(const wchar_t* path);
    // Attaches the view to a dialog's EDIT control.
    int SubclassWindow(HWND hwnd);

    void DrawSingleLineEdit(HDC hdc);
    void DrawMultiLineEdit(HDC hdc);
    void DrawPassWordEdit(HDC hdc);
    void DrawPassWordEditImg(HDC hdc);
    void DrawPwdEditBorder(HDC hdc);
    void DrawSearchEdit(HDC hdc);
    void DrawSpecialBorder(HDC hdc);

    CSEdit* GetNativeEdit() { return &m_edit; }

protected:
    // The native control's window, NULL while there is none.
    HWND Control();
    // Creates and shows the native control.
    void ShowWindow();
    void DestroyNative();
    // Reads the open control's text into the stored text.
    void StoreNativeText();
    void ToolTipOff();
    // Captures the control's wrapped lines into the line store.
    void CaptureLines(HWND control);
    void ClearLines();
    DWORD NativeStyle(DWORD mask);
    // The saved selection, clamped to the stored text.
    void SavedSelection(int& start, int& end);
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    // The text of the unfocused box with the saved selection shown.
    void DrawTextWithSelection(HDC hdc, const wchar_t* text, RECT area, UINT format);
    // Draws text or placeholder for the normal and search types.
    void DrawPlainText(HDC hdc, COLORREF placeholderColor, bool alwaysRestoreFont);
    void PutOnClipboard(const wchar_t* text, int length);

    CSEdit m_edit;
    wchar_t m_szInitText[128];
    wchar_t m_szPrevText[EDIT_TEXT_MAX];
    COLORREF m_initTextColor;
    wchar_t m_szText[EDIT_TEXT_MAX];
    wchar_t m_chPassword;
    UINT m_nLimitText;
    COLORREF m_textColor;
    int m_bModify;
    int m_bSetSel;
    int m_bZhCount;
    HFONT m_hCustomFont;
    HFONT m_hPasswordInitFont;
    int m_bUseCustomFont;
    CxImage* m_pHighlightImg;
    CxImage* m_pHighlightPieces;
    CxImage* m_pBackImg;
    CxImage* m_pSelBackImg;
    int m_nHighlightInsets[4];
    int m_nToolTipType;
    int m_nTextInset;
    int m_nTextBandHeight;
    int m_nLineCount;
    wchar_t m_szLines[EDIT_LINE_MAX][EDIT_LINE_CHARS];
    int m_bMeasured;
    CTWindowMenu m_editMenu;
    int m_nSelStart;
    int m_nSelEnd;
    int m_nEditType;
    CxImage* m_pHeadImg;
    CxImage* m_pHeadHoverImg;
    CxImage* m_pSpecialPieces;
    int m_bEnter;
    COLORREF m_noEditTextColor;
};

// After the view and the event sink: native edit, placeholder[128], previous text[2048],
// placeholder colour, text[2048], password character, text limit, text colour, modified, select
// all on show, count UTF-8, custom font, password placeholder font, use custom font, highlight
// picture and pieces, background and hover background pictures, highlight insets[4], tooltip
// mode, text inset, text band height, line count, lines[50][260], measured, edit menu, selection
// start and end, edit type, head and hover head pictures, special border pieces, Enter flag,
// unfocused line colour.
static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTBEdit) ==
                   sizeof(CTView) + 4 + sizeof(CSEdit) + 256 + 2 * EDIT_TEXT_MAX + 4 +
                       2 * EDIT_TEXT_MAX + 4 + 8 * 4 + 4 * 4 + 4 * 4 + 4 * 4 +
                       EDIT_LINE_MAX * EDIT_LINE_CHARS * 2 + 4 + sizeof(CTWindowMenu) + 8 * 4),
              "CTBEdit layout");
