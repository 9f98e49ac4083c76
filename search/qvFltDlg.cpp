/*
 * Turns a list of field conditions into a filter on the data set behind the data source, and can
 * undo it. Compile resolves each condition against the data set's fields into a plan, which
 * TPlan::Passes tests in memory; BuildFilterText and BuildSQLCondition write the same plan as
 * filter-language or SQL text, and fail with an empty text when a condition cannot be written.
 * ApplyFilter takes one of four ways: rewrite the query's SQL, set a server filter property, set
 * the data set's Filter text, or install an OnFilterRecord predicate. Before touching a data set
 * it captures that data set's own filter and handler, and it captures the SQL on the first
 * rewrite. FOwnCaptured, FHandler, FQueryModified and FServerFiltered record what is changed, so
 * each way undoes the others and RestoreOwn can give everything back.
 */
#include "search/qvFltDlg.h"

#include <cmath>
#include <cstdio>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

namespace qv {

using namespace fmx;

// Registers the five option properties; FilterTarget, QuoteFieldNames, UseLike and KeepOwnFilter
// carry defaults, Wildcard none.
QV_REGISTER_CLASS(TqvFilterPropertyOptions, [](auto& C) {
  C.Prop(u"FilterTarget", &TqvFilterPropertyOptions::FilterTarget).Default(TqvFilterTarget::ftFilterEvent);
  C.Prop(u"Wildcard", &TqvFilterPropertyOptions::Wildcard);
  C.Prop(u"QuoteFieldNames", &TqvFilterPropertyOptions::QuoteFieldNames).Default(true);
  C.Prop(u"UseLike", &TqvFilterPropertyOptions::UseLike).Default(true);
  C.Prop(u"KeepOwnFilter", &TqvFilterPropertyOptions::KeepOwnFilter).Default(false);
})
QV_REGISTER_CLASS_NOPROPS(TqvFieldInfo)
QV_REGISTER_CLASS(TqvFilterDialog, [](auto& C) {
  C.Prop(u"ConditionJoin", &TqvFilterDialog::ConditionJoin).Default(TqvFilterJoin::fjAll);
  C.Prop(u"ServerFilterProperty", &TqvFilterDialog::ServerFilterProperty);
})

void TqvFilterPropertyOptions::Assign(TPersistent* Source) {
  // Copies all five options from another options object; any other source goes to the base class's
  // Assign.
  if (auto* S = dynamic_cast<TqvFilterPropertyOptions*>(Source)) {
    FilterTarget = S->FilterTarget;
    Wildcard = S->Wildcard;
    QuoteFieldNames = S->QuoteFieldNames;
    UseLike = S->UseLike;
    KeepOwnFilter = S->KeepOwnFilter;
    return;
  }
  TPersistent::Assign(Source);
}

// --- literals ----------------------------------------------------------------------------------

String qvQuoteFilterValue(const String& Value) {
  // Wraps Value in single quotes and doubles each quote inside it, so O'Neil becomes 'O''Neil';
  // both text builders write every text literal through it.
  String R = u"'";
  for (Char C : Value) {
    if (C == u'\'') R.push_back(u'\'');
    R.push_back(C);
  }
  R.push_back(u'\'');
  return R;
}

// Puts a backslash before each backslash, % and _, and before any character found in Wildcard, and
// sets NeedsEscape when it did, so callers add an ESCAPE clause only then; with Wildcard "*" the
// value 5%*x becomes 5\%\*x.
String qvEscapeLikeValue(const String& Value, const String& Wildcard, bool& NeedsEscape) {
  NeedsEscape = false;
  String R;
  R.reserve(Value.size());
  for (Char C : Value) {
    if (C == u'\\' || C == u'%' || C == u'_' || Wildcard.find(C) != String::npos) {
      R.push_back(u'\\');
      NeedsEscape = true;
    }
    R.push_back(C);
  }
  return R;
}

namespace {

// How a condition's value was converted for its field's type; Never marks a value that type cannot
// take.
enum class TValueKind { Text, Int, Float, Bool, DateTime, Never };

bool IsIntType(TFieldType T) {
  switch (T) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(TFieldType T) {
  switch (T) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftSingle:
    case ftExtended:
      return true;
    default:
      return false;
  }
}

bool IsDateTimeType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime || T == ftTimeStamp; }

// True for letters, digits and underscores not starting with a digit, such as Name_1; an empty
// name, 2nd or "Last Name" is not plain and gets bracketed in a filter text.
bool IsPlainName(const String& S) {
  if (S.empty()) return false;
  for (std::size_t I = 0; I < S.size(); ++I) {
    Char C = S[I];
    bool Letter = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_';
    if (!Letter && !(I > 0 && C >= u'0' && C <= u'9')) return false;
  }
  return true;
}

String NumberText(double D) {
  char Buf[40];
  // Seventeen significant digits bring a double back unchanged when read again, so 0.1 is written
  // as 0.10000000000000001 and still equals the stored value.
  std::snprintf(Buf, sizeof Buf, "%.17g", D);
  return S(Buf);
}

// The data set's "SQL": a text property, or a string list whose text is the query.
String GetSQLText(TDataSet* DS) {
  PPropInfo P = GetPropInfo(DS, u"SQL");
  // A class-typed SQL property is read as a string list's text; any other kind through its value
  // as text.
  if (P && P->Kind() == TTypeKind::tkClass) {
    auto* L = dynamic_cast<TStrings*>(GetObjectProp(DS, P));
    return L ? L->Text() : String();
  }
  return GetPropValue(DS, u"SQL").ToString();
}

// The statement of a query's text without what may follow it: trailing blanks, comments and
// semicolons.
String SQLStatementBody(const String& SQL) {
  std::size_t I = 0, End = 0;
  const std::size_t N = SQL.size();
  while (I < N) {
    const Char C = SQL[I];
    // A quoted string or bracketed name is skipped whole and counts as statement, so a semicolon
    // or -- inside it is kept; an unclosed one runs to the end of the text.
    if (C == u'\'' || C == u'"' || C == u'`' || C == u'[') {
      const Char Close = C == u'[' ? u']' : C;
      for (++I; I < N && SQL[I] != Close; ++I) {
      }
      I = std::min(I + 1, N);
      End = I;
    } else if (C == u'-' && I + 1 < N && SQL[I + 1] == u'-') {
      while (I < N && SQL[I] != u'\n') ++I;
    } else if (C == u'/' && I + 1 < N && SQL[I + 1] == u'*') {
      const std::size_t Close = SQL.find(u"*/", I + 2);
      I = Close == String::npos ? N : Close + 2;
    } else {
      ++I;
      // Only a non-blank character other than a semicolon moves End, and skipped comments never
      // do: for "SELECT * FROM t; -- all" End stops right after t.
      if (C != u';' && C > u' ') End = I;
    }
  }
  return SQL.substr(0, End);
}

void SetSQLText(TDataSet* DS, const String& Text) {
  PPropInfo P = GetPropInfo(DS, u"SQL");
  if (P && P->Kind() == TTypeKind::tkClass) {
    if (auto* L = dynamic_cast<TStrings*>(GetObjectProp(DS, P))) L->SetText(Text);
    return;
  }
  SetPropValue(DS, u"SQL", TValue::From(Text));
}

// 2^53: integers beyond it do not survive the filter language's number literals exactly.
constexpr int64_t ExactDoubleLimit = int64_t(1) << 53;

}  // namespace

