#include <windows.h>

#include <ole2.h>
#include <richedit.h>
#include <richole.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AtlString.h"
#include "DibCanvas.h"
#include "EditHost.h"
#include "RecordingWindow.h"
#include "RichEditOle.h"
#include "SRichEdit.h"
#include "SkinShot.h"
#include "ViewDefs.h"

using kvtest::Expect;

namespace {

const UINT kId = 47;
const DISPID kPlayNextFrame = 7;
const int kObjectSize = 32;
// The test object's frames: one colour each.
const COLORREF kFrameColours[] = {RGB(0xFF, 0x99, 0x00), RGB(0x22, 0xAA, 0x44),
                                  RGB(0x33, 0x66, 0xDD)};
const CLSID kObjectClass = {
    0x6A1C2B3D, 0x4E5F, 0x4A6B, {0x8C, 0x9D, 0xAE, 0xBF, 0xC0, 0xD1, 0xE2, 0xF3}};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// An animated picture embedded in the control: it draws itself through the data it hands out
// (a bitmap of the current frame) and steps to the next frame when "PlayNextFrame" is called
// through automation. Counts the calls the window makes.
class FrameObject final : public IOleObject, public IDataObject, public IDispatch {
public:
    explicit FrameObject(bool playable = true, bool hasClass = true)
        : playable_(playable), hasClass_(hasClass)
    {
    }

    ULONG refs = 1;
    int frame = 0;
    int lookups = 0; // GetIDsOfNames calls
    int plays = 0;   // PlayNextFrame calls
    IOleClientSite* site = nullptr;

    COLORREF Colour() const { return kFrameColours[frame % 3]; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
            *out = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IDataObject))
            *out = static_cast<IDataObject*>(this);
        else if (IsEqualIID(riid, IID_IDispatch))
            *out = static_cast<IDispatch*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --refs;
        if (left == 0) {
            SetClientSite(nullptr);
            delete this;
        }
        return left;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* s) override
    {
        if (s)
            s->AddRef();
        if (site)
            site->Release();
        site = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** s) override
    {
        *s = site;
        if (site)
            site->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override
    {
        if (!hasClass_)
            return E_FAIL;
        *clsid = kObjectClass;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* size) override
    {
        // HIMETRIC at 96 dots per inch.
        size->cx = size->cy = kObjectSize * 2540 / 96;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IDataObject: the current frame as a bitmap the caller frees.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (format->cfFormat != CF_BITMAP || !(format->tymed & TYMED_GDI))
            return DV_E_FORMATETC;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kObjectSize, kObjectSize);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(Colour());
        RECT all = {0, 0, kObjectSize, kObjectSize};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // A white dot that walks along the top edge from frame to frame.
        RECT dot = {4 + (frame % 3) * 8, 4, 10 + (frame % 3) * 8, 10};
        FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(dc, old);
        DeleteDC(dc);
        medium->tymed = TYMED_GDI;
        medium->hBitmap = bitmap;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        return format->cfFormat == CF_BITMAP ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }

    // IDispatch: one method, "PlayNextFrame", unless the object is a still picture.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override
    {
        ++lookups;
        const bool known = playable_ && count == 1 && wcscmp(names[0], L"PlayNextFrame") == 0;
        ids[0] = known ? kPlayNextFrame : DISPID_UNKNOWN;
        return known ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (id != kPlayNextFrame || !playable_)
            return DISP_E_MEMBERNOTFOUND;
        EXPECT_EQ(DISPATCH_METHOD, flags);
        EXPECT_EQ(0u, params->cArgs);
        ++plays;
        ++frame;
        return S_OK;
    }

private:
    bool playable_;
    bool hasClass_;
};

#pragma GCC diagnostic pop

