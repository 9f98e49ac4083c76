// End to end, on the members the unit registers and nothing a test registers itself: a check
// box, a switch, a date edit and a lookup combo edit bound by control-to-field links follow their
// fields and write them; the framework finds the data grid's list editor and none for a search box.
#include <gtest/gtest.h>

#include <memory>

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "bind/qvBindEditors.h"
#include "checkbox/qvCheckbox.h"
#include "platform/data/MemDataSet.h"
#include "datetime/qvDateTimePicker.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/ui/CtlTestUtil.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "search/qvSearchBox.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Platform.h"

namespace bindtest {

using namespace fmx;
using namespace qv;

namespace {

// Takes the day first, then the month and the year, as the expected texts read. For example,
// Day(2, 1, 2024) is 2 January 2024, which the "dd/mm/yyyy" display format shows as "02/01/2024".
TDateTime Day(int D, int M, int Y) {
  return EncodeDate(static_cast<Word>(Y), static_cast<Word>(M), static_cast<Word>(D));
}

// Orders (Paid Y/N, Shipped Y/N, Due date, CityID) bound to a form's controls; cities (Name, ID)
// behind the lookup combo. The device is a desktop, so typing completes in place.
class BoundControls : public ctltest::TCtlTest {
 protected:
  // Saves the global format settings and puts freshly created defaults in their place, so the
  // expected date texts do not depend on the machine's settings. TearDown restores the saved copy
  // last.
  void SetUp() override {
    SavedSettings = FormatSettings;
    FormatSettings = TFormatSettings::Create();
    ctltest::TCtlTest::SetUp();
    // The unit is initialized after the base set-up, so its registered members are in place before
    // any link below is made.
    InitializeUnit(Unit_qvBindEditors());
    // The scope lives until TearDown resets it, which happens after the base tear-down.
    Services = std::make_unique<TPlatformServicesScope>();
    auto* Device = Create<TDefaultDeviceBehavior>();
    Device->DeviceClass = TDeviceClass::Desktop;
    TPlatformServices::Current().SetPlatformService(IDeviceBehavior::IID, IPtr<IInterface>(Device));

    Cities = Create<TMemDataSet>(Form);
    Cities->FieldDefs()->Add(u"Name", ftString, 20);
    Cities->FieldDefs()->Add(u"ID", ftInteger);
    Cities->CreateDataSet();
    // Cities are appended out of ID order, so the combo must find each name by its ID: 3 is
    // Cardiff, 1 is Aberdeen and 5 is Dundee.
    Cities->AppendRecord({Variant(u"Cardiff"), Variant(3)});
    Cities->AppendRecord({Variant(u"Aberdeen"), Variant(1)});
    Cities->AppendRecord({Variant(u"Dundee"), Variant(5)});
    // Every bound control starts on the first record.
    Cities->First();
    CitySource = Create<TBindSourceDB>(Form);
    CitySource->SetDataSet(Cities);

    Orders = Create<TMemDataSet>(Form);
    Orders->FieldDefs()->Add(u"Paid", ftString, 1);
    Orders->FieldDefs()->Add(u"Shipped", ftString, 1);
    Orders->FieldDefs()->Add(u"Due", ftDate);
    Orders->FieldDefs()->Add(u"CityID", ftInteger);
    Orders->CreateDataSet();
    // The first order is paid, not shipped, due 2 January 2024, in city 3 (Cardiff). The second
    // order is the reverse: not paid, shipped, due 3 February 2025, in city 5 (Dundee).
    Orders->AppendRecord({Variant(u"Y"), Variant(u"N"), Variant::FromDateTime(Day(2, 1, 2024)), Variant(3)});
    Orders->AppendRecord({Variant(u"N"), Variant(u"Y"), Variant::FromDateTime(Day(3, 2, 2025)), Variant(5)});
    Orders->First();
    OrderSource = Create<TBindSourceDB>(Form);
    OrderSource->SetDataSet(Orders);
    Bindings = Create<TBindingsList>(Form);

    Check = Add<TqvCheckbox>(10, 10, 120, 19);
    // The check box and the switch map the one-letter field values to their checked state: "Y" is
    // checked and "N" is unchecked.
    Check->SetValueChecked(u"Y");
    Check->SetValueUnchecked(u"N");
    Switch = Add<TqvSwitch>(10, 40, 60, 30);
    Switch->SetValueChecked(u"Y");
    Switch->SetValueUnchecked(u"N");
    Date = Add<TqvCalendarEdit>(10, 80, 200, 22);
    Date->SetDisplayFormat(u"dd/mm/yyyy");
    Combo = Add<TqvLookupComboEdit>(10, 110, 200, 22);
    // The combo binds the city ID and shows the Name of the CitySource record with that ID.
    Combo->SetLookupField(u"ID");
    Combo->SetLookupSource(CitySource);
    // A plain edit for focus to move to, so the date edit and the combo are left and write their
    // values.
    Other = Add<TEdit>(10, 140, 100, 22);
  }
  void TearDown() override {
    ctltest::TCtlTest::TearDown();
    Services.reset();
    FormatSettings = SavedSettings;
  }
  // Creates a link in Bindings from the control to an Orders field. The link is activated only
  // after its source, field and control are set.
  TLinkControlToField* Link(TComponent* Control, const String& Field) {
    auto* L = Create<TLinkControlToField>(Bindings);
    L->SetDataSource(OrderSource);
    L->SetFieldName(Field);
    L->SetControl(Control);
    L->SetActive(true);
    return L;
  }
  // Reads the field of the current Orders record as a string.
  String Field(const String& Name) const { return Orders->FieldByName(Name)->AsString(); }

