// The common routines: class tests by name and walks up the object tree, focus, cursor, the
// device answers, the style settings left to the style, and the shared wait timer.
#include <cmath>

#include "FoundationTest.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Platform.h"

using namespace fmx;
using namespace foundationtest;
using namespace qv;

namespace {

// Stand-ins for the pack's classes that the routines recognise by name only.
#define FAKE_CLASS(Cpp, Registered, Base)                                       \
  class Cpp : public Base {                                                     \
   public:                                                                      \
    using inherited = Base;                                                     \
    explicit Cpp(TComponent* AOwner) : Base(AOwner) {}                          \
    static TClass StaticClass() {                                               \
      static const TClass Info = NewClassInfo(Registered, Base::StaticClass()); \
      return Info;                                                              \
    }                                                                           \
    TClass ClassType() const override { return StaticClass(); }                 \
  }

// Each class reports the registered name given here, and the routines compare against that name
// rather than the C++ name.
FAKE_CLASS(TFakeDataGrid, u"TqvDataGrid", TStyledControl);
FAKE_CLASS(TFakeOwnGrid, u"TOrdersGrid", TFakeDataGrid);  // a descendant under another name
FAKE_CLASS(TFakeLayoutGrid, u"TqvLayoutGrid", TStyledControl);
FAKE_CLASS(TFakeCustomGrid, u"TCustomGrid", TStyledControl);
FAKE_CLASS(TFakeSwitch, u"TqvSwitch", TStyledControl);
FAKE_CLASS(TFakeImage, u"TqvImageControl", TControl);

// Every test gets a fresh form that owns the controls Add makes, so TearDown frees them all
// together with it.
class Common : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    Form = Create<TForm>(nullptr);
  }
  void TearDown() override {
    Form->Free();
    FoundationTest::TearDown();
  }
  // Creates a control owned by the form and parents it under the given object; the parent may be
  // something other than the form.
  template <class T>
  T* Add(TFmxObject* Parent) {
    auto* C = Create<T>(Form);
    C->SetParent(Parent);
    return C;
  }
  TForm* Form = nullptr;
};

TEST_F(Common, ClassTestsFollowTheWholeChainIgnoringCase) {
  // qvIsClass compares names along the whole ancestor chain. TOrdersGrid therefore matches its
  // base TqvDataGrid and TStyledControl, but not an unrelated grid name.
  auto* Grid = Add<TFakeOwnGrid>(Form);
  EXPECT_TRUE(qvIsClass(Grid, u"TqvDataGrid"));
  EXPECT_TRUE(qvIsClass(Grid, u"tqvdatagrid"));
  EXPECT_TRUE(qvIsClass(Grid, u"TStyledControl"));
  EXPECT_FALSE(qvIsClass(Grid, u"TqvLayoutGrid"));
  // A null object or a null class gives false, and a class can be tested as well as an instance.
  EXPECT_FALSE(qvIsClass(static_cast<TObject*>(nullptr), u"TObject"));
  EXPECT_FALSE(qvIsClass(static_cast<TClass>(nullptr), u"TObject"));
  EXPECT_TRUE(qvIsClass(TFakeOwnGrid::StaticClass(), u"TObject"));

  // qvVellorinControl accepts TqvSwitch and TqvImageControl and rejects the data grid and null.
  EXPECT_TRUE(qvVellorinControl(Add<TFakeSwitch>(Form)));
  EXPECT_TRUE(qvVellorinControl(Add<TFakeImage>(Form)));
  EXPECT_FALSE(qvVellorinControl(Grid));
  EXPECT_FALSE(qvVellorinControl(nullptr));
}

