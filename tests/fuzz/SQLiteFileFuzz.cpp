// A small SQLite database built from the input (declared columns holding values of any storage
// class, see SQLiteFileBuild.h), read through a query data set: every field of every record through
// every accessor, then sorts, filters and Locates the input chooses. The platform's own errors are
// the expected answer to a value an accessor cannot give; a crash, a sanitizer report, another
// exception, or one of these broken is a fault:
// - the data set holds as many records as SELECT count(*) counts, in every order and filter;
// - a field shows what the file holds: null for NULL, an integer as itself, a real as itself
//   (in an integer field only where it is a whole number within 64 bits), a text or a blob as no
//   number but the one its text spells, a date only within the calendar;
// - an order on a number field is ascending (nulls first, NaN above every number);
// - a filter comparing a number field with a constant passes the records a scan of the same
//   predicate passes (NaN equal only to NaN and above every number, also where the filter's
//   arithmetic makes it);
// - a Locate that answers true stands on a record whose field equals the key, one that answers
//   false leaves no such record, and a Locate of a value a record holds finds one (also ignoring
//   case or by a partial key, where only that last is checked);
// - a filter on texts (=, LIKE, IN) walks as many records as its RecordCount tells.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "FuzzCommon.h"
#include "SQLiteFileBuild.h"
#include "platform/data/FDDataSet.h"
#include "platform/rtl/SysUtils.h"