// One condition, resolved against the data set's fields and with its value converted.
struct TqvFilterDialog::TCompiled {
  String FieldName;
  TField* Field = nullptr;
  // Matches checks that the cached Field is still the data set's field at this index and otherwise
  // looks it up again by name.
  int FieldIndex = -1;
  TFieldType DataType = ftUnknown;
  TValueKind Kind = TValueKind::Text;
  String Text;  // text conditions: the value, upper-cased when the case is ignored
  int64_t I = 0;
  double D = 0;
  bool B = false;
  bool CaseSensitive = false, Anywhere = false, Exact = false, NonMatching = false, NullAsEmpty = false;
  int Group = 0;  // conditions on one field share a group (fjByField)

  bool TextMatches(const String& V) const {
    // The record's value is upper-cased the way Text was at compile time, so case is ignored on
    // both sides unless CaseSensitive.
    const String Cmp = CaseSensitive ? V : AnsiUpperCase(V);
    if (Exact) return Cmp == Text;
    if (Anywhere) return Cmp.find(Text) != String::npos;
    // The default is a prefix match; an empty Text is a prefix of every value, so it matches any
    // non-null record.
    return Cmp.size() >= Text.size() && Cmp.compare(0, Text.size(), Text) == 0;
  }
  // The outcome for a record whose field is null.
  bool NullResult() const {
    // Only a text condition with NullAsEmpty treats null as the empty string, which matches when
    // Text is empty in any mode; any other condition counts a null as not matching, and
    // NonMatching turns that into a pass.
    bool M = Kind == TValueKind::Text && NullAsEmpty && TextMatches(String());
    return NonMatching ? !M : M;
  }
  bool Matches(TDataSet* DS) const {
    TField* F = Field;
    // Re-resolves the field by name when the data set's field list no longer has this field at
    // FieldIndex.
    if (FieldIndex >= DS->FieldCount() || DS->Fields()->Fields(FieldIndex) != F) F = DS->FieldByName(FieldName);
    if (F->IsNull()) return NullResult();
    bool M = false;
    switch (Kind) {
      case TValueKind::Text:
        M = TextMatches(F->AsString());
        break;
      case TValueKind::Int:
        M = F->AsLargeInt() == I;
        break;
      case TValueKind::Float:
        M = F->AsFloat() == D;
        break;
      case TValueKind::Bool:
        M = F->AsBoolean() == B;
        break;
      case TValueKind::DateTime:
        M = F->AsDateTime() == D;
        break;
      case TValueKind::Never:
        M = false;
        break;
    }
    return NonMatching ? !M : M;
  }
};

