// The in-memory data set's orders kept incrementally: the record sequence against a plain
// vector, posts, inserts and deletes against a view built from scratch, and Locate by binary
// search against a scan.
#include <algorithm>
#include <cmath>
#include <random>

#include "DataFixture.h"
#include "platform/data/DbInternal.h"
#include "platform/data/RecordSequence.h"
#include "platform/data/RecordStore.h"

using namespace datatest;

// Two mixes: inserts anywhere from the start, and records appended and erased (identities in
// ascending order, kept as bits) until late, when inserts anywhere begin.
TEST(RecordSequence, AgreesWithAVectorThroughInsertsAndErases) {
  for (int AnywhereFrom : {0, 15000}) {
    std::mt19937 R(7);
    TRecordSequence Seq;
    std::vector<uint32_t> Model;
    uint32_t Next = 0;
    for (int Step = 0; Step < 20000; ++Step) {
      bool Grow = Model.size() < 50 || R() % 5 < 3;
      if (Grow) {
        // Bursts at one place make blocks split; inserts at the end are the common case.
        int Pos = Step < AnywhereFrom || R() % 4 == 0 ? static_cast<int>(Model.size())
                                                      : static_cast<int>(R() % (Model.size() + 1));
        Seq.Insert(Pos, Next);
        Model.insert(Model.begin() + Pos, Next++);
      } else {
        int Pos = static_cast<int>(R() % Model.size());
        Seq.Erase(Pos);
        Model.erase(Model.begin() + Pos);
      }
      if (Step % 997 == 0 || Step == AnywhereFrom || Step == 19999) {
        ASSERT_EQ(Seq.Size(), static_cast<int>(Model.size()));
        for (std::size_t I = 0; I < Model.size(); ++I) {
          ASSERT_EQ(Seq.At(static_cast<int>(I)), Model[I]) << "step " << Step << " at " << I;
          ASSERT_EQ(Seq.PosOf(Model[I]), static_cast<int>(I));
        }
        // A search by a predicate that holds for the first K records answers K.
        std::vector<int> PosById(Next, -1);
        for (std::size_t I = 0; I < Model.size(); ++I) PosById[Model[I]] = static_cast<int>(I);
        for (uint32_t Id = 0; Id < Next; ++Id) ASSERT_EQ(Seq.Contains(Id), PosById[Id] >= 0) << Id;
        for (int K : {0, 1, static_cast<int>(Model.size()) / 2, static_cast<int>(Model.size()) - 1,
                      static_cast<int>(Model.size())})
          ASSERT_EQ(Seq.LowerBound([&](uint32_t Id) { return PosById[Id] < K; }), K);
        std::vector<uint32_t> Walked;
        Seq.ForEach([&](uint32_t Id) { Walked.push_back(Id); });
        ASSERT_EQ(Walked, Model);
      }
    }
    EXPECT_EQ(Seq.PosOf(Next + 5), -1);
    // Erasing everything leaves an empty sequence that takes records again.
    while (!Model.empty()) {
      Seq.Erase(0);
      Model.erase(Model.begin());
    }
    EXPECT_TRUE(Seq.Empty());
    Seq.Insert(0, 3);
    EXPECT_EQ(Seq.At(0), 3u);
    EXPECT_EQ(Seq.PosOf(3), 0);
    // Assigned in either kind of order, the sequence gives back what it was given.
    for (std::vector<uint32_t> Ids :
         {std::vector<uint32_t>{2, 5, 700, 701, 5000, 5001, 70000}, std::vector<uint32_t>{5, 2, 700}}) {
      Seq.Assign(Ids);
      std::vector<uint32_t> Walked;
      Seq.ForEach([&](uint32_t Id) { Walked.push_back(Id); });
      EXPECT_EQ(Walked, Ids);
      EXPECT_EQ(Seq.PosOf(Ids.back()), static_cast<int>(Ids.size()) - 1);
      EXPECT_EQ(Seq.At(1), Ids[1]);
      // A search over identities spread across empty words and groups of words.
      for (int K = 0; K <= static_cast<int>(Ids.size()); ++K)
        EXPECT_EQ(Seq.LowerBound([&](uint32_t Id) { return std::find(Ids.begin(), Ids.end(), Id) - Ids.begin() < K; }),
                  K);
    }
  }
}

