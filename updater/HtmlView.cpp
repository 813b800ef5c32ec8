/*
 * Builds the release-notes pane. On creation it skins the window, then creates an ActiveX host
 * child whose window text is the WebBrowser class id, takes IWebBrowser2 from the hosted control
 * and sets it silent. OnSize keeps the host covering the client area, and Navigate hands addresses
 * to Navigate2. OnClose closes the OLE object and destroys the host before the pane itself. It
 * nulls m_pBrowser and m_hBrowserHost, so the destructor releases only what is still held.
 */
#include "HtmlView.h"

#include <oleauto.h>

#include "AtlAxHost.h"
#include "UpdateSkin.h"

const wchar_t kReleaseNotesUrl[] = L"http://static.korvel.cn/download/im/V2.1.html";
const wchar_t kManualDownloadUrl[] = L"http://www.korvel.cn/index.php?app=im1";
const wchar_t* g_pszReleaseNotesUrl = kReleaseNotesUrl;

namespace {
// The WebBrowser control.
const wchar_t kBrowserClassId[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";
} // namespace

const CMessageMapEntry<CHtmlView> CHtmlView::kMessageMap[] = {
    {WM_CREATE, 0, &CHtmlView::OnCreate},
    {WM_SIZE, 0, &CHtmlView::OnSize},
    {WM_PAINT, 0, &CHtmlView::OnPaint},
    {WM_CLOSE, 0, &CHtmlView::OnClose},
};
// Derived with std::size, so adding an entry to the map above needs no other change.
const size_t CHtmlView::kMessageMapSize = std::size(kMessageMap);

CHtmlView::CHtmlView() : m_hFont(nullptr), m_hBrowserHost(nullptr), m_pBrowser(nullptr) {}

CHtmlView::~CHtmlView()
{
    if (m_pBrowser)
        m_pBrowser->Release();
    if (m_hFont)
        DeleteObject(m_hFont);
}

LRESULT CHtmlView::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // A missing picture only leaves the default look, since each image is set only when its path
    // resolves.
    m_skin.SubclassWindow(m_hWnd);
    m_hFont = CreateUpdateFont(FW_NORMAL);
    m_skin.SetBackColor(0);
    wchar_t path[MAX_PATH];
    if (UpdatePicturePath(path, L"header5.png"))
        m_skin.SetBackImage(path, false, 20);
    if (CCaptionBar* bar = m_skin.GetCaptionBar()) {
        bar->SetHeight(30);
        if (UpdatePicturePath(path, L"caption.png"))
            bar->SetImage(path);
        bar->SetText(L"");
        bar->SetTextColor(0xFFFFFF);
    }
    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), 0);
    // This first show happens before the host exists, so the WM_SIZE it may bring finds
    // m_hBrowserHost null and moves nothing.
    ShowWindow(SW_SHOW);

    // Registers the ActiveX host window classes before one is created; the host takes its window
    // text, the class id, as the control to create.
    AtlAxWinInit();
    m_hBrowserHost = CreateWindowExW(0, L"AtlAxWin90", kBrowserClassId, WS_CHILD | WS_VISIBLE,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                     m_hWnd, nullptr, AtlModuleInstance(), nullptr);
    IUnknown* control = nullptr;
    // AtlAxGetControl hands over a reference that is released whether or not the query succeeds;
    // m_pBrowser keeps its own reference from QueryInterface.
    if (m_hBrowserHost && AtlAxGetControl(m_hBrowserHost, &control) == S_OK) {
        if (SUCCEEDED(
                control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowser))))
            m_pBrowser->put_Silent(VARIANT_TRUE);
        control->Release();
    }
    BOOL handled = TRUE;
    // Calls the handler directly so the host is sized once now that it exists, without waiting for
    // the next resize.
    OnSize(WM_SIZE, 0, 0, handled);
    return 0;
}

bool CHtmlView::Navigate(const wchar_t* url)
{
    if (!m_pBrowser)
        return false;
    VARIANT address;
    VariantInit(&address);
    address.vt = VT_BSTR;
    address.bstrVal = SysAllocString(url);
    // On a failed allocation the variant holds nothing to free; otherwise VariantClear below frees
    // the string after Navigate2.
    if (!address.bstrVal)
        return false;
    const HRESULT hr = m_pBrowser->Navigate2(&address, nullptr, nullptr, nullptr, nullptr);
    VariantClear(&address);
    return SUCCEEDED(hr);
}

LRESULT CHtmlView::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    if (m_hBrowserHost) {
        // The client rectangle starts at 0,0, so right and bottom are the width and height the
        // host gets.
        RECT client;
        GetClientRect(&client);
        ::MoveWindow(m_hBrowserHost, 0, 0, client.right, client.bottom, TRUE);
    }
    return 0;
}

LRESULT CHtmlView::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    // The browser covers the client area: only a blank bitmap is copied.
    PaintUpdateSkin(m_hWnd, nullptr, false);
    return 0;
}

LRESULT CHtmlView::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    // The OLE object is closed while its host window still exists; the host is destroyed only
    // afterwards, and both fields are nulled so the destructor does not release them again.
    if (m_pBrowser) {
        IOleObject* object = nullptr;
        if (SUCCEEDED(
                m_pBrowser->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
            object->Close(OLECLOSE_NOSAVE);
            object->Release();
        }
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    if (m_hBrowserHost) {
        ::DestroyWindow(m_hBrowserHost);
        m_hBrowserHost = nullptr;
    }
    DestroyWindow();
    return 0;
}
