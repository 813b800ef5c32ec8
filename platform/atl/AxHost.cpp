/*
 * Hosts an ActiveX control in a window of the AtlAxWin or AtlAxWin90 class. At WM_CREATE the
 * window procedure allocates a site, stores it in GWLP_USERDATA and creates the control named by
 * the window's text, as a CLSID string or a ProgID, activating it in place over the client area.
 * WM_SIZE hands the new client area to the control, WM_DESTROY deactivates and closes it, and
 * WM_NCDESTROY drops the window's reference to the site, which the control may keep alive through
 * its own references. AtlAxGetControl gives out the control of such a window with a new reference.
 */
#include "AtlAxHost.h"

#include <objbase.h>
#include <ocidl.h>
#include <ole2.h>

#include <new>

#include "AtlWin.h"

namespace {

// Both names share one procedure, and AtlAxGetControl accepts only windows whose class is exactly
// one of these two.
const wchar_t* const kHostClasses[] = {L"AtlAxWin", L"AtlAxWin90"};

// COM interfaces have no virtual destructors: objects are freed through Release only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"

// The container side of one hosted control: its client site, in-place site and frame. The host
// window holds one reference; the control holds others while it keeps the site.
class CAxHostSite : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    // The initial count of one is the reference the host window owns, released at WM_NCDESTROY.
    explicit CAxHostSite(HWND hwnd) : m_refs(1), m_hwnd(hwnd), m_control(nullptr) {}

    // Creates the named control and activates it in place; false leaves the site empty.
    bool CreateControl(const wchar_t* name);
    void SetRects();
    void DestroyControl();
    IUnknown* Control() const { return m_control; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        // Each answer is a cast to one of the three bases, and IUnknown always maps to
        // IOleClientSite, so repeated queries for it give the same pointer.
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *out = static_cast<IOleInPlaceFrame*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is returned from the local, since the object is already deleted when it
        // reaches zero.
        const LONG left = InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return left;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    // No container object is offered, so a control asking for its container gets E_NOINTERFACE.
    STDMETHODIMP GetContainer(IOleContainer** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (both the site and the frame answer with the host window)
    STDMETHODIMP GetWindow(HWND* out) override
    {
        if (!out)
            return E_POINTER;
        *out = m_hwnd;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        // Every output is required; a null one fails before anything is written.
        if (!frame || !document || !position || !clip || !info)
            return E_POINTER;
        *frame = static_cast<IOleInPlaceFrame*>(this);
        // The frame pointer handed out carries its own reference for the control to release.
        AddRef();
        *document = nullptr;
        ::GetClientRect(m_hwnd, position);
        *clip = *position;
        // The frame supplies no accelerator table.
        info->fMDIApp = FALSE;
        info->hwndFrame = m_hwnd;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override
    {
        // A control asking for a new position is given the host's client area again; the rectangle
        // it asked for is not used.
        SetRects();
        return S_OK;
    }

    // IOleInPlaceUIWindow: no tool space, no menus, no status line.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }

    // IOleInPlaceFrame
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE reports that the frame translated nothing.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    // Private, so the site is destroyed only when Release brings the count to zero.
    ~CAxHostSite() = default;

    LONG m_refs;
    HWND m_hwnd;
    // The control's IUnknown with one owned reference; null before creation, after a failed
    // creation and after DestroyControl.
    IUnknown* m_control;
};

#pragma GCC diagnostic pop

bool CAxHostSite::CreateControl(const wchar_t* name)
{
    CLSID clsid;
    // The name is tried first as a CLSID string, then as a ProgID.
    if (!name || !name[0] ||
        (CLSIDFromString(name, &clsid) != S_OK && CLSIDFromProgID(name, &clsid) != S_OK))
        return false;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&m_control))) ||
        !m_control)
        return false;

    IOleObject* object = nullptr;
    // A control without IOleObject is kept but never gets a site or activation, and the call still
    // returns true.
    if (SUCCEEDED(m_control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
        // The site is set before InitNew and DoVerb, so the control can reach it while it
        // initialises and activates.
        object->SetClientSite(this);
        IPersistStreamInit* persist = nullptr;
        if (SUCCEEDED(m_control->QueryInterface(IID_IPersistStreamInit,
                                                reinterpret_cast<void**>(&persist)))) {
            // InitNew gives the control a fresh state rather than loading a saved one; its result
            // is not checked.
            persist->InitNew();
            persist->Release();
        }
        RECT client;
        ::GetClientRect(m_hwnd, &client);
        // Activation in place over the whole client area; the control is expected to call back
        // into GetWindowContext for its frame and rectangles.
        object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, m_hwnd, &client);
        object->Release();
    }
    return true;
}

