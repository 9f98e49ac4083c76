// The views' connection to their data: each event once for both kinds of source, the record
// answers alike for a data set and an object bind source, and the one field conversion that the
// binding and the layout grid's cells share.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <limits>

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"
#include "scrollgrid/qvViewSource.h"
#include "platform/ui/Forms.h"

namespace {

using namespace fmx;
using namespace qv;

struct TEvents {
  int ActiveOn = 0, ActiveOff = 0, Data = 0, Scrolled = 0, Editing = 0, Record = 0, Layout = 0;
  bool operator==(const TEvents&) const = default;
};

std::ostream& operator<<(std::ostream& O, const TEvents& E) {
  return O << "{on " << E.ActiveOn << ", off " << E.ActiveOff << ", data " << E.Data << ", scrolled " << E.Scrolled
           << ", editing " << E.Editing << ", record " << E.Record << ", layout " << E.Layout << "}";
}

class TCountingClient : public IqvViewSourceClient {
 public:
  void SourceActiveChanged(bool Active) override { ++(Active ? E.ActiveOn : E.ActiveOff); }
  void SourceDataChanged() override { ++E.Data; }
  void SourceScrolled(int Distance) override {
    ++E.Scrolled;
    Scrolled += Distance;
  }
  void SourceEditingChanged() override { ++E.Editing; }
  void SourceRecordChanged(TField*) override { ++E.Record; }
  void SourceLayoutChanged() override { ++E.Layout; }
  TEvents E;
  int Scrolled = 0;  // the distances reported, summed
};

// What one plain data link on the same data source hears: the events a view must get, once each.
class TCountingLink : public TDataLink {
 public:
  TEvents E;

 protected:
  void ActiveChanged() override { ++(Active() ? E.ActiveOn : E.ActiveOff); }
  void DataSetChanged() override { ++E.Data; }
  void DataSetScrolled(int) override { ++E.Scrolled; }
  void EditingChanged() override { ++E.Editing; }
  void RecordChanged(TField*) override { ++E.Record; }
  void LayoutChanged() override { ++E.Layout; }
};

class ViewSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = Create<TForm>(nullptr);
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"ID", ftInteger);
    Data->FieldDefs()->Add(u"Name", ftString, 20);
    Data->CreateDataSet();
    for (int I = 1; I <= 10; ++I) Data->AppendRecord({Variant(I), Variant(String(u"N") + IntToStr(I))});
    Data->First();
    DB = Create<TBindSourceDB>(Form);
    DB->SetDataSet(Data);
    Proto = Create<TPrototypeBindSource>(Form);
    Proto->AddField(u"Count", TGeneratorFieldType::ftInteger);
    Proto->SetRecordCount(10);
    Proto->SetOnGenerateValue([](TObject*, const TGeneratorFieldDef*, int Record, TValue& Value) {
      Value = TValue::From<int32_t>(Record * 10);
    });
    Proto->SetActive(true);
    Source = std::make_unique<TqvViewSource>(Form, &Client);
  }
  void TearDown() override {
    Source.reset();
    Form->Free();
  }

  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TBindSourceDB* DB = nullptr;
  TPrototypeBindSource* Proto = nullptr;
  TCountingClient Client;
  std::unique_ptr<TqvViewSource> Source;
};

// Over a data set the view hears exactly what one data link hears, although the bind source's
// controller reports the same changes as well.
TEST_F(ViewSourceTest, DataSetEventsArriveOnceEach) {
  Source->SetSource(DB);
  EXPECT_EQ(Client.E, (TEvents{.ActiveOn = 1}));
  TCountingLink Reference;
  Reference.SetDataSource(DB->DataSource());
  struct TStep {
    const char* Name;
    std::function<void()> Act;
  };
  const std::vector<TStep> Steps = {
      {"Next", [&] { Data->Next(); }},       {"MoveBy", [&] { Data->MoveBy(4); }},
      {"Last", [&] { Data->Last(); }},       {"First", [&] { Data->First(); }},
      {"Edit", [&] { Data->Edit(); }},       {"SetValue", [&] { Data->FieldByName(u"Name")->SetAsString(u"changed"); }},
      {"Post", [&] { Data->Post(); }},       {"Insert", [&] { Data->Insert(); }},
      {"Cancel", [&] { Data->Cancel(); }},   {"Delete", [&] { Data->Delete(); }},
      {"Refresh", [&] { Data->Refresh(); }}, {"Close", [&] { Data->Close(); }},
      {"Open", [&] { Data->Open(); }},
  };
  for (const TStep& S : Steps) {
    Client.E = Reference.E = TEvents();
    S.Act();
    EXPECT_EQ(Client.E, Reference.E) << S.Name;
  }
  Reference.SetDataSource(nullptr);
}