// The test's own reference to an object; the control may hold it longer.
struct Held {
    explicit Held(FrameObject* object) : p(object) {}
    ~Held() { p->Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    FrameObject* operator->() const { return p; }
    FrameObject* p;
};

// What the window reports to its parent.
bool Reports(UINT msg)
{
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_PASTE || msg == WM_COPY ||
           msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN ||
           msg == WM_DROPFILES || msg == WM_VIEW_ENTER;
}

// Holds modifier keys down in this thread's key state.
class Modifiers {
public:
    explicit Modifiers(const std::vector<int>& keys)
    {
        GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~Modifiers() { SetKeyboardState(saved_); }
    Modifiers(const Modifiers&) = delete;
    Modifiers& operator=(const Modifiers&) = delete;

private:
    BYTE saved_[256];
};

// A parent window that records what the rich edit window posts to it, with the window in it.
class RichEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        OleInitialize(nullptr);
        riched = LoadLibraryW(L"riched20.dll");
    }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override
    {
        ASSERT_NE(nullptr, riched);
        control =
            edit.CreateEx(0, RICHEDIT_CLASSW, L"",
                          WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 10,
                          10, 300, 160, host.hwnd(), nullptr, kId);
        ASSERT_NE(nullptr, control);
        host.Pump();
        host.Clear();
    }
    void TearDown() override
    {
        // The posted file lists belong to the parent.
        for (const kvtest::Msg& m : host.messages()) {
            if (m.msg == WM_DROPFILES)
                delete reinterpret_cast<std::vector<CStringW>*>(m.wParam);
        }
    }

