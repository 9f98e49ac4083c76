// The common routines around data and bindings: a control's binding and its bindings list,
// names generated at design time, the log file, regular expressions, checks of texts against
// field types, titles, blob kinds and published properties by name.
#include <unistd.h>

#include "FoundationTest.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/RegularExpressions.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Layouts.h"

using namespace fmx;
using namespace foundationtest;
using namespace qv;

namespace {

// Tests hand their top-level objects to Keep, and everything else is owned by one of those, so it
// goes when that object is freed.
class CommonValues : public FoundationTest {
 protected:
  void TearDown() override {
    for (TObject* O : Owned) O->Free();
    FoundationTest::TearDown();
  }
  // Keep returns its argument, so creating and registering an object fit in one expression.
  template <class T>
  T* Keep(T* Obj) {
    Owned.insert(Owned.begin(), Obj);  // freed in reverse order of making
    return Obj;
  }
  // A data set of ID and Name with one record.
  TMemDataSet* MakeDataSet(TComponent* Owner) {
    // The record is appended after CreateDataSet, so it is current when the data set is returned.
    auto* DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 30);
    DS->FieldDefs()->Add(u"City", ftString, 30);
    DS->CreateDataSet();
    DS->AppendRecord({1, u"Ann", u"Oslo"});
    return DS;
  }
  std::vector<TObject*> Owned;
};

TEST_F(CommonValues, BindingsAreFoundThroughTheFormOrTheOwnersForm) {
  // The form owns a data set, a bind source over it, a bindings list, and an edit linked to the
  // field Name through a link owned by the list.
  auto* Form = Keep(Create<TForm>(nullptr));
  auto* DS = MakeDataSet(Form);
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(DS);
  auto* List = Create<TBindingsList>(Form);
  auto* Edit = Create<TEdit>(Form);
  Edit->SetParent(Form);
  auto* Link = Create<TLinkControlToField>(List);
  Link->SetDataSource(Source);
  Link->SetFieldName(u"Name");
  Link->SetControl(Edit);

  // The list is found through the edit's form.
  EXPECT_EQ(qvFindBindingsList(Edit), List);
  // The outputs start with stale values to show that qvGetBinding overwrites them with the field
  // name and the bind source's data set.
  String FieldName = u"stale";
  TDataSet* Found = nullptr;
  EXPECT_TRUE(qvGetBinding(Edit, FieldName, Found));
  EXPECT_EQ(FieldName, u"Name");
  EXPECT_EQ(Found, DS);

  // a property link names its field too
  auto* Label = Create<TEdit>(Form);
  Label->SetParent(Form);
  auto* Prop = Create<TLinkPropertyToField>(List);
  Prop->SetDataSource(Source);
  Prop->SetFieldName(u"City");
  Prop->SetComponent(Label);
  // The component of a property link counts like the control of a control link.
  EXPECT_TRUE(qvGetBinding(Label, FieldName, Found));
  EXPECT_EQ(FieldName, u"City");

  // buttons, unbound controls and controls on no form have no binding, and the outputs are cleared
  auto* Button = Create<TButton>(Form);
  Button->SetParent(Form);
  auto* Unbound = Create<TEdit>(Form);
  Unbound->SetParent(Form);
  auto* Orphan = Keep(Create<TEdit>(nullptr));
  // Null is in the loop too, so a null control also clears the outputs and returns false.
  for (TFmxObject* C : std::initializer_list<TFmxObject*>{Button, Unbound, Orphan, nullptr}) {
    FieldName = u"stale";
    Found = DS;
    EXPECT_FALSE(qvGetBinding(C, FieldName, Found));
    EXPECT_EQ(FieldName, u"");
    EXPECT_EQ(Found, nullptr);
  }
  EXPECT_EQ(qvFindBindingsList(Orphan), nullptr);

  // a control shown on another form, owned by the form with the list
  auto* Other = Keep(Create<TForm>(nullptr));
  auto* Guest = Create<TEdit>(Form);
  Guest->SetParent(Other);
  EXPECT_EQ(qvFindBindingsList(Guest), List);
  // owned by a control of that form
  auto* Panel = Create<TLayout>(Form);
  Panel->SetParent(Form);
  // The owner chain is followed: Panel, owned by Form, leads to the list.
  auto* Nested = Create<TEdit>(Panel);
  Nested->SetParent(Other);
  EXPECT_EQ(qvFindBindingsList(Nested), List);
  // owned by nothing with a form
  auto* Stray = Create<TEdit>(Other);
  Stray->SetParent(Other);
  EXPECT_EQ(qvFindBindingsList(Stray), nullptr);

  // the old binding goes, once
  const int Before = List->BindCompCount();
  qvFreeOldBinding(Edit);
  EXPECT_EQ(List->BindCompCount(), Before - 1);
  EXPECT_FALSE(qvGetBinding(Edit, FieldName, Found));
  qvFreeOldBinding(Edit);
  EXPECT_EQ(List->BindCompCount(), Before - 1);
  qvFreeOldBinding(Orphan);
}