TEST_F(ViewSourceTest, ObjectSourceEventsArriveOnceEach) {
  Source->SetSource(Proto);
  EXPECT_EQ(Client.E, (TEvents{.ActiveOn = 1}));
  Client.E = TEvents();
  Proto->SetItemIndex(3);
  EXPECT_EQ(Client.E, (TEvents{.Scrolled = 1}));
  Client.E = TEvents();
  Proto->SetActive(false);
  EXPECT_EQ(Client.E.ActiveOff, 1);
  EXPECT_EQ(Client.E.ActiveOn, 0);
  Client.E = TEvents();
  Proto->SetActive(true);
  EXPECT_EQ(Client.E.ActiveOn, 1);
  EXPECT_EQ(Client.E.ActiveOff, 0);
}

// Activation is a change of state: giving the same source again, or another active one, reports
// nothing; leaving an active source for none reports it inactive once.
TEST_F(ViewSourceTest, ActivationIsReportedOnlyWhenItChanges) {
  Source->SetSource(DB);
  Source->SetSource(DB);
  Source->SetSource(Proto);
  EXPECT_EQ(Client.E, (TEvents{.ActiveOn = 1}));
  EXPECT_EQ(Source->DataLink()->DataSource(), nullptr);  // no former data set stays on show
  Source->SetSource(nullptr);
  EXPECT_EQ(Client.E, (TEvents{.ActiveOn = 1, .ActiveOff = 1}));
  // The data source's events no longer reach the view.
  Client.E = TEvents();
  Data->Next();
  Proto->SetItemIndex(5);
  EXPECT_EQ(Client.E, TEvents());
}

// A freed source is let go of, even when the view did not hand the connection nil: nothing dangles,
// and the next source's activation is reported after the lost one's end.
TEST_F(ViewSourceTest, FreedSourceIsForgotten) {
  Source->SetSource(DB);
  DB->Free();
  DB = nullptr;
  EXPECT_EQ(Source->Source(), nullptr);
  EXPECT_EQ(Source->DataLink()->DataSource(), nullptr);
  EXPECT_FALSE(Source->Active());
  EXPECT_NO_THROW(Source->First());
  EXPECT_EQ(Source->RecNo(), 0);
  Client.E = TEvents();
  Source->SetSource(Proto);
  EXPECT_EQ(Client.E, (TEvents{.ActiveOn = 1, .ActiveOff = 1}));
}

// Record number, count, state and moves answer alike for a data set and an object bind source.
TEST_F(ViewSourceTest, BothKindsOfSourceAnswerAlike) {
  for (TBaseLinkingBindSource* S : std::initializer_list<TBaseLinkingBindSource*>{DB, Proto}) {
    SCOPED_TRACE(S == DB ? "data set" : "object source");
    Source->SetSource(S);
    EXPECT_TRUE(Source->Active());
    EXPECT_EQ(Source->IsObjectSource(), S == Proto);
    EXPECT_EQ(Source->RecordCount(), 10);
    Source->First();
    EXPECT_EQ(Source->RecNo(), 1);
    EXPECT_TRUE(Source->Bof());
    Source->Next();
    EXPECT_EQ(Source->RecNo(), 2);
    EXPECT_EQ(Source->MoveBy(3), 3);
    EXPECT_EQ(Source->RecNo(), 5);
    EXPECT_EQ(Source->MoveBy(100), 5);  // stops at the last record
    EXPECT_EQ(Source->RecNo(), 10);
    Source->Prior();
    EXPECT_EQ(Source->RecNo(), 9);
    Source->Last();
    EXPECT_EQ(Source->RecNo(), 10);
    Source->SetRecNo(4);
    EXPECT_EQ(Source->RecNo(), 4);
    Source->SetRecNo(11);  // outside the records: ignored
    Source->SetRecNo(0);
    EXPECT_EQ(Source->RecNo(), 4);
    EXPECT_FALSE(Source->Editing());
    EXPECT_FALSE(Source->InsertingUnmodified());
    Source->Insert();
    EXPECT_TRUE(Source->Editing());
    EXPECT_TRUE(Source->InsertingUnmodified());
    EXPECT_FALSE(Source->EditingModified());
    Source->Cancel();
    EXPECT_FALSE(Source->Editing());
    Source->SetSource(nullptr);
  }
}

