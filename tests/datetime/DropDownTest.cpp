// The date/time edit's drop-down date picker on the platform's window-less picker, the keys a
// grid cell leaves to the edit, a tap taking the value typed digits composed, and keys on an
// edit bound to an in-memory data set.
#include "DateTimeTestUtil.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "bind/qvBindEditors.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvSystem.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/Platform.h"

using namespace fmx;
using namespace qv;
using namespace dttest;

namespace {

// Stands in for the pack's data grid, which the edit recognises by class name only.
class TFakeDataGrid : public TStyledControl {
 public:
  using inherited = TStyledControl;
  // Registers class info under the grid's class name once, through a function-local static.
  // ClassType then makes the edit's name check treat this control as that grid.
  explicit TFakeDataGrid(TComponent* AOwner) : TStyledControl(AOwner) {}
  static TClass StaticClass() {
    static const TClass Info = NewClassInfo(u"TqvDataGrid", TStyledControl::StaticClass());
    return Info;
  }
  TClass ClassType() const override { return StaticClass(); }
  int DblClicks = 0;
  void DblClick() override { ++DblClicks; }
};

class DropDown : public TDateTimeTest {};

// The picker opens on the date part alone and copies the minimum, the first weekday and the week
// numbers. Choosing 9 Jun + 0.9 keeps only the day, at midnight. OnClosePopup fires once for each
// close, so the later F4 close makes 2.
TEST_F(DropDown, F4OpensThePickerOnTheDateAndAPickTakesTheDay) {
  auto* E = NewEdit(u"dd/mm/yyyy hh:nn", qvDTEdtDateTime);
  E->SetDateTime(D(2024, 5, 5) + T(14, 30));
  E->SetMinDate(D(2024, 1, 1));
  E->CalendarAttributes()->SetFirstDayOfWeek(TCalDayOfWeek::dowMonday);
  E->CalendarAttributes()->FWeekNumbers = true;
  int Closed = 0;
  E->OnClosePopup = [&](TObject*) { ++Closed; };
  E->SetFocus();
  Key(vkF4);
  TCustomDateTimePicker* P = E->ListPicker();
  ASSERT_TRUE(P->IsShown());
  EXPECT_TRUE(E->DroppedDown());
  EXPECT_EQ(P->Date, D(2024, 5, 5));
  EXPECT_EQ(P->MinDate, D(2024, 1, 1));
  EXPECT_EQ(P->FirstDayOfWeek, TCalDayOfWeek::dowMonday);
  EXPECT_TRUE(P->ShowWeekNumbers);
  EXPECT_EQ(E->SelLength(), 0);
  P->Choose(D(2024, 6, 9) + 0.9);
  EXPECT_EQ(E->DateTime(), D(2024, 6, 9));  // the day picked, at midnight
  EXPECT_EQ(E->Text(), u"09/06/2024 00:00");
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(Closed, 1);
  EXPECT_EQ(E->SelText(), E->Text());
  // Alt+Down opens, F4 closes again.
  Key(vkDown, {ssAlt});
  EXPECT_TRUE(P->IsShown());
  Key(vkF4);
  EXPECT_FALSE(P->IsShown());
  EXPECT_EQ(Closed, 2);
}

// F4 on an empty edit fills in today, 15 Mar 2024, from the fixed clock. With the maximum set to 1
// Jan 2024, today is out of range and DropDown raises. A time edit never shows the picker.
TEST_F(DropDown, AnEmptyEditOpensOnTodayAndTimeEditsNever) {
  auto* E = NewEdit();
  E->SetDateTime(0);
  E->SetFocus();
  Key(vkF4);
  EXPECT_EQ(E->DateTime(), D(2024, 3, 15));
  EXPECT_TRUE(E->ListPicker()->IsShown());
  E->CloseUp();
  E->SetMaxDate(D(2024, 1, 1));
  E->SetDateTime(0);
  EXPECT_THROW(E->DropDown(), EqvDateTimeError);  // today lies beyond the limit
  EXPECT_FALSE(E->ListPicker()->IsShown());
  auto* Time = NewEdit(u"hh:nn", qvDTEdtTime);
  Time->DropDown();
  EXPECT_FALSE(Time->ListPicker()->IsShown());
}

// A date beyond MaxDate leaves the value alone. A link that refuses to edit closes the picker. An
// allowed pick logs "edit" and then "modified". A read-only edit ignores even a null sender's
// change.
TEST_F(DropDown, RefusedPicksChangeNothing) {
  auto* E = NewEdit(u"dd/mm/yyyy");
  E->SetDateTime(D(2024, 5, 5));
  E->SetMaxDate(D(2024, 5, 31));
  E->DropDown();
  E->DoDateChanged(E->ListPicker(), D(2024, 7, 1));  // beyond the limit
  EXPECT_EQ(E->DateTime(), D(2024, 5, 5));
  TRecordingEditLink* Link = Bind(E);
  Link->AllowEdit = false;
  E->DoDateChanged(E->ListPicker(), D(2024, 5, 20));  // the link refuses: the picker closes
  EXPECT_EQ(E->DateTime(), D(2024, 5, 5));
  EXPECT_FALSE(E->ListPicker()->IsShown());
  Link->AllowEdit = true;
  Link->Calls.clear();
  E->DropDown();
  E->ListPicker()->Choose(D(2024, 5, 20));
  EXPECT_EQ(E->DateTime(), D(2024, 5, 20));
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"edit", "modified"}));
  E->SetReadOnly(true);
  E->DoDateChanged(nullptr, D(2024, 5, 21));
  EXPECT_EQ(E->DateTime(), D(2024, 5, 20));
}