// The conditions taking part, and how they join.
struct TqvFilterDialog::TPlan {
  std::vector<TCompiled> Items;
  int Groups = 0;
  TqvFilterJoin Join = TqvFilterJoin::fjAll;
  bool AnyField = false;
  bool Invert = false;

  // fjAll needs every condition (none: pass), fjAny needs one (none: fail); fjByField ORs a
  // field's positive conditions, ANDs its NonMatching ones, then joins the groups with AND, or
  // with OR under AnyField.
  bool Passes(TDataSet* DS) const {
    bool R = false;
    switch (Join) {
      case TqvFilterJoin::fjAll:
        R = true;
        for (const auto& C : Items)
          if (!C.Matches(DS)) {
            R = false;
            break;
          }
        break;
      case TqvFilterJoin::fjAny:
        for (const auto& C : Items)
          if (C.Matches(DS)) {
            R = true;
            break;
          }
        break;
      case TqvFilterJoin::fjByField: {
        // With no groups the result is the join's empty answer: True when all groups must pass,
        // False when any may.
        R = !AnyField;
        for (int G = 0; G < Groups; ++G) {
          bool HasPos = false, Pos = false, Excl = true;
          for (const auto& C : Items) {
            if (C.Group != G) continue;
            if (C.NonMatching) {
              if (Excl && !C.Matches(DS)) Excl = false;
            } else {
              HasPos = true;
              if (!Pos && C.Matches(DS)) Pos = true;
            }
          }
          // A group without positive conditions passes on its exclusions alone. Example: Name A,
          // Name B and not City X make the group tests (A or B) and (not X).
          bool GroupOk = (!HasPos || Pos) && Excl;
          // The loop stops at the first group that decides the result: a passing one under
          // AnyField, a failing one otherwise.
          if (AnyField && GroupOk) {
            R = true;
            break;
          }
          if (!AnyField && !GroupOk) {
            R = false;
            break;
          }
        }
        break;
      }
    }
    // fdoInvertFilter flips the result last, after the join.
    return Invert ? !R : R;
  }
};

// --- the dialog ----------------------------------------------------------------------------------

TqvFilterDialog::TqvFilterDialog(TComponent* AOwner) : TFmxObject(AOwner) {
  FConditions.Create(true);
  FOptionsObj.Create();
}

TqvFilterDialog::~TqvFilterDialog() = default;

void TqvFilterDialog::BeforeDestruction() {
  // The installed predicate and the rewritten query must not outlive the dialog.
  RestoreOwn(true);
  SetDataSource(nullptr);
  TFmxObject::BeforeDestruction();
}

TDataSet* TqvFilterDialog::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TqvFilterDialog::SetDataSource(TDataSource* Value) { FDataSource = Value; }

void TqvFilterDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TFmxObject::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Clearing FOwnCaptured keeps RestoreOwn from touching the vanished data set, and the flags then
  // say nothing of ours is installed.
  if (AComponent == FOwnDataSet) {
    // The data set goes: there is nothing left to give back (the reference clears itself).
    FOwnCaptured = false;
    FHandler = THandler::Own;
    FQueryModified = FServerFiltered = false;
  }
}

void TqvFilterDialog::ClearFilter() { FConditions->Clear(); }

void TqvFilterDialog::AddCondition(TqvFieldInfo* Info) {
  FConditions->Add(Info);
  // With fdoAutoApply each added condition re-applies the whole filter, so adding three conditions
  // applies three times.
  if (Options.Contains(TqvFilterDialogOption::fdoAutoApply)) ApplyFilter();
}

// Unlike ClearFilter, also gives the data set back its own filter, handler and query, but keeps it
// captured for the next ApplyFilter.
void TqvFilterDialog::RemoveFilter() {
  FConditions->Clear();
  RestoreOwn(false);
  FLastApplied = TApplied::None;
  FAppliedText.clear();
}

