// A partial-key Locate on an order led by the key's text field finds by binary search the record a
// scan of the order finds: in every direction, with and without case, over texts whose letters
// take several case forms (among them forms outside ASCII that share an upper case).
#include <random>

#include "DataFixture.h"
#include "platform/data/DbInternal.h"

using namespace datatest;

namespace {

class PrefixLocate : public ::testing::Test {
 protected:
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  std::mt19937 R{7};
  int NextId = 1;
  void SetUp() override {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftWideString, 60);
    DS->CreateDataSet();
    for (int I = 0; I < 400; ++I) DS->AppendRecord({NextId++, Name()});
  }
  void TearDown() override { Owner->Free(); }
  // Letters with several case forms: a/A, i/I/ı (dotless i, upper case I), s/S/ſ (long s, upper
  // case S), é/É; İ (upper case of itself only) and '-' have one.
  String Text(std::size_t MaxLen) {
    static const char16_t Letters[] = u"aAiIsS\u0131\u017F\u00E9\u00C9\u0130-";
    String S;
    const std::size_t N = R() % (MaxLen + 1);
    for (std::size_t I = 0; I < N; ++I) S += Letters[R() % (sizeof Letters / sizeof Letters[0] - 1)];
    return S;
  }
  Variant Name() { return R() % 11 == 0 ? Null() : Variant(Text(6)); }
  // The ID of the first record in the order whose name starts with Key, as a scan finds it; 0
  // when none does.
  int ScanFor(const String& Key, bool CaseInsensitive) {
    for (DS->First(); !DS->Eof(); DS->Next()) {
      TField* F = DS->FieldByName(u"Name");
      if (!F->IsNull() && dbi::StartsWithText(F->AsString(), Key, CaseInsensitive))
        return DS->FieldByName(u"ID")->AsInteger();
    }
    return 0;
  }
};

TEST_F(PrefixLocate, FindsWhatAScanOfTheOrderFinds) {
  const char16_t* Orders[] = {u"Name", u"Name:N", u"Name:D", u"Name:DN", u"Name;ID:D", u"Name:N;ID"};
  for (const char16_t* Order : Orders) {
    DS->SetIndexFieldNames(Order);
    for (int Round = 0; Round < 3; ++Round) {
      // The order kept through edits, inserts and deletes.
      for (int Step = 0; Step < 40; ++Step) {
        DS->SetRecNo(1 + static_cast<int>(R() % static_cast<unsigned>(DS->RecordCount())));
        switch (R() % 3) {
          case 0:
            DS->Edit();
            DS->FieldByName(u"Name")->SetValue(Name());
            DS->Post();
            break;
          case 1:
            DS->InsertRecord({NextId++, Name()});
            break;
          default:
            DS->Delete();
        }
      }
      for (int K = 0; K < 120; ++K) {
        // Keys of all lengths, the empty one among them, most of them starting a stored name.
        String Key = Text(4);
        if (K % 3 != 0) {
          DS->SetRecNo(1 + static_cast<int>(R() % static_cast<unsigned>(DS->RecordCount())));
          Key = DS->FieldByName(u"Name")->AsString().substr(0, R() % 5) + (K % 2 ? Text(1) : String());
        }
        for (const TLocateOptions Options :
             {TLocateOptions{loPartialKey, loCaseInsensitive}, TLocateOptions{loPartialKey}}) {
          const bool CaseIns = Options.Contains(loCaseInsensitive);
          SCOPED_TRACE(U8(String(Order)) + " key '" + U8(Key) + "'" + (CaseIns ? " ignoring case" : ""));
          const int Expected = ScanFor(Key, CaseIns);
          DS->First();
          ASSERT_EQ(DS->Locate(u"Name", Key, Options), Expected != 0);
          if (Expected) {
            ASSERT_EQ(DS->FieldByName(u"ID")->AsInteger(), Expected);
          }
        }
      }
    }
  }
}

// Many records that differ only in the case of a long shared start: whichever way the search
// goes (case forms tried one by one, or the scan once that grows too costly), it finds the first.
TEST_F(PrefixLocate, ManyCaseFormsOfALongStart) {
  DS->EmptyDataSet();
  String Long(40, u'a');
  for (int I = 0; I < 3000; ++I) {
    String S = Long;
    for (Char& C : S)
      if (R() % 2) C = u'A';
    DS->AppendRecord({NextId++, S + (I == 2500 ? u"z" : u"y")});
  }
  DS->SetIndexFieldNames(u"Name");
  for (const String& Key : {Long + u"z", Long + u"Y", Long, String(u"aAa")}) {
    SCOPED_TRACE(U8(Key));
    const int Expected = ScanFor(Key, true);
    ASSERT_NE(Expected, 0);
    DS->First();
    ASSERT_TRUE(DS->Locate(u"Name", Key, {loPartialKey, loCaseInsensitive}));
    EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), Expected);
  }
  DS->First();
  EXPECT_FALSE(DS->Locate(u"Name", Long + u"q", {loPartialKey, loCaseInsensitive}));
}

}  // namespace
