// Locate through the lookup a data set keeps by key: the same answers as a scan through every
// record over random edits, appends, inserts, deletes, nulls, duplicates, case-insensitive and
// partial keys, filters and orders; the lookup's memory going on close; a query reading its rows
// on demand while it searches.
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "DataFixture.h"
#include "platform/data/FDDataSet.h"

using namespace datatest;

namespace {

// Reaches both ways of searching: the data set's own (order, lookup, scan) and the plain scan.
class TLocatePeer : public TMemDataSet {
 public:
  using TMemDataSet::TMemDataSet;
  int Search(const String& Fields, const Variant& Keys, TLocateOptions O) { return InternalLocate(Fields, Keys, O); }
  int Scan(const String& Fields, const Variant& Keys, TLocateOptions O) {
    return TDataSet::InternalLocate(Fields, Keys, O);
  }
};

Variant NameValue(std::mt19937& R) {
  static const char16_t* Names[] = {u"anna",    u"Anna",       u"ANNA",       u"bob", u"B\u00f8b", u"stra\u00dfe",
                                    u"STRASSE", u"\u03a9mega", u"\u03c9MEGA", u"",    u"an"};
  std::size_t I = R() % 12;
  return I == 11 ? Null() : Variant(String(Names[I]));
}
Variant IdValue(std::mt19937& R) { return R() % 10 == 0 ? Null() : Variant(static_cast<int>(R() % 20)); }
Variant ScoreValue(std::mt19937& R, bool AllowNaN) {
  static const double Scores[] = {1.5, -0.0, 0.0, 2, 3.25};
  unsigned I = R() % 7;
  if (I == 6) return AllowNaN ? Variant(std::nan("")) : Variant(2.0);
  return I == 5 ? Null() : Variant(Scores[I]);
}
Variant FlagValue(std::mt19937& R) {
  unsigned I = R() % 3;
  return I == 2 ? Null() : Variant(I == 1);
}
Variant DayValue(std::mt19937& R) {
  unsigned I = R() % 3;
  return I == 2 ? Null() : Variant::FromDateTime(45000 + I);
}

}  // namespace