namespace {

using namespace fmx;
using sqlfuzz::TStored;

[[noreturn]] void Fail(const char* What, const String& Field, int64_t Id) {
  std::fprintf(stderr, "SQLiteFile: %s (field %s, record id %lld)\n", What, StringToUtf8(Field).c_str(),
               static_cast<long long>(Id));
  std::abort();
}

// Fn's answer; none when it raises the platform's error.
template <class F>
auto Try(F&& Fn) -> std::optional<decltype(Fn())> {
  try {
    return Fn();
  } catch (const Exception&) {
    return std::nullopt;
  }
}

enum class TKind { Int, Float, Date, Text, Other };

TKind KindOf(const TField* F) {
  const TFieldType T = F->DataType();
  if (T == ftSmallint || T == ftInteger || T == ftWord || T == ftAutoInc || T == ftLargeint || T == ftLongWord ||
      T == ftShortint || T == ftByte)
    return TKind::Int;
  if (T == ftFloat || T == ftCurrency || T == ftBCD || T == ftFMTBcd || T == ftSingle || T == ftExtended)
    return TKind::Float;
  if (T == ftDate || T == ftTime || T == ftDateTime || T == ftTimeStamp) return TKind::Date;
  if (T == ftString || T == ftWideString || T == ftFixedChar || T == ftFixedWideChar || T == ftMemo || T == ftWideMemo)
    return TKind::Text;
  return TKind::Other;
}

// A number field's value as a scan compares it: null, or a number (an integer field's exactly).
struct TNumber {
  bool Null = true;
  bool IsInt = false;
  int64_t Int = 0;
  double Real = 0;
};

std::optional<TNumber> NumberOf(const TField* F) {
  TNumber N;
  if (F->IsNull()) return N;
  N.Null = false;
  if (KindOf(F) == TKind::Int) {
    auto V = Try([&] { return F->AsLargeInt(); });
    if (!V) return std::nullopt;
    N.IsInt = true;
    N.Int = *V;
    return N;
  }
  auto V = Try([&] { return F->AsFloat(); });
  if (!V) return std::nullopt;
  N.Real = *V;
  return N;
}

// -1, 0 or 1 as the data set orders numbers: NaN equal only to NaN and above every number.
int Compare(const TNumber& A, double K) {
  if (A.IsInt) return A.Int < static_cast<int64_t>(K) ? -1 : (A.Int > static_cast<int64_t>(K) ? 1 : 0);
  if (std::isnan(A.Real)) return std::isnan(K) ? 0 : 1;
  if (std::isnan(K)) return -1;
  return A.Real < K ? -1 : (A.Real > K ? 1 : 0);
}

int Compare(const TNumber& A, const TNumber& B) {
  if (A.Null || B.Null) return A.Null == B.Null ? 0 : (A.Null ? -1 : 1);
  if (A.IsInt && B.IsInt) return A.Int < B.Int ? -1 : (A.Int > B.Int ? 1 : 0);
  const double X = A.IsInt ? static_cast<double>(A.Int) : A.Real;
  const double Y = B.IsInt ? static_cast<double>(B.Int) : B.Real;
  if (std::isnan(X) || std::isnan(Y)) return std::isnan(X) == std::isnan(Y) ? 0 : (std::isnan(X) ? 1 : -1);
  return X < Y ? -1 : (X > Y ? 1 : 0);
}

// Whether a text spells exactly the number V.
bool Spells(const std::string& Text, double V) {
  if (Text.empty()) return false;
  char* End = nullptr;
  const double D = std::strtod(Text.c_str(), &End);
  return End == Text.c_str() + Text.size() && (D == V || (std::isnan(D) && std::isnan(V)));
}

bool IsAscii(const std::string& S) {
  for (char C : S)
    if (static_cast<unsigned char>(C) >= 0x80 || C == 0) return false;
  return true;
}

// Every accessor of F, the platform's errors taken as answers.
void ReadAll(const TField* F) {
  fuzz::Guarded([&] { F->AsString(); });
  fuzz::Guarded([&] { F->AsInteger(); });
  fuzz::Guarded([&] { F->AsLargeInt(); });
  fuzz::Guarded([&] { F->AsFloat(); });
  fuzz::Guarded([&] { F->AsCurrency(); });
  fuzz::Guarded([&] { F->AsBoolean(); });
  fuzz::Guarded([&] { F->AsDateTime(); });
  fuzz::Guarded([&] { F->Value(); });
  fuzz::Guarded([&] { F->DisplayText(); });
  fuzz::Guarded([&] { F->Text(); });
}

// The field shows what the file holds (see the top of the file).
void CheckHolds(const TField* F, const TStored& S, int64_t Id) {
  const String& Name = F->FieldName();
  const bool Null = F->IsNull();
  if (S.Kind == SQLITE_NULL) {
    if (!Null) Fail("NULL in the file, a value in the field", Name, Id);
    return;
  }
  if (Null) return;  // a value the field cannot show, held back
  switch (KindOf(F)) {
    case TKind::Int: {
      auto V = Try([&] { return F->AsLargeInt(); });
      auto V32 = Try([&] { return static_cast<int64_t>(F->AsInteger()); });
      for (const auto& Got : {V, V32}) {
        if (!Got) continue;
        bool Same = false;
        if (S.Kind == SQLITE_INTEGER) Same = *Got == S.Int;
        else if (S.Kind == SQLITE_FLOAT)
          Same = S.Real >= -0x1p63 && S.Real < 0x1p63 && std::trunc(S.Real) == S.Real &&
                 static_cast<int64_t>(S.Real) == *Got;
        else if (S.Kind == SQLITE_TEXT) Same = Spells(S.Bytes, static_cast<double>(*Got));
        if (!Same) Fail("an integer field shows a number the file does not hold", Name, Id);
      }
      if (S.Kind == SQLITE_INTEGER && !V) Fail("an integer held in an integer field cannot be read", Name, Id);
      break;
    }
    case TKind::Float: {
      auto V = Try([&] { return F->AsFloat(); });
      if (!V) break;
      auto V64 = Try([&] { return F->AsLargeInt(); });
      auto V32 = Try([&] { return static_cast<int64_t>(F->AsInteger()); });
      if (V64 && V32 && *V64 != *V32) Fail("AsInteger gives another number than AsLargeInt", Name, Id);
      bool Same = false;
      if (S.Kind == SQLITE_INTEGER) Same = *V == static_cast<double>(S.Int);
      else if (S.Kind == SQLITE_FLOAT) Same = *V == S.Real;
      else if (S.Kind == SQLITE_TEXT) Same = Spells(S.Bytes, *V);
      if (!Same) Fail("a float field shows a number the file does not hold", Name, Id);
      break;
    }
    case TKind::Date: {
      auto V = Try([&] { return static_cast<double>(F->AsDateTime()); });
      // 0001-01-01 up to the end of 9999-12-31.
      if (V && !(*V >= -693593.0 && *V < 2958466.0)) Fail("a date field shows a day outside the calendar", Name, Id);
      break;
    }
    case TKind::Text: {
      auto V = Try([&] { return F->AsString(); });
      if (!V) Fail("a text field cannot show its text", Name, Id);
      if (S.Kind == SQLITE_TEXT && IsAscii(S.Bytes) && *V != Utf8ToString(S.Bytes))
        Fail("a text field shows another text than the file holds", Name, Id);
      if (S.Kind == SQLITE_INTEGER && *V != Utf8ToString(std::to_string(S.Int)))
        Fail("a text field shows another integer than the file holds", Name, Id);
      break;
    }
    case TKind::Other:
      break;
  }
}

String FieldName(uint8_t B) {
  const std::size_t I = B % (sqlfuzz::KColumnCount + 1);
  return I == 0 ? String(u"id") : Utf8ToString(sqlfuzz::KColumns[I - 1].Name);
}

int64_t IdOf(TDataSet* DS) { return DS->FieldByName(u"id")->AsLargeInt(); }

// The records DS shows, walked from the first; their ids in order.
std::vector<int64_t> Walk(TDataSet* DS) {
  std::vector<int64_t> Ids;
  for (DS->First(); !DS->Eof(); DS->Next()) Ids.push_back(IdOf(DS));
  return Ids;
}

struct TRun {
  TFDQuery* Q;
  int64_t Rows;  // SELECT count(*)
  std::vector<int64_t> Ids;

