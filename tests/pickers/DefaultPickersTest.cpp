// The default pickers: the list popup's visible rows, height and keys; shown pickers under an
// edit (presses, calendar changes, closing); the "[METROPOLISUI]" style's row height and offset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PickersTest.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Platform.h"

namespace pickertest {

using namespace fmx;
using namespace qv;

namespace {

// A list popup filled with N values, index I, D rows.
TqvPopupListPicker* MakeListPopup(int N, int I, int D) {
  // The caller owns and frees the popup it returns. V is freed straight after SetValues, so the
  // popup must take the strings during that call. A D of 0 reads back as 8 rows, as the height
  // test checks.
  auto* P = Create<TqvPopupListPicker>(nullptr);
  TStringList* V = MakeValues(N);
  P->SetValues(V, I);
  V->Free();
  P->SetDropDownCount(D);
  return P;
}

// Values whose third string cannot be read.
class TUnreadableValues : public TStringList {
 public:
  // Reading index 2 throws. A fill that reads every value therefore fails partway, after the list
  // box has begun its update.
  String Get(int Index) const override {
    if (Index == 2) throw Exception(u"unreadable value");
    return TStringList::Get(Index);
  }
};

}  // namespace

// A fill that fails ends the list's update, so that the list lays out and paints again.
TEST(ListPopup, AFailedFillEndsTheListsUpdate) {
  // The popup has no owner, so the test frees it, along with both value lists, at the end.
  auto* P = Create<TqvPopupListPicker>(nullptr);
  auto* Bad = Create<TUnreadableValues>();
  for (const char16_t* S : {u"a", u"b", u"c", u"d"}) Bad->Add(S);
  // With four strings, the fill reaches index 2 and throws in the middle of filling the list.
  EXPECT_THROW(P->SetValues(Bad, 0), Exception);
  // The list must not be left in its update state after the exception; otherwise later fills would
  // not lay out or paint.
  EXPECT_FALSE(P->ListBox()->IsUpdating());
  TStringList* Good = MakeValues(3);
  // A later good fill must behave normally: 3 items, with index 1 selected.
  P->SetValues(Good, 1);
  EXPECT_FALSE(P->ListBox()->IsUpdating());
  EXPECT_EQ(P->ListBox()->Count(), 3);
  EXPECT_EQ(P->ItemIndex(), 1);
  Good->Free();
  Bad->Free();
  P->Free();
}

// In every case the current item sits (Rows - 1) / 2 rows below the first row, and the range is
// clamped into 0 .. Count - 1. For 20 values, index 10 and 8 rows: 10 - 3 = 7, so rows 7 .. 14
// show. Index 19 clamps to 12 .. 19. Three values against 8 rows shows 0 .. 2. A row count of 0
// acts as 8: index 5 gives 2 .. 9.
TEST(ListPopup, VisibleRangeAroundTheCurrentItem) {
  struct {
    int Count, Index, Rows, First, Last;
  } Cases[] = {
      {20, 0, 8, 0, 7}, {20, 10, 8, 7, 14}, {20, 19, 8, 12, 19}, {20, 3, 8, 0, 7},
      {3, 1, 8, 0, 2},  {20, 10, 3, 9, 11}, {20, 5, 0, 2, 9},    {20, 10, 1, 10, 10},
  };
  for (auto& C : Cases) {
    TqvPopupListPicker* P = MakeListPopup(C.Count, C.Index, C.Rows);
    P->CalculateRangeVisibleItems();
    EXPECT_EQ(P->FirstVisibleItem(), C.First) << C.Count << " values, index " << C.Index << ", rows " << C.Rows;
    EXPECT_EQ(P->LastVisibleItem(), C.Last) << C.Count << " values, index " << C.Index << ", rows " << C.Rows;
    P->Free();
  }
}

TEST(ListPopup, HeightIsTheRowsShownPlusTheListsFrame) {
  struct {
    int Count, Rows;
    float ItemHeight;  // 0: the items' own height (19)
    int RowsShown;
  } Cases[] = {
      {20, 0, 0, 8}, {20, 3, 0, 3}, {3, 8, 0, 3}, {20, 8, 0, 8}, {20, 4, 25, 4}, {2, 4, 25, 2}, {0, 8, 0, 0},
  };
  // Worked example: 20 values and 0 rows show 8 rows, so the height is 19 * 8 + Frame. With item
  // height 25 and 4 rows, it is 25 * 4 + 2 * Frame. With no values, it is 0 * 0 + 2 * Frame.
  for (auto& C : Cases) {
    // An empty list takes index -1, because SetValues asserts that the index is less than the
    // count.
    TqvPopupListPicker* P = MakeListPopup(C.Count, C.Count > 0 ? 0 : -1, C.Rows);
    if (C.ItemHeight > 0) P->SetItemHeight(C.ItemHeight);
    TListBox* L = P->ListBox();
    // The frame is measured from the list box itself, because the active style decides it.
    const double Frame = L->Height() - L->ClientHeight();
    // The items' own height counts the frame once; a set item height counts it twice.
    const double Expected =
        C.ItemHeight > 0 || C.Count == 0 ? C.ItemHeight * C.RowsShown + 2 * Frame : 19.0 * C.RowsShown + Frame;
    EXPECT_FLOAT_EQ(P->Height(), static_cast<float>(Expected)) << C.Count << " values, " << C.Rows << " rows";
    // A drop-down count of 0 reads back as the default of 8.
    EXPECT_EQ(P->DropDownCount(), C.Rows == 0 ? 8 : C.Rows);
    P->Free();
  }
}

// --- shown pickers -------------------------------------------------------------------------------
class DefaultPickerTest : public PickerFormTest {
 protected:
  IPtr<IqvFMXPickerService> Service;
  std::vector<std::string> Log;

