// TMemDataSet: a partial-key Locate on the order. The records whose text starts with a key stand
// together in an order that leads with that text field, so the first of them is found by a few
// binary searches instead of a walk through every record.
#include <algorithm>
#include <vector>

#include "platform/data/DbInternal.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"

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

// A search that would seek more places than this (a long key over many records that differ in
// the case of its letters) leaves the work to the scan.
constexpr int SeekLimit = 256;

}  // namespace

bool TMemDataSet::OrderLeadsWith(const String& FieldName) const {
  if (FIndexKeys.empty()) return false;
  const int Col = FIndexKeys.front().Column;
  return Col < FieldDefs()->Count() && SameText(FieldDefs()->Items(Col)->Name, FieldName);
}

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
  const std::size_t N = Prefix.size();
  const bool Upper = Lead.CaseInsensitive;  // the order compares upper-cased texts
  const bool Asc = !Lead.Descending;

  // The characters a matching text may hold at each place, as the order compares them, in
  // ascending order: several case forms where the order tells case apart and the search does
  // not, else the one character (upper-cased where the order ignores case).
  const TCaseForms* Table = !Upper && CaseIns ? &CaseForms() : nullptr;
  String Single(N, Char(0));
  for (std::size_t I = 0; I < N; ++I) Single[I] = Upper ? dbi::UpperChar(Prefix[I]) : Prefix[I];
  auto Forms = [&](std::size_t I, const Char*& First, uint32_t& Count) {
    if (!Table) {
      First = &Single[I];
      Count = 1;
      return;
    }
    const Char U = dbi::UpperChar(Prefix[I]);
    First = &Table->Forms[Table->Start[U]];
    Count = Table->Start[U + 1u] - Table->Start[U];
  };
  // The form at one end (the first in the order's direction) of each place from I on.
  String Seek(N, Char(0));
  auto FillFrom = [&](std::size_t I) {
    for (; I < N; ++I) {
      const Char* First;
      uint32_t Count;
      Forms(I, First, Count);
      Seek[I] = Asc ? First[0] : First[Count - 1];
    }
  };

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

  // Matching texts are those whose first N characters each are one of the forms of their place.
  // Seek is the first candidate in the order's direction that could match; the first record not
  // before it either matches (the first match) or shows where the next candidate lies past it.
  FillFrom(0);
  String Head(N, Char(0));
  for (int Seeks = 0;; ++Seeks) {
    if (Seeks == SeekLimit) return false;
    const int P = FView.LowerBound(
        [&](TRecordSequence::TId Id) {
          const int C = Cmp(Id, Seek);
          return Asc ? C < 0 : C > 0;
        },
        FetchAhead());
    if (P >= FView.Size()) break;
    const long L = FStore.TextSlice(FView.At(P), Col, 0, N, Upper, Head.data());
    if (L < 0) break;  // the nulls at the end of a descending order
    const auto Len = static_cast<std::size_t>(L);
    // The first place whose character is none of its forms (or where the text ends).
    std::size_t I = 0;
    for (; I < Len; ++I) {
      const Char* First;
      uint32_t Count;
      Forms(I, First, Count);
      if (!std::binary_search(First, First + Count, Head[I])) break;
    }
    if (I == N) {
      Pos = P;
      return true;
    }
    // The next candidate: the text's characters up to some place, there the nearest form past the
    // text's character (ascending: the next larger, or the first where the text ended; descending:
    // the next smaller), then the end forms. The latest place that has such a form gives it.
    bool Next = false;
    for (std::size_t J = I + 1; J-- > 0 && !Next;) {
      const Char* First;
      uint32_t Count;
      Forms(J, First, Count);
      const Char* Found = nullptr;
      if (J >= Len) {
        if (Asc) Found = First;
      } else if (Asc) {
        const Char* U = std::upper_bound(First, First + Count, Head[J]);
        if (U != First + Count) Found = U;
      } else {
        const Char* U = std::lower_bound(First, First + Count, Head[J]);
        if (U != First) Found = U - 1;
      }
      if (!Found) continue;
      std::copy(Head.begin(), Head.begin() + static_cast<std::ptrdiff_t>(J), Seek.begin());
      Seek[J] = *Found;
      FillFrom(J + 1);
      Next = true;
    }
    if (!Next) break;
  }
  Pos = -1;
  return true;
}

}  // namespace fmx