  TFormatSettings SavedSettings;
  std::unique_ptr<TPlatformServicesScope> Services;
  TMemDataSet* Cities = nullptr;
  TMemDataSet* Orders = nullptr;
  TBindSourceDB* CitySource = nullptr;
  TBindSourceDB* OrderSource = nullptr;
  TBindingsList* Bindings = nullptr;
  TqvCheckbox* Check = nullptr;
  TqvSwitch* Switch = nullptr;
  TqvCalendarEdit* Date = nullptr;
  TqvLookupComboEdit* Combo = nullptr;
  TEdit* Other = nullptr;
};

}  // namespace

TEST_F(BoundControls, LinksGoThroughTheRegisteredMembersAndFollowTheRecord) {
  const struct {
    TComponent* Control;
    const char16_t* Field;
    const char16_t* Member;
  } Links[] = {{Check, u"Paid", u"BindValue"},
               {Switch, u"Shipped", u"BindValue"},
               {Date, u"Due", u"BindValue"},
               {Combo, u"CityID", u"LookupValue"}};
  // Each link takes its control member from the unit's registrations: BindValue for the check box,
  // the switch and the date edit, and LookupValue for the combo.
  for (const auto& L : Links) EXPECT_EQ(Link(L.Control, L.Field)->GetControlMember(), L.Member);
  EXPECT_TRUE(Check->IsChecked());
  EXPECT_FALSE(Switch->IsChecked());
  EXPECT_EQ(Date->Text(), u"02/01/2024");
  EXPECT_EQ(Combo->Text(), u"Cardiff");
  // Moving to the second record updates every control: the check box is unchecked, the switch is
  // checked, the date reads 03/02/2025 and ID 5 shows Dundee.
  Orders->Next();
  EXPECT_FALSE(Check->IsChecked());
  EXPECT_TRUE(Switch->IsChecked());
  EXPECT_EQ(Date->Text(), u"03/02/2025");
  EXPECT_EQ(Combo->LookupValue(), u"5");
  EXPECT_EQ(Combo->Text(), u"Dundee");
}

TEST_F(BoundControls, UserChangesAreWrittenToTheFields) {
  Link(Check, u"Paid");
  Link(Switch, u"Shipped");
  Link(Date, u"Due");
  Link(Combo, u"CityID");
  // A space on the check box and a tap on the switch write and post at once.
  Word K = 0;
  Char Ch = u' ';
  // Key code 0 with a space character turns the checked box (Y) to unchecked, so "N" is written
  // and the data set is back in browse mode.
  Check->KeyDown(K, Ch, {});
  EXPECT_EQ(Orders->State(), dsBrowse);
  EXPECT_EQ(Field(u"Paid"), u"N");
  // A press and a release inside the switch turn it from N to Y.
  Switch->MouseDown(mbLeft, {ssLeft}, 10, 10);
  Switch->MouseUp(mbLeft, {}, 10, 10);
  EXPECT_EQ(Orders->State(), dsBrowse);
  EXPECT_EQ(Field(u"Shipped"), u"Y");
  // The date edit and the combo write when they are left.
  Date->SetFocus();
  // The up arrow on the focused date edit moves the date one day later: 2 January becomes 3
  // January 2024.
  K = vkUp;
  Ch = 0;
  Form->KeyDown(K, Ch, {});
  Other->SetFocus();
  EXPECT_EQ(Orders->State(), dsBrowse);
  EXPECT_EQ(Orders->FieldByName(u"Due")->AsDateTime(), Day(3, 1, 2024));
  Combo->SetFocus();
  // Selecting all first makes the typed characters replace "Cardiff". "Abe" then completes to
  // Aberdeen, and leaving the combo writes Aberdeen's ID, 1.
  Combo->SelectAll();
  for (Char C : String(u"Abe")) {
    K = 0;
    Combo->KeyDown(K, C, {});
  }
  EXPECT_EQ(Combo->Text(), u"Aberdeen");
  Other->SetFocus();
  EXPECT_EQ(Orders->State(), dsBrowse);
  EXPECT_EQ(Orders->FieldByName(u"CityID")->AsInteger(), 1);
  // What was written stays with the record.
  Orders->Next();
  Orders->First();
  EXPECT_FALSE(Check->IsChecked());
  EXPECT_TRUE(Switch->IsChecked());
  EXPECT_EQ(Date->Text(), u"03/01/2024");
  EXPECT_EQ(Combo->Text(), u"Aberdeen");
}

TEST_F(BoundControls, TheFrameworkFindsTheDataGridsListEditorAndNoneForASearchBox) {
  auto* Grid = Add<TqvDataGrid>(200, 10, 180, 120);
  auto* Box = Add<TqvSearchBox>(200, 140, 150, 22);
  // For both list identifiers the grid gets a TqvBindListDataGridEditor. The search box gets no
  // editor, because the unit's start-up registers only the grid factory.
  for (const TGUID& Intf : {IID_IBindListEditor, IID_IBindListEditorCommon}) {
    IPtr<IInterface> Editor = GetBindEditor(Grid, Intf);
    EXPECT_TRUE(Is<TqvBindListDataGridEditor>(dynamic_cast<TObject*>(Editor.Get())));
    EXPECT_EQ(GetBindEditor(Box, Intf), nullptr);
  }
  // The data grid is not served for the grid editor identifier.
  EXPECT_EQ(GetBindEditor(Grid, IID_IBindGridEditor), nullptr);
  auto Common = GetBindEditorAs<IBindListEditorCommon>(Grid, IID_IBindListEditorCommon);
  ASSERT_TRUE(Common);
  String Member;
  int Base = -1;
  // The list position is set through the grid's Selected member, counted from 0.
  EXPECT_TRUE(Common->GetPositionSetter(Member, Base));
  EXPECT_EQ(Member, u"Selected");
  EXPECT_EQ(Base, 0);
}

}  // namespace bindtest