// The record window of three moves alike over both kinds of source: the same first record and the
// same slot of the current one after every move, and a scroll reports how far the window went.
TEST_F(ViewSourceTest, TheRecordWindowMovesAlikeForBothKinds) {
  struct TStep {
    const char* Name;
    std::function<void()> Act;
  };
  const std::vector<TStep> Steps = {
      {"MoveBy 1", [&] { Source->MoveBy(1); }},   {"MoveBy 2", [&] { Source->MoveBy(2); }},
      {"MoveBy 1", [&] { Source->MoveBy(1); }},   {"MoveBy -2", [&] { Source->MoveBy(-2); }},
      {"MoveBy -2", [&] { Source->MoveBy(-2); }}, {"MoveBy 100", [&] { Source->MoveBy(100); }},
      {"MoveBy -1", [&] { Source->MoveBy(-1); }}, {"MoveBy -5", [&] { Source->MoveBy(-5); }},
      {"First", [&] { Source->First(); }},        {"Last", [&] { Source->Last(); }},
      {"Prior", [&] { Source->Prior(); }},        {"MoveBy -100", [&] { Source->MoveBy(-100); }},
  };
  using TState = std::tuple<int, int, int, int>;  // record, first record, slot, records held
  std::vector<TState> Seen[2];
  for (int Kind = 0; Kind < 2; ++Kind) {
    SCOPED_TRACE(Kind == 0 ? "data set" : "object source");
    Source->SetSource(Kind == 0 ? static_cast<TBaseLinkingBindSource*>(DB) : Proto);
    Source->SetWindowSize(3);
    Source->First();
    EXPECT_EQ(Source->WindowSize(), 3);
    for (const TStep& S : Steps) {
      const int Top = Source->WindowTop();
      Client.Scrolled = 0;
      S.Act();
      Seen[Kind].emplace_back(Source->RecNo(), Source->WindowTop(), Source->ActiveSlot(), Source->WindowCount());
      // A move within the records scrolls the window by what it reports (First and Last rebuild a
      // data set's window instead).
      if (std::string(S.Name).starts_with("MoveBy")) {
        EXPECT_EQ(Client.Scrolled, Source->WindowTop() - Top) << S.Name;
      }
    }
    Source->SetSource(nullptr);
  }
  for (size_t I = 0; I < Steps.size(); ++I) EXPECT_EQ(Seen[1][I], Seen[0][I]) << "after " << I << ": " << Steps[I].Name;
  EXPECT_EQ(Seen[1].back(), (TState{1, 0, 0, 3}));
}

// A view may size its window through the data link itself (the layout grid's cache does): the next
// scroll of an object bind source still reports how far the window the view saw moved.
TEST_F(ViewSourceTest, AnItemWindowResizedBetweenMovesReportsTheDistanceSeen) {
  Source->SetSource(Proto);
  Source->SetWindowSize(3);
  Source->SetRecNo(10);
  ASSERT_EQ(Source->WindowTop(), 7);
  Source->DataLink()->SetBufferCount(5);
  EXPECT_EQ(Source->WindowTop(), 5);
  EXPECT_EQ(Source->ActiveSlot(), 4);
  struct TCase {
    int Move, Top, Reported;
  } Cases[] = {{-1, 5, 0}, {-4, 4, -1}, {2, 4, 0}};
  for (const TCase& C : Cases) {
    Client.Scrolled = 0;
    Source->MoveBy(C.Move);
    EXPECT_EQ(Source->WindowTop(), C.Top) << C.Move;
    EXPECT_EQ(Client.Scrolled, C.Reported) << C.Move;
  }
}

