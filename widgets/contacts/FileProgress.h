#pragma once

#include <string>

#include "Hyperlink.h"
#include "ProgressCtrl.h"
#include "ScrollView.h"

// Posted to the host when a link of a transfer row is clicked: wParam the CTFileProgress*,
// lParam MAKELONG(row id, link number).
#define WM_VIEW_FILELINK 11029

// Link numbers of a transfer row.
#define FILELINK_ACCEPT 1
#define FILELINK_SAVEAS 2
#define FILELINK_DECLINE 3

class CTFileProgress;

// One file transfer: type icon, name, state, speed, size and progress texts, a progress bar and
// the links "接收", "另存为" and "拒绝". It also keeps, for its owner, a thread id, parameter and
// handle, an id, a state and a text value that it never uses itself.
class WEXEL_API CTProgressItem : public CTView, public CMsgHandler {
public:
    CTProgressItem(HWND host, CTFileProgress* owner);
    ~CTProgressItem() override;
    // Copies the item data only.
    CTProgressItem& operator=(const CTProgressItem& other);
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(const RECT* rect) override;
    int SetFont(HFONT font) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int GetScrollViewRect(RECT* rect) override;
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    int SetFileNameShow(const wchar_t* name);
    int GetShowFileName(wchar_t* out);
    int SetFileName(const wchar_t* name);
    int GetFileName(wchar_t* out);
    int SetStateText(const wchar_t* text);
    int SetSpeedText(const wchar_t* text);
    int SetFileSizeText(const wchar_t* text);
    int SetProgressText(const wchar_t* text);
    const wchar_t* GetFileSizeText();
    CTProgressCtrl* GetProgressCtrl();
    // 1 the accept link, 2 the decline link, 3 the save-as link.
    CTHyperlink* GetButton(int which);
    int SetValue(const std::string& value);
    std::string GetValue();
    int SetID(int id);
    int GetID();
    // The owner's state number; the view state word stays reachable through m_dwState.
    using CTView::SetState;
    int SetState(int state);
    int GetState();
    int SetThreadID(DWORD id);
    DWORD GetThreadID();
    int SetThreadPara(void* parameter);
    void* GetThreadPara();
    int SetThreadHandle(HANDLE handle);
    HANDLE GetThreadHandle();

private:
    wchar_t m_szShowFileName[MAX_PATH];
    wchar_t m_szFileName[MAX_PATH];
    wchar_t m_szStateText[128];
    wchar_t m_szSpeedText[128];
    wchar_t m_szFileSizeText[128];
    wchar_t m_szProgressText[128];
    CTHyperlink m_accept;
    CTHyperlink m_decline;
    CTHyperlink m_saveAs;
    CTProgressCtrl m_progress;
    HICON m_hIcon;
    CTFileProgress* m_pOwner;
    std::string m_value;
    int m_nID;
    int m_nState;
    DWORD m_dwThreadID;
    void* m_pThreadPara;
    HANDLE m_hThread;
};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTProgressItem) == sizeof(CTView) + 4 + 2 * 520 + 4 * 256 +
                                                 3 * sizeof(CTHyperlink) + sizeof(CTProgressCtrl) +
                                                 8 + 24 + 20),
              "CTProgressItem layout");

// The list of file transfers of a chat window: rows of 100 pixels that the list owns.
class WEXEL_API CTFileProgress : public CTScrollView {
public:
    CTFileProgress();
    ~CTFileProgress() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int GetViewSize(SIZE& size) override;
    int Relayout() override;

    // A new last row whose id is the number of rows before it (ids repeat after removals).
    CTProgressItem* AddItem(const wchar_t* name, long value);
    CTProgressItem* GetItem(int index);
    CTProgressItem* GetItemById(WORD id);
    int RemoveItemById(WORD id);
    int RemoveItem(int index);
    int GetItemCount();
    int SetItemData(int index, long value);
    long GetItemData(int index);
    int SetItemHeight(int height);
    int SetProgressImage(const wchar_t* path);
    const wchar_t* GetProgressImage();

private:
    int m_nItemHeight;
    wchar_t m_szProgressImage[MAX_PATH];
};

static_assert(sizeof(void*) != 4 || (sizeof(CTFileProgress) == sizeof(CTScrollView) + 4 + 520),
              "CTFileProgress layout");