// Builds a fresh plan from the current conditions and options on each call; an installed predicate
// holds its own reference to the plan it was given.
std::shared_ptr<const TqvFilterDialog::TPlan> TqvFilterDialog::Compile() const {
  auto Plan = std::make_shared<TPlan>();
  TDataSet* DS = DataSet();
  Plan->Join = ConditionJoin;
  Plan->AnyField = Options.Contains(TqvFilterDialogOption::fdoMatchAnyField);
  Plan->Invert = Options.Contains(TqvFilterDialogOption::fdoInvertFilter);
  std::vector<String> GroupNames;
  for (int N = 0; N < FConditions->Count(); ++N) {
    const TqvFieldInfo* Info = (*FConditions)[N];
    String Value = Info->Value;
    // Trimming comes before the emptiness test, so with both options a value of blanks is skipped.
    if (Options.Contains(TqvFilterDialogOption::fdoTrimValues)) Value = Trim(Value);
    if (Value.empty() && Options.Contains(TqvFilterDialogOption::fdoSkipEmptyValues)) continue;
    TField* F = DS ? DS->FindField(Info->FieldName) : nullptr;
    if (!F) {
      if (Options.Contains(TqvFilterDialogOption::fdoIgnoreUnknownFields)) continue;
      // Without a data set every field counts as unknown; unless unknown fields are ignored, the
      // missing field is reported as a database error.
      DatabaseErrorFmt(DBConsts::SFieldNotFound, {Info->FieldName}, DS);
    }
    TCompiled C;
    C.FieldName = F->FieldName();
    C.Field = F;
    C.FieldIndex = F->Index();
    C.DataType = F->DataType();
    C.CaseSensitive = Info->CaseSensitive || Options.Contains(TqvFilterDialogOption::fdoCaseSensitive);
    C.Anywhere = Info->MatchAnywhere || Options.Contains(TqvFilterDialogOption::fdoMatchAnywhere);
    C.Exact = Options.Contains(TqvFilterDialogOption::fdoExactMatch);
    C.NonMatching = Info->NonMatching;
    C.NullAsEmpty = Options.Contains(TqvFilterDialogOption::fdoNullAsEmpty);
    // A value the field cannot take matches no record.
    if (IsIntType(C.DataType)) {
      C.Kind = TryStrToInt64(Value, C.I) ? TValueKind::Int : TValueKind::Never;
    } else if (IsFloatType(C.DataType)) {
      double D;
      if (TryStrToFloat(Value, D) && std::isfinite(D)) {
        C.Kind = TValueKind::Float;
        // A single field holds its value rounded to float, so the typed value is rounded the same
        // way before the exact comparison in Matches.
        C.D = C.DataType == ftSingle ? static_cast<double>(static_cast<float>(D)) : D;
      } else {
        C.Kind = TValueKind::Never;
      }
    } else if (C.DataType == ftBoolean) {
      C.Kind = TryStrToBool(Value, C.B) ? TValueKind::Bool : TValueKind::Never;
    } else if (IsDateTimeType(C.DataType)) {
      double D;
      // A time field takes a time only; the other date and time types take a date and time, or
      // failing that a date alone.
      bool Ok = C.DataType == ftTime ? TryStrToTime(Value, D) : (TryStrToDateTime(Value, D) || TryStrToDate(Value, D));
      C.Kind = Ok ? TValueKind::DateTime : TValueKind::Never;
      C.D = D;
    } else {
      C.Kind = TValueKind::Text;
      // Text is upper-cased once here instead of per record; TextMatches folds each record's value
      // to match it.
      C.Text = C.CaseSensitive ? Value : AnsiUpperCase(Value);
    }
    // Groups are field names compared without case, numbered by first appearance: fields Name,
    // City, name give groups 0, 1, 0 and Groups 2.
    const String Key = UpperCase(C.FieldName);
    auto It = std::find(GroupNames.begin(), GroupNames.end(), Key);
    C.Group = static_cast<int>(It - GroupNames.begin());
    if (It == GroupNames.end()) GroupNames.push_back(Key);
    Plan->Items.push_back(std::move(C));
  }
  Plan->Groups = static_cast<int>(GroupNames.size());
  return Plan;
}

bool TqvFilterDialog::RecordMatches() const {
  TDataSet* DS = DataSet();
  if (!DS) return false;
  auto Plan = Compile();
  // Tests the current record only; no conditions means it matches, no data set means it does not.
  return Plan->Items.empty() || Plan->Passes(DS);
}

// --- texts ---------------------------------------------------------------------------------------