// Fields and values through the connection: a data set's fields as they are described, an object
// bind source's members by name; a slot's value and display text for either.
TEST_F(ViewSourceTest, FieldsAndSlotValuesForBothKinds) {
  Data->FieldByName(u"Name")->SetDisplayLabel(u"Full name");
  Data->FieldByName(u"ID")->SetVisible(false);
  Source->SetSource(DB);
  Source->SetWindowSize(4);
  Source->SetRecNo(6);  // the window holds records 3 to 6
  auto Fields = Source->Fields();
  ASSERT_EQ(Fields.size(), 2u);
  EXPECT_EQ(Fields[0].Name, u"ID");
  EXPECT_FALSE(Fields[0].Visible);
  EXPECT_EQ(Fields[0].Kind, TScopeMemberType::mtInteger);
  const TqvSourceField IntegerField = Fields[0];
  EXPECT_EQ(Fields[1].DisplayLabel, u"Full name");
  EXPECT_EQ(Fields[1].DisplayWidth, 20);
  EXPECT_EQ(Fields[1].Kind, TScopeMemberType::mtText);
  TqvSourceField F;
  EXPECT_FALSE(Source->Field(u"Nothing", F));
  const int Slot = Source->ActiveSlot();
  ASSERT_GE(Slot, 1);
  EXPECT_EQ(Source->SlotValue(u"Name", Slot - 1, TFieldValueForm::fvTyped).ToString(), u"N5");
  EXPECT_EQ(Source->SlotDisplayText(u"ID", Slot, u"000.0"), u"006.0");
  EXPECT_TRUE(Source->SlotValue(u"Name", 4, TFieldValueForm::fvTyped).IsEmpty());  // beyond the window
  EXPECT_EQ(Source->RecNo(), 6);  // reading a slot leaves the current record

  Source->SetSource(Proto);
  Source->SetRecNo(6);
  Fields = Source->Fields();
  ASSERT_EQ(Fields.size(), 1u);
  EXPECT_EQ(Fields[0].Name, u"Count");
  EXPECT_EQ(Fields[0].DisplayLabel, u"Count");
  EXPECT_EQ(Fields[0].Kind, TScopeMemberType::mtInteger);
  // An integer member is as wide and aligned as an integer field.
  EXPECT_EQ(Fields[0].DisplayWidth, IntegerField.DisplayWidth);
  EXPECT_EQ(Fields[0].Alignment, IntegerField.Alignment);
  EXPECT_EQ(Fields[0].Alignment, taRightJustify);
  EXPECT_TRUE(Source->Field(u"Nothing", F));  // a member is described by its name alone
  EXPECT_EQ(F.DisplayLabel, u"Nothing");
  EXPECT_EQ(Source->SlotValue(u"Count", Source->ActiveSlot() - 1, TFieldValueForm::fvTyped).AsType<int32_t>(), 40);
  EXPECT_EQ(Source->SlotDisplayText(u"Count", Source->ActiveSlot(), u"000.0"), u"050.0");
  EXPECT_TRUE(Source->SlotValue(u"Nothing", 0, TFieldValueForm::fvTyped).IsEmpty());
}

// A closed source answers as empty and takes moves without raising (a view resized or keyed over
// a closed data set must not fail).
TEST_F(ViewSourceTest, InactiveSourceAnswersEmptyAndIgnoresMoves) {
  Source->SetSource(DB);
  Data->Close();
  Proto->SetActive(false);
  for (TBaseLinkingBindSource* S : std::initializer_list<TBaseLinkingBindSource*>{DB, Proto}) {
    SCOPED_TRACE(S == DB ? "data set" : "object source");
    Source->SetSource(S);
    EXPECT_FALSE(Source->Active());
    EXPECT_EQ(Source->RecNo(), 0);
    EXPECT_EQ(Source->RecordCount(), 0);
    EXPECT_TRUE(Source->Eof());
    EXPECT_NO_THROW(Source->First());
    EXPECT_NO_THROW(Source->Last());
    EXPECT_NO_THROW(Source->Next());
    EXPECT_NO_THROW(Source->Prior());
    EXPECT_EQ(Source->MoveBy(3), 0);
    EXPECT_NO_THROW(Source->SetRecNo(2));
  }
}

