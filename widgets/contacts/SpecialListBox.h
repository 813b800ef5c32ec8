#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "CxImage.h"
#include "ScrollView.h"

// Posted to the host after the WM_COMMAND of a release on a conversation's close image:
// wParam 0, lParam the conversation id.
#define WM_VIEW_SESSIONCLOSE 2342

// One open conversation, owned by the list.
struct sSpecialListItem {
    int32_t id;
    uint16_t status; // bit 0 set: the first status cell
    uint8_t flags;   // SLI_HOVER, SLI_SELECTED
    uint16_t unread;
    int32_t closeHover;
    RECT rect; // set by layout: host client coordinates, scroll position applied
    wchar_t name[260];
};

#define SLI_HOVER 0x01
#define SLI_SELECTED 0x02

static_assert(offsetof(sSpecialListItem, status) == 4 && offsetof(sSpecialListItem, flags) == 6 &&
                  offsetof(sSpecialListItem, unread) == 8 &&
                  offsetof(sSpecialListItem, closeHover) == 12 &&
                  offsetof(sSpecialListItem, rect) == 16 &&
                  offsetof(sSpecialListItem, name) == 32 && sizeof(sSpecialListItem) == 552,
              "sSpecialListItem layout");

// The list of open conversations: plain records drawn by the list itself (status cell, name,
// unread badge, close image). A release on a conversation selects it, clears its unread count
// and reports its id; a release on its close image also asks the host to close it.
class WEXEL_API CTSpecialListBox : public CTScrollView {
public:
    CTSpecialListBox();
    ~CTSpecialListBox() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;

    // 0 for a new conversation; the index of an existing one, whose name and status change.
    int AddListItem(int id, const wchar_t* name, int status, bool front);
    int PushItemFront(int id, const wchar_t* name, int status);
    int MoveItemToFront(int id);
    bool DeleteItemById(int id);
    int ClearAllListItem();
    int ChangeListItemInfo(int id, int newId, const wchar_t* name);
    int ChangeItemStatus(int id, int status);
    int InCreaseMsgNumber(int id);
    int GetAllMsgNumber();
    int GetOnlineChatNumber();
    int GetListItemCount();
    int IsListItem(int id);
    int GetIdByIndex(int index);
    int GetAllListItem(std::vector<int>& ids);
    int SetCurSel(int index);
    // Index of the selected conversation, -1 when none is.
    int GetCurSel();
    int SetItemHeight(int height);
    int SetColorSelected(COLORREF color);
    int SetColorHover(COLORREF color);
    int SetListStatusImage(const wchar_t* path);
    int SetMsgNumbImage(const wchar_t* path);
    int SetCloseImage(const wchar_t* path);
    int DrawListItem(HDC hdc);

    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDBClick(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::list<sSpecialListItem*>::iterator Find(int id);
    sSpecialListItem* NewItem(int id, const wchar_t* name, int status);
    // Where the close image of a conversation lies (empty without close images).
    RECT CloseRect(const sSpecialListItem& item);
    // Lays out a conversation just appended: only that one when the others stay where they
    // are, else the whole list.
    void LayoutAppended();

    int m_nItemHeight;
    int m_nCurSel;
    COLORREF m_selectedColor;
    COLORREF m_hoverColor;
    CxImage* m_pStatusImages; // [0] status bit 0 set, [1] otherwise
    CxImage* m_pBadgeImage;
    CxImage* m_pCloseImages; // [0] normal, [1] pointer on it
    std::list<sSpecialListItem*> m_items;
};

// Row height, selection field, selected and hover colours, status pair, badge, close pair,
// conversations.
static_assert(sizeof(void*) != 4 ||
                  sizeof(CTSpecialListBox) == sizeof(CTScrollView) + 4 * 7 + sizeof(std::list<int>),
              "CTSpecialListBox layout");