// Appending while walking, as a query does that fetches a page and reads it: each appended
// record is found right after the one asked for last, and positions counted from the start agree
// after appends spread over many groups of identities and past the room the sequence held.
TEST(RecordSequence, AppendsKeepTheWalkAndTheCounts) {
  TRecordSequence Seq;
  std::vector<uint32_t> Model;
  for (uint32_t Id = 0; Id < 6000; Id += 1 + Id % 5) {
    Seq.Insert(Seq.Size(), Id);
    Model.push_back(Id);
    const int Last = static_cast<int>(Model.size()) - 1;
    ASSERT_EQ(Seq.At(Last), Id);
    ASSERT_EQ(Seq.PosOf(Id), Last);
    if (Id % 97 == 0) {  // a position in the middle, counted through the tree
      const int Mid = Last / 2;
      ASSERT_EQ(Seq.At(Mid), Model[static_cast<std::size_t>(Mid)]) << Id;
      ASSERT_EQ(Seq.PosOf(Model[static_cast<std::size_t>(Mid)]), Mid);
    }
  }
  for (std::size_t I = 0; I < Model.size(); I += 13) ASSERT_EQ(Seq.At(static_cast<int>(I)), Model[I]);
  Seq.Erase(3);
  Model.erase(Model.begin() + 3);
  for (std::size_t I = 0; I < Model.size(); I += 11) ASSERT_EQ(Seq.PosOf(Model[I]), static_cast<int>(I));
}

namespace {

// Records with a few distinct values, so that equal keys are common.
class MemOrder : public ::testing::Test {
 protected:
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  std::mt19937 R{11};
  void SetUp() override {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Name", ftString, 10);
    DS->FieldDefs()->Add(u"Score", ftFloat);
    DS->CreateDataSet();
    for (int I = 1; I <= 300; ++I) DS->AppendRecord({I, RandomName(), Score()});
  }
  void TearDown() override { Owner->Free(); }
  String RandomName() {
    const char16_t* Names[] = {u"ann", u"Ann", u"bob", u"Bob", u"cy", u"dee"};
    return Names[R() % 6];
  }
  // Null, NaN (a value of its own, ordered above every number) or one of five numbers.
  Variant Score() {
    const unsigned I = R() % 8;
    return I == 0 ? Null() : I == 1 ? Variant(std::nan("")) : Variant(static_cast<double>(R() % 5));
  }
  std::vector<int> Ids() {
    std::vector<int> V;
    for (DS->First(); !DS->Eof(); DS->Next()) V.push_back(DS->FieldByName(u"ID")->AsInteger());
    return V;
  }
  // The order a rebuild gives: switching the index off and on again.
  std::vector<int> RebuiltIds() {
    String Index = DS->IndexFieldNames();
    bool Filtered = DS->Filtered();
    DS->SetFiltered(false);
    DS->SetIndexFieldNames(u"");
    DS->SetIndexFieldNames(Index);
    DS->SetFiltered(Filtered);
    return Ids();
  }
};

}  // namespace

TEST_F(MemOrder, PostsInsertsAndDeletesKeepTheOrderAndFilterAsARebuildWould) {
  DS->SetFilter(u"Score <> 3");
  for (const char16_t* Index : {u"Name;Score:D", u"Score;Name:N", u"Name:DN"}) {
    SCOPED_TRACE(U8(Index));
    DS->SetIndexFieldNames(Index);
    for (int Round = 0; Round < 2; ++Round) {
      DS->SetFiltered(Round == 1);
      int NextId = 1000;
      for (int Step = 0; Step < 200; ++Step) {
        int N = DS->RecordCount();
        if (N > 0) DS->SetRecNo(1 + static_cast<int>(R() % static_cast<unsigned>(N)));
        switch (R() % 4) {
          case 0:
            DS->Edit();
            DS->FieldByName(u"Name")->SetAsString(RandomName());
            DS->FieldByName(u"Score")->SetValue(Score());
            DS->Post();
            break;
          case 1:
            DS->InsertRecord({NextId++, RandomName(), Score()});
            break;
          case 2:
            DS->AppendRecord({NextId++, RandomName(), Score()});
            break;
          default:
            if (N > 0) DS->Delete();
        }
      }
      std::vector<int> Kept = Ids();
      ASSERT_EQ(Kept, RebuiltIds()) << "round " << Round;
    }
  }
}

