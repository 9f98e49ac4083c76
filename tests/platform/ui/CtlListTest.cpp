// The scroll box, the list box and the calendar: content under a viewport with bars, items and
// their selection, days and their picking.
#include "CtlTestUtil.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Calendar.h"
#include "platform/ui/CalendarMath.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"

using namespace fmx;
using namespace ctltest;

namespace {

// The fixture adds nothing to TCtlTest; it only groups the scroll box, list box and calendar
// tests.
class Lists : public TCtlTest {};

// --- scroll box ----------------------------------------------------------------------------------

TEST_F(Lists, ScrollBoxRoutesChildrenAndScrollsItsContent) {
  auto* B = Add<TScrollBox>(0, 0, 200, 100);
  auto* Inner = Create<TButton>(Form);
  // A child given the box as parent is moved into the box's Content, and ContentBounds covers from
  // the origin to its far corner: 10 + 50 = 60 wide and 250 + 50 = 300 high.
  Inner->SetParent(B);
  Inner->SetBounds(10, 250, 50, 50);  // lower than the viewport
  EXPECT_EQ(Inner->Parent(), B->Content());
  EXPECT_TRUE(coretest::SameRect(B->ContentBounds(), {0, 0, 60, 300}));
  TScrollBar* V = B->VScrollBar();
  ASSERT_NE(V, nullptr);
  EXPECT_TRUE(V->Visible());
  EXPECT_FALSE(B->HScrollBar()->Visible());
  float VH = B->ClientHeight();
  EXPECT_FLOAT_EQ(VH, 100);
  // The bar works in content units: Max is the content height of 300, and ViewportSize is the 100
  // units that are visible.
  EXPECT_FLOAT_EQ(V->Max(), 300);
  EXPECT_FLOAT_EQ(V->ViewportSize(), VH);
  // The bar moves the content; ScrollBy moves it the other way round.
  V->SetValue(120);
  EXPECT_FLOAT_EQ(B->ViewportPosition().Y, 120);
  // Moving the viewport down by 120 moves the content up by the same amount.
  EXPECT_FLOAT_EQ(B->Content()->Position()->Y(), -120);
  // ScrollBy(0, 20) moves the viewport back up by 20 (from 120 to 100), the opposite of the bar's
  // direction.
  B->ScrollBy(0, 20);
  EXPECT_FLOAT_EQ(V->Value(), 100);
  // The largest position is the content height less the viewport: 300 - 100 = 200.
  B->SetViewportPosition({0, 999});  // clamped to the content
  EXPECT_FLOAT_EQ(B->ViewportPosition().Y, 300 - VH);
  bool Handled = false;
  // A wheel delta of +120 moves toward the top by a fifth of the 100-unit viewport, from 200 to
  // 180, and marks the event handled.
  B->MouseWheel({}, 120, Handled);  // one notch up: a fifth of the viewport
  EXPECT_TRUE(Handled);
  EXPECT_FLOAT_EQ(B->ViewportPosition().Y, 300 - VH - 20);
  // Content that fits hides the bar again.
  Inner->SetBounds(10, 10, 50, 50);
  EXPECT_FALSE(B->VScrollBar()->Visible());
  EXPECT_FLOAT_EQ(B->ViewportPosition().Y, 0);
}

TEST_F(Lists, ScrollBoxTakesBarsAndViewportFromItsStyle) {
  // The style provides a 10-wide bar aligned to the right and a 'content' layout; the box looks
  // both up by these style names.
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'scrollboxstyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      Align = Right
      Width = 10
      Orientation = Vertical
    end
    object TLayout
      StyleName = 'content'
      Align = Client
    end
  end
end
)"));
  auto* B = Add<TScrollBox>(0, 0, 200, 100);
  auto* Inner = Create<TButton>(Form);
  Inner->SetParent(B);
  Inner->SetBounds(0, 0, 50, 400);
  B->ApplyStyleLookup();
  TScrollBar* V = B->VScrollBar();
  ASSERT_NE(V, nullptr);
  EXPECT_NE(V->Parent(), B);  // the style's bar, inside the style
  // The styled bar takes its 10 units from the 200-wide box, leaving a client width of 190.
  EXPECT_FLOAT_EQ(B->ClientWidth(), 190);
  EXPECT_FLOAT_EQ(V->Max(), 400);
  V->SetValue(50);
  EXPECT_FLOAT_EQ(B->Content()->Position()->Y(), -50);
}