TEST_F(CommonValues, GeneratedNamesKeepIdentifierCharactersOnly) {
  auto* Orders = Keep(Create<TComponent>(nullptr));
  Orders->SetName(u"Orders");
  // The name is the owner's name plus the field name with non-identifier characters dropped. It
  // gets a Field prefix when empty or starting with a digit, and a number above 1 is appended. So
  // "Total $" with 3 gives OrdersTotal3, and "#" with 0 gives OrdersField; non-ASCII letters stay.
  struct TCase {
    const char16_t* Field;
    int32_t Number;
    const char16_t* Want;
  } const Cases[] = {
      {u"CustomerNo", 1, u"OrdersCustomerNo"},
      {u"CustomerNo", 2, u"OrdersCustomerNo2"},
      {u"2nd", 1, u"OrdersField2nd"},
      {u"Total $", 3, u"OrdersTotal3"},
      {u"_x", 2, u"Orders_x2"},
      {u"", 1, u"OrdersField"},
      {u"#", 0, u"OrdersField"},
      {u"Gr\u00F6\u00DFe", 1, u"OrdersGr\u00F6\u00DFe"},
  };
  for (const auto& C : Cases) EXPECT_EQ(GenerateName(Orders, C.Field, C.Number), C.Want) << U8(C.Field);
}

TEST_F(CommonValues, UniqueNamesOnlyWhileDesigningAndSkipTakenNames) {
  auto* Form = Keep(Create<TComponent>(nullptr));
  auto* Orders = Create<TComponent>(Form);
  Orders->SetName(u"Orders");
  auto* NewOne = Create<TComponent>(Form);
  // Outside design time no name is made.
  EXPECT_EQ(qvCreateUniqueName(Orders, u"Customer No", NewOne), u"");  // not designing
  Form->SetDesigning(true);
  EXPECT_EQ(qvCreateUniqueName(Orders, u"Customer No", NewOne), u"OrdersCustomerNo");
  auto* Taken = Create<TComponent>(Form);
  // Names are compared regardless of case, so orderscustomerno blocks OrdersCustomerNo and the
  // number 2 is used.
  Taken->SetName(u"orderscustomerno");
  EXPECT_EQ(qvCreateUniqueName(Orders, u"Customer No", NewOne), u"OrdersCustomerNo2");
  Taken->SetName(u"OrdersCustomerNo2");
  NewOne->SetName(u"OrdersCustomerNo");  // its own name does not count
  EXPECT_EQ(qvCreateUniqueName(Orders, u"Customer No", NewOne), u"OrdersCustomerNo");
  // A component with no owner, or null, raises EArgumentException.
  auto* Loose = Keep(Create<TComponent>(nullptr));
  EXPECT_THROW(qvCreateUniqueName(Orders, u"Customer No", Loose), EArgumentException);
  EXPECT_THROW(qvCreateUniqueName(Orders, u"Customer No", nullptr), EArgumentException);
}

TEST_F(CommonValues, LogAppendsLinesToTheDocumentsFolder) {
  // A fresh temporary folder serves as the documents folder, so the log starts empty.
  std::string Dir = StringToUtf8(TPath::GetTempPath()) + "qvlogXXXXXX";
  ASSERT_NE(mkdtemp(Dir.data()), nullptr);
  const String Docs = Utf8ToString(Dir);
  TPath::SetDocumentsPath(Docs);
  // Each call appends one line, and the non-ASCII character survives the round trip.
  qvLog(u"first");
  qvLog(u"second \u00E9");
  const String File = TPath::Combine(Docs, u"log.txt");
  EXPECT_EQ(TFile::ReadAllLines(File), (std::vector<String>{u"first", u"second \u00E9"}));
  EXPECT_EQ(TFile::ReadAllBytes(File).front(), 'f');  // no preamble
  // The documents path is reset and the folder deleted, so no log is left for other tests.
  TPath::SetDocumentsPath(u"");
  TDirectory::Delete(Docs, true);
}

