// TFilterProgram: a filter expression compiled once for a store, evaluated over each stored
// record without making a value per field. Comparisons, patterns, lists and null tests of a data
// field against constants read the record's bytes in place; what else the expression holds
// (arithmetic, functions, calculated fields, two fields compared) is handed back to the
// expression's own evaluator, through the record the fields read. The answers are the
// evaluator's, null semantics included.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/data/DbFilterTree.h"
#include "platform/data/RecordStore.h"

namespace fmx {

class TFilterProgram {
 public:
  // The general evaluation of a node, with the record's fields readable.
  using TGeneral = std::function<TDataValue(const TFilterNode&)>;

  TFilterProgram(const TFilterNode& Root, const TRecordStore& Store, TFilterOptions Options);

  // The store's layout the program was made for (see TRecordStore::LayoutStamp).
  uint64_t Stamp() const { return FStamp; }
  // Whether some part goes to the general evaluation: the record's fields must then be readable.
  bool NeedsRecord() const { return FNeedsRecord; }
  // Whether the stored record passes (General may be null when nothing needs the record).
  bool Accepts(TRecId Id, const TGeneral* General) const { return Eval(*FRoot, Id, General) == TTruth::True; }

 private:
  // What a node evaluates to, as far as the operators above it look: a boolean, null, or some
  // other value (which Not turns to true).
  enum class TTruth : uint8_t { False, True, Null, Other };
  enum class TOp : uint8_t {
    Const,
    And,
    Or,
    Not,
    IsNull,      // a field's value is (not) null
    Truth,       // a field's value as a condition
    CmpInt,      // an integer field with an integer
    CmpNum,      // a number field with a number
    CmpText,     // a text field with a text
    StartsText,  // a text field with "text*"
    Like,        // a text field with a pattern
    InText,      // a text field in a list of texts
    InNum,       // a number field in a list of numbers
    General,
  };
  enum class TRel : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };
  struct TStep {
    TOp Op = TOp::Const;
    TRel Rel = TRel::Eq;
    bool Negate = false;
    bool Upper = false;  // the text upper-cased first, as upper() does
    TTruth Value = TTruth::Null;
    std::size_t Col = 0;
    TRecordStore::TKind Kind = TRecordStore::TKind::Any;
    int64_t I = 0;
    double D = 0;
    String Text;
    std::vector<String> Texts;
    std::vector<TDataValue> Numbers;
    std::vector<filter::TLikePart> Pattern;
    const TFilterNode* Node = nullptr;
    std::unique_ptr<TStep> A, B;
  };
  using PStep = std::unique_ptr<TStep>;

  PStep Compile(const TFilterNode& N);
  PStep General(const TFilterNode& N);
  // The store's column of a data field read straight from the store, or false.
  bool Column(const TFilterNode& N, std::size_t& Col) const;
  // A text field, or upper() of one: its column.
  bool TextOperand(const TFilterNode& N, std::size_t& Col, bool& Upper) const;
  PStep CompileCompare(const TFilterNode& N);
  PStep CompileIn(const TFilterNode& N);
  TTruth Eval(const TStep& S, TRecId Id, const TGeneral* General) const;
  static TTruth TruthOf(const TDataValue& V);
  static bool Holds(TRel R, int C);
  // Calls Fn(At, Len) on the text of S's column in record Id (upper-cased when S asks): false
  // when the value is null.
  template <class F>
  bool OnText(const TStep& S, TRecId Id, F&& Fn) const;
  bool Number(const TStep& S, TRecId Id, double& X, int64_t& I, bool& IsInt) const;  // false for null

  const TRecordStore& FStore;
  TFilterOptions FOptions;
  bool FCaseInsensitive;
  uint64_t FStamp;
  bool FNeedsRecord = false;
  PStep FRoot;
};

}  // namespace fmx
