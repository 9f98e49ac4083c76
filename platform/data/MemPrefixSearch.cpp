// TMemDataSet: a partial-key Locate on the order. The records whose text starts with a key stand
// together in an order that leads with that text field, so the first of them is found by binary
// searches instead of a walk through every record.
#include <vector>

#include "platform/data/DbInternal.h"
#include "platform/data/MemDataSet.h"

namespace fmx {

namespace {

// The characters that ignoring case take for the same one (their upper case is the same):
// Forms[Start[U] .. Start[U + 1]) are those whose upper case is U, in ascending order.
struct TCaseForms {
  std::vector<uint32_t> Start;
  std::vector<Char> Forms;
  TCaseForms() : Start(0x10001, 0), Forms(0x10000) {
    std::vector<Char> Upper(0x10000);
    for (uint32_t C = 0; C < 0x10000; ++C) {
      Upper[C] = dbi::UpperChar(static_cast<Char>(C));
      ++Start[Upper[C] + 1u];
    }
    for (uint32_t U = 0; U < 0x10000; ++U) Start[U + 1] += Start[U];
    std::vector<uint32_t> Next(Start.begin(), Start.end() - 1);
    for (uint32_t C = 0; C < 0x10000; ++C) Forms[Next[Upper[C]]++] = static_cast<Char>(C);
  }
};

const TCaseForms& CaseForms() {
  static const TCaseForms Table;
  return Table;
}

// A search that would probe more places than this (a long key over many records that differ in
// the case of its letters) leaves the work to the scan.
constexpr int ProbeLimit = 4096;
// A run of records this short is checked one by one rather than split further.
constexpr int ShortRun = 8;

}  // namespace

bool TMemDataSet::LocatePrefixOnOrder(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options,
                                      int& Pos) {
  std::vector<TField*> Fields = GetFieldList(KeyFields);
  if (Fields.size() != 1 || FIndexKeys.empty()) return false;
  TField* F = Fields[0];
  const TIndexKey Lead = FIndexKeys.front();
  const auto Col = static_cast<std::size_t>(Lead.Column);
  if (F->FieldNo() != Lead.Column + 1 || !(dbi::IsStringType(F->DataType()) || dbi::IsTextBlobType(F->DataType())) ||
      Col >= FStore.ColumnCount() || !FStore.IsText(Col))
    return false;
  const Variant Key = dbi::LocateKeyAt(KeyValues, 1, 0);
  if (Key.IsNull() || Key.IsEmpty()) return false;
  const bool CaseIns = Options.Contains(loCaseInsensitive);
  // An exact-case search in an order that ignores case: its records do not stand together.
  if (!CaseIns && Lead.CaseInsensitive) return false;
  const String Prefix = Key.AsString();
  const bool Upper = Lead.CaseInsensitive;  // the order compares upper-cased texts
  const int Dir = Lead.Descending ? -1 : 1;

  // The record's text against Q (upper-cased as the order compares): 0 when it starts with Q,
  // else the sign of their order; a null comes before every text.
  auto Cmp = [&](TRecordSequence::TId Id, const String& Q) {
    std::size_t Common = 0;
    const long Len = FStore.CommonPrefix(Id, Col, Q.data(), Q.size(), Upper, Common);
    if (Len < 0) return -1;
    if (Common == Q.size()) return 0;
    if (Common == static_cast<std::size_t>(Len)) return -1;
    Char C = 0;
    FStore.TextSlice(Id, Col, Common, 1, Upper, &C);
    return C < Q[Common] ? -1 : 1;
  };
  int Probes = 0;
  // The run of records that start with Q: [First, Last).
  auto Run = [&](const String& Q, int& First, int& Last) {
    Probes += 2;
    First = FView.LowerBound([&](TRecordSequence::TId Id) { return Dir * Cmp(Id, Q) < 0; }, FetchAhead());
    Last = FView.LowerBound([&](TRecordSequence::TId Id) { return Dir * Cmp(Id, Q) <= 0; }, FetchAhead());
  };

  if (Upper || !CaseIns) {
    // One form of the key: the first record not before it starts with it, or none does.
    const String Q = Upper ? dbi::UpperText(Prefix) : Prefix;
    const int P = FView.LowerBound([&](TRecordSequence::TId Id) { return Dir * Cmp(Id, Q) < 0; }, FetchAhead());
    Pos = P < FView.Size() && Cmp(FView.At(P), Q) == 0 ? P : -1;
    return true;
  }

  // The order tells case apart and the search does not: the key's case forms are tried character
  // by character, each in the order's direction, within the run of records that start with the
  // forms chosen so far; the first run that holds a whole match holds the first match in order.
  const TCaseForms& Forms = CaseForms();
  struct TStep {
    int First, Last;  // the records that start with the key's first characters as chosen
    uint32_t Next;    // how many case forms of the following character were tried
  };
  std::vector<TStep> Path;
  String Q;
  int First, Last;
  Run(Q, First, Last);
  Path.push_back({First, Last, 0});
  while (!Path.empty()) {
    TStep& S = Path.back();
    const std::size_t D = Path.size() - 1;  // the characters chosen
    if (S.First >= S.Last) {
      Path.pop_back();
      if (!Q.empty()) Q.pop_back();
      continue;
    }
    if (D == Prefix.size()) {
      Pos = S.First;
      return true;
    }
    if (S.Last - S.First <= ShortRun) {
      // A short run: its records are checked in order against the rest of the key.
      for (int P = S.First; P < S.Last; ++P) {
        String T;
        FStore.AppendText(FView.At(P), Col, T);
        if (dbi::StartsWithText(T, Prefix, true)) {
          Pos = P;
          return true;
        }
      }
      S.First = S.Last;
      continue;
    }
    const Char U = dbi::UpperChar(Prefix[D]);
    const uint32_t Count = Forms.Start[U + 1u] - Forms.Start[U];
    if (S.Next == Count) {
      S.First = S.Last;  // no form of this character leads to a match
      continue;
    }
    if (Probes > ProbeLimit) return false;
    const uint32_t K = Dir > 0 ? S.Next : Count - 1 - S.Next;
    ++S.Next;
    Q.push_back(Forms.Forms[Forms.Start[U] + K]);
    Run(Q, First, Last);
    Path.push_back({First, Last, 0});
  }
  Pos = -1;
  return true;
}

}  // namespace fmx
