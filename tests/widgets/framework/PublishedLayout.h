/*
 * Plain structs that copy the member layout of the exported classes, so that sizeof on each
 * matches the real object. Window-like structs derive from CBaseWindow and views derive from
 * CTView, both built on Dynamic. Many structs embed others by value: CTView holds a
 * CSToolTipWindow, CSWindow holds a whole CTContainer, and the edits and combo box hold CSEdit,
 * CTWindowMenu or CTScrollBar. So adding, removing, resizing or reordering a member in one struct
 * changes the size of every struct that derives from it or contains it. Member order also matters
 * because the compiler pads between fields, for example after a bool that is followed by an int.
 */
#pragma once

#include <windows.h>

#include <map>
#include <utility>
#include <vector>

#include "CritSec.h"
#include "CxImage.h"

// The exported framework classes as an outside caller declares them: the published data
// members in order, with the types of our platform layers, and a table of virtual operations
// where the class has one. Only their sizes are used: they are what such a caller allocates
// for an object (new, a member, a local), in either build.
namespace published {

// The table of virtual operations is all that matters of it here.
struct Dynamic {
    // The virtual destructor gives every derived struct one table pointer at its start. That
    // pointer is the only thing this struct adds to any size.
    virtual ~Dynamic() = default;
};

// Second base of the scroll views, edit views and the combo box: its table only.
struct CMsgHandler : Dynamic {};

// A table pointer followed by two pointer-sized fields. This is the head of every window-like
// struct below.
struct CBaseWindow : Dynamic {
    WNDPROC previousProc;
    HWND window;
};

// The 512-character text, 1024 bytes, makes up most of this size. The struct is embedded by value
// in CTView, CSWindow and ToolTipSimple, so its size is counted again in each of them.
struct CSToolTipWindow : CBaseWindow {
    HFONT font;
    POINT cursorAtActivation;
    UINT_PTR timer;
    DWORD activationTick;
    wchar_t text[512];
    int balloon;
    COLORREF background;
    RECT* anchor;
    int direction;
    bool topmost;
    int hideAfter;
};

// Holds a CSToolTipWindow, a CCritSec and a std::vector by value, so their sizes in the current
// build count toward every view. All view structs derive from this one.
struct CTView : Dynamic {
    HWND host;
    HFONT font;
    RECT rect;
    DWORD state;
    DWORD style;
    DWORD extra;
    WORD id;
    COLORREF background;
    int opacity;
    COLORREF border;
    int radius;
    wchar_t toolTip[256];
    CSToolTipWindow toolTipWindow;
    int toolTipsEnabled;
    int zOrder;
    int scrollX;
    int scrollY;
    LPARAM itemData;
    int tabIndex;
    int type;
    CCritSec childLock;
    std::vector<CTView*> children;
    CTView* container;
};

// The nine CxImage objects are stored by value, not as pointers, so sizeof(CxImage) is counted
// nine times. This struct is also embedded whole in CSDropDownList.
struct CTScrollBar : CTView {
    SCROLLINFO info;
    int dragStartX;
    int dragStartY;
    int thumbStartX;
    int thumbStartY;
    CMsgHandler* handler;
    UINT_PTR repeatTimer;
    CxImage pictures[9];
    int hover;
};

// With two polymorphic bases, a second table pointer for CMsgHandler follows all of CTView's
// members, before vertical.
struct CTScrollView : CTView, CMsgHandler {
    CTScrollBar* vertical;
    CTScrollBar* horizontal;
    int drawBars;
};

// Embedded by value as CSWindow::root, so its full CTView-to-CTContainer chain is part of the
// window's size.
struct CTContainer : CTScrollView {
    CTView* hoverView;
    CTView* focusView;
    int popMenu;
};

// Four of these are stored inline in CCaptionBar, each with a 64-character tip.
struct tagButtonInfo {
    DWORD zero;
    DWORD state;
    RECT rect;
    int type;
    wchar_t tip[64];
};

struct CCaptionBar : CTView {
    CxImage* buttonPictures;
    CxImage* icon;
    wchar_t title[512];
    COLORREF titleColor;
    HFONT titleFont;
    tagButtonInfo buttons[4];
    DWORD buttonStyle;
};

// Because root is a full CTContainer and toolTip a full CSToolTipWindow, this struct is far larger
// than its own list of fields suggests. The bools placed between ints add padding, so their
// position affects the size.
struct CSWindow : CBaseWindow {
    DWORD initialStyle;
    COLORREF background;
    CxImage* backPicture;
    CxImage* loginBackPicture;
    CxImage* borderPicture;
    CxImage* transparentPicture;
    CCaptionBar* captionBar;
    int mouseTracked;
    CTContainer root;
    HFONT font;
    CSToolTipWindow toolTip;
    int toolTipsEnabled;
    int dragEdges;
    int mainEdges;
    int layered;
    bool stretch;
    int stretchHeight;
    int hideBorder;
    int fadeAlpha;
    bool closing;
    bool closeFadeDisabled;
    int cornerWidth;
    int cornerHeight;
};

struct CSToolTipWindowEx : CBaseWindow {
    HFONT font;
    COLORREF background;
    wchar_t text[260];
    CxImage* borderPicture;
    int x;
    int y;
    UINT_PTR timer;
    __int64 requestTime;
    int multiLine;
    int width;
    int height;
};

struct ToolTipSimple {
    CSToolTipWindow window;
    HFONT font;
    POINT position;
    wchar_t text[256];
    bool closed;
    HWND owner;
};

struct CToolTipView : CTView {
    COLORREF textColor;
    wchar_t text[256];
};

struct CTWindowMenu : CBaseWindow {
    HFONT font;
    COLORREF background;
    wchar_t items[20][260];
    int itemCount;
    int hotItem;
    int fadeStep;
    BYTE itemFlags[20];
    int mouseTracked;
    CxImage* borderPicture;
    UINT_PTR timer;
    CTView* owner;
};

struct CTButton : CTView {
    CxImage* pieces;
    CxImage* icon;
    UINT iconFormat;
    wchar_t text[256];
    UINT textFormat;
    COLORREF textColor;
    int selected;
    int handCursor;
    int down;
};

struct CTImage : CTView {
    CxImage* picture;
    CxImage* statePicture;
    CxImage* hoverPicture;
    CxImage* pressedPicture;
    CxImage* borderPicture;
    HICON cursor;
    int handCursor;
    int hoverToolTip;
    int handlesMessages;
    int imageStyle;
};

struct CTStatic : CTView {
    wchar_t text[1024];
    COLORREF textColor;
    UINT textFormat;
    int textCursor;
    int multiLine;
    int multiLineCentred;
    int showBorder;
    int textAtTop;
    HFONT customFont;
    int textLeftOffset;
};

struct CTHyperlink : CTView {
    wchar_t text[128];
    wchar_t url[1024];
    COLORREF normalColor;
    COLORREF hoverColor;
    COLORREF disabledColor;
    CMsgHandler* clickTarget;
    int keepCursor;
    int underline;
};

// The two WORDs can share one four-byte slot before position. A WORD holds only 0 to 65535, in
// line with the test that reads a low end of -1 back as 65535.
struct CTProgressCtrl : CTView {
    WORD rangeLow;
    WORD rangeHigh;
    int position;
    int step;
    CxImage* pieces;
};

struct CTButtonEx : CTView {
    CxImage* framePieces;
    CxImage* icon;
    CxImage* headIcon;
    int iconFormat;
    wchar_t text[256];
    UINT textFormat;
    COLORREF textColor;
    int gradualChange;
    int messageManagerMode;
    int underline;
    wchar_t messageText1[260];
    wchar_t messageText2[260];
    int textOffset;
};

// The members of CTButton, with a button style int in the place of the down flag.
struct CTButtonNum : CTButton {};

// Adds no members, so its size equals CTButton's.
struct CTPushButton : CTButton {};

struct CTSButton : CTButton {
    CxImage* iconSet;
};

struct CTCheckbox : CTView {
    COLORREF textColor;
    CxImage* pictures;
    wchar_t text[256];
    int pictureSize;
};

struct CTCheckboxGroup : CTView {
    int selection;
};

struct CTGroupBox : CTView {
    CxImage* pictures;
    wchar_t text[1024];
    UINT textFormat;
    int headerHeight;
};

struct CTStaticEx : CTView {
    wchar_t text[1024];
    COLORREF textColor;
    UINT textFormat;
    int customizeLeft;
    int gradient;
    int customBorder;
    int group;
    int triangle;
    int special;
    int leftSelected;
    int personInfoTabs;
    int systemSettingsTabs;
    wchar_t tabTexts[5][260];
    RECT tabRects[5];
    int selectedTab;
    int tabCount;
    CxImage* backPicture;
    CxImage* leftSelectedPicture;
    CxImage* rightSelectedPicture;
    CxImage* switchIcon;
};

// Only a pointer to CTTabCtrl is needed in CTTabPage, so this declaration ahead of the full type
// is enough.
struct CTTabCtrl;

struct CTTabPage : CTView {
    CTTabCtrl* owner;
    wchar_t text[1024];
    COLORREF textColor;
    DWORD itemData;
    CxImage* dropDownPicture;
    RECT dropDownRect;
    int dropDownHover;
};

struct CTTabCtrl : CTView {
    std::vector<CTTabPage*> pages;
    CxImage* edgePictures;
    CxImage* backPictures;
    int backCount;
};

struct CTSlider : CTView {
    SCROLLINFO info;
    int pressX;
    int pressY;
    int positionAtPress;
    UINT_PTR timer;
    CxImage pictures[5];
};

struct CTSplitter : CTView {
    CxImage* pictures;
    HCURSOR cursor;
    int grabX;
    int grabY;
};

// Has no base and no table pointer. Its size is three std::map objects plus the scalars, as the
// standard library of the build lays them out.
struct CTCustomMenu {
    HFONT menuFont;
    int menuStyle;
    int menuWidth;
    std::map<HMENU, std::pair<int, COLORREF>> newFeatures;
    std::map<HMENU, int> menus;
    std::map<HMENU, std::pair<CxImage*, int>> menuIcons;
};

// Only pointers to this type are stored, in a std::vector, so the incomplete type is enough.
struct sEmoticonItem;

struct CSExpWindow : CBaseWindow {
    std::vector<sEmoticonItem*> items;
    COLORREF borderColor;
    HWND notifyWindow;
    CxImage* backPicture;
    UINT_PTR timer;
    CCritSec lock;
    sEmoticonItem* hoveredItem;
    int frame;
};

struct sTabItemInfo;

struct CTTabCtrlEx : CTView {
    std::vector<sTabItemInfo*> tabs;
    CxImage* background;
    CxImage* hoverPicture;
    CxImage* pressedPicture;
    CSToolTipWindowEx toolTip;
    HFONT toolTipFont;
    CTWindowMenu menu;
    int currentTab;
};

// Embedded by value in CTBEdit, CTBPasswordEdit and CTComboBox, so a change here changes all
// three.
struct CSEdit : CBaseWindow {
    CMsgHandler* handler;
    COLORREF borderColor;
    HBRUSH normalBrush;
    HBRUSH readOnlyBrush;
    COLORREF textColor;
    int readOnly;
    DWORD creationStyle;
};

// The largest view here: lines alone is 50 × 260 wide characters, text and previousText add 2048
// each, and editMenu embeds a CTWindowMenu with its own 20 × 260 item texts. There are also two
// table pointers, one per base.
struct CTBEdit : CTView, CMsgHandler {
    CSEdit edit;
    wchar_t placeholder[128];
    wchar_t previousText[2048];
    COLORREF placeholderColor;
    wchar_t text[2048];
    wchar_t passwordChar;
    UINT textLimit;
    COLORREF textColor;
    int modified;
    int selectAllOnShow;
    int countUtf8;
    HFONT customFont;
    HFONT passwordPlaceholderFont;
    int useCustomFont;
    CxImage* highlightPicture;
    CxImage* highlightPieces;
    CxImage* backPicture;
    CxImage* hoverBackPicture;
    int highlightInsets[4];
    int toolTipMode;
    int textInset;
    int textBandHeight;
    int lineCount;
    wchar_t lines[50][260];
    int measured;
    CTWindowMenu editMenu;
    int selectionStart;
    int selectionEnd;
    int editType;
    CxImage* headPicture;
    CxImage* hoverHeadPicture;
    CxImage* specialBorderPieces;
    int enterFlag;
    COLORREF unfocusedLineColor;
};

struct CTBPasswordEdit : CTView, CMsgHandler {
    CSEdit edit;
    wchar_t placeholder[128];
    COLORREF placeholderColor;
    wchar_t text[2048];
    wchar_t passwordChar;
    UINT textLimit;
    COLORREF textColor;
    int modified;
    int textOffsetX;
    int textOffsetY;
    int selectAllOnShow;
    int countUtf8;
};

// CTMEdit, CTREdit and CTSEdit each add their pointers after a complete CTBEdit, so any change to
// CTBEdit shifts all three.
struct CTMEdit : CTBEdit {
    CxImage* hoverPieces;
};

struct CTREdit : CTBEdit {
    CxImage* endCaps;
};

struct CTSEdit : CTBEdit {
    CxImage* searchIcon;
    CxImage* clearPicture;
    CxImage* clearHoverPicture;
    int clearHover;
};

struct CRichEditOleCallbackImpl;

// oleCallback is only a pointer, which is why the callback struct can be defined after this one.
struct CSRichEdit : CBaseWindow {
    CCritSec lock;
    UINT_PTR animationTimer;
    CRichEditOleCallbackImpl* oleCallback;
    int showBorder;
};

// Derives from Dynamic, so a table pointer comes before window.
struct CRichEditOleCallbackImpl : Dynamic {
    HWND window;
    int referenceCount;
    int storageCounter;
    IStorage* rootStorage;
    DWORD dropEffect;
};

struct CEnumFormatETC : Dynamic {
    int referenceCount;
    int position;
    int count;
    UINT formats[20];
};

// Adds no members, so its size equals CTView's.
struct CTRichEdit : CTView {};

struct CTListItem {
    wchar_t text[1024];
    CxImage* picture;
    LPARAM param;
    DWORD state;
};

struct CTComboBox;

// Two bases, so two table pointers. It holds a whole CTScrollBar, including its nine CxImage
// objects, by value.
struct CSDropDownList : CBaseWindow, CMsgHandler {
    CTComboBox* owner;
    CxImage* headBorderPicture;
    CxImage* deletePicture;
    CxImage* hoverDeletePicture;
    CTScrollBar scrollBar;
    int dragging;
    COLORREF borderColor;
    COLORREF hoverColor;
    COLORREF hoveredTextColor;
    COLORREF textColor;
};

// Embeds a full CSDropDownList and a CSEdit by value. Its font field is separate from the font
// inherited from CTView, so the object has both.
struct CTComboBox : CTView, CMsgHandler {
    CxImage* arrowPieces;
    CxImage* closePicture;
    CxImage* highlightPicture;
    CxImage* highlightPieces;
    CxImage* headPicture;
    CxImage* hoverHeadPicture;
    CxImage* specialBorderPieces;
    int highlightInsets[4];
    HFONT font;
    CSDropDownList dropList;
    CSEdit inlineEdit;
    wchar_t text[2048];
    wchar_t placeholder[128];
    COLORREF placeholderColor;
    std::vector<CTListItem*> items;
    int currentSelection;
    int dropDownHeight;
    int rowHeight;
    int textInset;
    int secondTextPos;
    int fontHeight;
    int comboType;
};

} // namespace published
