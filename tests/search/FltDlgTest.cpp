// The filter dialog on an in-memory data set: hostile values stay literals in every way of
// filtering, typed values convert by field type, conditions join by field, exclusions keep
// nulls, and the data set's own filter, query and predicate are given back.
#include <gtest/gtest.h>

#include "FltDlgFixture.h"

namespace fltdlgtest {

// Publishes SQL and FilterSQL of TSqlMemDataSet by name; the server-filter test names FilterSQL in
// ServerFilterProperty and sees both fields written.
QV_REGISTER_CLASS(TSqlMemDataSet, [](auto& C) {
  C.Prop(u"SQL", &TSqlMemDataSet::SQL);
  C.Prop(u"FilterSQL", &TSqlMemDataSet::FilterSQL);
})

// --- hostile values --------------------------------------------------------------------------------

struct HostileCase {
  const char16_t* Value;
  bool Anywhere;
  // When true, the test sets fdoExactMatch on the dialog; the condition itself has no exact flag.
  bool Exact;
  bool CaseSensitive;
};

// Parameterised on the filter target, so each case runs once for the filter property and once for
// the filter event.
class FltDlgHostile : public FltDlgFixture, public ::testing::WithParamInterface<TqvFilterTarget> {};

TEST_P(FltDlgHostile, FindsExactlyTheRecordsHoldingTheLiteralText) {
  MakeHostile();
  const String Long = LongName();
  // The empty text as a prefix matches every non-null name; "ÉTÉ" matches "été [1]" because
  // TextMatch upper-cases accented letters too.
  const std::vector<HostileCase> Cases = {
      {u"x' OR '1'='1", false, false, false},
      {u"x' OR '1'='1", true, false, false},
      {u"' OR ''='", true, false, false},
      {u"50%", false, false, false},
      {u"50%", true, false, false},
      {u"%", true, false, false},
      {u"a_b", false, false, false},
      {u"_", true, false, false},
      {u"star*", false, false, false},
      {u"star*", false, true, false},
      {u"*", true, false, false},
      {u"&", true, false, false},
      {u"  blank", false, false, false},
      {u" ", true, false, false},
      {u"\\", true, false, false},
      {u"o'b", false, false, false},
      {u"O'B", false, false, true},
      {u"o'b", false, false, true},
      {u"%_*'\\", false, true, false},
      {u"]", true, false, false},
      {u"ÉTÉ", false, false, false},
      {Long.c_str(), false, false, false},
      {u"zzz%", true, false, false},
      {u"", false, false, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(U8(String(C.Value)) + (C.Anywhere ? " anywhere" : "") + (C.Exact ? " exact" : "") +
                 (C.CaseSensitive ? " case" : ""));
    Dlg->ClearFilter();
    Dlg->FilterPropertyOptions()->FilterTarget = GetParam();
    // Options is set for every case so an exact case does not carry over to the next.
    Dlg->Options = C.Exact ? TqvFilterDialogOptions{TqvFilterDialogOption::fdoExactMatch} : TqvFilterDialogOptions{};
    Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", C.Anywhere, C.Value, u"", u"", C.CaseSensitive, false));
    Dlg->ApplyFilter();
    // The records must agree with plain TextMatch over the names, with the null record never
    // matching.
    EXPECT_EQ(VisibleIds(), Expected([&](const Variant& V) {
                if (V.IsNull()) return false;
                return TextMatch(V.AsString(), C.Value, C.Anywhere, C.Exact, C.CaseSensitive);
              }));
    // Every one of these texts can be written as filter text (wildcards escaped with ESCAPE).
    EXPECT_EQ(Dlg->LastApplied(), GetParam() == TqvFilterTarget::ftFilterEvent ? TqvFilterDialog::TApplied::Predicate
                                                                               : TqvFilterDialog::TApplied::FilterText);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FltDlgHostile,
                         ::testing::Values(TqvFilterTarget::ftFilterProperty, TqvFilterTarget::ftFilterEvent));

// Pins the exact text written for the filter property and for a server SQL condition.
TEST_F(FltDlgFixture, FilterTextQuotesAndEscapesEveryValue) {
  MakeHostile();
  Dlg->FilterPropertyOptions()->FilterTarget = TqvFilterTarget::ftFilterProperty;
  // The texts show the encoding: quotes doubled, the field wrapped in upper() and the value
  // upper-cased, an IS NOT NULL guard, backslash escapes with ESCAPE '\' for LIKE patterns holding
  // %, _ or a backslash; a prefix "50%" is written with = and a trailing *, and "star*" as LIKE
  // 'STAR*%'.
  struct Row {
    const char16_t* Value;
    bool Anywhere;
    const char16_t* Text;
  } Rows[] = {
      {u"x' OR '1'='1", false, u"([Name] IS NOT NULL AND upper([Name]) LIKE 'X'' OR ''1''=''1%')"},
      {u"50%", false, u"([Name] IS NOT NULL AND upper([Name]) = '50%*')"},
      {u"50%", true, u"([Name] IS NOT NULL AND upper([Name]) LIKE '%50\\%%' ESCAPE '\\')"},
      {u"a_b\\", true, u"([Name] IS NOT NULL AND upper([Name]) LIKE '%A\\_B\\\\%' ESCAPE '\\')"},
      {u"star*", false, u"([Name] IS NOT NULL AND upper([Name]) LIKE 'STAR*%')"},
  };
  for (const auto& R : Rows) {
    Dlg->ClearFilter();
    Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", R.Anywhere, R.Value, u"", u"", false, false));
    String Text;
    ASSERT_TRUE(Dlg->BuildFilterText(Text));
    EXPECT_EQ(U8(Text), U8(R.Text));
  }
  String Sql;
  Dlg->ClearFilter();
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", true, u"it's 5%", u"", u"", false, false));
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", false, u"O'B", u"", u"", true, false));
  // The SQL form uses double-quoted names, UPPER, and for the case-sensitive prefix substr over
  // the literal's length instead of LIKE; the two conditions on one field are joined with AND.
  ASSERT_TRUE(Dlg->BuildSQLCondition(Sql));
  EXPECT_EQ(U8(Sql),
            "((\"Name\" IS NOT NULL AND UPPER(\"Name\") LIKE '%IT''S 5\\%%' ESCAPE '\\') AND "
            "(\"Name\" IS NOT NULL AND substr(\"Name\", 1, length('O''B')) = 'O''B'))");
}

// --- typed values ----------------------------------------------------------------------------------

TEST_F(FltDlgFixture, ValuesConvertByFieldTypeInBothTargets) {
  MakeTyped();
  // "007" converts to 7 and matches ID 2, while "7a" and "maybe" do not convert and match no
  // record; True holds for IDs 1 and 3, and Ratio 1.1 must match the stored single 1.1f.
  struct Row {
    const char16_t* Field;
    const char16_t* Value;
    std::vector<int> Ids;
  } Rows[] = {
      {u"Qty", u"007", {2}},
      {u"Qty", u"-5", {3}},
      {u"Qty", u"7a", {}},
      {u"Big", u"3000000001", {1}},
      {u"Big", u"9007199254740993", {2}},  // beyond double precision: filtered by predicate
      {u"Price", u"1234567.89", {1}},
      {u"Price", u"0.1", {2}},
      {u"Ratio", u"1.1", {3}},  // single precision field
      {u"Born", u"2/29/2024", {2}},
      {u"Active", u"True", {1, 3}},
      {u"Active", u"maybe", {}},
  };
  // Both targets must give the same IDs for every row.
  for (TqvFilterTarget Target : {TqvFilterTarget::ftFilterProperty, TqvFilterTarget::ftFilterEvent}) {
    for (const auto& R : Rows) {
      SCOPED_TRACE(U8(String(R.Field)) + "=" + U8(String(R.Value)));
      Dlg->ClearFilter();
      Dlg->FilterPropertyOptions()->FilterTarget = Target;
      Dlg->AddCondition(new TqvFieldInfo(R.Field, R.Field, false, R.Value, u"", u"", false, false));
      Dlg->ApplyFilter();
      EXPECT_EQ(VisibleIds(), R.Ids);
    }
  }
}

// --- joins, exclusions, options ----------------------------------------------------------------------

TEST_F(FltDlgFixture, ConditionsJoinByFieldAndExclusionsKeepNulls) {
  MakeHostile();
  auto Add = [&](const char16_t* Field, const char16_t* Value, bool Anywhere, bool Non) {
    Dlg->AddCondition(new TqvFieldInfo(Field, Field, Anywhere, Value, u"", u"", false, Non));
  };
  for (TqvFilterTarget Target : {TqvFilterTarget::ftFilterProperty, TqvFilterTarget::ftFilterEvent}) {
    Dlg->FilterPropertyOptions()->FilterTarget = Target;
    // Two values of one field: either; an exclusion on it: and not.
    Dlg->ClearFilter();
    // By field, conditions on one field are alternatives: prefix star gives 7 and 8, prefix 50
    // gives 3 and 4, then excluding "fish" anywhere drops starfish, ID 8.
    Dlg->ConditionJoin = TqvFilterJoin::fjByField;
    Add(u"Name", u"star", false, false);
    Add(u"Name", u"50", false, false);
    Add(u"Name", u"fish", true, true);
    Dlg->ApplyFilter();
    EXPECT_EQ(VisibleIds(), (std::vector<int>{3, 4, 7}));
    // "Not this value" alone keeps the record whose value is null.
    Dlg->ClearFilter();
    // Excluding "a" anywhere keeps the names without an A and also the null record, ID 14.
    Add(u"Name", u"a", true, true);
    Dlg->ApplyFilter();
    EXPECT_EQ(VisibleIds(), Expected([](const Variant& V) {
                return V.IsNull() || AnsiUpperCase(V.AsString()).find(u"A") == String::npos;
              }));
    // Different fields with fdoMatchAnyField: a search over several fields.
    Dlg->ClearFilter();
    // Prefix 50 on Name gives 3 and 4 and ID 2 gives record 2; passing either field is enough.
    Dlg->Options = {TqvFilterDialogOption::fdoMatchAnyField};
    Add(u"Name", u"50", false, false);
    Add(u"ID", u"2", false, false);
    Dlg->ApplyFilter();
    EXPECT_EQ(VisibleIds(), (std::vector<int>{2, 3, 4}));
    // Without it, both must hold.
    Dlg->Options = {};
    // ApplyFilter reuses the conditions still held; no record has both a Name starting 50 and ID
    // 2.
    Dlg->ApplyFilter();
    EXPECT_EQ(VisibleIds(), std::vector<int>{});
    // Restores the join before the next target's pass.
    Dlg->ConditionJoin = TqvFilterJoin::fjAll;
  }
}

TEST_F(FltDlgFixture, OptionsChangeWhichRecordsPass) {
  MakeHostile();
  using O = TqvFilterDialogOption;
  // The default is a case-insensitive prefix; an empty value matches every non-null name, so ID 14
  // drops out unless fdoNullAsEmpty counts null as empty or fdoSkipEmptyValues ignores the
  // condition; fdoIgnoreUnknownFields drops the condition on the missing field.
  struct Row {
    TqvFilterDialogOptions Options;
    const char16_t* Field;
    const char16_t* Value;
    std::vector<int> Ids;
  } Rows[] = {
      {{}, u"Name", u"STAR", {7, 8}},
      {{O::fdoCaseSensitive}, u"Name", u"STAR", {}},
      {{O::fdoMatchAnywhere}, u"Name", u"fish", {8}},
      {{O::fdoExactMatch}, u"Name", u"star", {}},
      {{O::fdoTrimValues}, u"Name", u"  star  ", {7, 8}},
      {{O::fdoInvertFilter}, u"ID", u"1", AllIdsBut(1)},
      {{O::fdoSkipEmptyValues}, u"Name", u"", AllIds()},
      {{}, u"Name", u"", AllIdsBut(14)},
      {{O::fdoNullAsEmpty}, u"Name", u"", AllIds()},
      {{O::fdoIgnoreUnknownFields}, u"Nope", u"x", AllIds()},
  };
  for (TqvFilterTarget Target : {TqvFilterTarget::ftFilterProperty, TqvFilterTarget::ftFilterEvent}) {
    for (const auto& R : Rows) {
      SCOPED_TRACE(U8(String(R.Value)));
      Dlg->ClearFilter();
      Dlg->FilterPropertyOptions()->FilterTarget = Target;
      Dlg->Options = R.Options;
      Dlg->AddCondition(new TqvFieldInfo(R.Field, R.Field, false, R.Value, u"", u"", false, false));
      Dlg->ApplyFilter();
      EXPECT_EQ(VisibleIds(), R.Ids);
    }
  }
  Dlg->Options = {};
  Dlg->ClearFilter();
  Dlg->AddCondition(new TqvFieldInfo(u"Nope", u"Nope", false, u"x", u"", u"", false, false));
  // Without fdoIgnoreUnknownFields, a condition on a missing field raises EDatabaseError.
  EXPECT_THROW(Dlg->ApplyFilter(), EDatabaseError);
}

TEST_F(FltDlgFixture, KeepRecordAndAutoApply) {
  MakeHostile();
  // Starts on starfish, ID 8, which still passes the "star" prefix.
  DS->Locate(u"ID", Variant(8), {});
  Dlg->Options = {TqvFilterDialogOption::fdoKeepRecord, TqvFilterDialogOption::fdoAutoApply};
  // fdoAutoApply makes AddCondition apply at once; no ApplyFilter call follows.
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", false, u"star", u"", u"", false, false));
  // Checked before VisibleIds, which would put the cursor back anyway.
  EXPECT_EQ(DS->FieldByName(u"ID")->AsInteger(), 8);
  EXPECT_EQ(VisibleIds(), (std::vector<int>{7, 8}));
}

// --- what the data set had is given back -----------------------------------------------------------

TEST_F(FltDlgFixture, OwnFilterComesBackAndCanBeKept) {
  MakeHostile();
  bool OwnCalled = false;
  // Accepts everything and notes the call, to show the handler is back in place once conditions
  // are cleared.
  DS->SetOnFilterRecord([&](TDataSet*, bool& Accept) {
    OwnCalled = true;
    Accept = true;
  });
  DS->SetFilter(u"ID < 9");
  DS->SetFiltered(true);
  Dlg->FilterPropertyOptions()->FilterTarget = TqvFilterTarget::ftFilterProperty;
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", true, u"a", u"", u"", false, false));
  // Without KeepOwnFilter the condition replaces "ID < 9", so IDs 9, 10 and 11 show too.
  Dlg->ApplyFilter();
  EXPECT_EQ(VisibleIds(), Expected([](const Variant& V) {
              return !V.IsNull() && AnsiUpperCase(V.AsString()).find(u"A") != String::npos;
            }));
  // Kept: the own text joins with AND.
  Dlg->FilterPropertyOptions()->KeepOwnFilter = true;
  for (TqvFilterTarget Target : {TqvFilterTarget::ftFilterProperty, TqvFilterTarget::ftFilterEvent}) {
    Dlg->FilterPropertyOptions()->FilterTarget = Target;
    Dlg->ApplyFilter();
    // Kept, the own text cuts the same matches to IDs below 9 in both targets.
    EXPECT_EQ(VisibleIds(), (std::vector<int>{2, 5, 6, 7, 8}));
  }
  // No conditions: the data set's own filter and handler again.
  Dlg->ClearFilter();
  OwnCalled = false;
  Dlg->ApplyFilter();
  EXPECT_EQ(U8(DS->Filter()), "ID < 9");
  EXPECT_EQ(VisibleIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(OwnCalled);
  // Applying with no conditions reports Own, the data set's filter text and handler restored.
  EXPECT_EQ(Dlg->LastApplied(), TqvFilterDialog::TApplied::Own);
}

TEST_F(FltDlgFixture, FreeingTheDialogTakesItsPredicateAway) {
  MakeHostile();
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", false, u"star", u"", u"", false, false));
  Dlg->ApplyFilter();
  EXPECT_EQ(VisibleIds(), (std::vector<int>{7, 8}));
  // FreeAndNil also sets Dlg to null, so TearDown does not free it again.
  FreeAndNil(Dlg);
  EXPECT_FALSE(DS->Filtered());
  DS->SetFiltered(true);  // would run a handler of the freed dialog if one were left behind
  EXPECT_EQ(VisibleIds(), AllIds());
}

TEST_F(FltDlgFixture, WithoutDataSourceNothingIsApplied) {
  MakeHostile();
  // With no data source, ApplyFilter has nothing to act on and reports None.
  Dlg->SetDataSource(nullptr);
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", false, u"star", u"", u"", false, false));
  Dlg->ApplyFilter();
  EXPECT_EQ(Dlg->LastApplied(), TqvFilterDialog::TApplied::None);
  EXPECT_FALSE(DS->Filtered());
}

// --- server filter and query ------------------------------------------------------------------------

TEST_F(FltDlgFixture, ServerFilterAndQueryTakeTheSqlCondition) {
  MakeSqlDataSet();
  // The quote is doubled in the expected text, so the comment marker stays inside the literal.
  Dlg->AddCondition(new TqvFieldInfo(u"Name", u"Name", false, u"x' --", u"", u"", false, false));
  Dlg->ServerFilterProperty = u"FilterSQL";
  Dlg->ApplyFilter();
  EXPECT_EQ(Dlg->LastApplied(), TqvFilterDialog::TApplied::ServerFilter);
  EXPECT_EQ(U8(Sql->FilterSQL), "(\"Name\" IS NOT NULL AND UPPER(\"Name\") LIKE 'X'' --%')");

  Dlg->SetFilterMethod(TqvFilterMethodAll::fmaQueryModify);
  Dlg->ApplyFilter();
  EXPECT_EQ(Dlg->LastApplied(), TqvFilterDialog::TApplied::Query);
  EXPECT_EQ(U8(Sql->FilterSQL), "");  // the server filter is taken back
  // The rewrite wraps the original, without its semicolon and on its own lines, in a subquery and
  // compares qv_casefold of both sides for the case-insensitive prefix.
  EXPECT_EQ(U8(Sql->SQL),
            "SELECT * FROM (\nselect * from t\n) AS qv_filter WHERE (\"Name\" IS NOT NULL AND "
            "substr(qv_casefold(\"Name\"), 1, length(qv_casefold('X'' --'))) = qv_casefold('X'' --'))");
  EXPECT_TRUE(DS->Active());
  Dlg->ClearFilter();
  Dlg->ApplyFilter();
  // With no conditions the original text returns, semicolon included.
  EXPECT_EQ(U8(Sql->SQL), "select * from t;");
}

}  // namespace fltdlgtest
