/*
 * A parameterised test builds and destroys each framework class in exactly the size of its
 * published declaration. Each table row pairs a published declaration with the real class, by
 * name, and ExpectFitsPublishedSize runs the row's check. A row may carry its own builder: one
 * that supplies an owner object, or one that only constructs COM objects that release themselves.
 * The row name becomes the test name, so a failure points at one class.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "BEdit.h"
#include "BaseWindow.h"
#include "Button.h"
#include "ButtonEx.h"
#include "ButtonNum.h"
#include "CaptionBar.h"
#include "Checkbox.h"
#include "ComboBox.h"
#include "Container.h"
#include "CustomMenu.h"
#include "EditVariants.h"
#include "ExpWindow.h"
#include "GroupBox.h"
#include "GuardedBuffer.h"
#include "Hyperlink.h"
#include "Image.h"
#include "MsgHandler.h"
#include "PasswordEdit.h"
#include "ProgressCtrl.h"
#include "PublishedLayout.h"
#include "PushButton.h"
#include "RichEditOle.h"
#include "SButton.h"
#include "SEdit.h"
#include "SRichEdit.h"
#include "SWindow.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "Slider.h"
#include "Splitter.h"
#include "Static.h"
#include "StaticEx.h"
#include "TabCtrl.h"
#include "TabCtrlEx.h"
#include "ToolTipSimple.h"
#include "ToolTipView.h"
#include "ToolTipWindow.h"
#include "ToolTipWindowEx.h"
#include "View.h"
#include "WindowMenu.h"

// Each exported framework class is made and destroyed in exactly the room that an outside
// caller compiled against the published declarations gives it.

using kvtest::SizeRow;

namespace {

// CBaseWindow leaves WindowProc to its subclasses; this one adds nothing else.
class PlainWindow : public CBaseWindow {
public:
    // Returns 0 for every message; the test only needs a concrete class to construct.
    LRESULT WindowProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
};

// CMsgHandler is a base only.
class PlainHandler final : public CMsgHandler {};

// The COM objects free themselves through Release, which deletes them from the heap: they are
// only made here.
template <class T, class... Args> void BuildOnly(void* at, Args... args)
{
    // Constructs in place in the room at `at` and never runs the destructor.
    new (at) T(args...);
}

// Each row is SizeRow<published declaration, real class>(name), with an optional builder taking
// the address to build at.
const kvtest::ClassSizeRow kClasses[] = {
    SizeRow<published::CBaseWindow, PlainWindow>("CBaseWindow"),
    SizeRow<published::CMsgHandler, PlainHandler>("CMsgHandler"),
    SizeRow<published::CTView, CTView>("CTView"),
    SizeRow<published::CTContainer, CTContainer>("CTContainer"),
    SizeRow<published::CTScrollBar, CTScrollBar>("CTScrollBar"),
    SizeRow<published::CTScrollView, CTScrollView>("CTScrollView"),
    SizeRow<published::CSWindow, CSWindow>("CSWindow"),
    SizeRow<published::CCaptionBar, CCaptionBar>("CCaptionBar"),
    SizeRow<published::CSToolTipWindow, CSToolTipWindow>("CSToolTipWindow"),
    SizeRow<published::CSToolTipWindowEx, CSToolTipWindowEx>("CSToolTipWindowEx"),
    SizeRow<published::ToolTipSimple, ToolTipSimple>("ToolTipSimple"),
    SizeRow<published::CToolTipView, CToolTipView>("CToolTipView"),
    SizeRow<published::CTWindowMenu, CTWindowMenu>("CTWindowMenu"),
    SizeRow<published::CTButton, CTButton>("CTButton"),
    SizeRow<published::CTImage, CTImage>("CTImage"),
    SizeRow<published::CTStatic, CTStatic>("CTStatic"),
    SizeRow<published::CTHyperlink, CTHyperlink>("CTHyperlink"),
    SizeRow<published::CTProgressCtrl, CTProgressCtrl>("CTProgressCtrl"),
    SizeRow<published::CTButtonEx, CTButtonEx>("CTButtonEx"),
    SizeRow<published::CTButtonNum, CTButtonNum>("CTButtonNum"),
    SizeRow<published::CTPushButton, CTPushButton>("CTPushButton"),
    SizeRow<published::CTSButton, CTSButton>("CTSButton"),
    SizeRow<published::CTCheckbox, CTCheckbox>("CTCheckbox"),
    SizeRow<published::CTCheckboxGroup, CTCheckboxGroup>("CTCheckboxGroup"),
    SizeRow<published::CTGroupBox, CTGroupBox>("CTGroupBox"),
    SizeRow<published::CTStaticEx, CTStaticEx>("CTStaticEx"),
    SizeRow<published::CTTabPage, CTTabPage>("CTTabPage",
                                             [](void* at) {
                                                 // The owner tab control is a local of the builder,
                                                 // so the page is built and destroyed while its owner
                                                 // still exists.
                                                 CTTabCtrl owner;
                                                 kvtest::BuildAndDestroy<CTTabPage>(at, &owner);
                                             }),
    SizeRow<published::CTTabCtrl, CTTabCtrl>("CTTabCtrl"),
    SizeRow<published::CTSlider, CTSlider>("CTSlider"),
    SizeRow<published::CTSplitter, CTSplitter>("CTSplitter"),
    SizeRow<published::CTCustomMenu, CTCustomMenu>("CTCustomMenu"),
    SizeRow<published::CSExpWindow, CSExpWindow>("CSExpWindow"),
    SizeRow<published::CTTabCtrlEx, CTTabCtrlEx>("CTTabCtrlEx"),
    SizeRow<published::CSEdit, CSEdit>("CSEdit"),
    SizeRow<published::CTBEdit, CTBEdit>("CTBEdit"),
    SizeRow<published::CTBPasswordEdit, CTBPasswordEdit>("CTBPasswordEdit"),
    SizeRow<published::CTMEdit, CTMEdit>("CTMEdit"),
    SizeRow<published::CTREdit, CTREdit>("CTREdit"),
    SizeRow<published::CTSEdit, CTSEdit>("CTSEdit"),
    SizeRow<published::CSRichEdit, CSRichEdit>("CSRichEdit"),
    SizeRow<published::CRichEditOleCallbackImpl, CRichEditOleCallbackImpl>(
        "CRichEditOleCallbackImpl",
        [](void* at) { BuildOnly<CRichEditOleCallbackImpl>(at, HWND(nullptr)); }),
    SizeRow<published::CEnumFormatETC, CEnumFormatETC>("CEnumFormatETC", BuildOnly<CEnumFormatETC>),
    SizeRow<published::CTRichEdit, CTRichEdit>("CTRichEdit"),
    SizeRow<published::CTListItem, CTListItem>("CTListItem"),
    SizeRow<published::CTComboBox, CTComboBox>("CTComboBox"),
    SizeRow<published::CSDropDownList, CSDropDownList>("CSDropDownList",
                                                       [](void* at) {
                                                           // As with the tab page, the drop-down list needs a
                                                           // live owning combo box for its whole life inside
                                                           // the builder.
                                                           CTComboBox owner;
                                                           kvtest::BuildAndDestroy<CSDropDownList>(
                                                               at, &owner);
                                                       }),
};

class ClassSizeTest : public ::testing::TestWithParam<kvtest::ClassSizeRow> {};

TEST_P(ClassSizeTest, BuildsInPublishedSize)
{
    // Runs the row's build-and-destroy check against the published size.
    kvtest::ExpectFitsPublishedSize(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Framework, ClassSizeTest, ::testing::ValuesIn(kClasses),
                         [](const ::testing::TestParamInfo<kvtest::ClassSizeRow>& info) {
                             // Each test is named by its class name, for example
                             // Framework/ClassSizeTest.BuildsInPublishedSize/CTCheckbox.
                             return std::string(info.param.cls);
                         });

} // namespace