TEST_F(MemOrder, LocateOnTheLeadingOrderFieldsFindsWhatAScanFinds) {
  struct TCase {
    const char16_t* Index;
    const char16_t* Keys;
    TLocateOptions Options;
  };
  const TCase Cases[] = {
      {u"Name;Score", u"Name", {}},
      {u"Name;Score", u"Name;Score", {}},
      {u"Name:D;Score:D", u"Name;Score", {}},
      {u"Name:N", u"Name", {loCaseInsensitive}},
      {u"Score", u"Score", {}},
      {u"Name:N", u"Name", {}},  // options the order does not share: a scan
      {u"Name", u"Name", {loPartialKey}},
      {u"Name", u"Score", {}},  // a field outside the order: the lookup by key
  };
  const std::vector<Variant> Names = {u"ann", u"ANN", u"bob", u"zed", u"", Null()};
  const std::vector<Variant> Scores = {0.0, 2.0, 4.0, 9.0, Null(), u"3", std::nan("")};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(C.Index) + " / " + U8(C.Keys));
    DS->SetIndexFieldNames(C.Index);
    std::vector<int> Order = Ids();
    bool Two = String(C.Keys).find(u';') != String::npos;
    bool ByScore = String(C.Keys) == u"Score";
    for (std::size_t I = 0; I < (ByScore ? Scores.size() : Names.size()); ++I)
      for (std::size_t J = 0; J < (Two ? Scores.size() : 1); ++J) {
        Variant Key = ByScore ? Scores[I] : Two ? VarArrayOf({Names[I], Scores[J]}) : Names[I];
        // What a scan finds: the first record in the order whose fields equal the keys.
        int Expected = 0;
        for (std::size_t P = 0; P < Order.size() && Expected == 0; ++P) {
          DS->SetRecNo(static_cast<int>(P) + 1);
          auto Same = [&](const char16_t* Name, const Variant& K) {
            TField* F = DS->FieldByName(Name);
            if (K.IsNull()) return F->IsNull();
            if (F->IsNull()) return false;
            if (F->DataType() == ftFloat) {  // NaN equals NaN and no number
              const double A = F->AsFloat(), B = K.AsDouble();
              return A == B || (std::isnan(A) && std::isnan(B));
            }
            String A = F->AsString(), B = K.AsString();
            if (C.Options.Contains(loPartialKey)) A = A.substr(0, B.size());
            return C.Options.Contains(loCaseInsensitive) ? SameText(A, B) : A == B;
          };
          bool Match = ByScore ? Same(u"Score", Key)
                       : Two   ? Same(u"Name", Names[I]) && Same(u"Score", Scores[J])
                               : Same(u"Name", Key);
          if (Match) Expected = Order[P];
        }
        DS->First();
        bool Found = DS->Locate(C.Keys, Key, C.Options);
        EXPECT_EQ(Found, Expected != 0) << I << "," << J;
        if (Found) {
          EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), Expected) << I << "," << J;
        }
        if (C.Options == TLocateOptions{}) {
          Variant L = DS->Lookup(C.Keys, Key, u"ID");
          EXPECT_EQ(L.IsNull() ? 0 : L.AsInteger(), Expected) << I << "," << J;
        }
      }
  }
  // A text that is no number for a number key raises, as the scan does.
  DS->SetIndexFieldNames(u"Score");
  EXPECT_THROW(DS->Locate(u"Score", u"many", {}), EConvertError);
}

// The typed record store gives back what it was given, orders values as the data layer's
// comparison does, keeps variants for a column that receives another kind, and reclaims the
// text of overwritten values without losing any that records still hold.
TEST(RecordStore, KeepsValuesOrdersThemAndReclaimsText) {
  using K = TRecordStore::TKind;
  TRecordStore Store;
  Store.SetColumns({K::Int, K::Float, K::Bool, K::Text});
  std::mt19937 R(5);
  auto RandomRow = [&](int I) {
    std::vector<TDataValue> V(4);
    static const int64_t Extremes[] = {INT64_MIN, INT64_MAX, -3, 3};
    if (R() % 5) V[0] = R() % 9 == 0 ? Extremes[R() % 4] : static_cast<int64_t>(R() % 7) - 3;
    if (R() % 5) V[1] = static_cast<double>(R() % 9) / 4 - 1;
    if (R() % 5) V[2] = R() % 2 == 0;
    if (R() % 5)
      V[3] = String(static_cast<std::size_t>(R() % 3), u'a' + static_cast<Char>(R() % 3)) + (R() % 2 ? u"B" : u"b") +
             (R() % 4 == 0 ? u"\u0416" : u"");  // a character of two bytes makes the text wide
    (void)I;
    return V;
  };
  std::vector<std::vector<TDataValue>> Model;
  for (int I = 0; I < 200; ++I) {
    Model.push_back(RandomRow(I));
    EXPECT_EQ(Store.Add(Model.back()), I);
  }
  for (int I = 0; I < 200; ++I)
    for (std::size_t C = 0; C < 4; ++C) {
      TDataValue V;
      Store.Get(I, C, V);
      ASSERT_TRUE(V == Model[static_cast<std::size_t>(I)][C]) << I << "," << C;
      for (int J : {0, 17, 199})
        for (bool CI : {false, true})
          ASSERT_EQ(Store.Compare(I, J, C, CI), dbi::CompareValues(Model[static_cast<std::size_t>(I)][C],
                                                                   Model[static_cast<std::size_t>(J)][C], CI));
    }
  // A value of another kind: the column keeps variants from then on, old values intact.
  Store.Set(3, {TDataValue(String(u"seven")), Model[3][1], Model[3][2], Model[3][3]});
  TDataValue V;
  Store.Get(3, 0, V);
  EXPECT_TRUE(V == TDataValue(String(u"seven")));
  Store.Get(4, 0, V);
  EXPECT_TRUE(V == Model[4][0]);
  // The same for a float column, whose values lie at fixed places until then.
  Model[5][1] = TDataValue(String(u"half"));
  Store.Set(5, Model[5]);
  for (int I = 0; I < 200; ++I)
    for (std::size_t C = 1; C < 4; ++C) {
      Store.Get(I, C, V);
      ASSERT_TRUE(V == Model[static_cast<std::size_t>(I)][C]) << I << "," << C;
    }
  // Overwriting long texts many times: the arena is compacted and every record keeps its text.
  for (int Round = 0; Round < 20; ++Round)
    for (int I = 0; I < 200; ++I) {
      Model[static_cast<std::size_t>(I)][3] = String(2000 + static_cast<std::size_t>(I), u'x') + IntToStr(Round);
      Store.Set(I, Model[static_cast<std::size_t>(I)]);
    }
  EXPECT_LT(Store.MemoryBytes(), std::size_t(8) << 20);  // twenty rounds of texts would take 17 MB
  for (int I = 0; I < 200; I += 7) {
    Store.Get(I, 3, V);
    EXPECT_TRUE(V == Model[static_cast<std::size_t>(I)][3]) << I;
  }
  // Texts longer than a storage chunk, narrow and wide, among short ones.
  const String Long(150000, u'q'), LongWide = String(70000, u'w') + u"\u0416";
  Model[8][3] = Long;
  Model[9][3] = LongWide;
  Store.Set(8, Model[8]);
  Store.Set(9, Model[9]);
  const TRecId Added = Store.Add(Model[8]);
  for (TRecId I : {TRecId{8}, TRecId{9}, Added, TRecId{10}}) {
    Store.Get(I, 3, V);
    EXPECT_TRUE(V == Model[static_cast<std::size_t>(I == Added ? 8 : I)][3]) << I;
  }
  Store.Release(5);
  EXPECT_TRUE(Store.IsNull(5, 3));
}