TEST_F(Lists, CloneOfScrollBoxAndEditKeepsTheirInnerChildren) {
  auto* B = Add<TScrollBox>(0, 0, 200, 100);
  auto* Inner = Create<TButton>(Form);
  Inner->SetParent(B);
  Inner->SetText(u"inside");
  // TFreeLater frees the clone when the scope ends; the clone is expected to keep the inner button
  // under its own Content.
  auto* Copy = dynamic_cast<TScrollBox*>(B->Clone(Form));
  ASSERT_NE(Copy, nullptr);
  coretest::TFreeLater Free{Copy};
  ASSERT_EQ(Copy->Content()->ChildrenCount(), 1);
  auto* InnerCopy = dynamic_cast<TButton*>(Copy->Content()->Child(0));
  ASSERT_NE(InnerCopy, nullptr);
  EXPECT_EQ(InnerCopy->Text(), u"inside");

  auto* E = Add<TEdit>(0, 0, 100, 22);
  Create<TClearEditButton>(Form)->SetParent(E);
  auto* ECopy = dynamic_cast<TEdit*>(E->Clone(Form));
  ASSERT_NE(ECopy, nullptr);
  coretest::TFreeLater FreeE{ECopy};
  // The clone of the edit keeps its button in the buttons area, so ButtonsCount stays at 1.
  EXPECT_EQ(ECopy->ButtonsCount(), 1);
}

TEST_F(Lists, ListBoxAndEditWithTheBuiltInStyle) {
  // A null style selects the built-in default style.
  TStyleManager::SetStyle(nullptr);  // the default style
  auto* L = Add<TListBox>(0, 0, 100, 60);
  L->Items()->AddStrings(std::vector<String>{u"a", u"b"});
  L->ApplyStyleLookup();
  ASSERT_NE(L->ResourceLink(), nullptr);
  // Two items fit in the 60-high box; adding six more shows the bar, which narrows ClientWidth,
  // and the items narrow with it.
  EXPECT_FALSE(L->VScrollBar()->Visible());  // everything fits
  float Full = L->ClientWidth();
  for (int I = 0; I < 6; ++I) L->Items()->Add(u"more");
  EXPECT_TRUE(L->VScrollBar()->Visible());
  EXPECT_LT(L->ClientWidth(), Full);  // the bar takes its room from the viewport
  EXPECT_FLOAT_EQ(L->ListItems(0)->Width(), L->ClientWidth());

  auto* E = Add<TEdit>(0, 100, 120, 22);
  Create<TClearEditButton>(Form)->SetParent(E);
  E->ApplyStyleLookup();
  ASSERT_NE(E->ResourceLink(), nullptr);
  EXPECT_GT(E->ButtonsContent()->Width(), 0);  // the style's buttons area fits its button
  // The text area must end before the clear button; the +1 allows for rounding.
  EXPECT_LT(E->GetTextContentRect().Right, 120 - E->Buttons(0)->Width() + 1);
}

// --- list box ------------------------------------------------------------------------------------

