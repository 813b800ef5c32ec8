/*
 * Builds the prompt's skinned contents: a separator, two text lines, an icon and an OK button
 * bound to kOkId. It then calls Go at the end of OnCreate. Go and OnClose both destroy the window
 * and post WM_QUIT, which ends the loop the caller pumps. Only Go sets m_bGo, which the caller
 * reads after that loop.
 */
#include "PromptUpdateWnd.h"

#include "UpdateSkin.h"

namespace {
// The OK button's control id; the message map routes WM_COMMAND with this id to OnOk.
const UINT kOkId = 2001;
} // namespace

const CMessageMapEntry<CPromptUpdateWnd> CPromptUpdateWnd::kMessageMap[] = {
    {WM_CREATE, 0, &CPromptUpdateWnd::OnCreate},
    {WM_PAINT, 0, &CPromptUpdateWnd::OnPaint},
    {WM_CLOSE, 0, &CPromptUpdateWnd::OnClose},
    {WM_COMMAND, kOkId, &CPromptUpdateWnd::OnOk},
};
const size_t CPromptUpdateWnd::kMessageMapSize = std::size(kMessageMap);

CPromptUpdateWnd::CPromptUpdateWnd() : m_hFont(nullptr), m_hBoldFont(nullptr), m_bGo(0) {}

CPromptUpdateWnd::~CPromptUpdateWnd()
{
    DeleteUpdateFonts(m_hFont, m_hBoldFont);
}

LRESULT CPromptUpdateWnd::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    SetUpUpdateSkin(m_skin, m_hWnd, m_hFont, m_hBoldFont, L"header5.png", false, 20, L"提示");
    RECT client;
    GetClientRect(&client);
    CTContainer* root = m_skin.GetContainer();
    wchar_t path[MAX_PATH];

    CreateUpdateSeparator(m_separator, root, client.right);
    m_text.Create(root, 0xC0000000, 0, 100, 40, 300, 20, 0);
    m_text.SetText(L"你当前使用的Korvel版本过低,");
    m_text.SetFont(m_hFont);
    m_hint.Create(root, 0xC0000000, 0, 100, 60, 300, 40, 0);
    m_hint.SetText(L"点击确定启动自动更新");
    m_hint.SetFont(m_hFont);
    m_hint.SetTextColor(0);
    m_icon.Create(root, 0xF4000010, 0, 20, 50, 60, 60, 0);
    if (UpdatePicturePath(path, L"updateprompt.png"))
        m_icon.SetImage(path);
    // Placed from the client rectangle's right and bottom edges, so it stays in the lower right
    // corner whatever the window size.
    m_ok.Create(root, 0xF4000000, 0, client.right - 100, client.bottom - 30, 70, 25, kOkId);
    m_ok.SetRadius(3);
    if (UpdatePicturePath(path, L"btn.png"))
        m_ok.SetImage(path);
    m_ok.SetText(L"确定");

    // The prompt is not asked: the update always goes on.
    Go();
    return 0;
}

LRESULT CPromptUpdateWnd::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PaintUpdateSkin(m_hWnd, &m_skin, true);
    return 0;
}

LRESULT CPromptUpdateWnd::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    DestroyWindow();
    PostQuitMessage(0);
    return 0;
}

LRESULT CPromptUpdateWnd::OnOk(UINT, WPARAM, LPARAM, BOOL&)
{
    Go();
    return 0;
}

void CPromptUpdateWnd::Go()
{
    // The flag is set before the window goes, so it is already in place when the caller's loop
    // returns.
    m_bGo = 1;
    DestroyWindow();
    PostQuitMessage(0);
}