// Sorting on a text key orders as the data layer's comparison does, equal keys in their physical
// order: keys that share long prefixes and differ only far beyond them, keys that are prefixes of
// each other, a character 0, wide characters, nulls, ascending and descending, with and without
// case.
TEST(MemSort, TextKeysSortAsTheComparisonOrders) {
  std::mt19937 R(3);
  const String Prefix = u"Customer-0000-";
  std::vector<Variant> Keys;
  for (int I = 0; I < 400; ++I) {
    switch (R() % 6) {
      case 0:
        Keys.push_back(Null());
        break;
      case 1:  // differs only far past the eight characters that follow the shared prefix
        Keys.push_back(Prefix + u"abcdefghij" + String(1, u"xXyY"[R() % 4]));
        break;
      case 2:  // a prefix of others, or one with a character 0 after it
        Keys.push_back(R() % 2 ? Prefix + u"abcdefgh" : Prefix + u"abcdefgh" + String(1, u'\0'));
        break;
      case 3:
        Keys.push_back(Prefix + String(1, static_cast<Char>(u'a' + R() % 3)) + u"\u0416" + IntToStr(R() % 3));
        break;
      default:
        Keys.push_back(Prefix + String(1 + R() % 3, static_cast<Char>(u'A' + R() % 4)) + IntToStr(R() % 20));
    }
  }
  for (const char16_t* Index : {u"Key", u"Key:D", u"Key:N", u"Key:DN"}) {
    SCOPED_TRACE(U8(Index));
    auto* DS = Create<TMemDataSet>(nullptr);
    DS->FieldDefs()->Add(u"ID", ftInteger);
    DS->FieldDefs()->Add(u"Key", ftString, 40);
    DS->CreateDataSet();
    for (int I = 0; I < static_cast<int>(Keys.size()); ++I) DS->AppendRecord({I, Keys[static_cast<std::size_t>(I)]});
    DS->SetIndexFieldNames(Index);
    const String Spec = Index;
    const bool Desc = Spec.find(u'D') != String::npos, NoCase = Spec.find(u'N') != String::npos;
    std::vector<int> Want(Keys.size());
    for (std::size_t I = 0; I < Want.size(); ++I) Want[I] = static_cast<int>(I);
    auto Value = [&](int I) {
      const Variant& K = Keys[static_cast<std::size_t>(I)];
      return K.IsNull() ? TDataValue() : TDataValue(K.AsString());
    };
    std::stable_sort(Want.begin(), Want.end(), [&](int A, int B) {
      int C = dbi::CompareValues(Value(A), Value(B), NoCase);
      return Desc ? C > 0 : C < 0;
    });
    std::vector<int> Got;
    for (DS->First(); !DS->Eof(); DS->Next()) Got.push_back(DS->FieldByName(u"ID")->AsInteger());
    EXPECT_EQ(Got, Want);
    DS->Free();
  }
}