  void CheckCount(const char* What) {
    const int64_t N = static_cast<int64_t>(Walk(Q).size());
    if (N != Q->RecordCount()) Fail(What, u"", N);
  }

  // Sorts on one field or two; the first, a number field, comes out ascending.
  void Sort(sqlfuzz::TInput& In) {
    const String F1 = FieldName(In.Byte()), F2 = FieldName(In.Byte());
    const bool Two = In.Byte() & 1;
    if (!Try([&] { return (Q->SetIndexFieldNames(Two ? F1 + u";" + F2 : F1), 0); })) return;
    std::vector<int64_t> Order = Walk(Q);
    if (static_cast<int64_t>(Order.size()) != Rows) Fail("a sort changes the record count", F1, Rows);
    std::vector<int64_t> Sorted = Order;
    std::sort(Sorted.begin(), Sorted.end());
    if (Sorted != Ids) Fail("a sort shows other records", F1, 0);
    TField* F = Q->FieldByName(F1);
    if (KindOf(F) == TKind::Int || KindOf(F) == TKind::Float) {
      std::optional<TNumber> Last;
      for (Q->First(); !Q->Eof(); Q->Next()) {
        auto N = NumberOf(F);
        if (!N) break;  // a value no scan can compare
        if (Last && Compare(*Last, *N) > 0) Fail("a sort is not ascending", F1, IdOf(Q));
        Last = N;
      }
    }
    Q->SetIndexFieldNames(u"");
  }

