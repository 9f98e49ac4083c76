// Parameters, the data set families reached by property name, and data sets read from a form
// file.
#include "DataFixture.h"
#include "platform/data/DBClasses.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StringList.h"

using namespace datatest;

namespace {
// A container that writes the components it owns, as a data module does; components with a
// parent (fields) are written inside their parent.
class TTestModule : public TComponent {
 public:
  using TComponent::TComponent;
  // Hands over only components without a parent. Fields have their data set as parent, so they are
  // written inside it rather than at module level.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (TComponent* C : ComponentList())
      if (!C->HasParent()) Proc(C);
  }
};
}  // namespace

TEST(Params, CreateFindAssignAndConvert) {
  auto* P = Create<TParams>();
  // The string "12" is converted for the integer parameter.
  P->CreateParam(ftInteger, u"Id", ptInput)->SetAsString(u"12");
  P->CreateParam(ftString, u"Name", ptInput)->SetValue(u"Ann");
  TParam* Untyped = P->AddParameter();
  Untyped->SetName(u"When");
  // An untyped parameter takes its type from the first value set, here ftDateTime.
  Untyped->SetAsDateTime(45000.5);
  EXPECT_EQ(Untyped->DataType(), ftDateTime);
  // Name lookup ignores letter case: "ID" finds "Id".
  EXPECT_EQ(P->ParamByName(u"ID")->AsInteger(), 12);
  EXPECT_EQ(P->FindParam(u"nope"), nullptr);
  try {
    // Unlike FindParam, ParamByName throws on an unknown name, with the message checked below.
    P->ParamByName(u"nope");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Parameter 'nope' not found");
  }
  // Semicolon-separated names give an array of values in that order, so index 1 is Name's value.
  Variant Both = P->ParamValues(u"Id;Name");
  EXPECT_TRUE(Both[1] == u"Ann");
  P->ParamByName(u"Id")->SetDataType(ftFloat);  // the value follows the type
  EXPECT_EQ(P->ParamByName(u"Id")->Value().VarType(), varDouble);
  auto* Copy = Create<TParams>();
  // The copy is independent: clearing its Name leaves the original's "Ann" in place.
  Copy->Assign(P);
  ASSERT_EQ(Copy->Count(), 3);
  EXPECT_EQ(Copy->Items(1)->Name(), u"Name");
  EXPECT_EQ(Copy->Items(1)->AsString(), u"Ann");
  EXPECT_EQ(Copy->Items(0)->ParamType(), ptInput);
  Copy->ParamByName(u"Name")->Clear();
  EXPECT_TRUE(Copy->ParamByName(u"Name")->IsNull());
  EXPECT_EQ(P->ParamByName(u"Name")->AsString(), u"Ann");
  Copy->Free();
  P->Free();
}

TEST(FieldDefs, AddFindAndErrors) {
  auto* DS = Create<TMemDataSet>(nullptr);
  DS->FieldDefs()->Add(u"A", ftInteger);
  // Duplicate names are detected regardless of letter case; the original integer definition stays.
  EXPECT_THROW(DS->FieldDefs()->Add(u"a", ftString), EDatabaseError);
  EXPECT_EQ(DS->FieldDefs()->Find(u"a")->DataType, ftInteger);
  // Find throws on an unknown name rather than returning null.
  EXPECT_THROW(DS->FieldDefs()->Find(u"B"), EDatabaseError);
  DS->FieldDefs()->Add(u"V", ftVariant);
  try {
    // Opening fails on the ftVariant definition, and the data set stays closed.
    DS->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Field 'V' is of an unknown type");
  }
  EXPECT_FALSE(DS->Active());
  DS->Free();
}

