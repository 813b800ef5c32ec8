/*
 * Implements two COM objects for the rich edit control. CRichEditOleCallbackImpl creates one
 * temporary compound file when it is constructed, and GetNewStorage gives each embedded object a
 * fresh numbered sub-storage in it. Most of its other callbacks answer with fixed results.
 * CEnumFormatETC holds up to ENUMFORMAT_MAX clipboard formats added by AddFormat, and Next, Skip
 * and Reset move a cursor over them. Both objects start with one reference held by their creator
 * and delete themselves in Release.
 */
#include "RichEditOle.h"

#include <cwchar>
#include <new>

namespace {
// Transacted, created afresh, exclusive, read and write: the mode of the temporary file and of
// every object's storage in it.
const DWORD kStorageMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
static_assert(kStorageMode == 0x11012, "storage mode");
} // namespace

// If StgCreateDocfile fails, m_pStorage stays NULL. The object is still usable, but GetNewStorage
// then answers E_FAIL.
CRichEditOleCallbackImpl::CRichEditOleCallbackImpl(HWND window)
    : m_hWnd(window), m_nRef(1), m_nStorageCount(0), m_pStorage(nullptr),
      m_dwDropEffect(DROPEFFECT_MOVE)
{
    // The file has no name of its own: without DELETEONRELEASE every window would leave one
    // behind in the temporary folder.
    if (FAILED(StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &m_pStorage)))
        m_pStorage = nullptr;
}

CRichEditOleCallbackImpl::~CRichEditOleCallbackImpl()
{
    if (m_pStorage)
        m_pStorage->Release();
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOleCallback)) {
        *object = static_cast<IRichEditOleCallback*>(this);
        // The caller receives a counted reference and must Release it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CRichEditOleCallbackImpl::AddRef()
{
    return static_cast<ULONG>(++m_nRef);
}

ULONG STDMETHODCALLTYPE CRichEditOleCallbackImpl::Release()
{
    // The count is copied into a local first, because m_nRef no longer exists once delete this has
    // run.
    const int left = --m_nRef;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::GetNewStorage(LPSTORAGE* storage)
{
    if (!storage)
        return E_POINTER;
    *storage = nullptr;
    // With no temporary file there is nowhere to put the object, so *storage stays NULL.
    if (!m_pStorage)
        return E_FAIL;
    wchar_t name[32];
    // The pre-increment numbers the first sub-storage 1, then 2, and so on. The counter never goes
    // back, so no name repeats within one file, and the longest int fits well inside 32
    // characters.
    swprintf(name, 32, L"REOLEStorage%d", ++m_nStorageCount);
    return m_pStorage->CreateStorage(name, kStorageMode, 0, 0, storage);
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::GetInPlaceContext(LPOLEINPLACEFRAME*,
                                                                      LPOLEINPLACEUIWINDOW*,
                                                                      LPOLEINPLACEFRAMEINFO)
{
    // In-place activation gets no frame or document window from this container.
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::ShowContainerUI(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::QueryInsertObject(LPCLSID, LPSTORAGE, LONG)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::DeleteObject(LPOLEOBJECT)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*,
                                                                    DWORD, BOOL, HGLOBAL)
{
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::GetClipboardData(CHARRANGE*, DWORD,
                                                                     LPDATAOBJECT* data)
{
    // The out pointer is cleared so the caller never reads an unset object.
    if (data)
        *data = nullptr;
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::GetDragDropEffect(BOOL, DWORD, LPDWORD effect)
{
    // Whatever the drag state or keys, the answer is the effect set at construction,
    // DROPEFFECT_MOVE.
    if (effect)
        *effect = m_dwDropEffect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRichEditOleCallbackImpl::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*,
                                                                   HMENU* menu)
{
    // No menu is handed back.
    if (menu)
        *menu = nullptr;
    return S_OK;
}

CEnumFormatETC::CEnumFormatETC() : m_nRef(1), m_nPos(0), m_nCount(0), m_formats() {}

CEnumFormatETC::~CEnumFormatETC() = default;

HRESULT STDMETHODCALLTYPE CEnumFormatETC::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumFORMATETC)) {
        *object = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CEnumFormatETC::AddRef()
{
    ++m_nRef;
    return 0;
}

ULONG STDMETHODCALLTYPE CEnumFormatETC::Release()
{
    // A count of 1 means this call drops the last reference, so the object is deleted instead of
    // decremented.
    if (m_nRef == 1)
        delete this;
    else
        --m_nRef;
    return 0;
}

HRESULT STDMETHODCALLTYPE CEnumFormatETC::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    ULONG filled = 0;
    if (formats) {
        // Formats are copied from the cursor until `count` are filled or the list runs out; a NULL
        // array fills nothing.
        while (filled < count && m_nPos < m_nCount) {
            FORMATETC& f = formats[filled++];
            f.cfFormat = static_cast<CLIPFORMAT>(m_formats[m_nPos++]);
            f.ptd = nullptr;
            f.dwAspect = DVASPECT_CONTENT;
            f.lindex = -1;
            // Every entry describes the whole content on an IStorage medium; only the clipboard
            // format varies.
            f.tymed = TYMED_ISTORAGE;
        }
    }
    if (fetched)
        *fetched = filled;
    // Example: with three formats and the cursor at 1, Next(5) fills two, reports 2 and answers
    // S_FALSE. Next(0) answers S_OK.
    return filled == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CEnumFormatETC::Skip(ULONG count)
{
    // m_nPos never exceeds m_nCount, so this difference is never negative. Skipping past the end
    // leaves the cursor at the end.
    const ULONG left = static_cast<ULONG>(m_nCount - m_nPos);
    if (count > left) {
        m_nPos = m_nCount;
        return S_FALSE;
    }
    m_nPos += static_cast<int>(count);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumFormatETC::Reset()
{
    m_nPos = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumFormatETC::Clone(IEnumFORMATETC** clone)
{
    if (!clone)
        return E_POINTER;
    // *clone is written before the NULL check, so it is NULL on E_OUTOFMEMORY. The copy has its
    // own reference count of 1 and starts at the first format.
    auto* copy = new (std::nothrow) CEnumFormatETC;
    *clone = copy;
    if (!copy)
        return E_OUTOFMEMORY;
    for (int i = 0; i < m_nCount; ++i)
        copy->AddFormat(m_formats[i]);
    return S_OK;
}

int CEnumFormatETC::AddFormat(UINT format)
{
    // Formats beyond ENUMFORMAT_MAX are dropped, and the result is 0 either way.
    if (m_nCount < ENUMFORMAT_MAX)
        m_formats[m_nCount++] = format;
    return 0;
}
