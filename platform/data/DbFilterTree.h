// The parsed form of a filter expression, which its evaluator walks and its compiled form
// (TFilterProgram) is made from, and the rules both apply alike: constants brought to a field's
// type, and SQL patterns. Both compare values as the data set's orders and searches do
// (TRecordStore::OrderValues): NaN, stored or made by the arithmetic, equals NaN only and is
// above every number.
// Where the answer on infinities differs from SQLite's WHERE: float arithmetic keeps to IEEE, so
// inf - inf, inf * 0 and inf / inf are NaN here and null there. "F - F > 0", "F * 0 <> 0" and
// "F - F is not null" pass a record holding an infinity that SQLite leaves out; "F - F = 0" and
// "F * 0 = 0" pass it in neither. Division by zero is null in both.
#pragma once

#include <memory>
#include <vector>

#include "platform/data/DbInternal.h"

namespace fmx {

// A node of a parsed filter expression.
struct TFilterNode {
  enum TKind { Const, FieldRef, Not, And, Or, Compare, IsNull, Like, In, Arith, Func } Kind = Const;
  TDataValue Value;  // constants
  TField* Field = nullptr;
  String Op;  // comparison, arithmetic or function name; the escape character of LIKE
  bool Negate = false;
  int Depth = 1;  // levels of the tree below and including this node
  std::vector<std::unique_ptr<TFilterNode>> Args;
};

namespace filter {

// Brings a value to the type of the field it is compared with when Other is that field (a date
// text to a date); any other value stays as it is.
TDataValue Coerce(const TDataValue& V, const TFilterNode& Other);

// An SQL pattern: % any run of characters, _ one character; after the escape character (when
// given) a %, _ or the escape character itself stands for itself.
struct TLikePart {
  enum TKind : uint8_t { Any, One, Lit } Kind;
  Char C;
};
std::vector<TLikePart> LikePattern(const String& Pattern, Char Escape);

// Whether the Len characters that At(I) gives match the pattern (ignoring case as the data set's
// texts do when CaseInsensitive).
template <class A>
bool LikeMatch(A&& At, std::size_t Len, const std::vector<TLikePart>& P, bool CaseInsensitive) {
  auto Same = [CaseInsensitive](Char X, Char Y) {
    return X == Y || (CaseInsensitive && dbi::UpperChar(X) == dbi::UpperChar(Y));
  };
  std::size_t SI = 0, PI = 0, Star = SIZE_MAX, Mark = 0;
  while (SI < Len) {
    if (PI < P.size() && P[PI].Kind == TLikePart::Any) {
      Star = PI++;
      Mark = SI;
    } else if (PI < P.size() && (P[PI].Kind == TLikePart::One || Same(P[PI].C, At(SI)))) {
      ++PI;
      ++SI;
    } else if (Star != SIZE_MAX) {
      PI = Star + 1;
      SI = ++Mark;
    } else {
      return false;
    }
  }
  while (PI < P.size() && P[PI].Kind == TLikePart::Any) ++PI;
  return PI == P.size();
}

}  // namespace filter

}  // namespace fmx