TEST_F(Lists, ListBoxStacksItemsAndSelects) {
  auto* L = Add<TListBox>(10, 10, 120, 60);
  L->Items()->AddStrings(std::vector<String>{u"one", u"two", u"three", u"four", u"five"});
  ASSERT_EQ(L->Count(), 5);
  EXPECT_EQ(L->ListItems(2)->Text(), u"three");
  // Items are stacked at 19 units each, so item 3 starts at 3 × 19 = 57.
  EXPECT_FLOAT_EQ(L->ListItems(3)->Position()->Y(), 57);  // 19 each
  EXPECT_FLOAT_EQ(L->ListItems(0)->Width(), L->ClientWidth());
  std::vector<int> Changes;
  L->OnChange = [&](TObject*) { Changes.push_back(L->ItemIndex()); };
  L->SetItemIndex(1);
  EXPECT_TRUE(L->ListItems(1)->IsSelected());
  // Item 4 ends at 4 × 19 + 19 = 95, and selecting it scrolls just far enough to bring that bottom
  // edge to the bottom of the viewport.
  L->SetItemIndex(4);  // scrolled into view
  EXPECT_FALSE(L->ListItems(1)->IsSelected());
  EXPECT_FLOAT_EQ(L->ViewportPosition().Y, 95 - L->ClientHeight());
  // An out-of-range index clears the selection, and OnChange still fires, reporting -1.
  L->SetItemIndex(9);  // out of range: nothing selected
  EXPECT_EQ(L->ItemIndex(), -1);
  EXPECT_EQ(L->Selected(), nullptr);
  EXPECT_EQ(Changes, (std::vector<int>{1, 4, -1}));
  // With a height of 10, item 3 moves to 30.
  L->SetItemHeight(10);
  EXPECT_FLOAT_EQ(L->ListItems(3)->Position()->Y(), 30);
  // Deleting a string from Items also removes its item, so index 7 is out of range and throws.
  L->Items()->Delete(0);
  EXPECT_EQ(L->Items()->Strings(0), u"two");
  EXPECT_THROW(L->ListItems(7), EListError);
}

TEST_F(Lists, ListBoxReadsItsItemsFromAFormFile) {
  // The two strings of Items.Strings come first, and the child TListBoxItem "blue" is added after
  // them as item 2; ItemIndex 1 selects "green".
  TForm* F = coretest::ReadForm(R"(object Form1: TForm
  object ListBox1: TListBox
    Items.Strings = (
      'red'
      'green')
    ItemIndex = 1
    object ListBoxItem1: TListBoxItem
      Text = 'blue'
    end
  end
end
)");
  coretest::TFreeLater Free{F};
  auto* L = coretest::Find<TListBox>(F, "ListBox1");
  ASSERT_TRUE(L);
  ASSERT_EQ(L->Count(), 3);
  EXPECT_EQ(L->Items()->Strings(2), u"blue");
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_TRUE(L->ListItems(1)->IsSelected());
}

TEST_F(Lists, ListBoxClickSelectsAndClicksTheItem) {
  auto* L = Add<TListBox>(10, 10, 120, 100);
  L->Items()->AddStrings(std::vector<String>{u"a", u"b", u"c"});
  int ItemClicks = 0, Downs = 0;
  L->ListItems(1)->OnClick = [&](TObject*) { ++ItemClicks; };
  L->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, float, float) { ++Downs; };
  // The list starts at y 10 and its rows are 19 high, so y 10 + 19 + 5 lies inside row 1 ("b").
  Form->Click(20, 10 + 19 + 5);  // on "b"
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_EQ(ItemClicks, 1);
  EXPECT_EQ(Downs, 1);  // the list box itself receives the press
  L->SetFocus();
  Word K = vkDown;
  Char Ch = 0;
  // Down moves from 1 to 2, and Home goes to the first item.
  Form->KeyDown(K, Ch, {});
  EXPECT_EQ(L->ItemIndex(), 2);
  K = vkHome;
  Form->KeyDown(K, Ch, {});
  EXPECT_EQ(L->ItemIndex(), 0);
  L->SetShowCheckboxes(true);
  // x 15 is 5 units into the list, where the check box sits, and y 10 + 38 + 5 lies inside row 2
  // ("c").
  Form->Click(15, 10 + 38 + 5);  // on the check box of "c"
  EXPECT_TRUE(L->ListItems(2)->IsChecked());
}