void CAxHostSite::SetRects()
{
    IOleInPlaceObject* inPlace = nullptr;
    if (!m_control || FAILED(m_control->QueryInterface(IID_IOleInPlaceObject,
                                                       reinterpret_cast<void**>(&inPlace))))
        return;
    RECT client;
    ::GetClientRect(m_hwnd, &client);
    // Position and clip rectangle are both the host's client area.
    inPlace->SetObjectRects(&client, &client);
    inPlace->Release();
}

void CAxHostSite::DestroyControl()
{
    if (!m_control)
        return;
    IUnknown* control = m_control;
    // The member is cleared before any call into the control, so erasing, SetRects and
    // AtlAxGetControl see no control while it is torn down.
    m_control = nullptr;
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(
            control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        // Deactivation comes before Close, and the client site is detached only after Close, so
        // the control closes while it can still reach its site.
        inPlace->InPlaceDeactivate();
        inPlace->Release();
    }
    IOleObject* object = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        object->Release();
    }
    // The reference taken at creation is released last.
    control->Release();
}

CAxHostSite* SiteOf(HWND hwnd)
{
    // Meaningful only for windows of the host classes; other windows may keep their own data in
    // this slot.
    return reinterpret_cast<CAxHostSite*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK AxHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // If allocation fails the window is still created, with no site, and every later message
        // finds a null site.
        CAxHostSite* site = new (std::nothrow) CAxHostSite(hwnd);
        if (!site)
            return 0;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(site));
        // The result is ignored: a host whose control could not be made stays as an empty window.
        site->CreateControl(cs->lpszName);
        return 0;
    }
    case WM_SIZE:
        if (CAxHostSite* site = SiteOf(hwnd))
            site->SetRects();
        break;
    case WM_ERASEBKGND:
        // The control paints its own area.
        if (CAxHostSite* site = SiteOf(hwnd); site && site->Control())
            return 1;
        break;
    // The control is closed while the host window still exists, before its final message.
    case WM_DESTROY:
        if (CAxHostSite* site = SiteOf(hwnd))
            site->DestroyControl();
        break;
    case WM_NCDESTROY:
        if (CAxHostSite* site = SiteOf(hwnd)) {
            // The slot is cleared before Release so no later message reaches a freed site; the
            // site lives on while the control still holds references.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            site->Release();
        }
        break;
    }
    // Every message except WM_CREATE and an erase answered above also gets default processing.
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

BOOL AtlAxWinInit()
{
    // Stops at the first class that cannot be registered; classes that already exist count as
    // registered, so calling this again is cheap.
    for (const wchar_t* name : kHostClasses) {
        if (!AtlRegisterClass(name, AxHostProc))
            return FALSE;
    }
    return TRUE;
}

HRESULT AtlAxGetControl(HWND host, IUnknown** control)
{
    if (!control)
        return E_POINTER;
    *control = nullptr;
    if (!::IsWindow(host))
        return E_FAIL;
    // Only windows of the host classes carry a site in their user data.
    wchar_t name[16];
    // Sixteen characters hold both names; a longer class name comes back truncated and cannot
    // match either.
    if (!GetClassNameW(host, name, 16) ||
        (lstrcmpW(name, kHostClasses[0]) != 0 && lstrcmpW(name, kHostClasses[1]) != 0))
        return E_FAIL;
    CAxHostSite* site = SiteOf(host);
    if (!site || !site->Control())
        return E_FAIL;
    *control = site->Control();
    (*control)->AddRef();
    return S_OK;
}
