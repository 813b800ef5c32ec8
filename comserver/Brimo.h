#pragma once

#include <windows.h>

#include <ocidl.h>

#include "Brimo_h.h"

// COM interfaces have no virtual destructors: objects are freed through Release only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The class Brimo: IBrimo through its vtable and through IDispatch from the type library. It
// can be aggregated and keeps nothing between calls; each live object holds a module lock.
class CBrimo final : public IBrimo {
public:
    // The class factory of the class (IUnknown or IClassFactory).
    static HRESULT GetClassObject(REFIID iid, void** out);
    // A new object (with the outer object when aggregated) asked for `iid`.
    static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out);

    // IUnknown: delegated to the outer object when aggregated.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                               DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // IBrimo
    STDMETHODIMP ShowBrimo(OLE_HANDLE hParent, BSTR bstrText, BSTR bstrCaption, ULONG uType,
                           OLE_HANDLE* hWnd) override;
    STDMETHODIMP MessageBox(OLE_HANDLE hParent, BSTR bstrText, BSTR bstrCaption,
                            ULONG uType) override;

private:
    // The object's own IUnknown, which an outer object holds.
    class CInnerUnknown : public IUnknown {
    public:
        explicit CInnerUnknown(CBrimo* owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        CBrimo* m_owner;
    };

    explicit CBrimo(IUnknown* outer);
    ~CBrimo();
    CBrimo(const CBrimo&) = delete;
    CBrimo& operator=(const CBrimo&) = delete;

    // The interface part of IBrimo's type information (dual: its vtable), loaded from this
    // DLL's type library at the first IDispatch call.
    HRESULT LoadTypeInfo();

    LONG m_refs;
    CInnerUnknown m_inner;
    IUnknown* m_outer;         // the outer object, or m_inner
    ITypeInfo* m_dispatchInfo; // TKIND_DISPATCH, handed to callers
    ITypeInfo* m_vtableInfo;   // TKIND_INTERFACE, used to invoke
    HRESULT m_lastBox;         // the modal box's result during one Invoke
};

#pragma GCC diagnostic pop

// The window behind an OLE_HANDLE (32 bits of a window handle, sign-extended on 64-bit).
inline HWND WindowFromOleHandle(OLE_HANDLE handle)
{
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(handle)));
}