TEST_F(Lists, ListBoxPaintsTheSelection) {
  auto* L = Add<TListBox>(0, 0, 100, 60);
  L->Items()->AddStrings(std::vector<String>{u"a", u"b"});
  auto Before = PaintOf(L);
  L->SetItemIndex(1);
  auto After = PaintOf(L);
  // (80, 28) lies inside row 1 (19 to 38); it is white until that row is selected.
  EXPECT_EQ(Before->GetPixel(80, 28), TAlphaColors::White);
  EXPECT_EQ(After->GetPixel(80, 28), 0xFFCCE4F7u);
}

// --- calendar ------------------------------------------------------------------------------------

TEST_F(Lists, CalendarMovesWithKeysAndReportsChanges) {
  using namespace CalendarMath;
  auto* C = Add<TCalendar>(0, 0, 182, 160);
  int Changes = 0, Selected = 0;
  C->OnChange = [&](TObject*) { ++Changes; };
  C->OnDateSelected = [&](TObject*) { ++Selected; };
  // Trace from 31 Jan 2024: PageDown goes to the next month, clamped to Feb 29; Right gives Mar 1;
  // Up goes back 7 days to Feb 23; End gives the month's last day; Home gives its first;
  // Ctrl+PageUp goes back a year to 1 Feb 2023; Down goes forward 7 days to Feb 8; Left gives Feb
  // 7.
  C->SetDate(EncodeDay(2024, 1, 31));
  struct {
    Word Key;
    TShiftState Shift;
    int Y, M, D;
  } Cases[] = {{vkNext, {}, 2024, 2, 29}, {vkRight, {}, 2024, 3, 1}, {vkUp, {}, 2024, 2, 23},
               {vkEnd, {}, 2024, 2, 29},  {vkHome, {}, 2024, 2, 1},  {vkPrior, {ssCtrl}, 2023, 2, 1},
               {vkDown, {}, 2023, 2, 8},  {vkLeft, {}, 2023, 2, 7}};
  for (auto& K : Cases) {
    Word Key = K.Key;
    Char Ch = 0;
    C->KeyDown(Key, Ch, K.Shift);
    EXPECT_EQ(C->Date(), EncodeDay(K.Y, K.M, K.D)) << K.Key;
    // Every navigation key is consumed, so the key comes back cleared.
    EXPECT_EQ(Key, 0);
  }
  // There are nine changes: SetDate plus the eight keys, each of which lands on a different day
  // from the one before.
  EXPECT_EQ(Changes, 9);
  // A fractional part does not change the day, so no change is reported.
  C->SetDate(C->Date() + 0.5);  // the same day: no change
  EXPECT_EQ(Changes, 9);
  Word Key = vkReturn;
  Char Ch = 0;
  C->KeyDown(Key, Ch, {});
  EXPECT_EQ(Selected, 1);
}

TEST_F(Lists, CalendarGridStartsOnTheChosenWeekdayAndPicksByMouse) {
  using namespace CalendarMath;
  auto* C = Add<TCalendar>(0, 0, 182, 160);
  C->SetDate(EncodeDay(2024, 3, 15));
  // 1 Mar 2024 is a Friday, so a Sunday-first grid starts on Feb 25 and a Monday-first grid on Feb
  // 26.
  EXPECT_EQ(C->GridFirstDay(), EncodeDay(2024, 2, 25));  // the locale's weeks start on Sunday
  C->SetFirstDayOfWeek(dowMonday);
  EXPECT_EQ(C->GridFirstDay(), EncodeDay(2024, 2, 26));
  int Selected = 0;
  C->OnDateSelected = [&](TObject*) { ++Selected; };
  // Cell 10 of the grid: the third row's fourth day (Thursday 7 Mar).
  TRectF R = C->DayRect(10);
  TPointF Mid = R.CenterPoint();
  Form->Click(Mid.X, Mid.Y);
  EXPECT_EQ(C->Date(), EncodeDay(2024, 3, 7));
  EXPECT_EQ(Selected, 1);
  // The next-month arrow keeps the day of the month, moving the date to Apr 7, and does not fire
  // OnDateSelected.
  Form->Click(C->NextMonthRect().CenterPoint().X, C->NextMonthRect().CenterPoint().Y);
  EXPECT_EQ(C->Date(), EncodeDay(2024, 4, 7));
  EXPECT_EQ(Selected, 1);  // changing the month picks nothing
  C->SetTodayDefault(true);
  // With TodayDefault set, a date of 0 becomes today, truncated to the whole day.
  C->SetDate(0);
  EXPECT_EQ(C->Date(), std::trunc(TPlatformClock::Now()));
}