namespace {

// Joins condition texts; fjByField groups them by field first.
template <class TItem, class TTextOf>
String JoinTexts(const std::vector<TItem>& Items, int Groups, TqvFilterJoin Join, bool AnyField, bool Invert,
                 TTextOf TextOf) {
  // A single part is written bare; several are parenthesised and joined by Op, so nesting stays
  // unambiguous.
  auto JoinList = [](const std::vector<String>& Parts, const char16_t* Op) {
    if (Parts.size() == 1) return Parts[0];
    String R = u"(";
    for (std::size_t I = 0; I < Parts.size(); ++I) {
      if (I) R += Op;
      R += Parts[I];
    }
    return R + u")";
  };
  std::vector<String> Parts;
  // Each field group becomes its positive texts joined by OR, ANDed with each exclusion, as in
  // Passes: Name A, Name B, not City X give ((tA OR tB) AND tX), where tX already holds its NOT.
  if (Join == TqvFilterJoin::fjByField) {
    for (int G = 0; G < Groups; ++G) {
      std::vector<String> Pos, Excl;
      for (const auto& C : Items)
        if (C.Group == G) (C.NonMatching ? Excl : Pos).push_back(TextOf(C));
      std::vector<String> GroupParts;
      if (!Pos.empty()) GroupParts.push_back(JoinList(Pos, u" OR "));
      for (auto& E : Excl) GroupParts.push_back(E);
      Parts.push_back(JoinList(GroupParts, u" AND "));
    }
  } else {
    for (const auto& C : Items) Parts.push_back(TextOf(C));
  }
  // The outer join is OR for fjAny and for fjByField under AnyField, matching Passes.
  const bool Or = Join == TqvFilterJoin::fjAny || (Join == TqvFilterJoin::fjByField && AnyField);
  String R = JoinList(Parts, Or ? u" OR " : u" AND ");
  // A text already in parentheses gets NOT in front directly; any other is wrapped first.
  return Invert ? u"NOT " + (R.front() == u'(' ? R : u"(" + R + u")") : R;
}

// Wraps the text E of a condition (for a non-null value) so that null values give NullResult.
String WithNulls(const String& Name, const String& E, bool NonMatching, bool NullResult) {
  // SQL treats a comparison with NULL as unknown, so each condition states the null case outright,
  // (Name IS NULL OR X) or (Name IS NOT NULL AND X), giving the answer Matches gives for a null
  // field.
  String X = NonMatching ? u"NOT (" + E + u")" : E;
  return NullResult ? u"(" + Name + u" IS NULL OR " + X + u")" : u"(" + Name + u" IS NOT NULL AND " + X + u")";
}

}  // namespace

bool TqvFilterDialog::BuildFilterText(String& Text) const {
  Text.clear();
  auto Plan = Compile();
  // No conditions: an empty text and success, meaning no filter.
  if (Plan->Items.empty()) return true;
  TDataSet* DS = DataSet();
  // The data set's filter options decide what its filter text can say: comparison without case,
  // and the trailing-* prefix match that foNoPartialCompare turns off.
  const TFilterOptions FO = DS ? DS->FilterOptions() : TFilterOptions();
  const bool DataSetIgnoresCase = FO.Contains(foCaseInsensitive);
  const bool PartialCompare = !FO.Contains(foNoPartialCompare);
  const TqvFilterPropertyOptions& O = *FOptionsObj;
  bool Ok = true;
  auto TextOf = [&](const TCompiled& C) -> String {
    String Name = C.FieldName;
    // Bracketed when asked or when the name is not plain; a name holding ] cannot be bracketed, so
    // the whole text fails.
    if (O.QuoteFieldNames || !IsPlainName(Name)) {
      if (Name.find(u']') != String::npos) Ok = false;  // a name the filter language cannot write
      Name = u"[" + Name + u"]";
    }
    String E;
    switch (C.Kind) {
      case TValueKind::Never:
        E = u"1 = 0";
        break;
      case TValueKind::Int:
        // An integer beyond 2^53 might change as a filter number, so the text fails instead of
        // comparing a different value.
        if (C.I > ExactDoubleLimit || C.I < -ExactDoubleLimit) Ok = false;
        E = Name + u" = " + IntToStr(C.I);
        break;
      case TValueKind::Float:
        E = Name + u" = " + NumberText(C.D);
        break;
      case TValueKind::Bool:
      case TValueKind::DateTime:
        // Booleans and dates have no literal here; the text fails and ApplyFilter uses the
        // predicate instead.
        Ok = false;
        break;
      case TValueKind::Text: {
        // A case-sensitive condition fails when the data set compares without case; otherwise case
        // is ignored by upper() on the field against the already upper-cased value.
        if (C.CaseSensitive && DataSetIgnoresCase) Ok = false;
        const String Lhs = C.CaseSensitive ? Name : u"upper(" + Name + u")";
        bool NeedsEscape = false;
        const String Esc = qvEscapeLikeValue(C.Text, O.Wildcard, NeedsEscape);
        const String EscClause = NeedsEscape ? u" ESCAPE '\\'" : u"";
        // With partial compare, an exact value ending in * after = would be read as a prefix, so
        // such a value is compared by LIKE on its escaped text instead.
        const bool TrailingStar = !C.Text.empty() && C.Text.back() == u'*';
        if (C.Exact) {
          if (!TrailingStar || !PartialCompare) E = Lhs + u" = " + qvQuoteFilterValue(C.Text);
          else E = Lhs + u" LIKE " + qvQuoteFilterValue(Esc) + EscClause;
        } else if (C.Anywhere) {
          E = Lhs + u" LIKE " + qvQuoteFilterValue(O.Wildcard + Esc + O.Wildcard) + EscClause;
        } else if (PartialCompare && (!O.UseLike || NeedsEscape)) {
          // "= 'x*'" compares the start; % and _ are plain there and a trailing * of the value
          // stays, since only the last * is taken off.
          E = Lhs + u" = " + qvQuoteFilterValue(C.Text + u"*");
        } else {
          // Prefix match by LIKE: the escaped value then the wildcard, e.g. AB with Wildcard %
          // gives upper([Name]) LIKE 'AB%'.
          E = Lhs + u" LIKE " + qvQuoteFilterValue(Esc + O.Wildcard) + EscClause;
        }
        break;
      }
    }
    return WithNulls(Name, E, C.NonMatching, C.NullResult());
  };
  Text = JoinTexts(Plan->Items, Plan->Groups, Plan->Join, Plan->AnyField, Plan->Invert, TextOf);
  // A condition that could not be written voids the whole text, so part of a filter is never
  // applied.
  if (!Ok) Text.clear();
  return Ok;
}