TEST(LocateLookup, AgreesWithAScanThroughEveryChange) {
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* DS = Create<TLocatePeer>(Owner);
  DS->FieldDefs()->Add(u"ID", ftInteger);
  DS->FieldDefs()->Add(u"Name", ftString, 20);
  DS->FieldDefs()->Add(u"Score", ftFloat);
  DS->FieldDefs()->Add(u"Flag", ftBoolean);
  DS->FieldDefs()->Add(u"Day", ftDate);
  DS->CreateDataSet();
  std::mt19937 R(20261215);
  int NaNs = 0;  // scores set to NaN, which equals NaN and no number
  auto Fill = [&] {
    DS->FieldByName(u"ID")->SetValue(IdValue(R));
    DS->FieldByName(u"Name")->SetValue(NameValue(R));
    Variant S = ScoreValue(R, NaNs < 3);
    if (!S.IsNull() && std::isnan(S.AsDouble())) ++NaNs;
    DS->FieldByName(u"Score")->SetValue(S);
    DS->FieldByName(u"Flag")->SetValue(FlagValue(R));
    DS->FieldByName(u"Day")->SetValue(DayValue(R));
  };
  auto Key = [&](const String& Field) -> Variant {
    if (Field == u"ID") return IdValue(R);
    if (Field == u"Name") return NameValue(R);
    if (Field == u"Score") return ScoreValue(R, true);
    if (Field == u"Flag") return FlagValue(R);
    return DayValue(R);
  };
  const std::vector<std::vector<String>> Lists = {{u"ID"},  {u"Name"},        {u"Score"},       {u"Flag"},
                                                  {u"Day"}, {u"Name", u"ID"}, {u"ID", u"Flag"}, {u"Score", u"Name"}};
  int Checked = 0, Found = 0;
  for (int Step = 0; Step < 4000; ++Step) {
    SCOPED_TRACE("step " + std::to_string(Step));
    const unsigned Op = R() % 100;
    if (Op < 25 || DS->IsEmpty()) {
      if (Op % 3 == 0 && !DS->IsEmpty()) {
        DS->SetRecNo(1 + static_cast<int>(R() % static_cast<unsigned>(DS->RecordCount())));
        DS->Insert();
      } else {
        DS->Append();
      }
      Fill();
      DS->Post();
    } else if (Op < 45) {
      DS->SetRecNo(1 + static_cast<int>(R() % static_cast<unsigned>(DS->RecordCount())));
      DS->Edit();
      Fill();
      DS->Post();
    } else if (Op < 55) {
      DS->SetRecNo(1 + static_cast<int>(R() % static_cast<unsigned>(DS->RecordCount())));
      DS->Delete();
    } else if (Op < 57) {
      DS->SetFilter(u"Flag = true");
      DS->SetFiltered(!DS->Filtered());
    } else if (Op < 59) {
      DS->SetIndexFieldNames(DS->IndexFieldNames().empty() ? u"Day;ID" : u"");
    } else if (Op < 60) {
      DS->Close();
      DS->Open();
    } else {
      const std::vector<String>& L = Lists[R() % Lists.size()];
      String Fields;
      std::vector<Variant> Keys;
      for (const String& F : L) {
        Fields += (Fields.empty() ? u"" : u";") + F;
        Keys.push_back(Key(F));
      }
      Variant K = Keys.size() == 1 ? Keys[0] : Variant::ArrayOf(Keys);
      TLocateOptions O;
      if (R() % 2) O.Include(loCaseInsensitive);
      if (R() % 4 == 0) O.Include(loPartialKey);
      const int Expected = DS->Scan(Fields, K, O);
      ASSERT_EQ(DS->Search(Fields, K, O), Expected) << U8(Fields) << " " << U8(VarToStr(Keys[0]));
      ++Checked;
      Found += Expected >= 0;
    }
  }
  EXPECT_GT(Checked, 1000);
  EXPECT_GT(Found, Checked / 4);  // the keys come from the values stored: most are found
  Owner->Free();
}

TEST(LocateLookup, IsKeptUntilCloseAndFoundRecordsAreCurrent) {
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* DS = Create<TMemDataSet>(Owner);
  DS->FieldDefs()->Add(u"ID", ftInteger);
  DS->FieldDefs()->Add(u"Name", ftString, 20);
  DS->CreateDataSet();
  for (int I = 1; I <= 2000; ++I) DS->AppendRecord({I, u"Name" + IntToStr(I)});
  const std::size_t Plain = DS->StorageBytes();
  ASSERT_TRUE(DS->Locate(u"ID", 1500, {}));
  EXPECT_EQ(DS->StorageBytes(), Plain);  // one search scans and builds nothing
  ASSERT_TRUE(DS->Locate(u"ID", 1500, {}));
  EXPECT_EQ(DS->FieldByName(u"Name")->AsString(), u"Name1500");
  EXPECT_GT(DS->StorageBytes(), Plain);  // the next built the lookup on ID
  // Edits, appends and deletes after it are found, and what they replaced is not.
  DS->Edit();
  DS->FieldByName(u"ID")->SetAsInteger(7000);
  DS->Post();
  DS->AppendRecord({8000, u"Late"});
  ASSERT_TRUE(DS->Locate(u"ID", 100, {}));
  DS->Delete();
  EXPECT_FALSE(DS->Locate(u"ID", 1500, {}));
  EXPECT_FALSE(DS->Locate(u"ID", 100, {}));
  ASSERT_TRUE(DS->Locate(u"ID", 7000, {}));
  EXPECT_EQ(DS->FieldByName(u"Name")->AsString(), u"Name1500");
  ASSERT_TRUE(DS->Locate(u"ID", 8000, {}));
  EXPECT_EQ(DS->RecNo(), 2000);
  EXPECT_TRUE(DS->Lookup(u"Name", u"name42", u"ID").IsNull());
  ASSERT_TRUE(DS->Locate(u"Name", u"name42", {loCaseInsensitive}));
  EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), 42);
  DS->Close();
  DS->Open();
  EXPECT_EQ(DS->StorageBytes(), Plain);  // closing dropped the lookups
  EXPECT_TRUE(DS->Locate(u"ID", 8000, {}));
  // On an order led by the field its binary search serves until the searches would have paid
  // for the lookup (one for every 32 records); then the lookup finds the same records.
  DS->Close();
  DS->Open();
  DS->SetIndexFieldNames(u"ID");
  const std::size_t Ordered = DS->StorageBytes();
  for (int I = 1; I < 2000 / 32; ++I) {
    ASSERT_TRUE(DS->Locate(u"ID", I * 3, {})) << I;
    EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), I * 3);
    EXPECT_EQ(DS->StorageBytes(), Ordered) << I;
  }
  for (int I : {7000, 8000, 3, 0}) {
    EXPECT_EQ(DS->Locate(u"ID", I, {}), I != 0) << I;
    if (I != 0) {
      EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), I);
    }
  }
  EXPECT_GT(DS->StorageBytes(), Ordered);
  Owner->Free();
}

