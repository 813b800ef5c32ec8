/*
 * Implements the Brimo COM object. The class factory creates it, and its own IUnknown (m_inner)
 * owns the reference count, while the public IUnknown calls go through m_outer so the object can
 * be aggregated. IDispatch calls run through type information that is loaded on first use and then
 * cached. ShowBrimo hands off a self-deleting modeless box, and MessageBox runs a modal box.
 * MessageBox stores the pressed button in m_lastBox, which Invoke puts back into the dispatch
 * result. Each object holds one module lock from construction to destruction.
 */
#include "Brimo.h"

#include <new>

#include "AtlComFactory.h"
#include "AtlWin.h"
#include "BoxDlg.h"
#include "BrimoModule.h"
#include "MessageBoxDlg.h"

namespace {

LONG LockModule()
{
    return _AtlModule.Lock();
}

LONG UnlockModule()
{
    return _AtlModule.Unlock();
}

} // namespace

HRESULT CBrimo::GetClassObject(REFIID iid, void** out)
{
    // The factory gets the module's Lock and Unlock, so factory locks count toward
    // DllCanUnloadNow.
    return AtlCreateClassFactory(&CBrimo::CreateInstance, LockModule, UnlockModule, iid, out);
}

HRESULT CBrimo::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // An aggregating outer object must receive the inner IUnknown, so it may ask for nothing else.
    if (outer && iid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    CBrimo* object = new (std::nothrow) CBrimo(outer);
    if (!object)
        return E_OUTOFMEMORY;
    // The object starts at one reference. A successful QueryInterface adds a second, and the
    // Release drops the creation reference. On failure the count reaches zero and the object is
    // deleted.
    const HRESULT hr = object->m_inner.QueryInterface(iid, out);
    object->m_inner.Release();
    return hr;
}

// When the object is not aggregated, m_outer points at m_inner, so the public IUnknown calls reach
// the object's own count.
CBrimo::CBrimo(IUnknown* outer)
    : m_refs(1), m_inner(this), m_outer(outer ? outer : &m_inner), m_dispatchInfo(nullptr),
      m_vtableInfo(nullptr), m_lastBox(S_OK)
{
    _AtlModule.Lock();
}

CBrimo::~CBrimo()
{
    if (m_vtableInfo)
        m_vtableInfo->Release();
    if (m_dispatchInfo)
        m_dispatchInfo->Release();
    _AtlModule.Unlock();
}

STDMETHODIMP CBrimo::CInnerUnknown::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
    } else if (iid == IID_IDispatch || iid == IID_IBrimo) {
        *out = static_cast<IBrimo*>(m_owner);
    } else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // An IBrimo pointer's AddRef goes through m_outer, so an aggregated object counts on its outer
    // object. The IUnknown pointer counts on itself.
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CBrimo::CInnerUnknown::AddRef()
{
    return InterlockedIncrement(&m_owner->m_refs);
}

STDMETHODIMP_(ULONG) CBrimo::CInnerUnknown::Release()
{
    const LONG left = InterlockedDecrement(&m_owner->m_refs);
    // Deletion runs the destructor, which releases both type infos and the module lock.
    if (left == 0)
        delete m_owner;
    return left;
}

STDMETHODIMP CBrimo::QueryInterface(REFIID iid, void** out)
{
    return m_outer->QueryInterface(iid, out);
}

STDMETHODIMP_(ULONG) CBrimo::AddRef()
{
    return m_outer->AddRef();
}

STDMETHODIMP_(ULONG) CBrimo::Release()
{
    return m_outer->Release();
}

HRESULT CBrimo::LoadTypeInfo()
{
    // Both pointers are stored together, and only when everything succeeded, so a non-null
    // m_vtableInfo means m_dispatchInfo is set too.
    if (m_vtableInfo)
        return S_OK;
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(AtlModuleInstance(), path, MAX_PATH);
    // A count of MAX_PATH means the path was cut short.
    if (n == 0 || n >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &lib);
    if (FAILED(hr))
        return hr;
    ITypeInfo* dispatch = nullptr;
    hr = lib->GetTypeInfoOfGuid(IID_IBrimo, &dispatch);
    lib->Release();
    if (FAILED(hr))
        return hr;
    // A dual interface's IID names its dispatch part; the vtable part is its reference -1.
    ITypeInfo* vtable = nullptr;
    HREFTYPE ref = 0;
    hr = dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref);
    if (SUCCEEDED(hr))
        hr = dispatch->GetRefTypeInfo(ref, &vtable);
    if (FAILED(hr)) {
        dispatch->Release();
        return hr;
    }
    m_dispatchInfo = dispatch;
    m_vtableInfo = vtable;
    return S_OK;
}

