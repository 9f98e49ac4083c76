// Typed text is a literal: hostile texts typed into the search box find exactly the records that
// hold them, and a deterministic generator of typed texts and field settings checks every filter
// search against a plain evaluation of what it stands for.
#include <gtest/gtest.h>

#include <random>

#include "SearchBoxFixture.h"

namespace searchtest {

namespace {

const std::vector<String>& Alphabet() {
  static const std::vector<String> A = {u"a", u"A", u"m", u"M", u"r", u"'", u"''", u"%", u"_",  u"*", u"\\",
                                        u" ", u"&", u"é", u"É", u"0", u"7", u"[",  u"]", u"\"", u";", u"--"};
  return A;
}

String RandomText(std::mt19937& G, int MaxParts) {
  std::uniform_int_distribution<int> Len(0, MaxParts), Pick(0, static_cast<int>(Alphabet().size()) - 1);
  String S;
  for (int I = Len(G); I > 0; --I) S += Alphabet()[static_cast<std::size_t>(Pick(G))];
  return S;
}

bool TextHolds(const String& Field, const String& Typed, bool Anywhere, bool CaseSensitive) {
  const String F = CaseSensitive ? Field : AnsiUpperCase(Field);
  const String T = CaseSensitive ? Typed : AnsiUpperCase(Typed);
  return Anywhere ? F.find(T) != String::npos : F.rfind(T, 0) == 0;
}

}  // namespace

class SearchFuzz : public SearchBoxFixture {
 protected:
  // Replaces the people with Count records of generated names and cities (every tenth name
  // null) and integer quantities.
  void MakeRandomRecords(std::mt19937& G, int Count) {
    DS->EmptyDataSet();
    std::uniform_int_distribution<int> Qty(0, 80);
    for (int I = 1; I <= Count; ++I) {
      Variant Name = I % 10 == 0 ? Variant::Null() : Variant(RandomText(G, 6));
      DS->AppendRecord({I, Name, RandomText(G, 4), Qty(G), 0.0});
    }
  }
  std::vector<int> VisibleIds() {
    std::vector<int> Ids;
    for (DS->First(); !DS->Eof(); DS->Next()) Ids.push_back(CurrentId());
    return Ids;
  }
};

TEST_F(SearchFuzz, HostileTypedTextFindsExactlyTheLiteral) {
  const String Long = String(9999, u'q') + u"'";
  DS->EmptyDataSet();
  const std::vector<String> Names = {u"x' OR '1'='1", u"x",   u"50%", u"500",    u"a_b",  u"axb", u"star*",
                                     u"stars",        u"R&D", u"RD",  u"  lead", u"lead", Long,   String(9999, u'q')};
  for (std::size_t I = 0; I < Names.size(); ++I) DS->AppendRecord({static_cast<int>(I) + 1, Names[I], u"", 0, 0.0});
  AddField(u"Name", true);
  Box->SetSearchStyle(sstSearchAsYouType);
  const std::vector<String> Typed = {u"x' OR '1'='1", u"' OR ''='", u"50%", u"%", u"_", u"a_b", u"star*", u"*", u"&",
                                     u"  lead",       u"  ",        u"'",   Long};
  for (TqvSearchMethod M : {sstUseFilterProp, sstUseFilterCode}) {
    Box->SetSearchMethod(M);
    for (const String& T : Typed) {
      SCOPED_TRACE(U8(T.substr(0, 20)));
      Box->UpdateText(T);
      std::vector<int> Want;
      for (std::size_t I = 0; I < Names.size(); ++I)
        if (Trim(T).empty() || TextHolds(Names[I], T, true, false)) Want.push_back(static_cast<int>(I) + 1);
      EXPECT_EQ(VisibleIds(), Want);
    }
  }
}

TEST_F(SearchFuzz, GeneratedTextsAndFieldsFilterAsTheyStandFor) {
  std::mt19937 G(20261214);
  MakeRandomRecords(G, 80);
  auto* Name = AddField(u"Name");
  auto* City = AddField(u"City");
  auto* Qty = AddField(u"Qty");
  Box->SetSearchStyle(sstSearchAsYouType);
  std::bernoulli_distribution Coin(0.5);
  std::uniform_int_distribution<int> Case(0, 2);
  int Narrowing = 0;  // rounds whose search kept some records and hid others
  for (int Round = 0; Round < 400; ++Round) {
    Name->SetFilterMatchType(Coin(G) ? sbfmtMatchAnywhere : sbfmtMatchStart);
    City->SetFilterMatchType(Coin(G) ? sbfmtMatchAnywhere : sbfmtMatchStart);
    City->SetEnabled(Coin(G));
    Qty->SetEnabled(Coin(G));
    Box->SetSearchMethod(Coin(G) ? sstUseFilterProp : sstUseFilterCode);
    Box->SetCaseSensitivity(static_cast<TqvSearchCaseSensitivity>(Case(G)));
    Box->UpdateText(u"");  // the empty text gives the data set back all its records
    // Half of the texts start as a stored name does, so that searches find something.
    String T = RandomText(G, 5);
    if (Coin(G)) {
      DS->First();
      DS->MoveBy(std::uniform_int_distribution<int>(0, 60)(G));
      const String N = DS->FieldByName(u"Name")->AsString();
      T = N.substr(0, std::min<std::size_t>(N.size(), std::uniform_int_distribution<std::size_t>(1, 4)(G)));
    }
    SCOPED_TRACE("round " + std::to_string(Round) + " typed [" + U8(T) + "]");
    Box->UpdateText(T);
    const bool Sensitive = Box->CaseSensitivity() == qvcsCaseSensitive;
    // What the search stands for, written plainly over the unfiltered records.
    std::vector<int> Want;
    int64_t TypedInt = 0;
    const bool IsInt = TryStrToInt64(T, TypedInt);
    TqvFilterDialog* Dlg = Box->FilterDialog;
    ASSERT_NE(Dlg, nullptr);
    const bool WasFiltered = DS->Filtered();
    DS->SetFiltered(false);
    for (DS->First(); !DS->Eof(); DS->Next()) {
      bool Pass = Trim(T).empty();
      TField* FN = DS->FieldByName(u"Name");
      TField* FC = DS->FieldByName(u"City");
      if (!Pass && !FN->IsNull())
        Pass = TextHolds(FN->AsString(), T, Name->FilterMatchType() == sbfmtMatchAnywhere, Sensitive);
      if (!Pass && City->Enabled() && !FC->IsNull())
        Pass = TextHolds(FC->AsString(), T, City->FilterMatchType() == sbfmtMatchAnywhere, Sensitive);
      if (!Pass && Qty->Enabled() && IsInt) Pass = DS->FieldByName(u"Qty")->AsLargeInt() == TypedInt;
      if (Pass) Want.push_back(CurrentId());
    }
    DS->SetFiltered(WasFiltered);
    ASSERT_EQ(VisibleIds(), Want);
    if (!Want.empty() && Want.size() < 80) ++Narrowing;
  }
  EXPECT_GT(Narrowing, 100);
}

}  // namespace searchtest
