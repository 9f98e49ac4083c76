// The date/time edit's value exchange: Data, BindValue, the class conversions, reporting to the
// edit link, and date and date-time edits bound to an in-memory data set end to end.
#include "DateTimeTestUtil.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "bind/qvBindEditors.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Variants.h"

using namespace fmx;
using namespace qv;
using namespace dttest;

namespace {

class Binding : public TDateTimeTest {};

TEST_F(Binding, DataTakesDatesTextsEventsAndEmptiness) {
  auto* E = NewEdit(u"dd/mm/yyyy");
  E->SetData(TValue::FromDateTime(D(2024, 5, 1)));
  EXPECT_EQ(E->Text(), u"01/05/2024");
  EXPECT_EQ(E->GetData().AsExtended(), D(2024, 5, 1));
  E->SetData(TValue(String(u"6/2/2024")));  // a text that is a date (US order)
  EXPECT_EQ(E->DateTime(), D(2024, 6, 2));
  int Changes = 0;
  E->SetData(TValue::From<TNotifyEvent>([&](TObject*) { ++Changes; }));
  EXPECT_EQ(E->DateTime(), D(2024, 6, 2));  // an event is attached, the value stays
  E->SetText(u"x");
  EXPECT_EQ(Changes, 1);
  E->OnChange = nullptr;
  E->SetData(TValue(String(u"abc")));  // no date: cleared, the text as it came
  EXPECT_EQ(E->DateTime(), 0);
  EXPECT_EQ(E->Text(), u"abc");
  E->SetData(TValue());
  EXPECT_EQ(E->Text(), u"");
}

TEST_F(Binding, BindValueReadsAndWritesTheValue) {
  auto* E = NewEdit(u"", qvDTEdtDateTime);
  E->SetDateTime(D(2024, 3, 5) + T(10, 30));
  EXPECT_EQ(E->GetBindValue().AsString(), u"3/5/2024 10:30:00 AM");
  E->SetDateTime(D(2024, 3, 5));
  EXPECT_EQ(E->GetBindValue().AsString(), u"3/5/2024");  // midnight: the date alone
  E->SetBindValue(Variant(String(u"4/6/2024 1:00:00 PM")));
  EXPECT_EQ(E->DateTime(), D(2024, 4, 6) + T(13, 0));
  E->SetBindValue(Variant::FromDateTime(D(2024, 7, 1)));
  EXPECT_EQ(E->DateTime(), D(2024, 7, 1));
  EXPECT_THROW(E->SetBindValue(Variant(String(u"no date"))), EConvertError);
  EXPECT_EQ(E->DateTime(), D(2024, 7, 1));
  // A trailing comma of a short date format set after start-up does not reach the binding.
  FormatSettings.ShortDateFormat = u"M/d/yyyy,";
  EXPECT_EQ(E->GetBindValue().AsString(), u"7/1/2024");
  FormatSettings.ShortDateFormat = u"M/d/yyyy";
  // Unbound, the empty text empties the edit; the value reads as the text of 0.
  E->SetBindValue(Variant(String()));
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(E->GetBindValue().AsString(), DateTimeToStr(0));
  // Bound, the cleared state reads as the empty text.
  Bind(E);
  E->SetBindValue(Variant(String()));
  EXPECT_EQ(E->GetBindValue().AsString(), u"");
  EXPECT_EQ(E->DateTime(), 0);
  E->SetBindValue(Variant::FromDateTime(D(2024, 7, 1)));
  E->SetBindValue(Variant::Null());  // a null field clears as the empty text does
  EXPECT_EQ(E->Text(), u"");
  EXPECT_EQ(E->GetBindValue().AsString(), u"");
}

TEST_F(Binding, ClassConversions) {
  TDateTime Out = 0;
  EXPECT_FALSE(TqvCalendarEdit::ValueToDate(TValue(), Out));
  EXPECT_TRUE(TqvCalendarEdit::ValueToDate(TValue::FromDateTime(45000.5), Out));
  EXPECT_EQ(Out, 45000.5);
  EXPECT_TRUE(TqvCalendarEdit::ValueToDate(TValue(String(u"12/24/2024")), Out));
  EXPECT_EQ(Out, D(2024, 12, 24));
  EXPECT_FALSE(TqvCalendarEdit::ValueToDate(TValue(String(u"soon")), Out));
  for (const TValue& V : {TValue(), TValue(0), TValue(String(u"soon"))})
    EXPECT_EQ(TqvCalendarEdit::ValueToString(V, qvDTEdtDate, qvdfShort, u""), u"");
  EXPECT_EQ(TqvCalendarEdit::ValueToString(TValue::FromDateTime(D(2024, 3, 5) + T(9, 0)), qvDTEdtDate, qvdfShort, u""),
            u"3/5/2024");
}

TEST_F(Binding, SetModifiedTellsAnEditingLinkOnce) {
  auto* E = NewEdit();
  int Typing = 0;
  E->OnTyping = [&](TObject*) { ++Typing; };
  E->SetModified(true);  // unbound: only the typing notification
  EXPECT_EQ(Typing, 1);
  TRecordingEditLink* Link = Bind(E);
  E->SetModified(true);  // not editing: nothing to tell
  EXPECT_TRUE(Link->Calls.empty());
  Link->Editing = true;
  E->SetModified(true);
  E->SetModified(false);
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"modified"}));
  EXPECT_TRUE(E->IsDataBound());
  EXPECT_FALSE(E->IsDateOnlyField());
  // EnableEdit: asks to edit and resets a link that agrees without editing.
  Link->Calls.clear();
  Link->Editing = false;
  Link->AllowEdit = true;
  E->EnableEdit();
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"edit"}));
  Link->Calls.clear();
  Link->AllowEdit = false;
  E->EnableEdit();
  EXPECT_EQ(Link->Calls, (std::vector<std::string>{"edit"}));
  Link->ReadOnly = true;
  Link->Calls.clear();
  E->EnableEdit();
  EXPECT_TRUE(Link->Calls.empty());
}