  // The ASSERT stops each test of this fixture when no picker service is registered.
  void SetUp() override {
    PickerFormTest::SetUp();
    Service = TPlatformServices::Current().GetService<IqvFMXPickerService>();
    ASSERT_TRUE(Service);
  }

  // The steps run in a fixed order: values, index, rows, parent, recording, then Show. The index
  // is set after the values it points into. V can be freed at once because the picker keeps its
  // own copy, as the factory tests show.
  TDefaultListPicker* ShowList(int N, int Index, int Rows) {
    auto* P = dynamic_cast<TDefaultListPicker*>(Service->CreateListPicker());
    TStringList* V = MakeValues(N);
    P->SetValues(V);
    V->Free();
    P->SetItemIndex(Index);
    P->SetCountVisibleItems(Rows);
    P->SetParent(Edit);
    Record(P);
    // The tests expect entries such as "TListBox 3", so each report names the popup's list box as
    // the sender, followed by the new index.
    P->OnValueChanged = [this](TObject* Sender, int32_t I) {
      Log.push_back(StringToUtf8(Sender->ClassName()) + " " + std::to_string(I));
    };
    P->Show();
    return P;
  }
  // Shows and hides go into the same log as value changes, so tests can check the order of all
  // three.
  void Record(TqvCustomPicker* P) {
    P->OnShow = [this](TObject*) { Log.push_back("show"); };
    P->OnHide = [this](TObject*) { Log.push_back("hide"); };
  }
  static TCustomPopupForm* FormOf(TPopup* P) { return P->PopupForm(); }
  // The key goes through the popup form's KeyDown with no character, the way a real key press
  // reaches the popup.
  static void Key(TPopup* P, Word K) {
    Char C = 0;
    FormOf(P)->KeyDown(K, C, {});
  }
  // The point (popup form client coordinates) in the middle of list item I.
  static TPointF ItemPoint(TqvPopupListPicker* P, int I) {
    // LocalToAbsolute gives a point in the popup form's client coordinates, which are what the
    // form's mouse handlers take.
    TListBoxItem* Item = P->ListBox()->ListItems(I);
    return Item->LocalToAbsolute(TPointF{Item->Width() / 2, Item->Height() / 2});
  }
};

TEST_F(DefaultPickerTest, ListOpensUnderTheEditWithTheCurrentItemInView) {
  // The popup takes its opacity from the edit it opens under.
  Edit->SetOpacity(0.75f);
  TDefaultListPicker* P = ShowList(20, 10, 8);
  TqvPopupListPicker* Popup = P->Popup();
  ASSERT_TRUE(P->IsShown());
  EXPECT_EQ(Log, (std::vector<std::string>{"show"}));
  TListBox* L = Popup->ListBox();
  EXPECT_EQ(L->Count(), 20);
  EXPECT_EQ(L->ItemIndex(), 10);
  EXPECT_EQ(Popup->Width(), Edit->Width());
  EXPECT_FLOAT_EQ(Popup->Opacity(), 0.75f);
  // The default item height of 19 counts the list's frame once.
  EXPECT_FLOAT_EQ(Popup->Height(), 8 * 19 + L->Height() - L->ClientHeight());
  // Rows 7 .. 14 are shown: row 7 at the top of the list's viewport.
  EXPECT_EQ(Popup->FirstVisibleItem(), 7);
  EXPECT_FLOAT_EQ(L->ViewportPosition().Y, L->ListItems(7)->Position()->Y());
  // The popup's form sits right under the edit.
  TRectF R = FormOf(Popup)->ScreenRect();
  TPointF EditBottomLeft = Edit->LocalToScreen(TPointF{0, Edit->Height()});
  // The form's screen position is rounded, so the edit's bottom-left corner is rounded before
  // comparing.
  EXPECT_FLOAT_EQ(R.Left, std::round(EditBottomLeft.X));
  EXPECT_FLOAT_EQ(R.Top, std::round(EditBottomLeft.Y));
  EXPECT_EQ(Popup->VerticalOffset(), 0);
  EXPECT_EQ(L->ItemHeight(), 0);

  P->Hide();
  EXPECT_FALSE(P->IsShown());
  // Hiding detaches the popup: its parent is cleared.
  EXPECT_EQ(Popup->Parent(), nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"show", "hide"}));
  P->Free();
}