TEST_F(CommonValues, RegularExpressions) {
  EXPECT_TRUE(RegexMatch(u"^[0-9]+$", false, u""));  // an empty text always passes
  EXPECT_TRUE(RegexMatch(u"^[0-9]+$", false, u"123"));
  EXPECT_FALSE(RegexMatch(u"^[0-9]+$", false, u"12a"));
  // The second argument allows a match anywhere in the text, and case is ignored, since abc
  // matches ABC.
  EXPECT_TRUE(RegexMatch(u"abc", true, u"xABCx"));  // somewhere in the text
  EXPECT_FALSE(RegexMatch(u"abc", false, u"xABCx"));
  // An invalid pattern throws on non-empty text, but empty text passes without the pattern being
  // used.
  EXPECT_THROW(RegexMatch(u"(", false, u"x"), ERegularExpressionError);
  EXPECT_TRUE(RegexMatch(u"(", false, u""));
  // RegexSyntaxValid reports bad patterns without throwing, and an empty pattern counts as valid.
  EXPECT_FALSE(RegexSyntaxValid(u"("));
  EXPECT_FALSE(RegexSyntaxValid(u"[a-"));
  EXPECT_TRUE(RegexSyntaxValid(u"a+"));
  EXPECT_TRUE(RegexSyntaxValid(u""));
}

TEST_F(CommonValues, TextsAreCheckedAgainstEveryNumericDateAndTimeKind) {
  // Empty text is valid for every kind. Numeric kinds reject letters and integer kinds also reject
  // 1.5; a date rejects a time part, and a date-time accepts a date alone but not a time alone.
  // Kinds outside these, such as string, boolean and memo, are not checked.
  struct TCase {
    TFieldType Type;
    const char16_t* Text;
    bool Valid;
  } const Cases[] = {
      {ftInteger, u"12", true},
      {ftInteger, u"abc", false},
      {ftInteger, u"1.5", false},
      {ftInteger, u"", true},
      {ftSmallint, u"abc", false},
      {ftWord, u"abc", false},
      {ftAutoInc, u"-3", true},
      // the 64-bit, byte, short, long word and extended kinds are checked like the others
      {ftLargeint, u"abc", false},
      {ftLargeint, u"9000000000", true},
      {ftByte, u"abc", false},
      {ftByte, u"7", true},
      {ftShortint, u"abc", false},
      {ftShortint, u"-7", true},
      {ftLongWord, u"abc", false},
      {ftExtended, u"abc", false},
      {ftExtended, u"2.5", true},
      {ftFloat, u"1.5", true},
      {ftFloat, u"abc", false},
      {ftCurrency, u"abc", false},
      {ftBCD, u"abc", false},
      {ftFMTBcd, u"abc", false},
      {ftSingle, u"abc", false},
      {ftSingle, u"", true},
      {ftDate, u"12/31/2020", true},
      {ftDate, u"12/31/2020 10:30", false},
      {ftDate, u"abc", false},
      {ftTime, u"10:30", true},
      {ftTime, u"abc", false},
      {ftDateTime, u"12/31/2020 10:30", true},
      {ftDateTime, u"12/31/2020", true},
      {ftDateTime, u"10:30", false},
      {ftTimeStamp, u"12/31/2020 10:30 PM", true},
      {ftTimeStamp, u"abc", false},
      {ftString, u"abc", true},
      {ftBoolean, u"maybe", true},
      {ftMemo, u"", true},
  };
  // The failure message names the kind and quotes the text.
  for (const auto& C : Cases)
    EXPECT_EQ(qvIsValidValue(C.Type, C.Text), C.Valid)
        << U8(GetEnumName(fmx::TypeInfo<TFieldType>(), static_cast<int>(C.Type))) << " '" << U8(C.Text) << "'";
}