    void Key(UINT vk)
    {
        SendMessageW(control, WM_KEYDOWN, vk, 1);
        SendMessageW(control, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
        host.Pump();
    }
    std::wstring Text() { return edittest::WindowText(control); }
    // One animation step, as the window's timer runs it.
    void Tick() { SendMessageW(control, WM_TIMER, TIMER_RICHEDIT_FRAME, 0); }
    bool NeedsPaint() { return GetUpdateRect(control, nullptr, FALSE) != FALSE; }

    static HMODULE riched;
    kvtest::RecordingWindow host{Reports, WS_POPUP, RECT{80, 80, 420, 300}};
    CSRichEdit edit;
    HWND control = nullptr;
};

HMODULE RichEditTest::riched = nullptr;

// The key and mouse reports, from the press to the release.
TEST_F(RichEditTest, KeysAndClicksReportedToParent)
{
    struct Case {
        const char* name;
        std::vector<int> modifiers;
        UINT vk;
        std::vector<Expect> expected;
    };
    const Case cases[] = {
        {"Enter",
         {},
         VK_RETURN,
         {{WM_KEYDOWN, kId, VK_RETURN, Expect::Posted},
          {WM_VIEW_ENTER, kId, 0, Expect::Posted},
          {WM_KEYUP, kId, 0, Expect::Posted}}},
        {"Shift+Insert",
         {VK_SHIFT},
         VK_INSERT,
         {{WM_KEYDOWN, kId, VK_INSERT, Expect::Posted},
          {WM_PASTE, kId, 0, Expect::Posted},
          {WM_KEYUP, kId, 0, Expect::Posted}}},
        {"Ctrl+V",
         {VK_CONTROL},
         'V',
         {{WM_KEYDOWN, kId, 'V', Expect::Posted},
          {WM_PASTE, kId, 0, Expect::Posted},
          {WM_KEYUP, kId, 0, Expect::Posted}}},
        {"Ctrl+C",
         {VK_CONTROL},
         'C',
         {{WM_KEYDOWN, kId, 'C', Expect::Posted},
          {WM_COPY, kId, 0, Expect::Posted},
          {WM_KEYUP, kId, 0, Expect::Posted}}},
        {"Ctrl+Insert",
         {VK_CONTROL},
         VK_INSERT,
         {{WM_KEYDOWN, kId, VK_INSERT, Expect::Posted},
          {WM_COPY, kId, 0, Expect::Posted},
          {WM_KEYUP, kId, 0, Expect::Posted}}},
        {"Insert alone",
         {},
         VK_INSERT,
         {{WM_KEYDOWN, kId, VK_INSERT, Expect::Posted}, {WM_KEYUP, kId, 0, Expect::Posted}}},
        {"C alone",
         {},
         'C',
         {{WM_KEYDOWN, kId, 'C', Expect::Posted}, {WM_KEYUP, kId, 0, Expect::Posted}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Clear();
        {
            Modifiers held(c.modifiers);
            Key(c.vk);
        }
        EXPECT_TRUE(edittest::MatchPosted(host.messages(), c.expected));
    }

    host.Clear();
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(control, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    SendMessageW(control, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    host.Pump();
    EXPECT_TRUE(edittest::MatchPosted(host.messages(), {{WM_LBUTTONDOWN, kId, 0, Expect::Posted},
                                                        {WM_LBUTTONDBLCLK, kId, 0, Expect::Posted},
                                                        {WM_RBUTTONDOWN, kId, 0, Expect::Posted}}));
}

// The keys still reach the control: Enter breaks the line; the control's own paste is refused
// by the callback, the parent decides what a paste brings in.
TEST_F(RichEditTest, KeysStillReachControlButItsPasteIsRefused)
{
    SetWindowTextW(control, L"ab");
    SendMessageW(control, EM_SETSEL, 1, 1);
    Key(VK_RETURN);
    EXPECT_EQ(2, SendMessageW(control, EM_GETLINECOUNT, 0, 0));

    edittest::ClipboardTurn turn;
    edittest::PutClipboardText(host.hwnd(), L"pasted");
    SetWindowTextW(control, L"kept");
    SendMessageW(control, EM_SETSEL, 4, 4);
    {
        Modifiers held({VK_SHIFT});
        Key(VK_INSERT);
    }
    EXPECT_EQ(L"kept", Text());
}

// Two files dropped at once reach the parent as one list, in drop order and at full length;
// the drop handle is freed and the control left read-only.
TEST_F(RichEditTest, DroppedFilesPostedAsOneList)
{
    const std::wstring first = L"C:\\users\\kv\\报价单.xlsx";
    const std::wstring second = L"D:\\" + std::wstring(300, L'x') + L".txt";
    const std::wstring names = first + L'\0' + second + L'\0' + L'\0';
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    ASSERT_NE(nullptr, drop);
    auto* block = static_cast<DROPFILES*>(GlobalLock(drop));
    block->pFiles = sizeof(DROPFILES);
    block->fWide = TRUE;
    memcpy(reinterpret_cast<BYTE*>(block) + sizeof(DROPFILES), names.data(),
           names.size() * sizeof(wchar_t));
    GlobalUnlock(drop);

    ASSERT_FALSE(GetWindowLongW(control, GWL_STYLE) & ES_READONLY);
    PostMessageW(control, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0x5150);
    host.Pump();

    ASSERT_TRUE(edittest::MatchPosted(host.messages(),
                                      {{WM_DROPFILES, Expect::kAny, 0x5150, Expect::Posted}}));
    const auto* list = reinterpret_cast<std::vector<CStringW>*>(host.messages()[0].wParam);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->size());
    EXPECT_EQ(first, (*list)[0].GetString());
    EXPECT_EQ(second, (*list)[1].GetString());
    EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(0u, GlobalSize(drop)) << "the drop handle was not finished";
    // Read-only: typing changes nothing until the host makes the control writable again.
    SetWindowTextW(control, L"");
    SendMessageW(control, WM_CHAR, L'z', 1);
    EXPECT_EQ(L"", Text());
}

// The callback's answers and the names of the storages it hands out for embedded objects.
TEST(RichEditOleCallback, AnswersAndStorageNames)
{
    OleInitialize(nullptr);
    auto* callback = new CRichEditOleCallbackImpl(nullptr);

    void* out = nullptr;
    EXPECT_EQ(S_OK, callback->QueryInterface(IID_IRichEditOleCallback, &out));
    EXPECT_EQ(static_cast<IRichEditOleCallback*>(callback), out);
    EXPECT_EQ(S_OK, callback->QueryInterface(IID_IUnknown, &out));
    EXPECT_EQ(E_NOINTERFACE, callback->QueryInterface(IID_IDispatch, &out));
    EXPECT_EQ(nullptr, out);
    callback->Release();
    callback->Release();

    DWORD effect = 0;
    IDataObject* data = reinterpret_cast<IDataObject*>(1);
    HMENU menu = reinterpret_cast<HMENU>(1);
    CLSID clsid = kObjectClass;
    struct Answer {
        const char* method;
        HRESULT got;
        HRESULT expected;
    };
    const Answer answers[] = {
        {"GetInPlaceContext", callback->GetInPlaceContext(nullptr, nullptr, nullptr), E_NOTIMPL},
        {"ShowContainerUI", callback->ShowContainerUI(TRUE), S_OK},
        {"QueryInsertObject", callback->QueryInsertObject(&clsid, nullptr, 0), S_OK},
        {"DeleteObject", callback->DeleteObject(nullptr), S_OK},
        {"QueryAcceptData", callback->QueryAcceptData(nullptr, nullptr, 0, TRUE, nullptr), E_FAIL},
        {"ContextSensitiveHelp", callback->ContextSensitiveHelp(TRUE), S_OK},
        {"GetClipboardData", callback->GetClipboardData(nullptr, 0, &data), E_FAIL},
        {"GetDragDropEffect", callback->GetDragDropEffect(TRUE, 0, &effect), S_OK},
        {"GetContextMenu", callback->GetContextMenu(0, nullptr, nullptr, &menu), S_OK},
    };
    for (const Answer& a : answers)
        EXPECT_EQ(a.expected, a.got) << a.method;
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(nullptr, menu);

    // Storage names count from 1 for each callback.
    auto storageName = [](CRichEditOleCallbackImpl* owner) {
        IStorage* storage = nullptr;
        if (FAILED(owner->GetNewStorage(&storage)) || !storage)
            return std::wstring(L"<none>");
        STATSTG stat = {};
        storage->Stat(&stat, STATFLAG_DEFAULT);
        std::wstring name = stat.pwcsName ? stat.pwcsName : L"<unnamed>";
        CoTaskMemFree(stat.pwcsName);
        storage->Release();
        return name;
    };
    EXPECT_EQ(L"REOLEStorage1", storageName(callback));
    EXPECT_EQ(L"REOLEStorage2", storageName(callback));
    EXPECT_EQ(L"REOLEStorage3", storageName(callback));
    auto* other = new CRichEditOleCallbackImpl(nullptr);
    EXPECT_EQ(L"REOLEStorage1", storageName(other));
    other->Release();
    EXPECT_EQ(E_POINTER, callback->GetNewStorage(nullptr));
    callback->Release();
    OleUninitialize();
}

// The format enumerator: filled by the host, read one or many at a time, skipped, reset and
// cloned.
TEST(EnumFormatETC, TableOfReads)
{
    auto* formats = new CEnumFormatETC;
    EXPECT_EQ(0, formats->AddFormat(CF_TEXT));
    formats->AddFormat(CF_UNICODETEXT);
    formats->AddFormat(0xC123);

    enum Op { Next, Skip, Reset };
    struct Step {
        Op op;
        ULONG count;
        HRESULT result;
        std::vector<UINT> got;
    };
    const Step steps[] = {
        {Next, 1, S_OK, {CF_TEXT}},
        {Next, 5, S_FALSE, {CF_UNICODETEXT, 0xC123}},
        {Next, 1, S_FALSE, {}},
        {Reset, 0, S_OK, {}},
        {Next, 2, S_OK, {CF_TEXT, CF_UNICODETEXT}},
        {Reset, 0, S_OK, {}},
        {Skip, 2, S_OK, {}},
        {Next, 1, S_OK, {0xC123}},
        {Skip, 1, S_FALSE, {}},
        {Reset, 0, S_OK, {}},
        {Skip, 4, S_FALSE, {}},
        {Next, 1, S_FALSE, {}},
    };
    int row = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(row++);
        if (s.op == Reset) {
            EXPECT_EQ(s.result, formats->Reset());
            continue;
        }
        if (s.op == Skip) {
            EXPECT_EQ(s.result, formats->Skip(s.count));
            continue;
        }
        FORMATETC read[5] = {};
        ULONG fetched = 99;
        EXPECT_EQ(s.result, formats->Next(s.count, read, &fetched));
        ASSERT_EQ(s.got.size(), fetched);
        for (ULONG i = 0; i < fetched; ++i) {
            EXPECT_EQ(s.got[i], read[i].cfFormat);
            EXPECT_EQ(nullptr, read[i].ptd);
            EXPECT_EQ(static_cast<DWORD>(DVASPECT_CONTENT), read[i].dwAspect);
            EXPECT_EQ(-1, read[i].lindex);
            EXPECT_EQ(static_cast<DWORD>(TYMED_ISTORAGE), read[i].tymed);
        }
    }

    // A clone starts at the beginning with the same formats; one read without a count.
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(S_OK, formats->Clone(&clone));
    ASSERT_NE(nullptr, clone);
    FORMATETC one = {};
    EXPECT_EQ(S_OK, clone->Next(1, &one, nullptr));
    EXPECT_EQ(CF_TEXT, one.cfFormat);
    void* out = nullptr;
    EXPECT_EQ(S_OK, clone->QueryInterface(IID_IEnumFORMATETC, &out));
    EXPECT_EQ(clone, out);
    clone->Release();
    EXPECT_EQ(E_NOINTERFACE, clone->QueryInterface(IID_IDataObject, &out));
    EXPECT_EQ(nullptr, out);
    clone->Release();

    // At most 20 formats are kept.
    auto* full = new CEnumFormatETC;
    for (UINT f = 1; f <= 25; ++f)
        full->AddFormat(0xC000 + f);
    FORMATETC all[25] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, full->Next(25, all, &fetched));
    EXPECT_EQ(20u, fetched);
    EXPECT_EQ(0xC000 + 20, all[19].cfFormat);
    full->Release();
    formats->Release();
}

// The pixels of the control's client area as its own paint left them on the screen.
void Capture(HWND control, kvtest::DibCanvas& canvas)
{
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(control);
    BitBlt(canvas.hdc(), 0, 0, canvas.width(), canvas.height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(control, dc);
}

int CountColour(const kvtest::DibCanvas& canvas, COLORREF colour)
{
    const uint32_t rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    return canvas.width() * canvas.height() -
           canvas.CountOther(0, 0, canvas.width(), canvas.height(), rgb);
}

// An object inserted through the control's OLE interface is drawn, and every timer step asks
// it for its next frame through automation, looking the method up only once.
TEST_F(RichEditTest, EmbeddedObjectDrawnAndAnimated)
{
    ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
    SetWindowTextW(control, L"Frames: ");
    SendMessageW(control, EM_SETSEL, 8, 8);
    Held held(new FrameObject);
    FrameObject& object = *held.p;
    ASSERT_EQ(1, edit.InsertOleObjectEx(&object, 0x77));

    IRichEditOle* ole = nullptr;
    ASSERT_TRUE(SendMessageW(control, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
    ASSERT_EQ(1, ole->GetObjectCount());
    REOBJECT inserted = {};
    inserted.cbStruct = sizeof inserted;
    ASSERT_EQ(S_OK, ole->GetObject(0, &inserted, REO_GETOBJ_NO_INTERFACES));
    EXPECT_EQ(0x77u, inserted.dwUser);
    EXPECT_TRUE(IsEqualCLSID(kObjectClass, inserted.clsid));
    EXPECT_EQ(static_cast<DWORD>(DVASPECT_CONTENT), inserted.dvaspect);
    EXPECT_TRUE(inserted.dwFlags & REO_BELOWBASELINE);
    ole->Release();
    EXPECT_NE(nullptr, object.site);

    RECT client;
    GetClientRect(control, &client);
    kvtest::DibCanvas canvas(client.right, client.bottom);
    Capture(control, canvas);
    const int square = kObjectSize * kObjectSize;
    EXPECT_GT(CountColour(canvas, kFrameColours[0]), square * 3 / 4);

    // Three steps: three frames, one look-up, and each step leaves the window to repaint.
    for (int step = 1; step <= 3; ++step) {
        ValidateRect(control, nullptr);
        Tick();
        EXPECT_EQ(step, object.plays);
        EXPECT_TRUE(NeedsPaint());
    }
    EXPECT_EQ(1, object.lookups);
    Tick();
    Capture(control, canvas);
    EXPECT_EQ(4, object.frame);
    EXPECT_GT(CountColour(canvas, kFrameColours[1]), square * 3 / 4);
    EXPECT_EQ(0, CountColour(canvas, kFrameColours[0]));

    // The window's own timer keeps it running.
    const int before = object.plays;
    EXPECT_TRUE(host.PumpUntil([&] { return object.plays >= before + 3; }, 2000));
    EXPECT_EQ(1, object.lookups);

    // Once the object is gone from the control, the window lets go of it at the next step.
    const ULONG refs = object.refs;
    SetWindowTextW(control, L"");
    Tick();
    EXPECT_LT(object.refs, refs);
    const int plays = object.plays;
    Tick();
    EXPECT_EQ(plays, object.plays);
    edit.DestroyWindow();
    host.Pump();
}

// Objects without "PlayNextFrame" are skipped: no call, no repaint, and no second look-up.
TEST_F(RichEditTest, StillObjectNotAnimated)
{
    // Only a shown window keeps an update region.
    ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
    Held heldStill(new FrameObject(false));
    FrameObject& still = *heldStill.p;
    ASSERT_EQ(1, edit.InsertOleObjectEx(&still, 1));
    ValidateRect(control, nullptr);
    Tick();
    Tick();
    EXPECT_FALSE(NeedsPaint());
    EXPECT_EQ(0, still.plays);
    EXPECT_EQ(1, still.lookups);

    // Another object that does animate makes the step repaint.
    Held heldMoving(new FrameObject);
    FrameObject& moving = *heldMoving.p;
    SendMessageW(control, WM_RICHEDIT_INSERTOLE, reinterpret_cast<WPARAM>(&moving), 2);
    IRichEditOle* ole = nullptr;
    ASSERT_TRUE(SendMessageW(control, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
    EXPECT_EQ(2, ole->GetObjectCount());
    ole->Release();
    ValidateRect(control, nullptr);
    Tick();
    EXPECT_TRUE(NeedsPaint());
    EXPECT_EQ(1, moving.plays);
    EXPECT_EQ(0, still.plays);
    EXPECT_EQ(1, still.lookups);
    edit.DestroyWindow();
    host.Pump();
}

// An object without a user class id is refused and keeps no site of the control.
TEST_F(RichEditTest, ObjectWithoutClassRefused)
{
    Held held(new FrameObject(true, false));
    FrameObject& nameless = *held.p;
    EXPECT_EQ(0, edit.InsertOleObjectEx(&nameless, 1));
    EXPECT_EQ(nullptr, nameless.site);
    IRichEditOle* ole = nullptr;
    ASSERT_TRUE(SendMessageW(control, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
    EXPECT_EQ(0, ole->GetObjectCount());
    ole->Release();
    EXPECT_EQ(0, edit.InsertOleObjectEx(nullptr, 1));
}

// The event mask is changed, not replaced.
TEST_F(RichEditTest, EventMaskChanged)
{
    SendMessageW(control, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
    EXPECT_EQ(0, edit.SetEventMask(ENM_SELCHANGE, ENM_LINK));
    EXPECT_EQ(static_cast<LRESULT>(ENM_CHANGE | ENM_LINK),
              SendMessageW(control, EM_GETEVENTMASK, 0, 0));
}

// A rich edit class without OLE (the plain edit control here): painting still validates the
// window, so it is not asked to paint again and again.
TEST(RichEditPaint, NoOleInterfaceStillValidates)
{
    kvtest::RecordingWindow host(Reports, WS_POPUP | WS_VISIBLE, RECT{80, 80, 300, 200});
    CSRichEdit edit;
    HWND control = edit.CreateEx(0, L"EDIT", L"plain", WS_CHILD | WS_VISIBLE, 0, 0, 100, 40,
                                 host.hwnd(), nullptr, kId);
    ASSERT_NE(nullptr, control);
    InvalidateRect(control, nullptr, FALSE);
    SendMessageW(control, WM_PAINT, 0, 0);
    EXPECT_FALSE(GetUpdateRect(control, nullptr, FALSE));
    // The animation step does nothing without the interface.
    SendMessageW(control, WM_TIMER, TIMER_RICHEDIT_FRAME, 0);
    EXPECT_FALSE(GetUpdateRect(control, nullptr, FALSE));
}

// The view that holds the window's place draws only its children and handles nothing.
TEST(RichEditView, EmptyPlaceholder)
{
    CTRichEdit view;
    kvtest::DibCanvas canvas(20, 20, 0xFF123456);
    EXPECT_EQ(0, view.Draw(canvas.hdc()));
    EXPECT_EQ(0, canvas.CountOther(0, 0, 20, 20, 0x123456));
    EXPECT_EQ(0, view.HandleMsg(nullptr, WM_LBUTTONDOWN, 0, 0));
}

// The screenshot: a chat input in a skinned window, with text and an embedded picture, framed.
TEST_F(RichEditTest, Screenshot)
{
    viewtest::SkinShot shot(360, 240, L"Rich edit 富文本");
    CSRichEdit input;
    HWND box = input.CreateEx(0, RICHEDIT_CLASSW, L"",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 12, 44, 320,
                              140, shot.host.hwnd(), nullptr, kId + 1);
    ASSERT_NE(nullptr, box);
    // Only the tick sent below may step the object: under load the window's own 50-ms timer
    // could fire during the pump and show another frame.
    KillTimer(box, TIMER_RICHEDIT_FRAME);
    input.SetBorderShow(true);
    SetWindowTextW(box, L"你好！Here is the new price list:\r");
    // Paragraphs kept off the frame, as a chat input sets them.
    PARAFORMAT2 para = {};
    para.cbSize = sizeof para;
    para.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_SPACEBEFORE;
    para.dxStartIndent = 90;
    para.dxRightIndent = 90;
    para.dySpaceBefore = 75;
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para));
    SendMessageW(box, EM_SETSEL, -1, -1);
    Held picture(new FrameObject);
    ASSERT_EQ(1, input.InsertOleObjectEx(picture.p, 3));
    SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L" see you at 15:40"));
    SendMessageW(box, WM_TIMER, TIMER_RICHEDIT_FRAME, 0);
    shot.host.Pump();

    const SIZE size = shot.Client();
    kvtest::DibCanvas canvas(size.cx, size.cy);
    ASSERT_EQ(1, shot.skin.Draw(canvas.hdc(), false));
    RECT at;
    GetClientRect(box, &at);
    kvtest::DibCanvas inner(at.right, at.bottom);
    Capture(box, inner);
    BitBlt(canvas.hdc(), 12, 44, at.right, at.bottom, inner.hdc(), 0, 0, SRCCOPY);
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"rich-edit.png").c_str()));

    // The light frame, white inside, text in the first line, the object in its second frame.
    EXPECT_EQ(0xDCDCDCu, inner.Rgb(0, 0));
    EXPECT_EQ(0xDCDCDCu, inner.Rgb(at.right - 1, at.bottom - 1));
    EXPECT_EQ(0xFFFFFFu, inner.Rgb(at.right - 10, at.bottom - 10));
    EXPECT_GT(inner.CountOther(1, 1, at.right - 1, 20, 0xFFFFFF), 20);
    EXPECT_GT(CountColour(inner, kFrameColours[1]), kObjectSize * kObjectSize * 3 / 4);
    input.DestroyWindow();
    shot.host.Pump();
}

} // namespace