TEST(LocateLookup, AQueryReadsOnlyAsFarAsItMustAndFollowsItsPosts) {
  char Tmpl[] = "/tmp/qv_lookup_XXXXXX";
  const std::filesystem::path Dir = mkdtemp(Tmpl);
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* Conn = Create<TFDConnection>(Owner);
  Conn->SetDatabase(S((Dir / "t.db").string()));
  Conn->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)");
  Conn->StartTransaction();
  for (int I = 1; I <= 5000; ++I) Conn->ExecSQL(u"INSERT INTO t VALUES (?, ?)", {I, u"n" + IntToStr(I)});
  Conn->Commit();
  auto* Q = Create<TFDQuery>(Owner);
  Q->SetConnection(Conn);
  Q->SQL()->SetText(u"SELECT id, name FROM t");
  Q->Open();
  ASSERT_TRUE(Q->Locate(u"id", 20, {}));  // in the first page: nothing more read
  EXPECT_EQ(Q->FetchedCount(), 50);
  ASSERT_TRUE(Q->Locate(u"name", u"n3000", {}));
  EXPECT_EQ(Q->FieldByName(u"id")->AsInteger(), 3000);
  EXPECT_EQ(Q->RecNo(), 3000);
  EXPECT_FALSE(Q->Locate(u"id", 6000, {}));
  EXPECT_TRUE(Q->FetchedAll());
  Q->Edit();
  Q->FieldByName(u"name")->SetAsString(u"renamed");
  Q->Post();
  EXPECT_FALSE(Q->Locate(u"name", u"n3000", {}));
  ASSERT_TRUE(Q->Locate(u"name", u"RENAMED", {loCaseInsensitive}));
  EXPECT_EQ(Q->FieldByName(u"id")->AsInteger(), 3000);
  Owner->Free();
  std::filesystem::remove_all(Dir);
}

