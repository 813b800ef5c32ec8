/*
 * Builds the failure dialog. OnInitDialog skins it and lays out an icon, two lines of text and a
 * hyperlink whose text is kManualDownloadUrl. Clicking the link (kLinkId) opens that text with the
 * shell. Closing ends the modal loop with 0.
 */
#include "UpdateErrorDlg.h"

#include <shellapi.h>

#include "HtmlView.h"
#include "UpdateSkin.h"

namespace {
const UINT kLinkId = 1010;
} // namespace

const CMessageMapEntry<CUpdateErrorDlg> CUpdateErrorDlg::kMessageMap[] = {
    {WM_INITDIALOG, 0, &CUpdateErrorDlg::OnInitDialog},
    {WM_COMMAND, kLinkId, &CUpdateErrorDlg::OnLink},
    {WM_PAINT, 0, &CUpdateErrorDlg::OnPaint},
    {WM_CLOSE, 0, &CUpdateErrorDlg::OnClose},
};
const size_t CUpdateErrorDlg::kMessageMapSize = std::size(kMessageMap);

CUpdateErrorDlg::CUpdateErrorDlg() : m_hFont(nullptr), m_hBoldFont(nullptr) {}

CUpdateErrorDlg::~CUpdateErrorDlg()
{
    DeleteUpdateFonts(m_hFont, m_hBoldFont);
}

LRESULT CUpdateErrorDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    SetUpUpdateSkin(m_skin, m_hWnd, m_hFont, m_hBoldFont, L"header5.png", false, 20, L"提示");
    RECT client;
    GetClientRect(&client);
    CTContainer* root = m_skin.GetContainer();
    wchar_t path[MAX_PATH];

    // Each picture is set only when its path resolves, so a missing file leaves an empty icon
    // rather than failing the dialog.
    m_icon.Create(root, 0xF4000010, 0, 20, 65, 50, 50, 0);
    if (UpdatePicturePath(path, L"updateprompt.png"))
        m_icon.SetImage(path);
    m_reason.Create(root, 0xC0000000, 0, 90, 50, client.right - 40, 20, 0);
    m_reason.SetText(L"Korvel更新失败，请检查你的网络链接。");
    m_reason.SetFont(m_hFont);
    m_hint.Create(root, 0xC0000000, 0, 90, 80, client.right - 40, 20, 0);
    m_hint.SetText(L"或者点击下面链接，到相应网站直接下载");
    m_hint.SetFont(m_hFont);
    m_link.Create(root, 0xF4000000, 0, 90, 110, client.right - 40, 20, kLinkId);
    m_link.SetText(kManualDownloadUrl);
    m_link.SetFont(m_hFont);
    // TRUE lets the dialog manager set the default focus.
    return TRUE;
}

LRESULT CUpdateErrorDlg::OnLink(UINT, WPARAM, LPARAM, BOOL&)
{
    wchar_t url[260];
    // The address is read back from the link's own text into a 260-character buffer, so what the
    // link shows is what opens.
    ViewCopyText(url, m_link.GetText(), 260);
    ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOW);
    return 0;
}

LRESULT CUpdateErrorDlg::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PaintUpdateSkin(m_hWnd, &m_skin, true);
    return 0;
}

LRESULT CUpdateErrorDlg::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    // The 0 becomes the return value of DoModal in the caller, which does not read it.
    EndDialog(0);
    return 0;
}
