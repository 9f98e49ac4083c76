// The date/time edit on a popup date picker (a popup holding a calendar): the keys that reach the
// calendar while it is open, Return and a tapped day taking the date, Escape restoring it; and the
// calendar whose month and year boxes change its date.
#include "DateTimeTestUtil.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Platform.h"
#include "platform/ui/PopupPickers.h"
#include "platform/ui/Styles.h"
#include "foundation/qvSystem.h"

using namespace fmx;
using namespace qv;
using namespace dttest;

namespace {

// Style text for the calendar: a layout named 'calendarstyle' holding two popup boxes named
// 'months' and 'years' and a list box named 'days'. ATappedDayIsTheDate finds the day list through
// FindStyleResource(u"days"), so these StyleNames must stay as they are.
const char* kCalendarStyle =
    "object TStyleContainer\n"
    "  object TLayout\n"
    "    StyleName = 'calendarstyle'\n"
    "    object TPopupBox\n"
    "      StyleName = 'months'\n"
    "      Align = Top\n"
    "    end\n"
    "    object TPopupBox\n"
    "      StyleName = 'years'\n"
    "      Align = Top\n"
    "    end\n"
    "    object TListBox\n"
    "      StyleName = 'days'\n"
    "      Align = Client\n"
    "    end\n"
    "  end\n"
    "end\n";

class Popup : public TDateTimeTest {
 protected:
  // The style is set first. The services scope is then created and the popup picker service
  // registered in it, so that F4 or DropDown gives a picker the tests can dynamic_cast to
  // TPopupDateTimePicker.
  void SetUp() override {
    TDateTimeTest::SetUp();
    TStyleManager::SetStyleFromText(S(kCalendarStyle));
    Services = std::make_unique<TPlatformServicesScope>();
    TPlatformServices::Current().SetPlatformService(IFMXPickerService::IID,
                                                    IPtr<IInterface>(Create<TPopupPickerService>()));
  }
  // The base teardown runs first, and only then is the services scope released, which drops the
  // registered picker service.
  void TearDown() override {
    TDateTimeTest::TearDown();
    Services.reset();
  }
  std::unique_ptr<TPlatformServicesScope> Services;
};

TEST_F(Popup, TheCalendarTakesTheKeysWhileOpen) {
  auto* E = NewEdit(u"dd/mm/yyyy");
  E->SetDateTime(D(2024, 5, 5));
  int Closed = 0;
  E->OnClosePopup = [&](TObject*) { ++Closed; };
  E->SetFocus();
  // F4 opens the popup, and the calendar opens on the edit's date, 5 May.
  Key(vkF4);
  auto* Picker = dynamic_cast<TPopupDateTimePicker*>(E->ListPicker());
  ASSERT_NE(Picker, nullptr);
  ASSERT_NE(Picker->Popup(), nullptr);
  EXPECT_TRUE(Picker->Popup()->IsOpen());
  EXPECT_EQ(Picker->Calendar()->Date(), D(2024, 5, 5));
  // Right moves the calendar a day (5 to 6) and Down moves it a week (6 to 13). The edit keeps 5
  // May until Return takes the calendar's date.
  Key(vkRight);  // goes to the calendar, not to the sections
  Key(vkDown);
  EXPECT_EQ(Picker->Calendar()->Date(), D(2024, 5, 13));
  EXPECT_EQ(E->DateTime(), D(2024, 5, 5));
  Key(vkReturn);
  EXPECT_EQ(E->DateTime(), D(2024, 5, 13));
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_FALSE(Picker->IsShown());
  EXPECT_EQ(Closed, 1);

  // Escape gives back the date the picker opened on.
  Key(vkF4);
  Key(vkRight);
  Key(vkReturn, {});
  // The picker reopens on 14 May and two Lefts move the calendar to 12 May. Escape then throws
  // that away, so the edit keeps 14 May.
  Key(vkF4);
  Key(vkLeft);
  Key(vkLeft);
  Key(vkEscape);
  EXPECT_EQ(E->DateTime(), D(2024, 5, 14));
  EXPECT_FALSE(Picker->IsShown());
  // Frees the objects whose release was deferred during the test.
  TFmxObject::FreeReleasedObjects();
}

TEST_F(Popup, ATappedDayIsTheDate) {
  auto* E = NewEdit(u"dd/mm/yyyy");
  E->SetDateTime(D(2024, 5, 5));
  E->SetFocus();
  E->DropDown();
  auto* Picker = dynamic_cast<TPopupDateTimePicker*>(E->ListPicker());
  ASSERT_TRUE(Picker && Picker->Calendar());
  auto* Days = dynamic_cast<TListBox*>(Picker->Calendar()->FindStyleResource(u"days"));
  ASSERT_NE(Days, nullptr);
  // The day list starts at the grid's first day, so a day's item index is its serial date minus
  // GridFirstDay(). For example, a grid starting on 28 April gives 22 for 20 May.
  const int Index = static_cast<int>(D(2024, 5, 20)) - Picker->Calendar()->GridFirstDay();
  // The item is selected before its Click, so the click lands on the selected day.
  Days->SetItemIndex(Index);
  Days->ListItems(Index)->Click();
  EXPECT_EQ(E->DateTime(), D(2024, 5, 20));
  EXPECT_FALSE(Picker->IsShown());
  TFmxObject::FreeReleasedObjects();
}

TEST_F(Popup, MonthAndYearBoxesMoveTheCalendarsDate) {
  auto* C = Add<TqvCalendar>(0, 0, 220, 190);
  C->ApplyStyleLookup();
  ASSERT_TRUE(C->MonthsControl && C->YearsControl);
  // Twelve month names are added, so month index 3 is April. The year box holds 2024 at index 0
  // and 2025 at index 1.
  for (int M = 1; M <= 12; ++M) C->MonthsControl->Items()->Add(qvLongMonthNames(M));
  C->YearsControl->Items()->Add(u"2024");
  C->YearsControl->Items()->Add(u"2025");
  int Changes = 0;
  C->OnChange = [&](TObject*) { ++Changes; };
  C->SetDate(D(2024, 1, 31));
  // Moving 31 January to April clamps the day to 30.
  C->MonthsControl->SetItemIndex(3);  // April has no 31st
  EXPECT_EQ(C->Date(), D(2024, 4, 30));
  C->SetDate(D(2024, 2, 29));
  // Moving 29 February 2024 to 2025 clamps the day to 28.
  C->YearsControl->SetItemIndex(1);
  EXPECT_EQ(C->Date(), D(2025, 2, 28));
  // At least four changes are expected: the two SetDate calls and the two box moves.
  EXPECT_GE(Changes, 4);
}

}  // namespace