// Keys no integer field can hold find nothing, whichever way the data set searches (a scan, the
// lookup by key, a binary search on the order, ascending or descending), with no undefined
// conversion; the range's own ends are found.
TEST(LocateLookup, KeysPastTheIntegersFindNothing) {
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* DS = Create<TLocatePeer>(Owner);
  DS->FieldDefs()->Add(u"ID", ftInteger);
  DS->FieldDefs()->Add(u"Big", ftLargeint);
  DS->CreateDataSet();
  DS->AppendRecord({1, INT64_MAX});
  DS->AppendRecord({2, INT64_MIN});
  DS->AppendRecord({3, 0});
  DS->AppendRecord({Null(), Null()});
  const double Inf = std::numeric_limits<double>::infinity();
  struct {
    const char16_t* Field;
    Variant Key;
    int Want;  // the ID found, 0 for none
  } Cases[] = {
      {u"ID", std::nan(""), 0},
      {u"ID", Inf, 0},
      {u"ID", -Inf, 0},
      {u"ID", 1e300, 0},
      {u"ID", -1e300, 0},
      {u"ID", 9223372036854775808.0, 0},
      {u"ID", Variant::FromDateTime(std::nan("")), 0},
      {u"ID", 2.0, 2},
      {u"Big", std::nan(""), 0},
      {u"Big", Inf, 0},
      {u"Big", -Inf, 0},
      {u"Big", 9223372036854775808.0, 0},
      {u"Big", -9223372036854775808.0, 2},
      {u"Big", 1e19, 0},
      {u"Big", 0.0, 3},
  };
  for (const char16_t* Order : {u"", u"ID", u"Big", u"ID:D", u"Big:D"}) {
    DS->SetIndexFieldNames(Order);
    for (const auto& C : Cases) {
      SCOPED_TRACE(U8(String(Order)) + " " + U8(String(C.Field)) + " " + U8(VarToStr(C.Key)));
      EXPECT_EQ(DS->Search(C.Field, C.Key, {}), DS->Scan(C.Field, C.Key, {}));
      const Variant Found = DS->Lookup(C.Field, C.Key, u"ID");
      EXPECT_EQ(Found.IsNull() ? 0 : Found.AsInteger(), C.Want);
      EXPECT_EQ(DS->Locate(C.Field, C.Key, {}), C.Want != 0);
    }
  }
  Owner->Free();
}

// A binary field shows its bytes as a text of one character each (its Value): that text as the key
// finds the record holding those bytes, whichever way the data set searches; a text with a
// character past one byte is no such text and finds nothing.
TEST(LocateLookup, ABinaryFieldIsFoundByTheValueItShows) {
  TComponent* Owner = Create<TComponent>(nullptr);
  auto* DS = Create<TLocatePeer>(Owner);
  DS->FieldDefs()->Add(u"ID", ftInteger);
  DS->FieldDefs()->Add(u"Bin", ftBlob);
  DS->FieldDefs()->Add(u"Raw", ftVarBytes, 8);
  DS->CreateDataSet();
  const String AB(u"\x01\x02"), High(u"\xff\x00\x80", 3);
  DS->AppendRecord({1, AB, AB});
  DS->AppendRecord({2, High, High});
  DS->AppendRecord({3, Null(), Null()});
  struct {
    Variant Key;
    int Want;  // the ID found, 0 for none
  } Cases[] = {
      {AB, 1},
      {High, 2},
      {String(u"\x01"), 0},             // a prefix is not the whole value
      {String(u"\u0101\u0102"), 0},     // the same low bytes, but characters past one byte
      {String(u"\x01\x02\x00", 3), 0},  // one byte more
  };
  for (const char16_t* Field : {u"Bin", u"Raw"}) {
    DS->Locate(u"ID", 2, {});
    EXPECT_TRUE(DS->Locate(Field, DS->FieldByName(Field)->Value(), {})) << U8(String(Field));
    EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), 2);
    for (const auto& C : Cases) {
      SCOPED_TRACE(U8(String(Field)) + " " + std::to_string(C.Want));
      EXPECT_EQ(DS->Search(Field, C.Key, {}), DS->Scan(Field, C.Key, {}));
      const Variant Found = DS->Lookup(Field, C.Key, u"ID");
      EXPECT_EQ(Found.IsNull() ? 0 : Found.AsInteger(), C.Want);
      EXPECT_EQ(DS->Locate(Field, C.Key, {}), C.Want != 0);
    }
  }
  Owner->Free();
}