bool TqvFilterDialog::BuildSQLCondition(String& Text, bool FoldCase) const {
  Text.clear();
  auto Plan = Compile();
  if (Plan->Items.empty()) return true;
  bool Ok = true;
  auto TextOf = [&](const TCompiled& C) -> String {
    // A double-quoted identifier with inner quotes doubled, so any field name can be written here.
    String Name = u"\"";
    for (Char Ch : C.FieldName) {
      if (Ch == u'"') Name.push_back(u'"');
      Name.push_back(Ch);
    }
    Name.push_back(u'"');
    String E;
    switch (C.Kind) {
      case TValueKind::Never:
        E = u"1 = 0";
        break;
      case TValueKind::Int:
        E = Name + u" = " + IntToStr(C.I);
        break;
      case TValueKind::Float:
        E = Name + u" = " + NumberText(C.D);
        break;
      case TValueKind::Bool:
        // Booleans compare with 1 or 0; only date and time values fail the SQL text.
        E = Name + (C.B ? u" = 1" : u" = 0");
        break;
      case TValueKind::DateTime:
        Ok = false;
        break;
      case TValueKind::Text: {
        const String Lit = qvQuoteFilterValue(C.Text);
        if (C.CaseSensitive) {
          // SQL's LIKE ignores case: compare the start or search the value exactly instead.
          if (C.Exact) E = Name + u" = " + Lit;
          else if (C.Anywhere) E = u"instr(" + Name + u", " + Lit + u") > 0";
          else E = u"substr(" + Name + u", 1, length(" + Lit + u")) = " + Lit;  // counted as SQLite counts
        } else if (FoldCase) {
          // FoldCase compares through qv_casefold on both sides instead of LIKE; the query rewrite
          // asks for it, the server filter does not.
          const String L = u"qv_casefold(" + Name + u")", R = u"qv_casefold(" + Lit + u")";
          if (C.Exact) E = L + u" = " + R;
          else if (C.Anywhere) E = u"instr(" + L + u", " + R + u") > 0";
          else E = u"substr(" + L + u", 1, length(" + R + u")) = " + R;
        } else {
          bool NeedsEscape = false;
          // Only % is the wildcard here; the escape still covers %, _ and backslash so the value's
          // own characters match literally, and Exact without a wildcard compares the whole value
          // without case.
          const String Esc = qvEscapeLikeValue(C.Text, u"%", NeedsEscape);
          const String EscClause = NeedsEscape ? u" ESCAPE '\\'" : u"";
          const String Lhs = u"UPPER(" + Name + u")";
          if (C.Exact) E = Lhs + u" LIKE " + qvQuoteFilterValue(Esc) + EscClause;
          else if (C.Anywhere) E = Lhs + u" LIKE " + qvQuoteFilterValue(u"%" + Esc + u"%") + EscClause;
          else E = Lhs + u" LIKE " + qvQuoteFilterValue(Esc + u"%") + EscClause;
        }
        break;
      }
    }
    return WithNulls(Name, E, C.NonMatching, C.NullResult());
  };
  Text = JoinTexts(Plan->Items, Plan->Groups, Plan->Join, Plan->AnyField, Plan->Invert, TextOf);
  if (!Ok) Text.clear();
  return Ok;
}

