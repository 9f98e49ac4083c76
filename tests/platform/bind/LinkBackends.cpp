/*
 * Builds the two test backends over the same three people. One binds a TBindSourceDB to an
 * in-memory data set; the other binds a TAdapterBindSource to a list adapter over TPerson objects.
 * Both expose records numbered from 0, and the data-set backend translates to and from RecNo,
 * which starts at 1. Code is read-only in both: a read-only field in the data set, and a property
 * without a setter on TPerson.
 */
#include "LinkBackends.h"

#include "platform/rtl/ClassReg.h"

namespace bindtest {

class TPerson : public TObject {
  QV_CLASS(TPerson, TObject)
  TPerson() = default;
  // Code has only a getter over the private FCode, so it is set only here.
  TPerson(const String& AName, int AAge, const String& ACode, const String& AFriend)
      : Name(AName), Age(AAge), Friend(AFriend), FCode(ACode) {}
  String Name;
  int Age = 0;
  String Code() const { return FCode; }
  String Friend;

 private:
  String FCode;
};
QV_REGISTER_CLASS(TPerson, [](auto& C) {
  C.Prop(u"Name", &TPerson::Name);
  C.Prop(u"Age", &TPerson::Age);
  // The nullptr setter registers Code as read-only, matching the read-only Code field of the data
  // set.
  C.Prop(u"Code", &TPerson::Code, nullptr);
  C.Prop(u"Friend", &TPerson::Friend);
})

namespace {

class TDataSetBackend : public TBackend {
 public:
  explicit TDataSetBackend(TComponent* Owner) {
    DataSet = Create<TMemDataSet>(Owner);
    DataSet->FieldDefs()->Add(u"Name", ftString, 20);
    DataSet->FieldDefs()->Add(u"Age", ftInteger);
    DataSet->FieldDefs()->Add(u"Code", ftString, 5);
    DataSet->FieldDefs()->Add(u"Friend", ftString, 5);
    // The field definitions come before CreateDataSet. AppendRecord then fills the fields in
    // definition order: Name, Age, Code, Friend.
    DataSet->CreateDataSet();
    DataSet->AppendRecord({Variant(u"Ann"), Variant(30), Variant(u"A1"), Variant(u"B2")});
    DataSet->AppendRecord({Variant(u"Bob"), Variant(41), Variant(u"B2"), Variant(u"C3")});
    DataSet->AppendRecord({Variant(u"Cid"), Variant(25), Variant(u"C3"), Variant(u"A1")});
    DataSet->FieldByName(u"Code")->SetReadOnly(true);
    // Appending leaves the last record current. First makes Ann, record 0, the record the links
    // show first.
    DataSet->First();
    BindSource = Create<TBindSourceDB>(Owner);
    BindSource->SetDataSet(DataSet);
  }
  TBaseLinkingBindSource* Source() override { return BindSource; }
  String Stored(int Record, const String& Member) override {
    // Reading another record moves the data set and moves it back. While an edit is open, leaving
    // the record would post it, so the call throws instead.
    if (Record != Current()) {
      if (Editing()) throw Exception(u"cannot read another record while editing");
      int Saved = DataSet->RecNo();
      // Record numbers are shifted by one: Stored(2, "Name") visits RecNo 3, reads Cid, and
      // returns to the saved record.
      DataSet->SetRecNo(Record + 1);
      String S = DataSet->FieldByName(Member)->AsString();
      DataSet->SetRecNo(Saved);
      return S;
    }
    return DataSet->FieldByName(Member)->AsString();
  }
  void Goto(int Record) override { DataSet->SetRecNo(Record + 1); }
  // RecNo 1 reads as record 0, matching the object backend's item index.
  int Current() override { return DataSet->RecNo() - 1; }
  void Close() override { DataSet->Close(); }
  void Open() override { DataSet->Open(); }

  TMemDataSet* DataSet;
  TBindSourceDB* BindSource;
};

class TObjectBackend : public TBackend {
 public:
  explicit TObjectBackend(TComponent* Owner) {
    People = {new TPerson(u"Ann", 30, u"A1", u"B2"), new TPerson(u"Bob", 41, u"B2", u"C3"),
              new TPerson(u"Cid", 25, u"C3", u"A1")};
    Adapter = Create<TListBindSourceAdapter>(Owner);
    Adapter->SetList(&People, true);
    BindSource = Create<TAdapterBindSource>(Owner);
    BindSource->SetAdapter(Adapter);
    // Activating here lets links see records as soon as they attach.
    BindSource->SetActive(true);
  }
  TBaseLinkingBindSource* Source() override { return BindSource; }
  String Stored(int Record, const String& Member) override {
    // Reads the property straight from the TPerson through the registry, without moving the
    // source.
    return GetPropValue(People[static_cast<std::size_t>(Record)], Member).ToString();
  }
  // The object source's item index already counts from 0, so Goto and Current pass it through.
  void Goto(int Record) override { BindSource->SetItemIndex(Record); }
  int Current() override { return BindSource->ItemIndex(); }
  void Close() override { BindSource->SetActive(false); }
  void Open() override { BindSource->SetActive(true); }

  std::vector<TPerson*> People;
  TListBindSourceAdapter* Adapter;
  TAdapterBindSource* BindSource;
};

}  // namespace

// Each factory matches TBackendFactory, so LinkTest can take either as its parameter.
std::unique_ptr<TBackend> MakeDataSetBackend(TComponent* Owner) { return std::make_unique<TDataSetBackend>(Owner); }
std::unique_ptr<TBackend> MakeObjectBackend(TComponent* Owner) { return std::make_unique<TObjectBackend>(Owner); }

}  // namespace bindtest
