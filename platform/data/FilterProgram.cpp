// TFilterProgram: filter expressions over stored records.
#include "platform/data/FilterProgram.h"

#include "platform/rtl/SysUtils.h"

namespace fmx {

using TKind = TRecordStore::TKind;

// Compiles the node tree once into steps that read the store directly. The store's layout stamp is
// kept as it stood then, since the steps hold column numbers and kinds taken from that layout.
TFilterProgram::TFilterProgram(const TFilterNode& Root, const TRecordStore& Store, TFilterOptions Options)
    : FStore(Store),
      FOptions(Options),
      FCaseInsensitive(Options.Contains(foCaseInsensitive)),
      FStamp(Store.LayoutStamp()) {
  FRoot = Compile(Root);
}

// --- compiling ---------------------------------------------------------------------------------
TFilterProgram::TTruth TFilterProgram::TruthOf(const TDataValue& V) {
  // A null stays Null, and a bool (variant index 1) gives True or False. Any other value is Other:
  // And and Or count it as not true, and Not turns it into True.
  if (IsNullValue(V)) return TTruth::Null;
  if (V.index() == 1) return std::get<bool>(V) ? TTruth::True : TTruth::False;
  return TTruth::Other;
}

bool TFilterProgram::Column(const TFilterNode& N, std::size_t& Col) const {
  // Only a data field (fkData) whose number lies within the store's columns maps to a column.
  // Field numbers count from 1 and columns from 0, so FieldNo 3 reads column 2.
  if (N.Kind != TFilterNode::FieldRef || !N.Field || N.Field->FieldKind() != fkData) return false;
  const int No = N.Field->FieldNo();
  if (No < 1 || No > static_cast<int>(FStore.ColumnCount())) return false;
  Col = static_cast<std::size_t>(No - 1);
  return true;
}

bool TFilterProgram::TextOperand(const TFilterNode& N, std::size_t& Col, bool& Upper) const {
  // upper(x) is unwrapped to x, with Upper set so the text is upper-cased as it is read. Only a
  // text column qualifies.
  Upper = N.Kind == TFilterNode::Func && N.Op == u"UPPER";
  const TFilterNode& F = Upper ? *N.Args[0] : N;
  return Column(F, Col) && FStore.ColumnKind(Col) == TKind::Text;
}

// This is the fallback for any shape the fast steps do not cover. Evaluation hands the node to the
// caller's general evaluator, so FNeedsRecord tells that the record must be supplied.
TFilterProgram::PStep TFilterProgram::General(const TFilterNode& N) {
  auto S = std::make_unique<TStep>();
  S->Op = TOp::General;
  S->Node = &N;
  FNeedsRecord = true;
  return S;
}

// Each node becomes one step. Children are compiled recursively, so a general part stays confined
// to its own subtree while the parts around it still run fast.
TFilterProgram::PStep TFilterProgram::Compile(const TFilterNode& N) {
  auto S = std::make_unique<TStep>();
  std::size_t Col;
  switch (N.Kind) {
    case TFilterNode::Const:
      S->Value = TruthOf(N.Value);
      return S;
    case TFilterNode::FieldRef:
      // A field as a condition: true or false for a boolean, else only null or not.
      if (!Column(N, Col) || FStore.ColumnKind(Col) == TKind::Any) return General(N);
      S->Op = TOp::Truth;
      S->Col = Col;
      S->Kind = FStore.ColumnKind(Col);
      return S;
    case TFilterNode::Not:
    case TFilterNode::And:
    case TFilterNode::Or:
      S->Op = N.Kind == TFilterNode::Not ? TOp::Not : (N.Kind == TFilterNode::And ? TOp::And : TOp::Or);
      S->A = Compile(*N.Args[0]);
      if (N.Kind != TFilterNode::Not) S->B = Compile(*N.Args[1]);
      return S;
    // IS NULL is fast only on a plain column; Negate carries IS NOT NULL.
    case TFilterNode::IsNull:
      if (!Column(*N.Args[0], Col)) return General(N);
      S->Op = TOp::IsNull;
      S->Col = Col;
      S->Negate = N.Negate;
      return S;
    case TFilterNode::Compare:
      return CompileCompare(N);
    case TFilterNode::Like: {
      bool Upper;
      const TFilterNode& P = *N.Args[1];
      // The fast LIKE needs a text column (or upper() of one) on the left and a constant pattern
      // on the right.
      if (!TextOperand(*N.Args[0], Col, Upper) || P.Kind != TFilterNode::Const) return General(N);
      if (IsNullValue(P.Value)) {
        S->Value = TTruth::False;  // null matches nothing, negated or not: false, which not turns true
        return S;
      }
      // A constant pattern that is not text goes to the general evaluator.
      if (P.Value.index() != 4) return General(N);
      S->Op = TOp::Like;
      S->Col = Col;
      S->Upper = Upper;
      S->Negate = N.Negate;
      // The escape character is the first character of N.Op, or Char(0) when N.Op is empty.
      S->Pattern = filter::LikePattern(std::get<String>(P.Value), N.Op.empty() ? Char(0) : N.Op[0]);
      return S;
    }
    case TFilterNode::In:
      return CompileIn(N);
    case TFilterNode::Arith:
    case TFilterNode::Func:
      break;
  }
  return General(N);
}

TFilterProgram::PStep TFilterProgram::CompileCompare(const TFilterNode& N) {
  // A field (or upper() of a text field) on the left, a constant on the right.
  const TFilterNode& L = *N.Args[0];
  const TFilterNode& R = *N.Args[1];
  std::size_t Col;
  bool Upper = false;
  // The constant must stand on the right; "5 < Qty" is left to the general evaluator.
  const bool Direct = R.Kind == TFilterNode::Const && (Column(L, Col) || TextOperand(L, Col, Upper));
  if (!Direct) return General(N);
  const TKind K = FStore.ColumnKind(Col);
  if (K == TKind::Any) return General(N);
  // The constant is coerced against the field node on the left before any kind checks are made.
  const TDataValue C = filter::Coerce(R.Value, L);
  auto S = std::make_unique<TStep>();
  if (IsNullValue(C)) {
    S->Value = TTruth::False;  // null compares with nothing
    return S;
  }
  S->Col = Col;
  S->Kind = K;
  S->Upper = Upper;
  const String& Op = N.Op;
  S->Rel = Op == u"="    ? TRel::Eq
           : Op == u"<>" ? TRel::Ne
           : Op == u"<"  ? TRel::Lt
           : Op == u">"  ? TRel::Gt
           : Op == u"<=" ? TRel::Le
                         : TRel::Ge;
  const bool TextConst = C.index() == 4;
  // "Name = 'Sm*'": a partial match on the start of the text.
  if ((S->Rel == TRel::Eq || S->Rel == TRel::Ne) && TextConst && !FOptions.Contains(foNoPartialCompare)) {
    const String& P = std::get<String>(C);
    if (!P.empty() && P.back() == u'*') {
      if (K != TKind::Text) return General(N);  // a number's text
      S->Op = TOp::StartsText;
      S->Text = P.substr(0, P.size() - 1);
      S->Negate = S->Rel == TRel::Ne;
      return S;
    }
  }
  if (K == TKind::Text) {
    // A text column against a non-text constant is left to the general evaluator.
    if (!TextConst) return General(N);  // compared as texts, the number written out
    S->Op = TOp::CmpText;
    S->Text = std::get<String>(C);
    return S;
  }
  if (TextConst) return General(N);
  // An Int column against an integer constant compares exactly as int64. Every other numeric pair
  // compares as doubles, with a bool as 1 or 0. For example, Int against 2.5 becomes CmpNum with D
  // = 2.5.
  if (K == TKind::Int && C.index() == 2) {
    S->Op = TOp::CmpInt;
    S->I = std::get<int64_t>(C);
    return S;
  }
  // Only bool, integer and double constants can reach CmpNum.
  if (C.index() > 3) return General(N);
  S->Op = TOp::CmpNum;
  S->D = C.index() == 1   ? (std::get<bool>(C) ? 1 : 0)
         : C.index() == 2 ? static_cast<double>(std::get<int64_t>(C))
                          : std::get<double>(C);
  return S;
}

// Every list item must be a constant. Text items of a text column go to Texts; bool, integer and
// double items of a numeric column go to Numbers. Any other item sends the whole IN to the general
// evaluator.
TFilterProgram::PStep TFilterProgram::CompileIn(const TFilterNode& N) {
  std::size_t Col;
  if (!Column(*N.Args[0], Col)) return General(N);
  const TKind K = FStore.ColumnKind(Col);
  auto S = std::make_unique<TStep>();
  S->Col = Col;
  S->Kind = K;
  S->Negate = N.Negate;
  for (std::size_t I = 1; I < N.Args.size(); ++I) {
    if (N.Args[I]->Kind != TFilterNode::Const) return General(N);
    TDataValue C = filter::Coerce(N.Args[I]->Value, *N.Args[0]);
    if (K == TKind::Text && C.index() == 4) S->Texts.push_back(std::get<String>(C));
    else if ((K == TKind::Int || K == TKind::Float || K == TKind::Bool) && C.index() >= 1 && C.index() <= 3)
      S->Numbers.push_back(std::move(C));
    else return General(N);  // a null, or texts against numbers: compared as texts
  }
  S->Op = K == TKind::Text ? TOp::InText : TOp::InNum;
  return S;
}

// --- evaluating --------------------------------------------------------------------------------
bool TFilterProgram::Holds(TRel R, int C) {
  switch (R) {
    case TRel::Eq:
      return C == 0;
    case TRel::Ne:
      return C != 0;
    case TRel::Lt:
      return C < 0;
    case TRel::Gt:
      return C > 0;
    case TRel::Le:
      return C <= 0;
    case TRel::Ge:
      return C >= 0;
  }
  return false;
}

namespace {

// ORs every byte together: the result is below 0x80 only if no byte has its high bit set. An empty
// run counts as ASCII.
bool Ascii(const uint8_t* P, std::size_t N) {
  uint8_t Any = 0;
  for (std::size_t I = 0; I < N; ++I) Any |= P[I];
  return Any < 0x80;
}

// Orders X and Y using only operator<.
template <class T>
int Order(T X, T Y) {
  return X < Y ? -1 : (Y < X ? 1 : 0);
}

}  // namespace

// Gives Fn an accessor At(I) and a length, so one comparison body serves narrow and wide storage
// alike. Returns false when the store yields no text, and Fn is then not called.
template <class F>
bool TFilterProgram::OnText(const TStep& S, TRecId Id, F&& Fn) const {
  TRecordStore::TText T;
  if (!FStore.ReadText(Id, S.Col, T)) return false;
  if (!S.Upper) {
    if (!T.Wide) Fn([&](std::size_t I) { return static_cast<Char>(T.P[I]); }, T.Len);
    else Fn([&](std::size_t I) { return T.At(I); }, T.Len);
    return true;
  }
  // upper() maps case as the platform's text routines do; for plain ASCII that is A to Z.
  if (!T.Wide && Ascii(T.P, T.Len)) {
    Fn(
        [&](std::size_t I) {
          const Char C = T.P[I];
          return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C;
        },
        T.Len);
    return true;
  }
  // Non-ASCII or wide text is copied out and upper-cased as a whole. Fn gets U.size(), because
  // that length may differ from T.Len.
  String V(T.Len, Char(0));
  for (std::size_t I = 0; I < T.Len; ++I) V[I] = T.At(I);
  const String U = AnsiUpperCase(V);
  Fn([&](std::size_t I) { return U[I]; }, U.size());
  return true;
}

// Returns false for a null value or a non-numeric kind. Integers also fill X, so callers can
// compare them as doubles.
bool TFilterProgram::Number(const TStep& S, TRecId Id, double& X, int64_t& I, bool& IsInt) const {
  bool Null = true;
  IsInt = false;
  I = 0;
  X = 0;
  switch (S.Kind) {
    case TKind::Int:
      FStore.ReadInt(Id, S.Col, I, Null);
      X = static_cast<double>(I);
      IsInt = true;
      break;
    case TKind::Float:
      FStore.ReadFloat(Id, S.Col, X, Null);
      break;
    case TKind::Bool: {
      bool B = false;
      Null = !FStore.ReadBool(Id, S.Col, B);
      X = B ? 1 : 0;
      break;
    }
    default:
      return false;
  }
  return !Null;
}

// Three-valued evaluation: And and Or yield only True or False, and Not keeps Null. A Not over a
// null field gives Null, and an And with that Null then gives False.
TFilterProgram::TTruth TFilterProgram::Eval(const TStep& S, TRecId Id, const TGeneral* General) const {
  auto Bool = [](bool B) { return B ? TTruth::True : TTruth::False; };
  const bool CI = FCaseInsensitive;
  switch (S.Op) {
    case TOp::Const:
      return S.Value;
    case TOp::And:
      return Bool(Eval(*S.A, Id, General) == TTruth::True && Eval(*S.B, Id, General) == TTruth::True);
    case TOp::Or:
      return Bool(Eval(*S.A, Id, General) == TTruth::True || Eval(*S.B, Id, General) == TTruth::True);
    case TOp::Not: {
      const TTruth V = Eval(*S.A, Id, General);
      return V == TTruth::Null ? TTruth::Null : Bool(V != TTruth::True);
    }
    case TOp::IsNull:
      return Bool(FStore.IsNull(Id, S.Col) != S.Negate);
    case TOp::Truth: {
      // A non-null field that is not a bool is Other, which counts as not true.
      if (FStore.IsNull(Id, S.Col)) return TTruth::Null;
      if (S.Kind != TKind::Bool) return TTruth::Other;
      bool B = false;
      FStore.ReadBool(Id, S.Col, B);
      return Bool(B);
    }
    case TOp::CmpInt: {
      int64_t V = 0;
      bool Null = true;
      FStore.ReadInt(Id, S.Col, V, Null);
      // A null field gives False for every relation, so "Qty <> 5" does not hold for a null Qty.
      return Bool(!Null && Holds(S.Rel, Order(V, S.I)));
    }
    case TOp::CmpNum: {
      double X = 0;
      int64_t I = 0;
      bool IsInt = false;
      return Bool(Number(S, Id, X, I, IsInt) && Holds(S.Rel, TRecordStore::OrderFloats(X, S.D)));
    }
    case TOp::CmpText: {
      int C = 0;
      // Characters are compared over the shorter length, and a pair is folded with UpperChar only
      // when it differs and the filter ignores case. If one text is a prefix of the other, the
      // shorter sorts first: "Sm" against "Smith" gives -1.
      const bool Some = OnText(S, Id, [&](auto&& At, std::size_t Len) {
        const String& K = S.Text;
        const std::size_t N = std::min(Len, K.size());
        for (std::size_t I = 0; I < N; ++I) {
          Char X = At(I), Y = K[I];
          if (X == Y) continue;
          if (CI) {
            X = dbi::UpperChar(X);
            Y = dbi::UpperChar(Y);
            if (X == Y) continue;
          }
          C = X < Y ? -1 : 1;
          return;
        }
        C = Order(Len, K.size());
      });
      return Bool(Some && Holds(S.Rel, C));
    }
    case TOp::StartsText: {
      bool M = false;
      const bool Some = OnText(S, Id, [&](auto&& At, std::size_t Len) {
        const String& P = S.Text;
        // A prefix longer than the text cannot match, so M stays false.
        if (P.size() > Len) return;
        for (std::size_t I = 0; I < P.size(); ++I) {
          const Char X = At(I), Y = P[I];
          if (X != Y && (!CI || dbi::UpperChar(X) != dbi::UpperChar(Y))) return;
        }
        M = true;
      });
      return Bool(Some && M != S.Negate);
    }
    case TOp::Like: {
      bool M = false;
      const bool Some =
          OnText(S, Id, [&](auto&& At, std::size_t Len) { M = filter::LikeMatch(At, Len, S.Pattern, CI); });
      return Bool(Some && M != S.Negate);
    }
    case TOp::InText: {
      bool Found = false;
      const bool Some = OnText(S, Id, [&](auto&& At, std::size_t Len) {
        for (const String& K : S.Texts) {
          // Only a text of the same length can be equal to the stored one.
          if (K.size() != Len) continue;
          std::size_t I = 0;
          for (; I < Len; ++I) {
            const Char X = At(I), Y = K[I];
            if (X != Y && (!CI || dbi::UpperChar(X) != dbi::UpperChar(Y))) break;
          }
          if (I == Len) {
            Found = true;
            return;
          }
        }
      });
      return Bool(Some && Found != S.Negate);
    }
    case TOp::InNum: {
      double X = 0;
      int64_t I = 0;
      bool IsInt = false;
      // A null field gives False, even for NOT IN.
      if (!Number(S, Id, X, I, IsInt)) return TTruth::False;
      bool Found = false;
      for (const TDataValue& K : S.Numbers) {
        // An integer column against an integer item compares exactly. Other pairs compare as
        // doubles, so Int 3 equals 3.0.
        if (IsInt && K.index() == 2) Found = I == std::get<int64_t>(K);
        else {
          const double Y = K.index() == 1   ? (std::get<bool>(K) ? 1 : 0)
                           : K.index() == 2 ? static_cast<double>(std::get<int64_t>(K))
                                            : std::get<double>(K);
          Found = TRecordStore::OrderFloats(X, Y) == 0;
        }
        if (Found) break;
      }
      return Bool(Found != S.Negate);
    }
    case TOp::General:
      // A General step cannot be evaluated without the caller's evaluator for the record.
      QV_ASSERT(General, "a general part of a filter evaluated without the record");
      return TruthOf((*General)(*S.Node));
  }
  return TTruth::Null;
}

}  // namespace fmx