// --- applying ------------------------------------------------------------------------------------

void TqvFilterDialog::CaptureOwn(TDataSet* DS) {
  // Remembers the data set's own Filter, Filtered and OnFilterRecord for RestoreOwn; nothing of
  // ours is installed yet, so the handler and change flags start clean.
  FOwnDataSet = DS;
  FOwnCaptured = true;
  FOwnFilter = DS->Filter();
  FOwnFiltered = DS->Filtered();
  FOwnOnFilterRecord = DS->OnFilterRecord();
  FHandler = THandler::Own;
  FQueryModified = FServerFiltered = false;
}

void TqvFilterDialog::SetHandler(TDataSet* DS, THandler Which, const std::shared_ptr<const TPlan>& Plan) {
  // The same handler is not set twice, except our predicate, which is reinstalled each time
  // because it carries the new plan.
  if (Which == FHandler && Which != THandler::Ours) return;
  FHandler = Which;
  switch (Which) {
    case THandler::Own:
      DS->SetOnFilterRecord(FOwnOnFilterRecord);
      break;
    case THandler::None:
      DS->SetOnFilterRecord(nullptr);
      break;
    case THandler::Ours: {
      // The predicate holds what it needs, so that it never reaches back into the dialog.
      TFilterRecordEvent Own = FOptionsObj->KeepOwnFilter ? FOwnOnFilterRecord : nullptr;
      // With KeepOwnFilter a record must pass the data set's own handler before the plan is
      // tested.
      DS->SetOnFilterRecord([Plan, Own](TDataSet* D, bool& Accept) {
        if (Own) {
          Own(D, Accept);
          if (!Accept) return;
        }
        Accept = Plan->Passes(D);
      });
      break;
    }
  }
}

void TqvFilterDialog::UndoQuery(TDataSet* DS) {
  if (!FQueryModified) return;
  FQueryModified = false;
  const bool WasActive = DS->Active();
  // The data set is closed while its SQL changes and reopened only if it was open.
  if (WasActive) DS->Close();
  SetSQLText(DS, FOwnSQL);
  if (WasActive) DS->Open();
}

void TqvFilterDialog::UndoServerFilter(TDataSet* DS) {
  if (!FServerFiltered) return;
  FServerFiltered = false;
  // Emptying the server filter property and refreshing an open data set brings back its unfiltered
  // records.
  SetPropValue(DS, ServerFilterProperty, TValue::From(String()));
  if (DS->Active()) DS->Refresh();
}

void TqvFilterDialog::RestoreOwn(bool Forget) {
  TDataSet* DS = FOwnDataSet;
  // Nothing is given back to a data set never captured or being destroyed; the query and server
  // filter are undone before the handler and filter text.
  if (DS && FOwnCaptured && !DS->IsDestroying()) {
    UndoQuery(DS);
    UndoServerFilter(DS);
    SetHandler(DS, THandler::Own, nullptr);
    DS->SetFilter(FOwnFilter);
    DS->SetFiltered(FOwnFiltered);
  }
  // Forget drops the capture, so the next ApplyFilter captures afresh; without it the data set
  // stays captured.
  if (Forget) {
    FOwnDataSet = nullptr;
    FOwnCaptured = false;
  }
}