TEST_F(Common, TreeWalksFindTheFormAndTheEnclosingGrid) {
  // The tree is built as follows: Form holds OnForm and Grid, Grid holds Panel, Panel holds InGrid
  // and Layout, and Layout holds InLayout.
  auto* OnForm = Add<TEdit>(Form);
  auto* Grid = Add<TFakeOwnGrid>(Form);
  auto* Panel = Add<TLayout>(Grid);
  auto* InGrid = Add<TEdit>(Panel);
  auto* Layout = Add<TFakeLayoutGrid>(Panel);
  auto* InLayout = Add<TEdit>(Layout);

  EXPECT_EQ(qvParentDataGrid(OnForm), nullptr);
  EXPECT_EQ(qvParentDataGrid(InGrid), Grid);
  EXPECT_EQ(qvParentDataGrid(Grid), nullptr);  // the walk starts at the parent
  EXPECT_EQ(qvParentLayoutGrid(InGrid), nullptr);
  EXPECT_EQ(qvParentLayoutGrid(InLayout), Layout);
  // The search for the data grid passes over the nearer layout grid.
  EXPECT_EQ(qvParentDataGrid(InLayout), Grid);
  EXPECT_EQ(qvParentGrid(InLayout), Layout);  // the nearest of either
  EXPECT_EQ(qvParentGrid(nullptr), nullptr);

  // The form is found from any depth, and a form is its own parent form. Null, or a control under
  // no form, gives null.
  EXPECT_EQ(qvGetParentForm(InLayout), Form);
  EXPECT_EQ(qvGetParentForm(Form), Form);
  EXPECT_EQ(qvGetParentForm(nullptr), nullptr);
  auto* Orphan = Create<TLayout>(nullptr);
  TFreeLater K{Orphan};
  EXPECT_EQ(qvGetParentForm(Orphan), nullptr);

  // IsInGrid needs a TCustomGrid among the parents, so the grid itself is not in a grid.
  // qvIsInGrid also counts the grid itself.
  auto* CustomGrid = Add<TFakeCustomGrid>(Form);
  auto* Cell = Add<TEdit>(CustomGrid);
  EXPECT_TRUE(IsInGrid(Cell));
  EXPECT_FALSE(IsInGrid(CustomGrid));
  EXPECT_TRUE(qvIsInGrid(CustomGrid));
  EXPECT_TRUE(qvIsInGrid(Cell));
  EXPECT_FALSE(qvIsInGrid(OnForm));
  EXPECT_FALSE(IsInGrid(nullptr));
}

TEST_F(Common, FocusCountsForTheFocusedControlAndEveryParentOfIt) {
  auto* Panel = Add<TLayout>(Form);
  auto* Edit = Add<TEdit>(Panel);
  auto* Other = Add<TEdit>(Form);
  // Before any focus is set, nothing has it and the form reports no focused object.
  EXPECT_FALSE(qvHaveFocus(Panel));
  EXPECT_EQ(qvGetFocusObject(Form), nullptr);
  Edit->SetFocus();
  ASSERT_TRUE(Edit->IsFocused());
  // Focus counts up the parent chain: the edit, its panel and the form all have it, while the
  // sibling edit does not.
  EXPECT_TRUE(qvHaveFocus(Edit));
  EXPECT_TRUE(qvHaveFocus(Panel));
  EXPECT_TRUE(qvHaveFocus(Form));
  EXPECT_FALSE(qvHaveFocus(Other));
  EXPECT_EQ(qvGetFocusObject(Form), Edit);
  EXPECT_EQ(qvGetFocusObject(nullptr), nullptr);
  auto* Orphan = Create<TEdit>(nullptr);
  TFreeLater K{Orphan};
  // A control outside any form never has focus.
  EXPECT_FALSE(qvHaveFocus(Orphan));
}

TEST_F(Common, EffectiveTextSettingsOfButtonsEditsAndMemosOnly) {
  auto* Button = Add<TButton>(Form);
  auto* Edit = Add<TEdit>(Form);
  auto* Memo = Add<TMemo>(Form);
  // Each of these three kinds returns the control's own resulting text settings.
  EXPECT_EQ(qvGetEffectiveTextSettings(Button), Button->ResultingTextSettings());
  EXPECT_EQ(qvGetEffectiveTextSettings(Edit), Edit->ResultingTextSettings());
  EXPECT_EQ(qvGetEffectiveTextSettings(Memo), Memo->ResultingTextSettings());
  EXPECT_NE(qvGetEffectiveTextSettings(Edit), nullptr);
  EXPECT_NE(qvGetEffectiveTextSettings(Memo), nullptr);
  // Any other control, such as a layout, gives null, and so does null.
  EXPECT_EQ(qvGetEffectiveTextSettings(Add<TLayout>(Form)), nullptr);
  EXPECT_EQ(qvGetEffectiveTextSettings(nullptr), nullptr);
}

