/*
 * Implements a reference-counted IClassFactory that passes object creation to a caller-supplied
 * creator and holds the module lock for its whole life. The constructor locks, the last Release
 * unlocks after deleting the object, and LockServer adds or drops one lock per call.
 * AtlCreateClassFactory builds a factory and hands it out through QueryInterface.
 */
#include "AtlComFactory.h"

#include <new>

namespace {

// COM interfaces have no virtual destructors: objects are freed through Release only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"

class CComClassFactory : public IClassFactory {
public:
    CComClassFactory(AtlCreatorFn creator, AtlModuleLockFn lock, AtlModuleLockFn unlock)
        : m_refs(1), m_creator(creator), m_lock(lock), m_unlock(unlock)
    {
        m_lock();
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        // Only IUnknown and IClassFactory are served; any other request clears *out.
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG left = InterlockedDecrement(&m_refs);
        if (left == 0) {
            // The unlock pointer is copied first because delete this frees the member; unlocking
            // last keeps the module held until the object is gone.
            AtlModuleLockFn unlock = m_unlock;
            delete this;
            unlock();
        }
        // Returns the count left after the decrement; 0 means the factory no longer exists.
        return left;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // An aggregated object hands its outer object only its own (inner) IUnknown.
        if (outer && iid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        return m_creator(outer, iid, out);
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock)
            m_lock();
        else
            m_unlock();
        return S_OK;
    }

private:
    ~CComClassFactory() = default;

    LONG m_refs;
    AtlCreatorFn m_creator;
    AtlModuleLockFn m_lock;
    AtlModuleLockFn m_unlock;
};

#pragma GCC diagnostic pop

} // namespace

HRESULT AtlCreateClassFactory(AtlCreatorFn creator, AtlModuleLockFn lock, AtlModuleLockFn unlock,
                              REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!creator || !lock || !unlock)
        return E_INVALIDARG;
    CComClassFactory* factory = new (std::nothrow) CComClassFactory(creator, lock, unlock);
    if (!factory)
        return E_OUTOFMEMORY;
    // The new object starts with one reference and a successful query adds a second; this Release
    // drops the first. A failed query therefore frees the factory and unlocks the module again.
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}
