#pragma once

#include <windows.h>

#include <vector>

#include "AtlString.h"
#include "TreeNodeInfo.h"
#include "WexelApi.h"

class CxImage;

// What a group keeps beside itself, outside its published layout (TreeSetNodeImpl.h).
struct TreeSetNodeExtra;

// The time stamp of a row of a special group, as the row shows it: "%02d:%02d" (hour, minute)
// when year, month and day are today's in local time, else "%02d-%02d" (month, day).
WEXEL_API void TreeFormatTime(unsigned int time, wchar_t* text, size_t count);

// What the groups of the three grouped trees share: the record list in display order (online
// first), titles with their counts, layout, flashing, hit tests and drawing. Group is the
// group class itself, which holds every field in its own order and says what kind it is:
//   kNested      groups with a parent and a level (check and company trees): rows of 30 or
//                60 pixels, always below the header, recursive counts, no special groups;
//   kPlusButton  the check tree's groups: a hovered header shows the plus button and the
//                hover fill keeps a 1-pixel edge (the tree draws a frame around them).
// The template holds no data, so each group class keeps its own member layout, and it is not
// exported: each group class declares every operation itself and hands it to the template.
template <class Group, class Record> class TTreeSetNode {
public:
    int LoadResource();
    int SetNodeText(const wchar_t* text);
    int ChangeSetNodeText(const wchar_t* text, int keep);
    const wchar_t* GetOriginalNodeText();
    int SetNodeType(int type);
    int SetNodeExpand(int expand);
    int GetNodeExpand();
    int SetSpecialSetNode(int special);
    int IsSpecialSetNode();
    int SetTextColor(COLORREF color);
    int SetBackGndColor(COLORREF color);
    int SetTreeNodeStatus(BYTE remove, BYTE add);
    BYTE GetTreeNodeStatus();
    int SetNodeRect(RECT& rect);
    RECT& GetTreeNodeRect();
    int SetModulePath(CString path);
    int SetHeadImgBorderImg(const wchar_t* path);
    int SetSpecialSetNodeImage(const wchar_t* path);

    int GetChildNodeNumber();
    int HasChildNode();
    int GetOnLineNodeNumber();
    int AddTreeNode(Record* record);
    int PushNodeFront(Record* record);
    int ReSetNodeRect(int left, int top, int right);
    int ResetNodeRect();
    int ReSetOnOrOfflineNodeInfo();
    int ReSortTreeNode();
    int ChangeTreeNodeNetStatus(int id, int status);
    int SetTreeNodeNetStatus(int id, int status);
    int SetAllNodeOfflineStatus();
    int UpdateNodeInfo(int id, const wchar_t* name, const wchar_t* note, int status,
                       unsigned int time, int toFront);
    int UpdateNodeNameInfo(int id, const wchar_t* name);
    int UpdateNodePicInfo(int id, const wchar_t* path);

    int StartFlashNode(int id, int start);
    int FlashNode();
    int FlashSetNode();
    int StopFlashNode();
    int StopFlashNode(int id);
    int IsNodeFlash(int id);
    int StopFlashNode(POINT& pt, int& id, wchar_t* name, char* code);

    int InTreeNodeRect(POINT& pt);
    int InTreeChildNodeRect(POINT& pt);
    int SetChildNodeStatus(POINT pt, BYTE flag);
    int RemoveChildNodeStatus(BYTE flag);
    int GetNodeInfoFromPt(POINT& pt, int& id, wchar_t* name);
    int HitGreetFeature(POINT& pt, int& id);
    int IsNodeExist(int id);
    int IsNodeExist(int id, short& status);
    int GetAllChildNode(std::vector<int>& ids);

    int DeleteNode(int id);
    int DeleteLastNode();
    int SetChildNodeMaxNumber(int max);
    int ClearAllTreeNode();

    int Draw(HWND host, HDC hdc, HFONT font);
    int DrawNodeSet(HDC hdc, HFONT font);
    int DrawNode(HWND host, HDC hdc, HFONT font);

protected:
    Group& Self() { return static_cast<Group&>(*this); }
    // The group's entry in the table beside it, made on first use.
    TreeSetNodeExtra& Extra();
    int RowHeight();
    // Offset of the first row below the group's top: the header, or none for a special group
    // without header.
    int RowsOffset();
    // Pixels the group is indented by its level.
    int Indent();
    bool IsHidden();
    // Whether the rows keep their layout through changes (else the next layout places them).
    bool KeepsRowsPlaced();
    int IndexOf(int id);
    // Index of the first record whose row holds pt, or -1. While the rows sit in their slots
    // the row is computed, else the rows are walked.
    int RowAt(const POINT& pt);
    // Puts a record (front or end), as AddTreeNode and PushNodeFront do.
    int TakeRecord(Record* record, bool front);
    void Move(int from, int to);
    void FreeRecord(Record* record);
    void ClearFlashBit(Record* record);
    // Deletes the record's avatar picture and its drawn copies.
    void FreeAvatar(Record* record);
    // The group's own pictures and the avatars' drawn copies, freed by the destructor.
    void FreePictures();
    // Title from the original text and the two counts, then (nested) the ancestors' titles.
    void BuildTitle();
    // Sets the flag on the record under pt only; returns that record's index or -1.
    int MarkRowAt(POINT pt, BYTE flag);
    void DrawRow(HWND host, HDC hdc, HFONT font, Record* record);
    void DrawAvatar(HDC hdc, Record* record, const RECT& box);
    void DrawSpecial(HWND host, HDC hdc, HFONT font, Record* record);

    // Nested groups count the records of their sub-groups too; depth guards against a group
    // that is its own ancestor.
    int CountRecords(bool online, size_t depth);
    // Nested groups: whether pt lies in the shown group (its header only when asked).
    int InGroup(const POINT& pt, bool headerOnly);
    // SetChildNodeStatus of the nested groups: the id of the record under pt (0 when none),
    // its row top written to top.
    int MarkRowId(POINT pt, BYTE flag, int* top);
    // Nested groups: whether pt lies in the avatar column of the rows area.
    int InAvatarColumn(const POINT& pt);
    int SetRowHeight(bool tall);
};