TEST_F(Common, CursorGoesThroughTheServiceAndTheFormSeesTheMouseAtOnce) {
  TPlatformServicesScope Keep;
  auto* Cursor = Create<TDefaultCursorService>();
  auto* Mouse = Create<TDefaultMouseService>();
  // The mouse service reports the fixed screen point (130, 70). With the form placed at (100, 50),
  // that point is (30, 20) in client coordinates.
  Mouse->Fixed = true;
  Mouse->MousePos = {130, 70};
  TPlatformServices::Current().SetPlatformService(IFMXCursorService::IID, IPtr<IInterface>(Cursor));
  TPlatformServices::Current().SetPlatformService(IFMXMouseService::IID, IPtr<IInterface>(Mouse));
  Form->SetBounds(100, 50, 400, 300);
  auto* Edit = Add<TEdit>(Form);

  // The call goes through the cursor service, which records it once.
  qvSetCursor(crHourGlass);
  EXPECT_EQ(Cursor->History, std::vector<TCursor>{crHourGlass});
  EXPECT_EQ(qvGetCursor(), crHourGlass);
  EXPECT_EQ(Form->MousePos(), TPointF(0, 0));  // no object: no mouse move

  // Passing a control makes its form take the mouse position at once: 130 - 100 = 30 and 70 - 50 =
  // 20.
  qvSetCursor(crDefault, Edit);
  EXPECT_EQ(qvGetCursor(), crArrow);             // never the default cursor 0
  EXPECT_EQ(Form->MousePos(), TPointF(30, 20));  // screen to client

  // With both services removed, the getter falls back to crArrow and setting the cursor does not
  // throw.
  TPlatformServices::Current().RemovePlatformService(IFMXCursorService::IID);
  TPlatformServices::Current().RemovePlatformService(IFMXMouseService::IID);
  EXPECT_EQ(qvGetCursor(), crArrow);
  EXPECT_NO_THROW(qvSetCursor(crHourGlass, Edit));
}

TEST_F(Common, OverridesLeaveTheUnsetSettingsToTheStyle) {
  // With nothing overridden, all four text settings are left to the style.
  auto* S = Create<TqvOverrideStyleSettings>(nullptr);
  TFreeLater K{S};
  const TStyledSettings All{TStyledSetting::Family, TStyledSetting::Size, TStyledSetting::Style,
                            TStyledSetting::FontColor};
  EXPECT_EQ(qvOverrideSettingsToStyledSettings(S), All);
  // Setting the size, even to -1, takes Size out of the styled set.
  S->SetFontSize(-1);
  EXPECT_EQ(qvOverrideSettingsToStyledSettings(S), All - TStyledSetting::Size);
  // Once family, colour and style are set as well, nothing is left to the style.
  S->SetFontFamily(u"Serif");
  S->SetFontColor(claRed);
  S->SetFontStyle({fsBold});
  EXPECT_TRUE(qvOverrideSettingsToStyledSettings(S).Empty());
  S->SetBackColor(claBlue);  // the back colour is no text setting
  EXPECT_TRUE(qvOverrideSettingsToStyledSettings(S).Empty());
}

TEST_F(Common, MobileAndPixelDensityComeFromTheDeviceServices) {
  // With no services installed, the answers are mobile, Android, delayed validation and 96 pixels
  // per inch.
  EXPECT_TRUE(qvIsMobile());  // the product's answer on the platform's own device
  EXPECT_TRUE(qvIsAndroid());
  EXPECT_TRUE(qvUseDelayedValidation());
  EXPECT_EQ(qvGetDevicePixelsPerInch(Form), 96);

  TPlatformServicesScope Keep;
  struct TCase {
    TDeviceClass Class;
    bool Mobile;
  } const Cases[] = {{TDeviceClass::Desktop, false},
                     {TDeviceClass::Phone, true},
                     {TDeviceClass::Tablet, true},
                     {TDeviceClass::Watch, true}};
  // For each device class a behaviour service with screen scale 2 is installed. Only Desktop is
  // not mobile, and the density is 96 × 2 = 192.
  for (const auto& C : Cases) {
    auto* Device = Create<TDefaultDeviceBehavior>();
    Device->DeviceClass = C.Class;
    Device->SetScreenScale(2);
    TPlatformServices::Current().SetPlatformService(IDeviceBehavior::IID, IPtr<IInterface>(Device));
    EXPECT_EQ(qvIsMobile(), C.Mobile) << static_cast<int>(C.Class);
    EXPECT_EQ(qvGetDevicePixelsPerInch(Form), 192);
  }
  // without the behaviour service the device service answers
  TPlatformServices::Current().RemovePlatformService(IDeviceBehavior::IID);
  // The density returns to 96 once no behaviour service supplies a scale.
  EXPECT_EQ(qvGetDevicePixelsPerInch(Form), 96);
  // The device service alone also decides the mobile answer, and removing it restores the mobile
  // default.
  auto* Desktop = Create<TDefaultDeviceBehavior>();
  Desktop->DeviceClass = TDeviceClass::Desktop;
  TPlatformServices::Current().SetPlatformService(IFMXDeviceService::IID, IPtr<IInterface>(Desktop));
  EXPECT_FALSE(qvIsMobile());
  TPlatformServices::Current().RemovePlatformService(IFMXDeviceService::IID);
  EXPECT_TRUE(qvIsMobile());

  auto* Dense = Create<TDefaultDeviceBehavior>();
  Dense->SetScreenScale(3);
  TPlatformServices::Current().SetPlatformService(IDeviceBehavior::IID, IPtr<IInterface>(Dense));
  // At design time the screen scale of 3 is ignored.
  Form->SetDesigning(true);
  EXPECT_EQ(qvGetDevicePixelsPerInch(Form), 96);  // the designer always answers 96
}

