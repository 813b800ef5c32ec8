/*
 * Runs the modeless skinned box that ShowBrimo creates. The box holds a module lock and its own
 * text copies from construction to destruction. WM_INITDIALOG builds the label and a single IDOK
 * button. OK or cancel destroys the window, and the final message deletes the object. m_pGone lets
 * the creator learn that this deletion has already happened.
 */
#include "MessageBoxDlg.h"

#include "BoxSkin.h"
#include "BrimoModule.h"

const CMessageMapEntry<CMessageBoxDlg> CMessageBoxDlg::kMessageMap[] = {
    {WM_INITDIALOG, 0, &CMessageBoxDlg::OnInitDialog},
    {WM_COMMAND, IDOK, &CMessageBoxDlg::OnOk},
    {WM_COMMAND, IDCANCEL, &CMessageBoxDlg::OnCancel},
    {WM_PAINT, 0, &CMessageBoxDlg::OnPaint},
};
const size_t CMessageBoxDlg::kMessageMapSize = std::size(kMessageMap);

CMessageBoxDlg::CMessageBoxDlg(HWND, BSTR text, BSTR caption, UINT, OLE_HANDLE*)
    : m_hFont(nullptr), m_bstrText(nullptr), m_bstrCaption(nullptr), m_pGone(nullptr),
      m_bCopied(false)
{
    // This lock keeps DllCanUnloadNow at S_FALSE while any modeless box lives, even after its
    // creating object is released.
    _AtlModule.Lock();
    m_bCopied = CopyBoxString(text, m_bstrText) && CopyBoxString(caption, m_bstrCaption);
}

CMessageBoxDlg::~CMessageBoxDlg()
{
    SysFreeString(m_bstrText);
    SysFreeString(m_bstrCaption);
    if (m_hFont)
        DeleteObject(m_hFont);
    // Tells ShowBrimo, during Create, that the box is already deleted.
    if (m_pGone)
        *m_pGone = true;
    _AtlModule.Unlock();
}

LRESULT CMessageBoxDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    // Where the dialog manager put it, moved only as far as its monitor's work area needs.
    CenterWindow(m_hWnd);
    BringWindowToTop(m_hWnd);
    m_skin.SubclassWindow(m_hWnd);
    m_hFont =
        CreateFontW(12, 6, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"宋体");

    wchar_t path[MAX_PATH];
    if (BoxPicturePath(path, L"header.png"))
        m_skin.SetBackImage(path, false, 20);
    m_skin.SetBackColor(0xEEEEEE);
    if (CCaptionBar* bar = m_skin.GetCaptionBar()) {
        bar->SetHeight(30);
        if (BoxPicturePath(path, L"caption.png"))
            bar->SetImage(path);
        bar->SetText(m_bstrCaption ? m_bstrCaption : L"");
    }

    CTContainer* root = m_skin.GetContainer();
    m_text.Create(root, 0xF4000000, 0, 0, 0, 0, 0, 0);
    m_text.SetRect(10, 5, 250, 80);
    m_text.SetText(m_bstrText ? m_bstrText : L"");
    m_text.SetTextColor(0);

    m_ok.Create(root, 0xF4000000, 0, 0, 0, 0, 0, IDOK);
    m_ok.SetFont(m_hFont);
    m_ok.SetRect(240, 105, 300, 126);
    if (BoxPicturePath(path, L"btn.png"))
        m_ok.SetImage(path);
    m_ok.SetText(L"确定");

    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
    return TRUE;
}

LRESULT CMessageBoxDlg::OnOk(UINT, WPARAM, LPARAM, BOOL&)
{
    // Destroying the window leads to OnFinalMessage, which deletes the box; nothing may touch
    // members afterwards.
    DestroyWindow();
    return 0;
}

LRESULT CMessageBoxDlg::OnCancel(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Esc and the close command; a view's notification with this id is not for the box.
    if (HIWORD(wParam) != 0) {
        // Leaving the message unhandled passes the notification on to default processing.
        handled = FALSE;
        return 0;
    }
    DestroyWindow();
    return 0;
}

LRESULT CMessageBoxDlg::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    m_paint.Paint(m_hWnd, &m_skin);
    return 0;
}

void CMessageBoxDlg::OnFinalMessage(HWND)
{
    // The box was allocated with new in ShowBrimo and has no other owner, so it frees itself here.
    delete this;
}