void TqvFilterDialog::ApplyFilter() {
  TDataSet* DS = DataSet();
  FAppliedText.clear();
  if (!DS) {
    FLastApplied = TApplied::None;
    return;
  }
  // A different data set: the previous one gets its own filter back and is released before this
  // one is captured.
  if (DS != FOwnDataSet) {
    RestoreOwn(true);
    CaptureOwn(DS);
  }
  auto Plan = Compile();
  TBookmark Keep;
  // The current record is remembered only for an open, non-empty data set and is returned to at
  // the end only if its bookmark is still valid.
  if (Options.Contains(TqvFilterDialogOption::fdoKeepRecord) && DS->Active() && !DS->IsEmpty())
    Keep = DS->GetBookmark();
  const bool Disable = Options.Contains(TqvFilterDialogOption::fdoDisableControls);
  if (Disable) DS->DisableControls();
  // Controls are re-enabled however this method ends, including through the rethrow below.
  TScopeExit Enable([DS, Disable] {
    if (Disable) DS->EnableControls();
  });
  const TqvFilterPropertyOptions& O = *FOptionsObj;
  String Text;
  // No conditions: the data set's own filter comes back and it stays captured.
  if (Plan->Items.empty()) {
    RestoreOwn(false);
    FLastApplied = TApplied::Own;
  } else if (FFilterMethod == TqvFilterMethodAll::fmaQueryModify && IsPublishedProp(DS, u"SQL") &&
             BuildSQLCondition(Text, true)) {
    // Query rewrite, taken only when the data set publishes SQL and every condition can be written
    // with case folding; the server filter and our handler are undone first.
    UndoServerFilter(DS);
    SetHandler(DS, THandler::Own, nullptr);
    DS->SetFilter(FOwnFilter);
    DS->SetFiltered(FOwnFiltered);
    // The original SQL is read only on the first rewrite, so later ones wrap that text and not the
    // already wrapped one.
    if (!FQueryModified) FOwnSQL = GetSQLText(DS);
    // The query's own text on lines of its own: a comment ending it cannot swallow the rest.
    const String Applied = u"SELECT * FROM (\n" + SQLStatementBody(FOwnSQL) + u"\n) AS qv_filter WHERE " + Text;
    // Before and the flag are kept so a failed open can put both back; own SQL "SELECT * FROM t;"
    // is wrapped as the inner statement SELECT * FROM t.
    const String Before = GetSQLText(DS);
    const bool WasModified = FQueryModified;
    const bool WasActive = DS->Active();
    // A closed data set only gets its SQL changed and opens filtered later.
    if (WasActive) DS->Close();
    SetSQLText(DS, Applied);
    FQueryModified = true;
    if (WasActive) {
      try {
        DS->Open();
      } catch (...) {
        // A search that fails leaves the query as it was, open.
        SetSQLText(DS, Before);
        FQueryModified = WasModified;
        DS->Open();
        throw;
      }
    }
    FAppliedText = Applied;
    FLastApplied = TApplied::Query;
  } else if (!ServerFilterProperty.empty() && IsPublishedProp(DS, ServerFilterProperty) && BuildSQLCondition(Text)) {
    UndoQuery(DS);
    SetHandler(DS, THandler::Own, nullptr);
    DS->SetFilter(FOwnFilter);
    DS->SetFiltered(FOwnFiltered);
    // Server filter: the condition text without case folding goes into the named property, and an
    // open data set is refreshed to fetch the filtered records.
    SetPropValue(DS, ServerFilterProperty, TValue::From(Text));
    FServerFiltered = true;
    if (DS->Active()) DS->Refresh();
    FAppliedText = Text;
    FLastApplied = TApplied::ServerFilter;
  } else {
    UndoQuery(DS);
    UndoServerFilter(DS);
    // The data set's own filter text is carried into ours only with KeepOwnFilter and when it was
    // filtering.
    const String Own = O.KeepOwnFilter && FOwnFiltered ? Trim(FOwnFilter) : String();
    bool Done = false;
    // With FilterTarget on the Filter property and a text the filter language can hold, the own
    // text is ANDed in front: own A=1 gives (A=1) AND the conditions.
    if (O.FilterTarget == TqvFilterTarget::ftFilterProperty && BuildFilterText(Text)) {
      const String Full = Own.empty() ? Text : u"(" + Own + u") AND " + Text;
      // The own OnFilterRecord stays with KeepOwnFilter and is cleared otherwise.
      SetHandler(DS, O.KeepOwnFilter ? THandler::Own : THandler::None, nullptr);
      try {
        DS->SetFilter(Full);
        DS->SetFiltered(true);
        FAppliedText = Full;
        FLastApplied = TApplied::FilterText;
        Done = true;
      } catch (const EDatabaseError&) {
        // The data set's filter language cannot read the text (an ESCAPE clause, say): the
        // predicate below filters the same records.
        DS->SetFiltered(false);
      }
    }
    if (!Done) {
      // Predicate way: Filter holds only the kept own text (empty otherwise), and the predicate
      // tests each record against the plan.
      DS->SetFilter(Own);
      SetHandler(DS, THandler::Ours, Plan);
      DS->SetFiltered(true);
      FLastApplied = TApplied::Predicate;
    }
  }
  // Every way ends here, returning to the remembered record when the filter kept it.
  if (!Keep.empty() && DS->BookmarkValid(Keep)) DS->GotoBookmark(Keep);
}

}  // namespace qv