  // Filters on a predicate of one field; a scan of the same predicate agrees where it can be made.
  void Filter(sqlfuzz::TInput& In) {
    static constexpr const char16_t* KOps[] = {u"=", u"<>", u"<", u">", u"<=", u">="};
    static constexpr int64_t KConsts[] = {0, 1, -1, 5, 42, 2147483647, 2147483648, -2147483649, 1099511627776};
    const String Name = FieldName(In.Byte());
    TField* F = Q->FieldByName(Name);
    const uint8_t P = In.Byte() % 13;
    const int64_t K = KConsts[In.Byte() % sqlfuzz::Count(KConsts)];
    String Text;
    if (P == 0) Text = Name + u" IS NULL";
    else if (P == 1) Text = Name + u" IS NOT NULL";
    else if (P < 8) Text = Name + u" " + KOps[P - 2] + u" " + IntToStr(K);
    else if (P == 8) Text = Name + u" - " + Name + u" = 0";
    else if (P == 9) Text = Name + u" * 0 = 0";
    else {
      // Texts compared, matched and listed: only the count is checked.
      const String Raw = Utf8ToString(sqlfuzz::KTexts[static_cast<std::size_t>(K) % sqlfuzz::Count(sqlfuzz::KTexts)]);
      const String T = QuotedStr(Raw);
      if (P == 10) Text = Name + u" = " + T;
      else if (P == 11) Text = u"upper(" + Name + u") LIKE " + QuotedStr(u"%" + AnsiUpperCase(Raw) + u"%");
      else Text = Name + u" IN (" + IntToStr(K) + u", " + T + u")";
    }
    // The scan, where every value can be compared.
    std::optional<std::vector<int64_t>> Expected = std::vector<int64_t>();
    const bool Numeric = KindOf(F) == TKind::Int || KindOf(F) == TKind::Float;
    if ((P >= 2 && !Numeric) || P >= 10) Expected.reset();
    for (Q->First(); Expected && !Q->Eof(); Q->Next()) {
      bool Pass = false;
      if (P < 2) Pass = F->IsNull() == (P == 0);
      else {
        auto N = NumberOf(F);
        if (!N) {
          Expected.reset();
          break;
        }
        if (!N->Null) {
          const double Self = N->IsInt ? 0 : N->Real;
          if (P >= 8) Pass = N->IsInt || std::isfinite(Self);  // inf - inf and inf * 0 are NaN
          else {
            const int C = Compare(*N, static_cast<double>(K));
            const int Op = P - 2;
            Pass = Op == 0 ? C == 0 : Op == 1 ? C != 0 : Op == 2 ? C < 0 : Op == 3 ? C > 0 : Op == 4 ? C <= 0 : C >= 0;
          }
        }
      }
      if (Pass) Expected->push_back(IdOf(Q));
    }
    auto Got = Try([&] {
      Q->SetFilter(Text);
      Q->SetFiltered(true);
      return Walk(Q);
    });
    if (Got) {
      CheckCount("a filtered record count differs from the records walked");
      std::sort(Got->begin(), Got->end());
      if (Expected) {
        std::sort(Expected->begin(), Expected->end());
        if (*Got != *Expected) Fail("a filter passes other records than a scan of its predicate", Text, 0);
      }
    }
    Q->SetFiltered(false);
    Q->SetFilter(u"");
  }

  // Whether F's value equals Key, as a Locate compares; none where it cannot be told.
  static std::optional<bool> Equals(const TField* F, const Variant& Key) {
    if (F->IsNull()) return false;
    switch (KindOf(F)) {
      case TKind::Int:
        return Try([&] {
          const int64_t V = F->AsLargeInt();
          return Key.VarType() == varDouble ? static_cast<double>(V) == Key.AsDouble() : V == Key.AsInt64();
        });
      case TKind::Float:
        return Try([&] {
          const double V = F->AsFloat(), K = Key.AsDouble();
          return V == K || (std::isnan(V) && std::isnan(K));
        });
      case TKind::Text:
        return Try([&] { return F->AsString() == Key.AsString(); });
      case TKind::Date:
        return Try([&] { return static_cast<double>(F->AsDateTime()) == Key.AsDateTime(); });
      case TKind::Other:
        break;
    }
    return std::nullopt;
  }