// --- the shared conversion -------------------------------------------------------------------------
class FieldValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = Create<TForm>(nullptr);
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"I", ftInteger);
    Data->FieldDefs()->Add(u"L", ftLargeint);
    Data->FieldDefs()->Add(u"F", ftFloat);
    Data->FieldDefs()->Add(u"B", ftBoolean);
    Data->FieldDefs()->Add(u"D", ftDateTime);
    Data->FieldDefs()->Add(u"S", ftWideString, 200000);
    Data->FieldDefs()->Add(u"M", ftMemo);
    Data->FieldDefs()->Add(u"G", ftGraphic);
    Data->FieldDefs()->Add(u"X", ftBlob);
    Data->CreateDataSet();
    DB = Create<TBindSourceDB>(Form);
    DB->SetDataSet(Data);
    Source = std::make_unique<TqvViewSource>(Form, &Client);
    Source->SetSource(DB);
  }
  void TearDown() override {
    Source.reset();
    Form->Free();
  }
  TField* F(const char16_t* Name) { return Data->FieldByName(Name); }
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TBindSourceDB* DB = nullptr;
  TCountingClient Client;
  std::unique_ptr<TqvViewSource> Source;
};

// NULL is no value for a control: never a 0, a False or a date at the epoch.
TEST_F(FieldValueTest, NullIsEmptyInEveryForm) {
  Data->Append();
  Data->Post();
  for (const char16_t* Name : {u"I", u"L", u"F", u"B", u"D", u"S", u"M"}) {
    SCOPED_TRACE(StringToUtf8(Name));
    EXPECT_TRUE(FieldValue(F(Name), TFieldValueForm::fvTyped).IsEmpty());
    EXPECT_EQ(FieldValue(F(Name), TFieldValueForm::fvDisplay).ToString(), u"");
    // The binding hands a control the same value.
    EXPECT_TRUE(DB->GetMemberValue(Name).IsEmpty());
    EXPECT_EQ(Source->FieldValue(Name, TFieldValueForm::fvDisplay).ToString(), u"");
  }
}

