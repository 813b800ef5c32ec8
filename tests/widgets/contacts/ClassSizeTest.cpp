/*
 * Declares in `published` a mirror of each exported contact tree and list class, holding only the
 * members those classes add to their real bases, and pairs each mirror with the real class in
 * `kClasses`. The mirrors derive from the real base classes (`CTScrollView`, `CTView`, `CCritSec`,
 * `CMsgHandler`), so the base part of each layout comes from the real headers and only the added
 * members are written out here. A parameterized test hands each row to
 * `kvtest::ExpectFitsPublishedSize`. Rows whose class needs an owner carry a lambda that builds
 * and destroys the object at the given address with an owner made for the purpose.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "AtlString.h"
#include "CheckTreeCtrl.h"
#include "CompanyTreeCtrl.h"
#include "ContactList.h"
#include "FileProgress.h"
#include "GuardedBuffer.h"
#include "ListBox.h"
#include "ListViewCtrl.h"
#include "PublishedLayout.h"
#include "SpecialListBox.h"
#include "TreeCtrl.h"
#include "TreeCtrlEx.h"
#include "TreeSetNode.h"
#include "TreeViewCtrl.h"

// Each exported class of the contact trees and lists is made and destroyed in exactly the room
// that an outside caller compiled against the published declarations gives it.

namespace published {

// The group fields are written in three runs, since the check tree's group inserts its plus
// image after the expand image. As members they lay out exactly as the fields written out
// one by one: each run ends on a pointer, so none of them has padding at its end.
struct GroupHead {
    wchar_t title[260];
    wchar_t originalText[260];
    CxImage* expandImage;
};

// `Record` only fixes the element type of `records`, so one body serves the plain, check and
// company groups, each with its own record struct.
template <class Record> struct GroupBody {
    CxImage* specialImage;
    CxImage* headBorderImage;
    RECT rect;
    COLORREF textColor;
    COLORREF backColor;
    COLORREF selectColor;
    COLORREF noteColor;
    int expanded;
    // A `BYTE` directly before an `int` leaves padding that the mirror gets only by keeping this
    // exact order; moving a field here changes the size being checked.
    BYTE headerFlags;
    int flashCount;
    int flashTick;
    int special;
    std::list<Record*> records;
    int nodeType;
    CxImage* stateImage;
    ::CString modulePath;
};

// What the nested groups of the check and company trees add at the end.
template <class Tree> struct Nesting {
    int ownId;
    int level;
    int parentId;
    BYTE visible;
    int rowHeight;
    BYTE tall;
    Tree* owner;
};

// The plain group has no nesting fields: it ends with the body, and so with `modulePath`.
struct CTreeSetNode {
    GroupHead head;
    GroupBody<sTreeNodeInfo> body;
};

struct CCheckTreeSetNode {
    GroupHead head;
    // The plus image sits between the two runs, where the check tree's group declares it; this is
    // why the head is a separate struct.
    CxImage* plusImage;
    GroupBody<sCheckTreeNodeInfo> body;
    Nesting<::CCheckTreeCtrl> nesting;
};

// Like the check group but without the plus image, so head and body sit directly next to each
// other.
struct CCompanyTreeSetNode {
    GroupHead head;
    GroupBody<sComapnyTreeNodeInfo> body;
    Nesting<::CCompanyTreeCtrl> nesting;
};

// What every grouped tree adds to the scroll view; it ends on a pointer as well.
template <class Group> struct GroupedTree {
    // Each group is kept with an `int` beside its pointer in a vector of pairs.
    std::vector<std::pair<int, Group*>> groups;
    UINT_PTR flashTimer;
    UINT_PTR slideTimer;
    RECT savedRect;
    BYTE slideMode;
    WORD slideStep;
    int treeType;
    ::CString modulePath;
};

// Only the grouped-tree members are written out; everything above them comes from the real
// `CTScrollView`.
struct CTTreeCtrlEx : CTScrollView {
    GroupedTree<::CTreeSetNode> tree;
};

struct CCheckTreeCtrl : CTScrollView {
    GroupedTree<::CCheckTreeSetNode> tree;
    HWND parentWindow;
};

struct CCompanyTreeCtrl : CTScrollView {
    GroupedTree<::CCompanyTreeSetNode> tree;
    HWND parentWindow;
    int currentId;
    int currentRowTop;
    int lastNotifiedId;
};

// Forward declared so that `CTTreeNode` can point to its owner before the tree itself is declared.
struct CTTreeCtrl;

struct CTTreeNode : CTView {
    CTTreeCtrl* owner;
    CTTreeNode* parentNode;
    LPARAM itemData;
    wchar_t text[512];
    wchar_t note[1024];
    CxImage* image;
    CxImage* closeImages;
    CxImage* badgeImage;
    COLORREF textColor;
    COLORREF noteColor;
    COLORREF hoverColor;
    COLORREF selectedColor;
    COLORREF receivedColor;
    int level;
    int height;
    int selectedHeight;
    int leaf;
    int flashTick;
    std::list<CTTreeNode*> children;
    int headImage;
    int customize;
    int fixedImage;
    RECT closeBox;
    char closeImagePath[260];
    int receivedMark;
    int headImageType;
    wchar_t lastContactTime[20];
    RECT badgeRect;
    __int64 chatStartTime;
    int textMaxWidth;
    int messageManager;
    bool showGreet;
    RECT greetRect;
    int friendCustom;
    bool timeInMiddle;
};

// Two bases in this order: base subobjects are laid out in declaration order, so swapping them
// would change the offsets of the members that follow.
struct CTTreeCtrl : CTScrollView, ::CCritSec {
    // The root node is held by value, so this class's size includes a whole `CTTreeNode` mirror.
    CTTreeNode root;
    UINT_PTR flashTimer;
    CxImage* stateImage;
    int customize;
    bool borderShow;
};

struct CTTreeViewCtrl;

struct CTTreeViewItem : CTView {
    CTTreeViewCtrl* owner;
    CTTreeViewItem* parentItem;
    int index;
    LPARAM itemData;
    wchar_t text[512];
    int level;
    std::list<CTTreeViewItem*> children;
    // Two images held by value, not pointers; their full size counts toward the item.
    CxImage images[2];
};

struct CTTreeViewCtrl : CTScrollView {
    CTTreeViewItem root;
    // Nine images held by value.
    CxImage glyphs[9];
    CTTreeViewItem* selectedItem;
    int itemHeight;
};

struct CTListBox : CTScrollView {
    int rowHeight;
    int currentSelection;
    CxImage* image;
    CxImage* hoverImage;
    CxImage* stateImage;
    CxImage* headerBorder;
    CxImage* closeImages;
    COLORREF selectedColor;
    COLORREF hoverColor;
    int hoverColorOn;
    int rightMenuOn;
    // The menu and the tooltip window are held by value, so their real sizes enter this mirror.
    CTWindowMenu menu;
    CSToolTipWindowEx toolTip;
    int toolTipOn;
    int alternateLines;
};

struct CTLBItem : CTView {
    wchar_t text[512];
    CxImage* image;
    CxImage* stateImage;
    LPARAM itemData;
    UINT wParamValue;
    int closeHit;
    COLORREF selectedColor;
    COLORREF hoverColor;
    COLORREF textColor;
    int hoverColorOn;
    COLORREF plainTextColor;
    bool noSelectionBackground;
    CTListBox* owner;
    bool textLeft;
    wchar_t imagePath[512];
    int imageType;
    HWND parentWindow;
};

struct CTSpecialListBox : CTScrollView {
    int rowHeight;
    int selection;
    COLORREF selectedColor;
    COLORREF hoverColor;
    CxImage* statusImages;
    CxImage* badgeImage;
    CxImage* closeImages;
    std::list<sSpecialListItem*> conversations;
};

struct CTListViewCtrl;

// The header is a view of its own; the list view only points to it.
struct CTHeaderCtrl : CTView {
    std::vector<_TLVCOLUMN*> columns;
    CxImage* pictures;
    CTListViewCtrl* owner;
    HCURSOR resizeCursor;
    COLORREF textColor;
};

struct CTListViewCtrl : CTScrollView {
    CTHeaderCtrl* header;
    int rowHeight;
    std::vector<_TLVITEM*> rows;
};

struct CTFileProgress : CTScrollView {
    int rowHeight;
    wchar_t progressPicture[260];
};

struct CTProgressItem : CTView, CMsgHandler {
    wchar_t shownFileName[260];
    wchar_t fileName[260];
    wchar_t stateText[128];
    wchar_t speedText[128];
    wchar_t sizeText[128];
    wchar_t progressText[128];
    // The three links and the progress bar are held by value, between the text buffers and the
    // icon.
    CTHyperlink acceptLink;
    CTHyperlink declineLink;
    CTHyperlink saveAsLink;
    CTProgressCtrl progressBar;
    HICON icon;
    CTFileProgress* owner;
    std::string value;
    int id;
    int state;
    DWORD threadId;
    void* threadParameter;
    HANDLE threadHandle;
};

struct CTContactList : CTScrollView {
    int rowHeight;
};

// Two bases again, with the view first, matching the order used by the progress item.
struct CTContactItem : CTView, CMsgHandler {
    CTContactList* owner;
    CxImage* avatar;
    long param;
    COLORREF selectedColor;
    COLORREF hoverColor;
    CTHyperlink nameLink;
    CTHyperlink profileLink;
    CTHyperlink addLink;
    int fid;
    // A `short` followed by a `CString` leaves padding that depends on the order kept here.
    short auth;
    ::CString fidName;
    wchar_t text[512];
};

} // namespace published

using kvtest::SizeRow;

namespace {

// In each row the first type is the mirror and the second the real class; the string is the test's
// name. Rows without a lambda are built with no arguments, and rows with one receive storage `at`
// and build there.
const kvtest::ClassSizeRow kClasses[] = {
    SizeRow<published::CTreeSetNode, CTreeSetNode>("CTreeSetNode"),
    SizeRow<published::CTTreeCtrlEx, CTTreeCtrlEx>("CTTreeCtrlEx"),
    SizeRow<published::CCheckTreeSetNode, CCheckTreeSetNode>("CCheckTreeSetNode"),
    SizeRow<published::CCheckTreeCtrl, CCheckTreeCtrl>("CCheckTreeCtrl"),
    SizeRow<published::CCompanyTreeSetNode, CCompanyTreeSetNode>("CCompanyTreeSetNode"),
    SizeRow<published::CCompanyTreeCtrl, CCompanyTreeCtrl>("CCompanyTreeCtrl"),
    SizeRow<published::CTTreeCtrl, CTTreeCtrl>("CTTreeCtrl"),
    SizeRow<published::CTTreeNode, CTTreeNode>("CTTreeNode",
                                               [](void* at) {
                                                   // The owner lives on the lambda's stack, so the node
                                                   // is built and destroyed while its owner still
                                                   // exists, and before the owner is torn down.
                                                   CTTreeCtrl owner;
                                                   kvtest::BuildAndDestroy<CTTreeNode>(at, &owner);
                                               }),
    SizeRow<published::CTTreeViewCtrl, CTTreeViewCtrl>("CTTreeViewCtrl"),
    SizeRow<published::CTTreeViewItem, CTTreeViewItem>("CTTreeViewItem",
                                                       [](void* at) {
                                                           CTTreeViewCtrl owner;
                                                           // A tree view item needs both the control and a
                                                           // parent item; the control's root serves as the
                                                           // parent.
                                                           kvtest::BuildAndDestroy<CTTreeViewItem>(
                                                               at, &owner, owner.GetRootItem());
                                                       }),
    SizeRow<published::CTListBox, CTListBox>("CTListBox"),
    SizeRow<published::CTLBItem, CTLBItem>("CTLBItem",
                                           [](void* at) {
                                               CTListBox owner;
                                               kvtest::BuildAndDestroy<CTLBItem>(at, &owner);
                                           }),
    SizeRow<published::CTSpecialListBox, CTSpecialListBox>("CTSpecialListBox"),
    SizeRow<published::CTHeaderCtrl, CTHeaderCtrl>("CTHeaderCtrl",
                                                   [](void* at) {
                                                       CTListViewCtrl owner;
                                                       kvtest::BuildAndDestroy<CTHeaderCtrl>(
                                                           at, &owner);
                                                   }),
    SizeRow<published::CTListViewCtrl, CTListViewCtrl>("CTListViewCtrl"),
    SizeRow<published::CTFileProgress, CTFileProgress>("CTFileProgress"),
    SizeRow<published::CTProgressItem, CTProgressItem>("CTProgressItem",
                                                       [](void* at) {
                                                           CTFileProgress owner;
                                                           // The `HWND` cast keeps the argument typed as a
                                                           // window handle; a bare `nullptr` passed through a
                                                           // template would be deduced as `std::nullptr_t`.
                                                           kvtest::BuildAndDestroy<CTProgressItem>(
                                                               at, HWND(nullptr), &owner);
                                                       }),
    SizeRow<published::CTContactList, CTContactList>("CTContactList"),
    SizeRow<published::CTContactItem, CTContactItem>("CTContactItem",
                                                     [](void* at) {
                                                         CTContactList owner;
                                                         kvtest::BuildAndDestroy<CTContactItem>(
                                                             at, &owner);
                                                     }),
};

// An empty fixture: each test gets its row only through `GetParam`.
class ClassSizeTest : public ::testing::TestWithParam<kvtest::ClassSizeRow> {};

TEST_P(ClassSizeTest, BuildsInPublishedSize)
{
    kvtest::ExpectFitsPublishedSize(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contacts, ClassSizeTest, ::testing::ValuesIn(kClasses),
                         [](const ::testing::TestParamInfo<kvtest::ClassSizeRow>& info) {
                             // Google Test requires parameter names that are unique and made only
                             // of letters, digits and underscores; the class names used in
                             // `kClasses` meet this.
                             return std::string(info.param.cls);
                         });

} // namespace