// Row count 0 falls back to the default. A press only marks the item as selected and leaves the
// picker open. The release reports the value between "show" and "hide" and closes the picker.
TEST_F(DefaultPickerTest, PressAndReleaseOnTheListPicksTheItemAndCloses) {
  TDefaultListPicker* P = ShowList(5, 1, 0);
  TqvPopupListPicker* Popup = P->Popup();
  TPointF Pt = ItemPoint(Popup, 3);
  FormOf(Popup)->MouseDown(mbLeft, {ssLeft}, Pt.X, Pt.Y);
  EXPECT_TRUE(Popup->IsItemSelected());
  EXPECT_TRUE(P->IsShown());
  FormOf(Popup)->MouseUp(mbLeft, {}, Pt.X, Pt.Y);
  EXPECT_FALSE(P->IsShown());
  EXPECT_FALSE(Popup->IsItemSelected());
  EXPECT_EQ(Popup->Parent(), nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"show", "TListBox 3", "hide"}));
  P->Free();
}

// Home and End jump to the ends. Up at 0 and Down at 9 stay put. Left and Right move like Up and
// Down. Tab, Return and Escape close and keep the current index.
TEST_F(DefaultPickerTest, ListKeysMoveTheSelectionAndCloseKeepingIt) {
  struct {
    int Start;
    Word Key;
    int Index;
    bool Open;
  } Cases[] = {
      {5, vkHome, 0, true}, {5, vkEnd, 9, true},     {0, vkUp, 0, true},      {9, vkDown, 9, true},
      {5, vkUp, 4, true},   {5, vkLeft, 4, true},    {5, vkDown, 6, true},    {5, vkRight, 6, true},
      {5, vkTab, 5, false}, {5, vkReturn, 5, false}, {5, vkEscape, 5, false},
  };
  for (auto& C : Cases) {
    Log.clear();
    TDefaultListPicker* P = ShowList(10, C.Start, 4);
    Key(P->Popup(), C.Key);
    EXPECT_EQ(P->Popup()->ItemIndex(), C.Index) << "key " << C.Key << " from " << C.Start;
    EXPECT_EQ(P->IsShown(), C.Open) << "key " << C.Key << " from " << C.Start;
    // A move is reported once; no move, no report.
    std::vector<std::string> Expected{"show"};
    // Only a key that changed the index adds a value report.
    if (C.Index != C.Start) Expected.push_back("TListBox " + std::to_string(C.Index));
    if (!C.Open) Expected.push_back("hide");
    EXPECT_EQ(Log, Expected) << "key " << C.Key << " from " << C.Start;
    P->Free();
  }
}