// Values at the edges of their types come through whole, in the binding and in the cells alike.
TEST_F(FieldValueTest, HostileValuesComeThroughWhole) {
  const int64_t Big = (int64_t{1} << 40) + 7;  // beyond 32 bits
  String Odd;
  Odd += u"a";
  Odd += Char(0);       // an embedded NUL
  Odd += Char(0xD800);  // a lone surrogate
  Odd += u"<>\"&'\r\n\t";
  const String Long(150000, u'x');
  Data->Append();
  F(u"I")->SetAsInteger(std::numeric_limits<int32_t>::min());
  F(u"L")->SetAsLargeInt(Big);
  F(u"F")->SetAsFloat(std::numeric_limits<double>::infinity());
  F(u"S")->SetAsString(Odd);
  F(u"M")->SetAsString(Long);
  F(u"B")->SetAsBoolean(false);
  Data->Post();

  EXPECT_EQ(FieldValue(F(u"I"), TFieldValueForm::fvTyped).AsInt64(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(FieldValue(F(u"L"), TFieldValueForm::fvTyped).AsInt64(), Big);
  EXPECT_EQ(DB->GetMemberValue(u"L").AsInt64(), Big);
  EXPECT_TRUE(std::isinf(FieldValue(F(u"F"), TFieldValueForm::fvTyped).AsExtended()));
  EXPECT_EQ(FieldValue(F(u"S"), TFieldValueForm::fvTyped).AsString(), Odd);
  EXPECT_EQ(FieldValue(F(u"S"), TFieldValueForm::fvDisplay).ToString(), F(u"S")->DisplayText());
  // A memo shows its whole text, not a placeholder, in every form.
  EXPECT_EQ(FieldValue(F(u"M"), TFieldValueForm::fvDisplay).ToString(), Long);
  EXPECT_EQ(FieldValue(F(u"M"), TFieldValueForm::fvTyped).AsString(), Long);
  // False is a value, not a NULL.
  const TValue B = FieldValue(F(u"B"), TFieldValueForm::fvTyped);
  ASSERT_FALSE(B.IsEmpty());
  EXPECT_FALSE(B.AsBoolean());
  // Each display value is the display text the binding gives a text control.
  for (const char16_t* Name : {u"I", u"L", u"F", u"B", u"S"})
    EXPECT_EQ(Source->FieldValue(Name, TFieldValueForm::fvDisplay).ToString(), DB->GetMemberText(Name, true))
        << StringToUtf8(Name);
}

// Pictures are read by the control from the field itself; a plain blob only by an image control.
TEST_F(FieldValueTest, GraphicsAndBlobsAreHandedOverAsTheField) {
  Data->Append();
  Data->Post();
  // An empty picture is still the field to a painted cell; to a link it is no value.
  EXPECT_TRUE(FieldValue(F(u"G"), TFieldValueForm::fvTyped).IsEmpty());
  EXPECT_EQ(FieldValue(F(u"G"), TFieldValueForm::fvDisplay).AsObject(), F(u"G"));
  EXPECT_EQ(FieldValue(F(u"G"), TFieldValueForm::fvImage).AsObject(), F(u"G"));
  EXPECT_EQ(FieldValue(F(u"X"), TFieldValueForm::fvImage).AsObject(), F(u"X"));
  EXPECT_FALSE(FieldValue(F(u"X"), TFieldValueForm::fvDisplay).IsObject());
  // A name the data set lacks shows as such, odd characters and all.
  EXPECT_EQ(Source->FieldValue(u"No<pe>", TFieldValueForm::fvDisplay).ToString(), u"Field <No<pe>> Not Found");
  EXPECT_EQ(FieldValue(nullptr, TFieldValueForm::fvDisplay).IsEmpty(), true);
}

}  // namespace

// A jump to a record places the window alike for both kinds: the record in the middle of the
// window (or as near as the ends allow), and an empty source has its current slot at the top.
TEST_F(ViewSourceTest, AJumpCentresTheRecordForBothKinds) {
  Data->First();
  for (int I = 11; I <= 24; ++I) Data->AppendRecord({Variant(I), Variant(String(u"N") + IntToStr(I))});
  Proto->SetRecordCount(24);
  Proto->SetActive(true);
  using TState = std::tuple<int, int, int>;  // first record, slot, records held
  struct TCase {
    int RecNo;
    TState Want;
  } Cases[] = {{10, {6, 3, 7}}, {12, {8, 3, 7}}, {2, {0, 1, 7}}, {23, {17, 5, 7}}, {3, {0, 2, 7}}};
  for (TBaseLinkingBindSource* S : std::initializer_list<TBaseLinkingBindSource*>{DB, Proto}) {
    SCOPED_TRACE(S == DB ? "data set" : "object source");
    Source->SetSource(S);
    Source->SetWindowSize(7);
    Source->First();
    for (const TCase& C : Cases) {
      Source->SetRecNo(C.RecNo);
      EXPECT_EQ(TState(Source->WindowTop(), Source->ActiveSlot(), Source->WindowCount()), C.Want) << C.RecNo;
    }
  }
  Data->EmptyDataSet();
  Proto->SetRecordCount(0);
  Proto->SetActive(true);
  for (TBaseLinkingBindSource* S : std::initializer_list<TBaseLinkingBindSource*>{DB, Proto}) {
    SCOPED_TRACE(S == DB ? "data set" : "object source");
    Source->SetSource(S);
    ASSERT_TRUE(Source->Active());
    EXPECT_EQ(Source->RecordCount(), 0);
    EXPECT_EQ(Source->WindowCount(), 0);
    EXPECT_EQ(Source->ActiveSlot(), 0);
    EXPECT_EQ(Source->WindowTop(), 0);
  }
}