// The text "05/05/2024" has ten characters. At caret 4, arrows and F4 stay in the edit. At either
// end, the arrow leading out goes to the grid. With the whole text selected, only Alt+Down is
// still kept.
TEST_F(DropDown, KeysInAGridCell) {
  auto* Grid = Add<TFakeDataGrid>(0, 0, 300, 100);
  auto* E = Create<TqvCalendarEdit>(Form);
  E->SetParent(Grid);
  E->SetDisplayFormat(u"dd/mm/yyyy");
  E->SetDateTime(D(2024, 5, 5));
  E->SetFocus();
  // A fresh zero character is used for each verdict, so one call's character cannot affect the
  // next.
  auto Verdict = [&](Word K, TShiftState S = {}) {
    Char C = 0;
    return E->EvaluateKeyInGrid(K, C, S);
  };
  const auto Keep = TqvGridKeyAction::gkaKeepkey, Send = TqvGridKeyAction::gkaSendkeytogrid;
  E->SetCaretPosition(4);  // inside the text
  EXPECT_EQ(Verdict(vkRight), Keep);
  EXPECT_EQ(Verdict(vkLeft), Keep);
  EXPECT_EQ(Verdict(vkUp), Keep);
  EXPECT_EQ(Verdict(vkDown), Keep);
  EXPECT_EQ(Verdict(vkF4), Keep);
  EXPECT_EQ(Verdict(vkTab), Send);
  EXPECT_EQ(Verdict(vkUp, {ssCtrl}), Send);  // refused: the base's verdict
  E->SetCaretPosition(10);
  EXPECT_EQ(Verdict(vkRight), Send);
  E->SetCaretPosition(0);
  EXPECT_EQ(Verdict(vkLeft), Send);
  E->SelectAll();  // the whole text: the base's verdict for every key
  EXPECT_EQ(Verdict(vkLeft), Send);
  EXPECT_EQ(Verdict(vkUp), Send);
  EXPECT_EQ(Verdict(vkDown, {ssAlt}), Keep);
  // Outside a grid the edit keeps the keys that step it.
  auto* Free = NewEdit();
  Char C = 0;
  EXPECT_EQ(Free->EvaluateKeyInGrid(vkPrior, C, {}), Keep);
  EXPECT_EQ(Free->EvaluateKeyInGrid(vkTab, C, {}), Send);
  // A double tap goes to the grid.
  E->DblClick();
  EXPECT_EQ(Grid->DblClicks, 1);
}

// The 1 typed into the month of 13 Jun waits for a second digit. A tap just right of caret 0
// commits 13 Jan and selects the first section. The link is already editing, so it only hears
// "modified".
TEST_F(DropDown, ATapTakesTheValueTypedDigitsComposed) {
  auto* E = NewEdit(u"dd/mm/yyyy");
  E->SetStyle(qvcbsDropDown);
  E->SetDateTime(D(2024, 6, 13));
  E->SetFocus();
  TRecordingEditLink* Link = Bind(E);
  Key(vkRight);
  Type(u"1");  // the month waits for a second digit; 13 Jan 2024 is what it would give
  EXPECT_EQ(E->CurrentDigitEditDateTime, D(2024, 1, 13));
  ASSERT_TRUE(Link->Editing);
  Link->Calls.clear();
  E->MouseDown(mbLeft, {}, E->GetCaretX(0) + 1, 11);
  EXPECT_EQ(E->DateTime(), D(2024, 1, 13));
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"modified"}));  // the tap's value counts as an edit
  EXPECT_EQ(E->CurrentDigitEditDateTime, 0);
  EXPECT_EQ(E->Pos(), 1);
  EXPECT_EQ(E->SelText(), u"13");
  // A value set from outside drops what waiting digits composed.
  Key(vkRight);
  Type(u"1");
  EXPECT_NE(E->CurrentDigitEditDateTime, 0);
  E->SetDateTime(D(2024, 8, 8));
  EXPECT_EQ(E->CurrentDigitEditDateTime, 0);
  EXPECT_EQ(E->GetDate(), D(2024, 8, 8));
}