// Two records with a date and a date-time, and one with neither.
class BoundEdits : public TDateTimeTest {
 protected:
  void SetUp() override {
    TDateTimeTest::SetUp();
    InitializeUnit(Unit_qvBindEditors());  // registers the edit's bound member
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"Day", ftDate);
    Data->FieldDefs()->Add(u"Stamp", ftDateTime);
    Data->CreateDataSet();
    Data->AppendRecord({Variant::FromDateTime(D(2024, 1, 2)), Variant::FromDateTime(D(2024, 1, 2) + T(8, 30))});
    Data->AppendRecord({Variant::FromDateTime(D(2025, 2, 3)), Variant::FromDateTime(D(2025, 2, 3) + T(17, 45))});
    Data->AppendRecord({Variant::Null(), Variant::Null()});
    Data->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);
    Bindings = Create<TBindingsList>(Form);
  }
  TLinkControlToField* Link(TComponent* Control, const String& Field) {
    auto* L = Create<TLinkControlToField>(Bindings);
    L->SetDataSource(Source);
    L->SetFieldName(Field);
    L->SetControl(Control);
    L->SetActive(true);
    return L;
  }
  TMemDataSet* Data = nullptr;
  TBindSourceDB* Source = nullptr;
  TBindingsList* Bindings = nullptr;
};

TEST_F(BoundEdits, FollowTheRecordAndShowNullsEmpty) {
  auto* Day = NewEdit(u"dd/mm/yyyy");
  auto* Stamp = NewEdit(u"dd/mm/yyyy hh:nn", qvDTEdtDateTime);
  Link(Day, u"Day");
  Link(Stamp, u"Stamp");
  EXPECT_EQ(Day->Text(), u"02/01/2024");
  EXPECT_EQ(Stamp->Text(), u"02/01/2024 08:30");
  Data->Next();
  EXPECT_EQ(Day->Text(), u"03/02/2025");
  EXPECT_EQ(Stamp->DateTime(), D(2025, 2, 3) + T(17, 45));
  Data->Next();
  EXPECT_EQ(Day->Text(), u"");
  EXPECT_EQ(Stamp->Text(), u"");
  EXPECT_EQ(Day->DateTime(), 0);
  Data->First();
  EXPECT_EQ(Stamp->Text(), u"02/01/2024 08:30");
}

}  // namespace