TEST(DataSetFamilies, ClassChainsAndPropertiesByName) {
  auto* Owner = Create<TComponent>(nullptr);
  auto* Simple = Create<TSimpleDataSet>(Owner);
  auto* Ado = Create<TADOTable>(Owner);
  auto* AdoDs = Create<TADODataSet>(Owner);
  auto* Query = Create<TFDQuery>(Owner);
  auto* Mem = Create<TFDMemTable>(Owner);
  auto* Table = Create<TTable>(Owner);
  EXPECT_TRUE(Simple->InheritsFrom(u"TSimpleDataSet"));
  EXPECT_TRUE(Ado->InheritsFrom(u"TADOTable"));
  // The ADO table is not a kind of TADODataSet.
  EXPECT_FALSE(Ado->InheritsFrom(u"TADODataSet"));
  EXPECT_TRUE(AdoDs->InheritsFrom(u"TADODataSet"));
  EXPECT_TRUE(Query->InheritsFrom(u"TFDDataSet"));
  EXPECT_TRUE(Mem->InheritsFrom(u"TFDDataSet"));
  // Every family listed here is a TDataSet and publishes the same index and master properties.
  for (TObject* O : std::vector<TObject*>{Simple, Ado, Query, Mem, Table}) {
    EXPECT_TRUE(O->InheritsFrom(u"TDataSet"));
    for (const char16_t* P : {u"IndexDefs", u"IndexFieldNames", u"IndexName", u"MasterFields"})
      EXPECT_TRUE(IsPublishedProp(O, P)) << U8(O->ClassName()) << " " << U8(P);
  }
  // The inner data set of the simple data set, and its parameters.
  EXPECT_EQ(GetObjectProp(Simple, GetPropInfo(Simple, u"DataSet")), Simple->DataSet());
  SetStrProp(Simple->DataSet(), GetPropInfo(Simple->DataSet(), u"CommandText"), u"select 1");
  EXPECT_EQ(Simple->DataSet()->CommandText(), u"select 1");
  EXPECT_TRUE(Is<TParams>(GetObjectProp(Simple, GetPropInfo(Simple, u"Params"))));
  // ADO: connection string, cursor location, maximum records, connection object.
  SetPropValue(Ado, u"ConnectionString", u"Provider=X");
  EXPECT_EQ(Ado->ConnectionString(), u"Provider=X");
  // Ordinal 0 of CursorLocation is clUseServer.
  SetOrdProp(Ado, GetPropInfo(Ado, u"CursorLocation"), 0);
  EXPECT_EQ(Ado->CursorLocation(), clUseServer);
  SetOrdProp(Ado, GetPropInfo(Ado, u"MaxRecords"), 50);
  EXPECT_EQ(Ado->MaxRecords(), 50);
  auto* Conn = Create<TADOConnection>(Owner);
  SetObjectProp(Ado, GetPropInfo(Ado, u"Connection"), Conn);
  EXPECT_EQ(Ado->Connection(), Conn);
  // Freeing the connection clears the table's reference to it.
  Conn->Free();
  EXPECT_EQ(Ado->Connection(), nullptr);
  // TFD query: the SQL writer copies the lines; the parameters are assigned.
  auto* Lines = Create<TStringList>();
  Lines->Add(u"SELECT *");
  Lines->Add(u"FROM T");
  SetObjectProp(Query, GetPropInfo(Query, u"SQL"), Lines);
  // Freed straight away; the query keeps its own two lines.
  Lines->Free();
  EXPECT_EQ(Query->SQL()->Count(), 2);
  EXPECT_EQ(Query->SQL()->Strings(1), u"FROM T");
  // The table with database and session names.
  SetPropValue(Table, u"DatabaseName", u"DB");
  SetPropValue(Table, u"SessionName", u"S1");
  EXPECT_EQ(GetStrProp(Table, GetPropInfo(Table, u"SessionName")), u"S1");
  // DatabaseName belongs to the table only, so the ADO table has no such property.
  EXPECT_EQ(GetPropInfo(Ado, u"DatabaseName"), nullptr);
  // Index definitions are reachable through the full property list too.
  bool Found = false;
  for (PPropInfo P : GetPropList(Query, false))
    if (P->Name == u"IndexDefs") Found = Is<TIndexDefs>(GetObjectProp(Query, P));
  EXPECT_TRUE(Found);
  // The ADO table takes bracketed field names.
  Ado->FieldDefs()->Add(u"Last Name", ftString, 10);
  Ado->FieldDefs()->Add(u"City", ftString, 10);
  Ado->CreateDataSet();
  Ado->AppendRecord({u"b", u"x"});
  Ado->AppendRecord({u"a", u"y"});
  // Brackets let a field name contain a space; ascending order puts "a" first.
  Ado->SetIndexFieldNames(u"[Last Name];City");
  Ado->First();
  EXPECT_EQ(Ado->FieldByName(u"Last Name")->AsString(), u"a");
  Owner->Free();
}

