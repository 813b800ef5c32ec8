/*
 * Builds and runs the modal skinned message box. The constructor copies the caller's texts.
 * WM_INITDIALOG sizes, centres and skins the window, then builds the label, the icon and the
 * buttons that the type's rows in kButtons call for. Any button's WM_COMMAND ends the dialog with
 * that button's id. WM_PAINT draws the skin through an off-screen buffer. The skin must subclass
 * the window before any of its images, caption bar or container is used.
 */
#include "BoxDlg.h"

#include "BoxSkin.h"

namespace {

// The buttons of each type, in the order they are made (first, then second button).
struct BoxButton {
    UINT type;
    UINT id;
    RECT rect;
    const wchar_t* text;
};

// Rows are matched on the whole type value, and their order decides which button object each row
// fills.
const BoxButton kButtons[] = {
    {MB_OK, IDOK, {280, 129, 340, 150}, L"确定"},
    {MB_OKCANCEL, IDOK, {210, 129, 270, 150}, L"确定"},
    {MB_OKCANCEL, IDCANCEL, {280, 129, 340, 150}, L"取消"},
    {MB_YESNO, IDYES, {210, 129, 270, 150}, L"确定"},
    {MB_YESNO, IDNO, {280, 129, 340, 150}, L"取消"},
};

const int kBoxWidth = 350;
const int kBoxHeight = 160;
// The most characters the text measurement reads.
const UINT kMeasured = 1024;

} // namespace

// All four button ids go to one handler, so the dialog's result is whatever control id was
// pressed.
const CMessageMapEntry<CBoxDlg> CBoxDlg::kMessageMap[] = {
    {WM_INITDIALOG, 0, &CBoxDlg::OnInitDialog}, {WM_COMMAND, IDOK, &CBoxDlg::OnButton},
    {WM_COMMAND, IDCANCEL, &CBoxDlg::OnButton}, {WM_COMMAND, IDYES, &CBoxDlg::OnButton},
    {WM_COMMAND, IDNO, &CBoxDlg::OnButton},     {WM_PAINT, 0, &CBoxDlg::OnPaint},
};
const size_t CBoxDlg::kMessageMapSize = std::size(kMessageMap);

CBoxDlg::CBoxDlg(HWND, BSTR text, BSTR caption, UINT type)
    : m_hFont(nullptr), m_bstrText(nullptr), m_bstrCaption(nullptr), m_uType(type), m_bCopied(false)
{
    // The && skips the caption when the text copy fails, so a false Copied can leave both copies
    // null; callers check Copied before showing the box.
    m_bCopied = CopyBoxString(text, m_bstrText) && CopyBoxString(caption, m_bstrCaption);
}

CBoxDlg::~CBoxDlg()
{
    SysFreeString(m_bstrText);
    SysFreeString(m_bstrCaption);
    if (m_hFont)
        DeleteObject(m_hFont);
}

LRESULT CBoxDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    // A null BSTR is a valid empty string in COM, so it is shown as an empty text.
    const wchar_t* text = m_bstrText ? m_bstrText : L"";
    const wchar_t* caption = m_bstrCaption ? m_bstrCaption : L"";

    // The text's one-line height in the window's default font moves the text's bottom edge.
    // The label keeps no more than its buffer, so no more is measured: a huge text would only
    // stall the box.
    SIZE extent = {};
    if (HDC dc = GetDC(m_hWnd)) {
        // SysStringLen gives 0 for a null BSTR. A 3000-character text is measured over its first
        // 1024 characters only.
        const UINT length = SysStringLen(m_bstrText);
        GetTextExtentPoint32W(dc, text, static_cast<int>(length < kMeasured ? length : kMeasured),
                              &extent);
        ReleaseDC(m_hWnd, dc);
    }
    SetWindowPos(nullptr, 0, 0, kBoxWidth, kBoxHeight, SWP_NOMOVE);
    CenterWindow();
    BringWindowToTop(m_hWnd);
    m_skin.SubclassWindow(m_hWnd);

    LOGFONTW font = {};
    font.lfHeight = 18;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    wcscpy(font.lfFaceName, L"微软雅黑");
    m_hFont = CreateFontIndirectW(&font);

    wchar_t path[MAX_PATH];
    if (BoxPicturePath(path, L"header1.png"))
        m_skin.SetBackImage(path, true, 30);
    m_skin.SetBackColor(0xFFFFFF);
    SetWindowTextW(m_hWnd, caption);
    if (CCaptionBar* bar = m_skin.GetCaptionBar()) {
        bar->ModifyStyle(CAPSTYLE_VEIL, 0);
        bar->SetHeight(30);
        if (BoxPicturePath(path, L"caption.png"))
            bar->SetImage(path);
        bar->SetTextColor(0xFFFFFF);
        bar->SetText(caption);
    }

    CTContainer* root = m_skin.GetContainer();
    m_text.Create(root, 0xF4000000, 0, 0, 0, 0, 0, 0);
    // The bottom edge grows by one measured line: a line height of 16 gives a bottom of 141. If
    // GetDC failed, extent stays zero and the bottom is 125.
    m_text.SetRect(40, 65, 340, 125 + extent.cy);
    m_text.SetText(text);
    m_text.SetTextColor(0);
    m_text.SetMultiLineCenterShow(1);

    m_icon.Create(root, 0xC4000012, 0, 20, 50, 48, 48, 0);
    m_icon.SetDealWidthMsg(0);
    if (BoxPicturePath(path, L"error.png"))
        m_icon.SetImage(path);

    // The first matching row fills m_first and every later one fills m_second. MB_OK fills only
    // m_first; MB_OKCANCEL puts IDOK at x 210 and IDCANCEL at x 280. Any other type value,
    // including one with extra flag bits, creates no button.
    CTButton* next = &m_first;
    for (const BoxButton& b : kButtons) {
        if (b.type != m_uType)
            continue;
        next->Create(root, 0xF4000800, 0, 0, 0, 0, 0, static_cast<WORD>(b.id));
        next->SetFont(m_hFont);
        next->SetRect(&b.rect);
        if (BoxPicturePath(path, L"btn_default.png"))
            next->SetImage(path);
        next->SetText(b.text);
        next = &m_second;
    }

    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
    // The box is made topmost only after all its controls exist; SWP_NOSIZE keeps the 350 x 160
    // size set earlier.
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

LRESULT CBoxDlg::OnButton(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // The low word is the control id, which DoModal returns; for example, IDNO gives 7.
    EndDialog(LOWORD(wParam));
    return 0;
}

LRESULT CBoxDlg::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    m_paint.Paint(m_hWnd, &m_skin);
    return 0;
}
