// The in-memory data set's orders kept incrementally: the record sequence against a plain
// vector, posts, inserts and deletes against a view built from scratch, and Locate by binary
// search against a scan.
#include <random>

#include "DataFixture.h"
#include "data/RecordSequence.h"

using namespace datatest;

TEST(RecordSequence, AgreesWithAVectorThroughInsertsAndErases) {
  std::mt19937 R(7);
  TRecordSequence Seq;
  std::vector<uint32_t> Model;
  uint32_t Next = 0;
  for (int Step = 0; Step < 20000; ++Step) {
    bool Grow = Model.size() < 50 || R() % 5 < 3;
    if (Grow) {
      // Bursts at one place make blocks split; inserts at the end are the common case.
      int Pos = R() % 4 == 0 ? static_cast<int>(Model.size()) : static_cast<int>(R() % (Model.size() + 1));
      Seq.Insert(Pos, Next);
      Model.insert(Model.begin() + Pos, Next++);
    } else {
      int Pos = static_cast<int>(R() % Model.size());
      Seq.Erase(Pos);
      Model.erase(Model.begin() + Pos);
    }
    if (Step % 997 == 0 || Step == 19999) {
      ASSERT_EQ(Seq.Size(), static_cast<int>(Model.size()));
      for (std::size_t I = 0; I < Model.size(); ++I) {
        ASSERT_EQ(Seq.At(static_cast<int>(I)), Model[I]) << "step " << Step << " at " << I;
        ASSERT_EQ(Seq.PosOf(Model[I]), static_cast<int>(I));
      }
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
  Variant Score() { return R() % 7 == 0 ? Null() : Variant(static_cast<double>(R() % 5)); }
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
      {u"Name:N", u"Name", {}},      // options the order does not share: a scan
      {u"Name", u"Name", {loPartialKey}},
  };
  const std::vector<Variant> Names = {u"ann", u"ANN", u"bob", u"zed", u"", Null()};
  const std::vector<Variant> Scores = {0.0, 2.0, 4.0, 9.0, Null(), u"3"};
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
            if (F->DataType() == ftFloat) return F->AsFloat() == K.AsDouble();
            String A = F->AsString(), B = K.AsString();
            if (C.Options.Contains(loPartialKey)) A = A.substr(0, B.size());
            return C.Options.Contains(loCaseInsensitive) ? SameText(A, B) : A == B;
          };
          bool Match = ByScore ? Same(u"Score", Key) : Two ? Same(u"Name", Names[I]) && Same(u"Score", Scores[J]) : Same(u"Name", Key);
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