  // Locates a key on one field, with the options the input gives: a value a record holds, or one
  // from the input.
  void Locate(sqlfuzz::TInput& In) {
    const String Name = FieldName(In.Byte());
    TField* F = Q->FieldByName(Name);
    const uint8_t How = In.Byte(), Opts = In.Byte();
    TLocateOptions Options;
    if (Opts & 1) Options.Include(loCaseInsensitive);
    if (Opts & 2) Options.Include(loPartialKey);
    Variant Key;
    bool Held = false;
    if (How % 2 == 0) {
      if (Ids.empty()) return;
      Q->First();
      Q->MoveBy(How / 2 % static_cast<int>(Ids.size()));
      auto V = Try([&] { return F->Value(); });
      if (!V || V->IsNull()) return;
      Key = *V;
      Held = true;
    } else if (KindOf(F) == TKind::Int) {
      Key = sqlfuzz::KInts[How / 2 % sqlfuzz::Count(sqlfuzz::KInts)];
    } else if (KindOf(F) == TKind::Float) {
      Key = sqlfuzz::KReals[How / 2 % sqlfuzz::Count(sqlfuzz::KReals)];
    } else {
      Key = Utf8ToString(sqlfuzz::KTexts[How / 2 % sqlfuzz::Count(sqlfuzz::KTexts)]);
    }
    auto Found = Try([&] { return Q->Locate(Name, Key, Options); });
    if (!Found) return;
    if (Held && !*Found) Fail("Locate misses a value a record holds", Name, 0);
    if (Options != TLocateOptions()) return;  // a text that matches otherwise than by equality
    if (*Found) {
      if (Equals(F, Key) == false) Fail("Locate stands on a record whose field is not the key", Name, IdOf(Q));
      return;
    }
    for (Q->First(); !Q->Eof(); Q->Next())
      if (Equals(F, Key) == true) Fail("Locate answers false but a record holds the key", Name, IdOf(Q));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  sqlfuzz::TInput In(Data, Size);
  auto* Owner = Create<TComponent>(nullptr);
  auto* Conn = Create<TFDConnection>(Owner);
  Conn->SetDatabase(u":memory:");
  Conn->Open();
  const uint8_t Flags = In.Byte();
  if (sqlfuzz::BuildTable(Flags, In, Conn->Handle())) {
    const std::vector<sqlfuzz::TStoredRow> Stored = sqlfuzz::StoredRows(Conn->Handle());
    auto* Q = Create<TFDQuery>(Owner);
    Q->SetConnection(Conn);
    if (const int Rowset = (Flags >> 4) & 3) Q->FetchOptions()->SetRowsetSize(Rowset);
    Q->SQL()->SetText(u"SELECT * FROM t");
    Q->Open();
    TRun Run{Q, Conn->ExecSQLScalar(u"SELECT count(*) FROM t").AsInt64(), {}};
    for (Q->First(); !Q->Eof(); Q->Next()) {
      const int64_t Id = IdOf(Q);
      Run.Ids.push_back(Id);
      const sqlfuzz::TStoredRow* Row = nullptr;
      for (const auto& R : Stored)
        if (R.Id == Id) Row = &R;
      if (!Row) Fail("a record of no row of the file", u"id", Id);
      for (std::size_t C = 0; C < sqlfuzz::KColumnCount; ++C) {
        TField* F = Q->FieldByName(Utf8ToString(sqlfuzz::KColumns[C].Name));
        ReadAll(F);
        CheckHolds(F, Row->Values[C], Id);
      }
    }
    if (Q->RecordCount() != Run.Rows || static_cast<int64_t>(Run.Ids.size()) != Run.Rows)
      Fail("the record count differs from SELECT count(*)", u"", Run.Rows);
    std::sort(Run.Ids.begin(), Run.Ids.end());
    for (int Ops = 0; Ops < 8 && !In.Done(); ++Ops) {
      switch (In.Byte() % 3) {
        case 0:
          Run.Sort(In);
          break;
        case 1:
          Run.Filter(In);
          break;
        default:
          Run.Locate(In);
          break;
      }
    }
  }
  Owner->Free();
  return 0;
}