// Both an index with no values and an index equal to the count show no selection (-1). The list is
// still filled.
TEST_F(DefaultPickerTest, ItemIndexPastTheValuesShowsNothingSelected) {
  // A new picker: no values, index 0.
  TDefaultListPicker* P = ShowList(0, 0, 0);
  EXPECT_TRUE(P->IsShown());
  EXPECT_EQ(P->Popup()->ItemIndex(), -1);
  P->Free();
  TDefaultListPicker* Q = ShowList(5, 5, 0);
  EXPECT_TRUE(Q->IsShown());
  EXPECT_EQ(Q->Popup()->ItemIndex(), -1);
  EXPECT_EQ(Q->Popup()->ListBox()->Count(), 5);
  Q->Free();
}

// Show on an open picker logs hide and then show, and picks up the three new values and the edit's
// width.
TEST_F(DefaultPickerTest, ShowingAnOpenPickerClosesAndReopensIt) {
  TDefaultListPicker* P = ShowList(5, 2, 0);
  TStringList* V = MakeValues(3);
  P->SetValues(V);
  V->Free();
  P->Show();
  EXPECT_TRUE(P->IsShown());
  EXPECT_EQ(P->Popup()->ListBox()->Count(), 3);
  EXPECT_EQ(P->Popup()->Width(), Edit->Width());
  EXPECT_EQ(Log, (std::vector<std::string>{"show", "hide", "show"}));
  // Setting the index while shown moves the list's selection too.
  P->SetItemIndex(0);
  EXPECT_EQ(P->Popup()->ItemIndex(), 0);
  P->Free();
}

TEST_F(DefaultPickerTest, APickerForgetsAFreedParentControl) {
  // The control a picker opens under may go first: the picker keeps no pointer to it, and
  // closes and frees as usual.
  TDefaultListPicker* P = ShowList(5, 2, 0);
  TqvPopupListPicker* Popup = P->Popup();
  // Edit is owned by Form. After Edit is freed, the pointer is cleared so the fixture keeps no
  // dangling pointer to it.
  Edit->Free();
  Edit = nullptr;
  EXPECT_EQ(P->Parent(), nullptr);
  EXPECT_EQ(P->Popup(), Popup);
  P->Hide();
  EXPECT_FALSE(P->IsShown());
  P->Free();

  // The same rules hold for the date-time picker. Only the current parent is watched: freeing the
  // old Box leaves the parent as Other, and freeing Other clears it.
  auto* C = dynamic_cast<TqvDefaultDateTimePicker*>(Service->CreateDateTimePicker());
  auto* Box = Create<TEdit>(Form);
  Box->SetParent(Form);
  C->SetParent(Box);
  C->Show();
  ASSERT_TRUE(C->IsShown());
  auto* Other = Create<TEdit>(Form);
  C->SetParent(Other);  // a parent replaced is no longer watched
  Box->Free();
  EXPECT_EQ(C->Parent(), Other);
  Other->Free();
  EXPECT_EQ(C->Parent(), nullptr);
  C->Hide();
  C->Free();
}

