#pragma once

#include <windows.h>

#include <ole2.h>
#include <richole.h>

#include "WexelApi.h"

// The COM interfaces have no virtual destructor: objects are freed by their own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The OLE callback the rich edit window installs in its control. Embedded objects get their
// storage in one temporary compound file (a numbered sub-storage each); the control's own
// clipboard and drop import are refused, so that the host decides what a paste or a drop
// brings in.
class WEXEL_API CRichEditOleCallbackImpl final : public IRichEditOleCallback {
public:
    // Reference count 1: the creator's reference.
    explicit CRichEditOleCallbackImpl(HWND window);
    CRichEditOleCallbackImpl(const CRichEditOleCallbackImpl&) = delete;
    CRichEditOleCallbackImpl& operator=(const CRichEditOleCallbackImpl&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE* storage) override;
    HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME* frame,
                                                LPOLEINPLACEUIWINDOW* document,
                                                LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL show) override;
    HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID clsid, LPSTORAGE storage, LONG cp) override;
    HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT object) override;
    HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD reco,
                                              BOOL really, HGLOBAL metaPict) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE* range, DWORD reco,
                                               LPDATAOBJECT* data) override;
    HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) override;
    HRESULT STDMETHODCALLTYPE GetContextMenu(WORD selectionType, LPOLEOBJECT object,
                                             CHARRANGE* selection, HMENU* menu) override;

private:
    // Only Release deletes the object.
    ~CRichEditOleCallbackImpl();

    HWND m_hWnd;
    int m_nRef;
    int m_nStorageCount;
    IStorage* m_pStorage; // NULL when the temporary file could not be made
    DWORD m_dwDropEffect;
};

static_assert(sizeof(void*) != 4 || (sizeof(CRichEditOleCallbackImpl) == 24),
              "CRichEditOleCallbackImpl layout");

// Most formats a CEnumFormatETC holds; further ones are ignored.
#define ENUMFORMAT_MAX 20

// A clipboard-format enumerator the host fills and hands out: one storage-medium FORMATETC per
// format, in the order added.
class WEXEL_API CEnumFormatETC final : public IEnumFORMATETC {
public:
    CEnumFormatETC();
    CEnumFormatETC(const CEnumFormatETC&) = delete;
    CEnumFormatETC& operator=(const CEnumFormatETC&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** clone) override;

    // Appends a format (at most ENUMFORMAT_MAX). 0.
    int AddFormat(UINT format);

private:
    ~CEnumFormatETC();

    int m_nRef;
    int m_nPos;
    int m_nCount;
    UINT m_formats[ENUMFORMAT_MAX];
};

static_assert(sizeof(void*) != 4 || (sizeof(CEnumFormatETC) == 96), "CEnumFormatETC layout");

#pragma GCC diagnostic pop
