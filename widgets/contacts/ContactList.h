#pragma once

#include "AtlString.h"
#include "CxImage.h"
#include "Hyperlink.h"
#include "ScrollView.h"

// Posted to the host when a link of a search result is clicked: wParam the CTContactItem*,
// lParam the link number.
#define WM_VIEW_CONTACTLINK 11024

// Link numbers of a search result.
#define CONTACTLINK_NAME 1
#define CONTACTLINK_PROFILE 2
#define CONTACTLINK_ADD 3

class CTContactList;

// One search result: a rounded avatar, the name as a link, a text and the links "查看资料" and
// "加为好友". Hovering highlights it, a press selects it.
class WEXEL_API CTContactItem : public CTView, public CMsgHandler {
public:
    explicit CTContactItem(CTContactList* owner);
    ~CTContactItem() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(const RECT* rect) override;
    int SetFont(HFONT font) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int GetScrollViewRect(RECT* rect) override;
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    int SetName(const wchar_t* name);
    int SetText(const wchar_t* text);
    const wchar_t* GetText();
    // Loads the avatar; colour 0 shows it in grey.
    int SetImage(const wchar_t* path, int colour);
    CxImage* GetImage();
    int SetParam(long param);
    long GetParam();
    int SetSelBackColor(COLORREF color);
    int SetMouseMoveColor(COLORREF color);
    int SetFid(int fid);
    int GetFid();
    int SetAuth(short auth);
    short GetAuth();
    // The caller's name for the fid; kept as the row's own copy.
    int SetFidName(CString name);
    const wchar_t* GetFidName();
    // 0 the name link, 1 the profile link, 2 the add link.
    CTHyperlink* GetButton(int which);

private:
    CTContactList* m_pOwner;
    CxImage* m_pAvatar;
    long m_lParamValue;
    COLORREF m_selColor;
    COLORREF m_hoverColor;
    CTHyperlink m_name;
    CTHyperlink m_profile;
    CTHyperlink m_add;
    int m_nFid;
    short m_nAuth;
    CString m_strFidName;
    wchar_t m_szText[512];
};

static_assert(sizeof(void*) != 4 || (sizeof(CTContactItem) ==
                                     sizeof(CTView) + 4 + 20 + 3 * sizeof(CTHyperlink) + 12 + 1024),
              "CTContactItem layout");

// The list of contact search results: rows of 30 pixels that the list owns.
class WEXEL_API CTContactList : public CTScrollView {
public:
    CTContactList();
    ~CTContactList() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int GetViewSize(SIZE& size) override;
    int Relayout() override;

    // A new last row; its index, or -1 when it cannot be allocated.
    int AddItem(const wchar_t* name, const wchar_t* text, const wchar_t* avatar, long param,
                int colour, int fid, short auth);
    CTContactItem* GetItem(int index);
    int GetItemCount();
    int SetItemData(int index, long value);
    long GetItemData(int index);
    int SetItemHeight(int height);

private:
    int m_nItemHeight;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTContactList) == sizeof(CTScrollView) + 4),
              "CTContactList layout");