TEST_F(CommonValues, LocateKeysMustNotBeEmptyForCheckedKinds) {
  // For locate keys, an empty text fails on numeric and date fields while string fields accept it,
  // and a null field fails.
  struct TCase {
    TField* Field;
    const char16_t* Text;
    bool Valid;
  } const Cases[] = {
      {Keep(Create<TIntegerField>(nullptr)), u"", false},
      {Keep(Create<TIntegerField>(nullptr)), u"5", true},
      {Keep(Create<TLargeintField>(nullptr)), u"", false},
      {Keep(Create<TLargeintField>(nullptr)), u"abc", false},
      {Keep(Create<TDateField>(nullptr)), u"", false},
      {Keep(Create<TFloatField>(nullptr)), u"", false},
      {Keep(Create<TStringField>(nullptr)), u"", true},
      {Keep(Create<TStringField>(nullptr)), u"abc", true},
      {nullptr, u"5", false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(qvFieldIsValidLocateValue(C.Field, C.Text), C.Valid)
        << (C.Field ? U8(C.Field->ClassName()) : "nil") << " '" << U8(C.Text) << "'";
  // qvFieldIsValidValue, unlike the locate check, lets an empty text pass.
  auto* Int = Keep(Create<TIntegerField>(nullptr));
  EXPECT_TRUE(qvFieldIsValidValue(Int, u""));
  EXPECT_FALSE(qvFieldIsValidValue(Int, u"x"));
}

TEST_F(CommonValues, TitlesFindFieldsByDisplayLabel) {
  auto* DS = Keep(MakeDataSet(nullptr));
  // A title matches with the tilde read as a space or as written, and case is ignored.
  DS->FieldByName(u"Name")->SetDisplayLabel(u"Customer~Name");
  EXPECT_EQ(qvGetFieldNameFromTitle(DS, u"Customer Name"), u"Name");
  EXPECT_EQ(qvGetFieldNameFromTitle(DS, u"customer~name"), u"Name");
  EXPECT_EQ(qvGetFieldNameFromTitle(DS, u"City"), u"City");  // the label defaults to the name
  // No match, or no data set, gives an empty name.
  EXPECT_EQ(qvGetFieldNameFromTitle(DS, u"Town"), u"");
  EXPECT_EQ(qvGetFieldNameFromTitle(nullptr, u"City"), u"");
}

TEST_F(CommonValues, BlobKindsByTypeOrBlobType) {
  auto* Picture = Keep(Create<TGraphicField>(nullptr));
  auto* Memo = Keep(Create<TMemoField>(nullptr));
  auto* WideMemo = Keep(Create<TWideMemoField>(nullptr));
  auto* Blob = Keep(Create<TBlobField>(nullptr));
  auto* Text = Keep(Create<TStringField>(nullptr));
  // Graphic and memo kinds are told apart by field class; a plain blob counts as neither until its
  // BlobType says so.
  EXPECT_TRUE(qvIsGraphic(Picture));
  EXPECT_FALSE(qvIsGraphic(Blob));
  EXPECT_TRUE(qvIsMemo(Memo));
  EXPECT_TRUE(qvIsMemo(WideMemo));
  EXPECT_FALSE(qvIsMemo(Blob));
  EXPECT_FALSE(qvIsMemo(Text));
  EXPECT_FALSE(qvIsGraphic(nullptr));
  EXPECT_FALSE(qvIsMemo(nullptr));
  // The blob type is consulted too: ftGraphic makes the blob a graphic, and ftWideMemo makes it a
  // memo and no longer a graphic.
  Blob->SetBlobType(ftGraphic);
  EXPECT_TRUE(qvIsGraphic(Blob));
  Blob->SetBlobType(ftWideMemo);
  EXPECT_TRUE(qvIsMemo(Blob));
  EXPECT_FALSE(qvIsGraphic(Blob));
}

TEST_F(CommonValues, PublishedStringPropertiesByName) {
  auto* DS = Keep(MakeDataSet(nullptr));
  DS->SetIndexFieldNames(u"Name");
  // Names match regardless of case. A published property that is not a string, an unknown name or
  // a null object gives an empty string.
  EXPECT_EQ(qvGetStrProp(DS, u"IndexFieldNames"), u"Name");
  EXPECT_EQ(qvGetStrProp(DS, u"indexfieldnames"), u"Name");
  EXPECT_EQ(qvGetStrProp(DS, u"Active"), u"");  // not a string
  EXPECT_EQ(qvGetStrProp(DS, u"Missing"), u"");
  EXPECT_EQ(qvGetStrProp(nullptr, u"IndexFieldNames"), u"");
  // qvPropExists sees published properties only.
  EXPECT_TRUE(qvPropExists(DS, u"IndexDefs"));
  EXPECT_FALSE(qvPropExists(DS, u"RecNo"));  // public, not published
  EXPECT_FALSE(qvPropExists(DS, u"Missing"));
  EXPECT_FALSE(qvPropExists(nullptr, u"IndexDefs"));
}

}  // namespace