TEST_F(DefaultPickerTest, CalendarReportsEachChangeAndClosesOnASelectedDate) {
  auto* P = dynamic_cast<TqvDefaultDateTimePicker*>(Service->CreateDateTimePicker());
  ASSERT_TRUE(P);
  const TDateTime Day = EncodeDate(2026, 12, 14);
  P->SetDate(Day);
  P->SetFirstDayOfWeek(dowMonday);
  P->SetShowWeekNumbers(true);
  P->SetParent(Edit);
  Record(P);
  std::vector<TDateTime> Changes;
  TObject* ChangeSender = nullptr;
  // The lambda captures locals by reference; they live until the end of the test.
  P->OnDateChanged = [&](TObject* Sender, TDateTime D) {
    ChangeSender = Sender;
    Changes.push_back(D);
  };
  P->Show();
  ASSERT_TRUE(P->IsShown());
  TCalendar* Cal = P->Popup()->Calendar();
  EXPECT_EQ(Cal->Date(), Day);
  EXPECT_EQ(Cal->FirstDayOfWeek(), dowMonday);
  EXPECT_TRUE(Cal->WeekNumbers());
  // Opening the calendar does not count as a change.
  EXPECT_TRUE(Changes.empty());
  EXPECT_FLOAT_EQ(P->Popup()->Width(), Cal->Width());
  EXPECT_FLOAT_EQ(P->Popup()->Height(), Cal->Height());

  // The Right arrow moves the calendar one day on and reports once. The calendar is the sender,
  // and the picker stays open.
  Word K = vkRight;
  Char C = 0;
  Cal->KeyDown(K, C, {});
  EXPECT_TRUE(P->IsShown());
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], Day + 1);
  EXPECT_EQ(ChangeSender, Cal);

  // Return closes the picker without reporting the date a second time.
  K = vkReturn;
  Cal->KeyDown(K, C, {});
  EXPECT_FALSE(P->IsShown());
  EXPECT_EQ(P->Popup()->Parent(), nullptr);
  EXPECT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Log, (std::vector<std::string>{"show", "hide"}));

  // Escape in its form closes it as well.
  P->Show();
  // Escape sent to the popup form closes the calendar picker too.
  Key(P->Popup(), vkEscape);
  EXPECT_FALSE(P->IsShown());
  P->Free();
}

TEST_F(DefaultPickerTest, MetropolisStyleSetsRowHeightAndPutsTheCurrentItemOverTheEdit) {
  // The description targets both platforms, and the Metropolis check matches it.
  UseStyleTargeting("[ANDROID][METROPOLISUI]");
  ASSERT_TRUE(qvIsMetropolisUIStyle(Edit));
  TDefaultListPicker* P = ShowList(20, 10, 8);
  TqvPopupListPicker* Popup = P->Popup();
  TListBox* L = Popup->ListBox();
  // Each row becomes as tall as the edit.
  EXPECT_EQ(L->ItemHeight(), Edit->Height());
  // A set row height counts the list's frame (3 + 3) twice.
  ASSERT_FLOAT_EQ(L->Height() - L->ClientHeight(), 6);
  // Worked example: 8 rows of edit height, plus the 6-pixel frame counted twice (12).
  EXPECT_FLOAT_EQ(Popup->Height(), 8 * Edit->Height() + 12);
  // A negative offset larger than the edit's height lifts the popup above the edit.
  EXPECT_LT(Popup->VerticalOffset(), -Edit->Height());
  // The current item's top lies on the edit's top, on the screen.
  TListBoxItem* Current = L->ListItems(10);
  TPointF ItemTop = FormOf(Popup)->ClientToScreen(Current->LocalToAbsolute(TPointF{0, 0}));
  // Allows half a pixel for rounding the form's position.
  EXPECT_NEAR(ItemTop.Y, Edit->LocalToScreen(TPointF{0, 0}).Y, 0.5);
  P->Free();
}

TEST_F(DefaultPickerTest, OtherStyleDescriptionsChangeNothing) {
  UseStyleTargeting("[ANDROID]");
  EXPECT_FALSE(qvIsMetropolisUIStyle(Edit));
  // A null control never counts as the Metropolis style.
  EXPECT_FALSE(qvIsMetropolisUIStyle(nullptr));
  TDefaultListPicker* P = ShowList(20, 10, 8);
  TListBox* L = P->Popup()->ListBox();
  EXPECT_EQ(L->ItemHeight(), 0);
  EXPECT_EQ(P->Popup()->VerticalOffset(), 0);
  // The items' own height counts the list's frame once.
  ASSERT_FLOAT_EQ(L->Height() - L->ClientHeight(), 6);
  // Worked example: 8 default rows of 19, plus the frame of 6 counted once.
  EXPECT_FLOAT_EQ(P->Popup()->Height(), 8 * 19 + 6);
  P->Free();
}

}  // namespace pickertest