STDMETHODIMP CBrimo::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP CBrimo::GetTypeInfo(UINT index, LCID, ITypeInfo** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    const HRESULT hr = LoadTypeInfo();
    if (FAILED(hr))
        return hr;
    m_dispatchInfo->AddRef();
    *out = m_dispatchInfo;
    return S_OK;
}

STDMETHODIMP CBrimo::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    // IDispatch requires IID_NULL here.
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    const HRESULT hr = LoadTypeInfo();
    if (FAILED(hr))
        return hr;
    // Names are resolved on the same vtable type info that Invoke uses, so the ids agree.
    return m_vtableInfo->GetIDsOfNames(names, count, ids);
}

STDMETHODIMP CBrimo::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                            VARIANT* result, EXCEPINFO* exception, UINT* argError)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    HRESULT hr = LoadTypeInfo();
    if (FAILED(hr))
        return hr;
    // The reset keeps a result from an earlier call from leaking into this one.
    m_lastBox = S_OK;
    hr = m_vtableInfo->Invoke(static_cast<IBrimo*>(this), id, flags, params, result, exception,
                              argError);
    // The modal box answers the pressed button as a success code, which the type library's
    // invocation drops: a caller that asks for a result gets it there.
    if (SUCCEEDED(hr) && id == 2 && result && m_lastBox > 0) {
        VariantClear(result);
        V_VT(result) = VT_I4;
        V_I4(result) = m_lastBox;
    }
    return hr;
}

STDMETHODIMP CBrimo::ShowBrimo(OLE_HANDLE hParent, BSTR bstrText, BSTR bstrCaption, ULONG uType,
                               OLE_HANDLE* hWnd)
{
    if (!hWnd)
        return E_POINTER;
    *hWnd = 0;
    // A handle that is no window (a parent that has just closed) cannot own the box: it is
    // shown without an owner rather than not at all.
    HWND parent = WindowFromOleHandle(hParent);
    if (parent && !IsWindow(parent))
        parent = nullptr;
    CMessageBoxDlg* box =
        new (std::nothrow) CMessageBoxDlg(parent, bstrText, bstrCaption, uType, hWnd);
    if (!box)
        return E_OUTOFMEMORY;
    // A box whose copy failed has no window yet, so deleting it directly is the only cleanup.
    if (!box->Copied()) {
        delete box;
        return E_OUTOFMEMORY;
    }
    // A box whose window came and went during its creation has deleted itself already.
    bool gone = false;
    // The destructor sets gone when the window's final message deletes the box during Create.
    // Without this flag, the failure path would delete the box twice.
    box->m_pGone = &gone;
    HWND window = box->Create(parent);
    if (!window) {
        if (!gone)
            delete box;
        return E_FAIL;
    }
    // gone is a local, so the box must stop pointing at it before this call returns.
    box->m_pGone = nullptr;
    // From here the box owns itself and is freed after its window is destroyed, which also
    // releases its module lock.
    box->ShowWindow(SW_SHOW);
    *hWnd = static_cast<OLE_HANDLE>(reinterpret_cast<UINT_PTR>(window));
    return S_OK;
}

STDMETHODIMP CBrimo::MessageBox(OLE_HANDLE hParent, BSTR bstrText, BSTR bstrCaption, ULONG uType)
{
    // The box does not keep hParent; DoModal's owner is this thread's active window.
    CBoxDlg box(WindowFromOleHandle(hParent), bstrText, bstrCaption, uType);
    if (!box.Copied())
        return E_OUTOFMEMORY;
    const INT_PTR pressed = box.DoModal(GetActiveWindow());
    // Kept for Invoke, which cannot see this return value.
    m_lastBox = static_cast<HRESULT>(pressed);
    return static_cast<HRESULT>(pressed);
}