TEST_F(Common, SharedWaitTimerIsMadeOnceAndRunsTheCallersHandler) {
  int Ticks = 0, Other = 0;
  // The first start creates the shared timer. At 100 ms, 250 ms of clock time gives ticks at 100
  // and 200, so Ticks is 2.
  qvStartWaitTimer([&](TObject*) { ++Ticks; }, 100);
  TqvWaitTimer* Shared = WaitTimer();
  ASSERT_NE(Shared, nullptr);
  TPlatformClock::Advance(250);
  EXPECT_EQ(Ticks, 2);
  // A second start reuses the same timer and replaces the handler. At 50 ms, 100 ms gives Other 2
  // and leaves Ticks at 2.
  qvStartWaitTimer([&](TObject*) { ++Other; }, 50);
  EXPECT_EQ(WaitTimer(), Shared);
  TPlatformClock::Advance(100);
  EXPECT_EQ(Other, 2);
  EXPECT_EQ(Ticks, 2);
  // Ending stops the shared timer, so 500 more milliseconds add nothing.
  qvEndWaitTimer();
  TPlatformClock::Advance(500);
  EXPECT_EQ(Other, 2);
  // The shared timer is not freed here, and its handler captures this test's locals, so the
  // handler is cleared.
  Shared->OnTimer = nullptr;

  auto* Own = Create<TTimer>(nullptr);
  TFreeLater K{Own};
  // A disabled timer supplied by the caller is enabled by the start. At 10 ms, 30 ms adds 3 ticks,
  // giving 2 + 3 = 5.
  Own->SetEnabled(false);
  qvStartWaitTimer([&](TObject*) { ++Ticks; }, 10, Own);
  TPlatformClock::Advance(30);
  EXPECT_EQ(Ticks, 5);
  // Ending with the caller's timer disables that timer, and a null timer is refused with
  // EArgumentNilException.
  qvEndWaitTimer(Own);
  EXPECT_FALSE(Own->Enabled());
  EXPECT_THROW(qvStartWaitTimer([](TObject*) {}, 10, nullptr), EArgumentNilException);
}

TEST_F(Common, WaitTimerRepaintsItsIndicatorUntilTheIndicatorIsFreed) {
  auto* Timer = Create<TqvWaitTimer>();
  TFreeLater K{Timer};
  auto* Indicator = Add<TAniIndicator>(Form);
  Indicator->SetBounds(10, 10, 20, 20);
  // The indicator is repainted on each timer tick: after 60 ms nothing is invalidated, and at 100
  // ms its area is.
  Timer->SetAniIndicator(Indicator);
  Timer->SetInterval(100);
  Form->ClearUpdateRects();
  TPlatformClock::Advance(60);
  EXPECT_TRUE(Form->UpdateRects().empty());
  TPlatformClock::Advance(40);
  EXPECT_FALSE(Form->UpdateRects().empty());
  // Freeing the indicator clears the timer's reference to it, so later ticks run without touching
  // it.
  Indicator->Free();
  EXPECT_EQ(Timer->AniIndicator(), nullptr);
  EXPECT_NO_THROW(TPlatformClock::Advance(300));
}

TEST_F(Common, PlaceholdersDoNothing) {
  auto* Edit = Add<TEdit>(Form);
  // qvAdvanceTabFocus returns null and moves no focus.
  EXPECT_EQ(qvAdvanceTabFocus(true, Form, Edit, 0), nullptr);
  EXPECT_EQ(qvGetFocusObject(Form), nullptr);
  qvUpdateWindow(Edit);
  // qvMin and qvMax work on integers and doubles alike.
  EXPECT_EQ(qvMin(3, -2), -2);
  EXPECT_EQ(qvMax(3, -2), 3);
  EXPECT_EQ(qvMin(1.5, 2.5), 1.5);
  EXPECT_EQ(qvMax(1.5, 2.5), 2.5);
  // ties and unordered values give the second argument
  EXPECT_TRUE(std::isnan(qvMax(1.0, std::nan(""))));
  EXPECT_EQ(qvMin(std::nan(""), 2.0), 2.0);
}

}  // namespace