TEST(FormFile, DataSetWithFieldsAndDefinitions) {
  // Lets the reader create the data classes it meets by name.
  RegisterDataClasses();
  const String Text =
      uR"(object Root: TComponent
  object Table1: TMemDataSet
    IndexFieldNames = 'Name:D'
    FieldDefs = <
      item
        Name = 'ID'
        DataType = ftInteger
      end
      item
        Name = 'Name'
        DataType = ftString
        Size = 20
      end>
    IndexDefs = <
      item
        Name = 'ByID'
        Fields = 'ID'
        Options = [ixPrimary, ixUnique]
      end>
    Active = True
    object Table1ID: TIntegerField
      FieldName = 'ID'
      Required = True
    end
    object Table1Name: TStringField
      DisplayLabel = 'Full name'
      FieldName = 'Name'
      Size = 20
    end
  end
  object Source1: TDataSource
    DataSet = Table1
  end
end
)";
  auto* Root = Create<TTestModule>(nullptr);
  TReader R(Text);
  R.ReadRootComponent(Root);
  auto* T = dynamic_cast<TMemDataSet*>(Root->FindComponent(u"Table1"));
  auto* S = dynamic_cast<TDataSource*>(Root->FindComponent(u"Source1"));
  ASSERT_NE(T, nullptr);
  ASSERT_NE(S, nullptr);
  // The streamed Active = True takes effect once loading ends, with the fields and definitions
  // already in place.
  EXPECT_TRUE(T->Active());
  EXPECT_EQ(S->DataSet(), T);
  EXPECT_EQ(S->State(), dsBrowse);
  ASSERT_EQ(T->FieldCount(), 2);
  EXPECT_EQ(T->Fields()->Fields(1)->DisplayLabel(), u"Full name");
  // Fields read from a form file are owned by the root, not by the data set.
  EXPECT_EQ(T->Fields()->Fields(1)->Owner(), Root);
  EXPECT_TRUE(T->FieldByName(u"ID")->Required());
  // The fields came from the file, so none were made by default.
  EXPECT_FALSE(T->DefaultFields());
  auto* Names = Create<TStringList>();
  T->GetFieldNames(Names);
  EXPECT_EQ(Names->CommaText(), u"ID,Name");
  Names->Free();
  ASSERT_EQ(T->IndexDefs()->Count(), 1);
  EXPECT_TRUE(T->IndexDefs()->Items(0)->Options().Contains(ixUnique));
  // IndexFieldNames 'Name:D' orders by Name descending, so of a, c and b the first record is c.
  T->AppendRecord({1, u"a"});
  T->AppendRecord({2, u"c"});
  T->AppendRecord({3, u"b"});
  T->First();
  EXPECT_EQ(T->FieldByName(u"Name")->AsString(), u"c");
  // Switching to the ByID index reorders the records by ID, so First lands on ID 1.
  T->SetIndexName(u"ByID");
  T->First();
  EXPECT_EQ(T->FieldByName(u"ID")->AsInteger(), 1);
  // Written back, the fields stay inside their data set and read again the same way.
  TWriter W;
  W.WriteRootComponent(Root);
  String Out = W.Text();
  std::size_t TablePos = Out.find(u"object Table1: TMemDataSet");
  std::size_t FieldPos = Out.find(u"object Table1Name: TStringField");
  std::size_t SourcePos = Out.find(u"object Source1: TDataSource");
  // The table comes first, its field is nested inside it, and the source follows.
  EXPECT_TRUE(TablePos < FieldPos && FieldPos < SourcePos) << U8(Out);
  EXPECT_NE(Out.find(u"DisplayLabel = 'Full name'"), String::npos);
  EXPECT_EQ(Out.find(u"Alignment"), String::npos);  // each field's own default alignment
  auto* Again = Create<TTestModule>(nullptr);
  TReader R2(Out);
  R2.ReadRootComponent(Again);
  auto* T2 = dynamic_cast<TMemDataSet*>(Again->FindComponent(u"Table1"));
  ASSERT_NE(T2, nullptr);
  EXPECT_TRUE(T2->Active());
  EXPECT_EQ(T2->FieldCount(), 2);
  // The index name set after loading is written out and restored on reading.
  EXPECT_EQ(T2->IndexName(), u"ByID");
  Again->Free();
  Root->Free();
}