// The scope holds the services with the picker removed, so ListPicker is null. F4, Alt+Down,
// DropDown and CloseUp then leave both the state and the value alone. The edit is freed while the
// scope is still in force.
TEST_F(DropDown, WithoutAPickerServiceTheDropDownKeysDoNothing) {
  TPlatformServicesScope Scope;
  TPlatformServices::Current().RemovePlatformService(IFMXPickerService::IID);
  auto* E = NewEdit(u"dd/mm/yyyy");
  ASSERT_EQ(E->ListPicker(), nullptr);
  E->SetDateTime(D(2024, 5, 5));
  E->SetFocus();
  Key(vkF4);
  Key(vkDown, {ssAlt});
  E->DropDown();
  E->CloseUp();
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->DateTime(), D(2024, 5, 5));
  E->Free();
}

// The explicit rows fix the numbering: Sunday 1, Monday 2 and Saturday 7, with Last always the day
// before First. For the locale default, "0" matches Monday, "5" Saturday, "6" Sunday, and text
// that is no day falls back to Sunday.
TEST_F(DropDown, TheFirstDayOfTheWeek) {
  auto* E = NewEdit();
  struct {
    TCalDayOfWeek Day;
    const char16_t* Locale;
    int First, Last;
  } Cases[] = {
      {TCalDayOfWeek::dowMonday, u"", 2, 1},         {TCalDayOfWeek::dowSunday, u"", 1, 7},
      {TCalDayOfWeek::dowSaturday, u"", 7, 6},       {TCalDayOfWeek::dowLocaleDefault, u"0", 2, 1},
      {TCalDayOfWeek::dowLocaleDefault, u"5", 7, 6}, {TCalDayOfWeek::dowLocaleDefault, u"6", 1, 7},
      {TCalDayOfWeek::dowLocaleDefault, u"x", 1, 7},  // not a day: Sunday
  };
  // Each case installs a new locale service in its own scope, so no case sees another's locale.
  // The same edit is reused.
  for (auto& C : Cases) {
    TPlatformServicesScope Scope;
    auto* Locale = Create<TDefaultLocaleService>();
    Locale->FirstDayOfWeek = C.Locale;
    TPlatformServices::Current().SetPlatformService(IFMXLocaleService::IID, IPtr<IInterface>(Locale));
    E->CalendarAttributes()->SetFirstDayOfWeek(C.Day);
    int First = 0, Last = 0;
    E->GetFirstLastDayOfWeek(First, Last);
    EXPECT_EQ(First, C.First) << StringToUtf8(String(C.Locale));
    EXPECT_EQ(Last, C.Last);
  }
}

// One record, a Day field of 2 Jan 2024, linked to a dd/mm/yyyy edit. The unit is initialised
// before the link so the edit's bound member is registered.
class BoundKeys : public TDateTimeTest {
 protected:
  void SetUp() override {
    TDateTimeTest::SetUp();
    InitializeUnit(Unit_qvBindEditors());  // registers the edit's bound member
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"Day", ftDate);
    Data->CreateDataSet();
    Data->AppendRecord({Variant::FromDateTime(D(2024, 1, 2))});
    Data->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);
    auto* Bindings = Create<TBindingsList>(Form);
    Edit = NewEdit(u"dd/mm/yyyy");
    Link = Create<TLinkControlToField>(Bindings);
    Link->SetDataSource(Source);
    Link->SetFieldName(u"Day");
    Link->SetControl(Edit);
    Link->SetActive(true);
  }
  TMemDataSet* Data = nullptr;
  TBindSourceDB* Source = nullptr;
  TqvCalendarEdit* Edit = nullptr;
  TLinkControlToField* Link = nullptr;
};

// Up on the day gives 3 Jan and puts the data set into edit. Typing 3 into the month gives 3 Mar.
// Moving focus away commits and posts, returning the data set to browse.
TEST_F(BoundKeys, KeysWriteTheField) {
  auto* Other = NewEdit();
  Edit->SetFocus();
  Key(vkUp);  // the day
  EXPECT_EQ(Data->State(), dsEdit);
  Key(vkRight);
  Type(u"3");
  Other->SetFocus();  // leaving writes the value and posts
  EXPECT_EQ(Edit->DateTime(), D(2024, 3, 3));
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->FieldByName(u"Day")->AsDateTime(), D(2024, 3, 3));
}

// With the field read-only, Up is refused: the value, the field and the browse state stay as they
// were.
TEST_F(BoundKeys, AReadOnlyFieldRefusesTheKeys) {
  Data->FieldByName(u"Day")->SetReadOnly(true);
  Edit->SetFocus();
  Key(vkUp);
  EXPECT_EQ(Edit->DateTime(), D(2024, 1, 2));
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->FieldByName(u"Day")->AsDateTime(), D(2024, 1, 2));
}

}  // namespace