TEST_F(Lists, CalendarFillsItsStyledDaysList) {
  using namespace CalendarMath;
  // With a 'days' list box in its style, the calendar shows its grid as items of that list.
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'calendarstyle'
    object TListBox
      StyleName = 'days'
      Align = Client
    end
  end
end
)"));
  auto* C = Add<TCalendar>(0, 0, 182, 160);
  C->SetFirstDayOfWeek(dowMonday);
  C->SetDate(EncodeDay(2024, 3, 15));
  C->ApplyStyleLookup();
  TCustomListBox* Days = C->Days();
  ASSERT_NE(Days, nullptr);
  // 42 cells is six weeks of seven days; the first cell shows the 26 of February.
  ASSERT_EQ(Days->Count(), 42);
  EXPECT_EQ(Days->ListItems(0)->Text(), u"26");
  // Mar 1 is cell 4, so Mar 15 is cell 4 + 14 = 18.
  EXPECT_EQ(Days->ItemIndex(), 18);  // 15 Mar
  int Changes = 0;
  C->OnChange = [&](TObject*) { ++Changes; };
  // Picking cell 11 (4 + 7, Mar 8) in the list sets the calendar's date and fires its OnChange
  // once.
  Days->SetItemIndex(11);  // the user picks 8 Mar in the list
  EXPECT_EQ(C->Date(), EncodeDay(2024, 3, 8));
  EXPECT_EQ(Changes, 1);
  // 1 Apr 2024 is a Monday, so the refilled Monday-first grid begins on it, with item 0 showing
  // "1" and selected.
  C->SetDate(EncodeDay(2024, 4, 1));  // a new month refills the list
  EXPECT_EQ(Days->ListItems(0)->Text(), u"1");
  EXPECT_EQ(Days->ItemIndex(), 0);
}

TEST_F(Lists, CalendarPaintsTheSelectedDay) {
  using namespace CalendarMath;
  auto* C = Add<TCalendar>(0, 0, 182, 160);
  C->SetDate(EncodeDay(2024, 3, 15));
  auto B = PaintOf(C);
  // The cell index is the day's offset from the grid's first day; pixels are probed 2 units inside
  // a cell to stay clear of its edges.
  int Index = EncodeDay(2024, 3, 15) - C->GridFirstDay();
  TRectF R = C->DayRect(Index);
  EXPECT_EQ(B->GetPixel(static_cast<int>(R.Left) + 2, static_cast<int>(R.Top) + 2), 0xFF2A7FD4u);
  TRectF Other = C->DayRect(Index + 1);
  EXPECT_EQ(B->GetPixel(static_cast<int>(Other.Left) + 2, static_cast<int>(Other.Top) + 2), TAlphaColors::White);
  // A style without a days list gives the frame; the calendar still draws its month over it.
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'calendarstyle'
    object TRectangle
      StyleName = 'background'
      Align = Contents
      Fill.Color = claLightyellow
    end
  end
end
)"));
  // StyleChanged applies the new style. The light-yellow background replaces the white of the
  // empty cells, but the selected day keeps its colour.
  C->StyleChanged();
  auto Styled = PaintOf(C);
  ASSERT_NE(C->ResourceLink(), nullptr);
  EXPECT_EQ(Styled->GetPixel(static_cast<int>(R.Left) + 2, static_cast<int>(R.Top) + 2), 0xFF2A7FD4u);
  EXPECT_EQ(Styled->GetPixel(static_cast<int>(Other.Left) + 2, static_cast<int>(Other.Top) + 2),
            TAlphaColors::Lightyellow);
}

}  // namespace
