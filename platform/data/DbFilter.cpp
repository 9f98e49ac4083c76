// The filter expression language of data sets: field comparisons (= <> < > <= >=), and, or,
// not, parentheses, is [not] null, [not] like with % and _ (and an optional ESCAPE 'c' before
// a literal % or _), [not] in (...), + - * /, upper(),
// lower(), trim(); quoted strings with doubled quotes; field names plain, in [brackets] or in
// "double quotes". A string compared with = whose last character is * matches every value that
// starts with the rest, unless foNoPartialCompare is set. foCaseInsensitive compares texts
// ignoring case. Whole-number arithmetic that overflows raises; so do expressions nested more
// deeply than the parser and the evaluator recurse safely.
#include <algorithm>
#include <cmath>

#include "platform/data/DbFilterTree.h"
#include "platform/data/FilterProgram.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {

// Token kinds the lexer yields. Keywords such as and, or, not, is, like, in, escape, null, true
// and false arrive as Name tokens, and the parser tells them apart by their text. Op covers = + -
// * / < > <> <= >=.
enum class TTok { End, Name, Str, Num, LParen, RParen, Comma, Op };

// Text holds a string's content with doubled quotes collapsed, a name without its brackets or
// quotes, a numeral as written, or an operator's spelling. Num is filled only for Num tokens.
struct TToken {
  TTok Kind = TTok::End;
  String Text;
  double Num = 0;
};

// Any character above 0x7F counts as a letter, so names in other scripts need no quoting. Digits
// and '.' may only follow the first character, so "t.Name" is one name, while "1a" lexes as the
// number 1 followed by the name a.
bool IsNameStart(Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_' || C > 0x7F; }
bool IsNameChar(Char C) { return IsNameStart(C) || (C >= u'0' && C <= u'9') || C == u'.'; }

// Reads the text through a reference, so the string must stay alive for as long as Next is called.
class TLexer {
 public:
  explicit TLexer(const String& S) : FS(S) {}
  // Skips every character up to and including the space, so control characters count as blanks.
  // Once the text is used up, each call returns an End token.
  TToken Next() {
    while (FPos < FS.size() && FS[FPos] <= u' ') ++FPos;
    TToken T;
    if (FPos >= FS.size()) return T;
    Char C = FS[FPos];
    // Inside a quoted string a doubled quote stands for one quote, so 'O''Brien' gives O'Brien. A
    // string with no closing quote raises SExprStringError.
    if (C == u'\'') {
      ++FPos;
      T.Kind = TTok::Str;
      for (;;) {
        if (FPos >= FS.size()) DatabaseError(DBConsts::SExprStringError);
        if (FS[FPos] == u'\'') {
          if (FPos + 1 < FS.size() && FS[FPos + 1] == u'\'') {
            T.Text.push_back(u'\'');
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        T.Text.push_back(FS[FPos++]);
      }
      return T;
    }
    // Takes everything up to the first matching close, with no escaping, so [Order Date] gives
    // "Order Date" and a name can never contain the closing character. A missing close raises
    // SExprNameError.
    if (C == u'[' || C == u'"') {
      Char Close = C == u'[' ? u']' : u'"';
      std::size_t E = FS.find(Close, FPos + 1);
      if (E == String::npos) DatabaseError(DBConsts::SExprNameError);
      T.Kind = TTok::Name;
      T.Text = FS.substr(FPos + 1, E - FPos - 1);
      FPos = E + 1;
      return T;
    }
    // A number starts with a digit, or with '.' followed by a digit. Digits and dots are taken
    // together, so "1.2.3" becomes one token that TryStrToFloat rejects with SExprInvalidChar.
    if ((C >= u'0' && C <= u'9') ||
        (C == u'.' && FPos + 1 < FS.size() && FS[FPos + 1] >= u'0' && FS[FPos + 1] <= u'9')) {
      std::size_t B = FPos;
      while (FPos < FS.size() && ((FS[FPos] >= u'0' && FS[FPos] <= u'9') || FS[FPos] == u'.')) ++FPos;
      // An exponent is taken only when digits follow it. "2e5" is one number, but in "2ex" the
      // position goes back to Save and "ex" is lexed as a name.
      if (FPos < FS.size() && (FS[FPos] == u'e' || FS[FPos] == u'E')) {
        std::size_t Save = FPos++;
        if (FPos < FS.size() && (FS[FPos] == u'+' || FS[FPos] == u'-')) ++FPos;
        if (FPos < FS.size() && FS[FPos] >= u'0' && FS[FPos] <= u'9') {
          while (FPos < FS.size() && FS[FPos] >= u'0' && FS[FPos] <= u'9') ++FPos;
        } else {
          FPos = Save;
        }
      }
      T.Kind = TTok::Num;
      T.Text = FS.substr(B, FPos - B);
      // Invariant settings make '.' the decimal separator whatever the locale.
      if (!TryStrToFloat(T.Text, T.Num, TFormatSettings::Invariant()))
        DatabaseErrorFmt(DBConsts::SExprInvalidChar, {T.Text});
      return T;
    }
    if (IsNameStart(C)) {
      std::size_t B = FPos;
      while (FPos < FS.size() && IsNameChar(FS[FPos])) ++FPos;
      T.Kind = TTok::Name;
      T.Text = FS.substr(B, FPos - B);
      return T;
    }
    // The position moves past the character before the switch, so the two-character operators
    // below look at the next character.
    ++FPos;
    switch (C) {
      case u'(':
        T.Kind = TTok::LParen;
        T.Text = u"(";
        return T;
      case u')':
        T.Kind = TTok::RParen;
        T.Text = u")";
        return T;
      case u',':
        T.Kind = TTok::Comma;
        T.Text = u",";
        return T;
      case u'=':
      case u'+':
      case u'-':
      case u'*':
      case u'/':
        T.Kind = TTok::Op;
        T.Text = String(1, C);
        return T;
      // '<' may grow into "<>" or "<=", and '>' into ">=". "=<" lexes as "=" followed by "<".
      case u'<':
        T.Kind = TTok::Op;
        T.Text = u"<";
        if (FPos < FS.size() && (FS[FPos] == u'>' || FS[FPos] == u'=')) T.Text.push_back(FS[FPos++]);
        return T;
      case u'>':
        T.Kind = TTok::Op;
        T.Text = u">";
        if (FPos < FS.size() && FS[FPos] == u'=') T.Text.push_back(FS[FPos++]);
        return T;
      // Any other character, such as '!' or '&', raises SExprInvalidChar naming that character.
      default:
        DatabaseErrorFmt(DBConsts::SExprInvalidChar, {String(1, C)});
    }
  }

 private:
  const String& FS;
  std::size_t FPos = 0;
};

}  // namespace

// Acts only when V is a text (variant index 4) and the other operand is a field reference. The
// text then becomes a number for that field's type: Qty = '12' against an integer field gives the
// double 12. Date/time fields use TryStrToDateTime and boolean fields use TryStrToBool. A text
// that does not convert stays a text.
TDataValue filter::Coerce(const TDataValue& V, const TFilterNode& Other) {
  if (V.index() != 4 || Other.Kind != TFilterNode::FieldRef) return V;
  TFieldType T = Other.Field->DataType();
  const String& S = std::get<String>(V);
  double D;
  if (dbi::IsDateTimeType(T) && TryStrToDateTime(S, D)) return D;
  if ((dbi::IsIntegerType(T) || dbi::IsFloatType(T)) && TryStrToFloat(S, D)) return D;
  if (T == ftBoolean) {
    bool B;
    if (TryStrToBool(S, B)) return B;
  }
  return V;
}

// % becomes Any, _ becomes One and every other character is a literal. A nonzero Escape makes the
// character after it literal, so with '!' the pattern "5!%%" gives Lit 5, Lit %, Any. An escape as
// the last character stays a literal itself.
std::vector<filter::TLikePart> filter::LikePattern(const String& Pattern, Char Escape) {
  std::vector<TLikePart> P;
  P.reserve(Pattern.size());
  for (std::size_t I = 0; I < Pattern.size(); ++I) {
    Char C = Pattern[I];
    if (Escape && C == Escape && I + 1 < Pattern.size()) P.push_back({TLikePart::Lit, Pattern[++I]});
    else if (C == u'%') P.push_back({TLikePart::Any, C});
    else if (C == u'_') P.push_back({TLikePart::One, C});
    else P.push_back({TLikePart::Lit, C});
  }
  return P;
}

// Parses the text once, in the constructor, into the tree FRoot; any syntax error raises from
// there. A record is then tested either by walking the tree against the fields' RawValue, or
// through a TFilterProgram compiled for a typed record store.
class TFilterExpr {
 public:
  TFilterExpr(TDataSet* DataSet, const String& Text, TFilterOptions Options)
      : FDataSet(DataSet), FLex(Text), FOptions(Options) {
    // Primes the first token. The whole text must then be used, so "a = 1 b" raises
    // SExprTermination.
    Advance();
    FRoot = ParseOr();
    if (FTok.Kind != TTok::End) DatabaseError(DBConsts::SExprTermination);
  }
  // Accepts only a boolean true. A null result, or a non-boolean one such as a bare integer field,
  // rejects the record.
  bool Evaluate() {
    TDataValue V = Eval(*FRoot);
    return V.index() == 1 && std::get<bool>(V);
  }
  // The compiled form for Store, made again when the store's columns changed their kinds.
  const TFilterProgram& Program(const TRecordStore& Store) {
    // The compiled program is cached. It is rebuilt when a different store is passed or when the
    // store's layout stamp no longer matches the stamp it was built for.
    if (!FProgram || FProgramStore != &Store || FProgram->Stamp() != Store.LayoutStamp()) {
      FProgram = std::make_unique<TFilterProgram>(*FRoot, Store, FOptions);
      FProgramStore = &Store;
    }
    return *FProgram;
  }
  // Record Id of Store, through the compiled form (the record's fields readable when it asks).
  bool Evaluate(TRecId Id, const TRecordStore& Store) {
    const TFilterProgram& P = Program(Store);
    // FGeneral is passed only when the program needs the record. It lets the parts the program
    // cannot run on the store fall back to Eval over the fields.
    return P.Accepts(Id, P.NeedsRecord() ? &FGeneral : nullptr);
  }

 private:
  using PNode = std::unique_ptr<TFilterNode>;

  void Advance() { FTok = FLex.Next(); }
  // Keywords match without regard to case.
  bool IsWord(const char16_t* W) const { return FTok.Kind == TTok::Name && SameText(FTok.Text, W); }

  // Parentheses, unary signs, NOT and function calls recurse in the parser; long chains of
  // binary operators make deep trees that the evaluator walks recursively. Both are capped.
  static constexpr int MaxNesting = 200;
  // MaxNesting bounds parser recursion through parentheses, NOT, unary minus and function calls.
  // MaxTreeDepth bounds the evaluator's recursion over chains of binary operators, which the
  // parser builds in loops.
  static constexpr int MaxTreeDepth = 1000;
  // One level deeper for the length of a scope: auto G = Nest(FNesting); raises past the cap.
  static TRestore<int> Nest(int& D) {
    // Returns a guard that raises the depth by one and restores the old value when the guard's
    // scope ends.
    if (D >= MaxNesting) DatabaseError(DBConsts::SExprTooDeep);
    return TRestore<int>(D, D + 1);
  }
  // Gives a node with its arguments its depth; raises past the cap.
  static PNode Finish(PNode N) {
    // A node's depth is one more than its deepest argument's. Left-associative chains add one
    // level per operator, so a chain of about a thousand "or" terms raises SExprTooDeep even
    // though parsing it never recursed.
    int D = 0;
    for (const PNode& A : N->Args) D = std::max(D, A->Depth);
    N->Depth = D + 1;
    if (N->Depth > MaxTreeDepth) DatabaseError(DBConsts::SExprTooDeep);
    return N;
  }
  // Used in error messages: either the current token in quotes or "end of expression".
  String TokenText() const { return FTok.Kind == TTok::End ? String(u"end of expression") : u"'" + FTok.Text + u"'"; }

  // Left-associative loops, with and binding tighter than or: "a or b and c" parses as Or(a,
  // And(b, c)).
  PNode ParseOr() {
    PNode L = ParseAnd();
    while (IsWord(u"or")) {
      Advance();
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::Or;
      N->Args.push_back(std::move(L));
      N->Args.push_back(ParseAnd());
      L = Finish(std::move(N));
    }
    return L;
  }
  PNode ParseAnd() {
    PNode L = ParseNot();
    while (IsWord(u"and")) {
      Advance();
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::And;
      N->Args.push_back(std::move(L));
      N->Args.push_back(ParseNot());
      L = Finish(std::move(N));
    }
    return L;
  }
  PNode ParseNot() {
    // NOT applies to a whole comparison: "not a = 1" gives Not(Compare). Each NOT counts against
    // the nesting cap.
    if (IsWord(u"not")) {
      auto G = Nest(FNesting);
      Advance();
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::Not;
      N->Args.push_back(ParseNot());
      return Finish(std::move(N));
    }
    return ParseCompare();
  }
  // Takes at most one comparison. In "a = b = c" the second "=" is left over, and the constructor
  // raises SExprTermination.
  PNode ParseCompare() {
    PNode L = ParseAdd();
    if (FTok.Kind == TTok::Op && (FTok.Text == u"=" || FTok.Text == u"<>" || FTok.Text == u"<" || FTok.Text == u">" ||
                                  FTok.Text == u"<=" || FTok.Text == u">=")) {
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::Compare;
      N->Op = FTok.Text;
      Advance();
      N->Args.push_back(std::move(L));
      N->Args.push_back(ParseAdd());
      return Finish(std::move(N));
    }
    // "is" must be followed by "null", optionally with "not" in between; anything else raises
    // SExprExpected.
    if (IsWord(u"is")) {
      Advance();
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::IsNull;
      if (IsWord(u"not")) {
        N->Negate = true;
        Advance();
      }
      if (!IsWord(u"null")) DatabaseErrorFmt(DBConsts::SExprExpected, {TokenText()});
      Advance();
      N->Args.push_back(std::move(L));
      return Finish(std::move(N));
    }
    bool Negate = false;
    // A NOT after an operand must introduce like or in, so "x not null" raises SExprExpected.
    if (IsWord(u"not")) {
      Negate = true;
      Advance();
      if (!IsWord(u"like") && !IsWord(u"in")) DatabaseErrorFmt(DBConsts::SExprExpected, {TokenText()});
    }
    if (IsWord(u"like")) {
      Advance();
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::Like;
      N->Negate = Negate;
      N->Args.push_back(std::move(L));
      N->Args.push_back(ParseAdd());
      // The escape must be a one-character string. It is kept in Op, and an empty Op means no
      // escape.
      if (IsWord(u"escape")) {
        Advance();
        if (FTok.Kind != TTok::Str || FTok.Text.size() != 1) DatabaseErrorFmt(DBConsts::SExprEscape, {TokenText()});
        N->Op = FTok.Text;
        Advance();
      }
      return Finish(std::move(N));
    }
    // Args[0] is the tested value and the rest are the list items. An empty list "()" fails in
    // ParsePrimary with SExprExpected.
    if (IsWord(u"in")) {
      Advance();
      if (FTok.Kind != TTok::LParen) DatabaseErrorFmt(DBConsts::SExprExpected, {TokenText()});
      Advance();
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::In;
      N->Negate = Negate;
      N->Args.push_back(std::move(L));
      for (;;) {
        N->Args.push_back(ParseAdd());
        if (FTok.Kind == TTok::Comma) {
          Advance();
          continue;
        }
        if (FTok.Kind != TTok::RParen) DatabaseErrorFmt(DBConsts::SExprNoRParen, {TokenText()});
        Advance();
        break;
      }
      return Finish(std::move(N));
    }
    return L;
  }
  // Left-associative, with * and / binding tighter than + and -: "a - b - c" is (a - b) - c.
  PNode ParseAdd() {
    PNode L = ParseMul();
    while (FTok.Kind == TTok::Op && (FTok.Text == u"+" || FTok.Text == u"-")) {
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::Arith;
      N->Op = FTok.Text;
      Advance();
      N->Args.push_back(std::move(L));
      N->Args.push_back(ParseMul());
      L = Finish(std::move(N));
    }
    return L;
  }
  PNode ParseMul() {
    PNode L = ParsePrimary();
    while (FTok.Kind == TTok::Op && (FTok.Text == u"*" || FTok.Text == u"/")) {
      auto N = std::make_unique<TFilterNode>();
      N->Kind = TFilterNode::Arith;
      N->Op = FTok.Text;
      Advance();
      N->Args.push_back(std::move(L));
      N->Args.push_back(ParsePrimary());
      L = Finish(std::move(N));
    }
    return L;
  }
  // Literal nodes are returned with only Value set. The evaluator reads them through that Value.
  PNode ParsePrimary() {
    auto N = std::make_unique<TFilterNode>();
    switch (FTok.Kind) {
      case TTok::Str:
        N->Value = FTok.Text;
        Advance();
        return N;
      case TTok::Num:
        // A number becomes an int64 only when it is whole, below 9e15 in magnitude and written
        // without a dot. "12" and "1e3" give integers, while "12.0" gives a double. The bound
        // stays inside the range where doubles hold whole numbers exactly.
        if (FTok.Num == std::trunc(FTok.Num) && std::fabs(FTok.Num) < 9e15 && FTok.Text.find(u'.') == String::npos)
          N->Value = static_cast<int64_t>(FTok.Num);
        else N->Value = FTok.Num;
        Advance();
        return N;
      case TTok::LParen: {
        auto G = Nest(FNesting);
        Advance();
        PNode E = ParseOr();
        if (FTok.Kind != TTok::RParen) DatabaseErrorFmt(DBConsts::SExprNoRParen, {TokenText()});
        Advance();
        return E;
      }
      case TTok::Op:
        // Unary minus becomes 0 - operand and binds to a single primary, so "-a*b" is (0-a)*b. A
        // unary '+' falls through to SExprExpected.
        if (FTok.Text == u"-") {
          auto G = Nest(FNesting);
          Advance();
          N->Kind = TFilterNode::Arith;
          N->Op = u"-";
          auto Zero = std::make_unique<TFilterNode>();
          Zero->Value = int64_t(0);
          N->Args.push_back(std::move(Zero));
          N->Args.push_back(ParsePrimary());
          return Finish(std::move(N));
        }
        break;
      case TTok::Name: {
        String Name = FTok.Text;
        Advance();
        // A null literal keeps the node's default, empty value.
        if (SameText(Name, u"null")) return N;
        if (SameText(Name, u"true") || SameText(Name, u"false")) {
          N->Value = SameText(Name, u"true");
          return N;
        }
        // These names are functions only when followed by '('; otherwise "upper" is looked up as a
        // field. The argument is a whole expression.
        if (FTok.Kind == TTok::LParen &&
            (SameText(Name, u"upper") || SameText(Name, u"lower") || SameText(Name, u"trim"))) {
          auto G = Nest(FNesting);
          Advance();
          N->Kind = TFilterNode::Func;
          N->Op = UpperCase(Name);
          N->Args.push_back(ParseOr());
          if (FTok.Kind != TTok::RParen) DatabaseErrorFmt(DBConsts::SExprNoRParen, {TokenText()});
          Advance();
          return Finish(std::move(N));
        }
        N->Kind = TFilterNode::FieldRef;
        // The field is resolved now, so an unknown name raises during parsing rather than at
        // evaluation.
        N->Field = FDataSet->FieldByName(Name);
        return N;
      }
      default:
        break;
    }
    DatabaseErrorFmt(DBConsts::SExprExpected, {TokenText()});
  }

  // --- evaluation ------------------------------------------------------------------------------
  bool CaseInsensitive() const { return FOptions.Contains(foCaseInsensitive); }

  static bool Truth(const TDataValue& V) { return V.index() == 1 && std::get<bool>(V); }

  static TDataValue Coerce(const TDataValue& V, const TFilterNode& Other) { return filter::Coerce(V, Other); }

  static String AsText(const TDataValue& V) {
    if (V.index() == 4) return std::get<String>(V);
    return dbi::ValueToText(V, ftUnknown);
  }

  // Recurses over the tree; MaxTreeDepth bounds its depth. Comparisons, LIKE and IN with a null
  // operand give false rather than null. Not keeps a null as null.
  TDataValue Eval(const TFilterNode& N) {
    switch (N.Kind) {
      case TFilterNode::Const:
        return N.Value;
      case TFilterNode::FieldRef:
        return N.Field->RawValue();
      case TFilterNode::Not: {
        TDataValue V = Eval(*N.Args[0]);
        if (IsNullValue(V)) return TDataValue();
        return !Truth(V);
      }
      case TFilterNode::And:
        // The C++ operators short-circuit, and a null counts as false. Or(null, true) gives true,
        // and And(null, x) gives false without evaluating x.
        return Truth(Eval(*N.Args[0])) && Truth(Eval(*N.Args[1]));
      case TFilterNode::Or:
        return Truth(Eval(*N.Args[0])) || Truth(Eval(*N.Args[1]));
      case TFilterNode::IsNull:
        return IsNullValue(Eval(*N.Args[0])) != N.Negate;
      case TFilterNode::Compare: {
        // Each side is coerced against the other. In Price > '10' on a float field, the right side
        // becomes the double 10.
        TDataValue A = Coerce(Eval(*N.Args[0]), *N.Args[1]);
        TDataValue B = Coerce(Eval(*N.Args[1]), *N.Args[0]);
        if (IsNullValue(A) || IsNullValue(B)) return false;
        // "Name = 'Sm*'": a partial match on the start of the text.
        if ((N.Op == u"=" || N.Op == u"<>") && B.index() == 4 && !FOptions.Contains(foNoPartialCompare)) {
          const String& P = std::get<String>(B);
          if (!P.empty() && P.back() == u'*') {
            bool M = dbi::StartsWithText(AsText(A), P.substr(0, P.size() - 1), CaseInsensitive());
            return N.Op == u"=" ? M : !M;
          }
        }
        // Coerce has already turned convertible texts into numbers, so this covers the rest. Name
        // = 5 compares Name's text with the text of 5.
        if ((A.index() == 4) != (B.index() == 4)) {
          // A text that is no number against a number: compare as texts.
          A = AsText(A);
          B = AsText(B);
        }
        int C = TRecordStore::OrderValues(A, B, CaseInsensitive());
        if (N.Op == u"=") return C == 0;
        if (N.Op == u"<>") return C != 0;
        if (N.Op == u"<") return C < 0;
        if (N.Op == u">") return C > 0;
        if (N.Op == u"<=") return C <= 0;
        return C >= 0;
      }
      case TFilterNode::Like: {
        TDataValue A = Eval(*N.Args[0]);
        TDataValue B = Eval(*N.Args[1]);
        if (IsNullValue(A) || IsNullValue(B)) return false;
        // Both sides are compared as texts. A null on either side gives false, even with NOT.
        return LikeMatch(AsText(A), AsText(B), N.Op.empty() ? Char(0) : N.Op[0]) != N.Negate;
      }
      case TFilterNode::In: {
        TDataValue A = Eval(*N.Args[0]);
        if (IsNullValue(A)) return false;
        bool Found = false;
        for (std::size_t I = 1; I < N.Args.size() && !Found; ++I) {
          TDataValue B = Coerce(Eval(*N.Args[I]), *N.Args[0]);
          // Mixed text and non-text values are compared with plain ==, which ignores
          // foCaseInsensitive. The loop stops at the first equal item.
          if ((A.index() == 4) != (B.index() == 4)) Found = AsText(A) == AsText(B);
          else Found = TRecordStore::OrderValues(A, B, CaseInsensitive()) == 0;
        }
        return Found != N.Negate;
      }
      case TFilterNode::Arith: {
        TDataValue A = Eval(*N.Args[0]);
        TDataValue B = Eval(*N.Args[1]);
        // A null operand makes the result null. '+' with any text operand joins the two texts.
        if (IsNullValue(A) || IsNullValue(B)) return TDataValue();
        if (N.Op == u"+" && (A.index() == 4 || B.index() == 4)) return AsText(A) + AsText(B);
        double X, Y;
        // Texts that parse as numbers count here, so '5' - 2 gives 3.0. Booleans and other kinds
        // raise SExprTypeMis.
        if (!Number(A, X) || !Number(B, Y)) DatabaseError(DBConsts::SExprTypeMis);
        if (A.index() == 2 && B.index() == 2 && N.Op != u"/") {
          int64_t P = std::get<int64_t>(A), Q = std::get<int64_t>(B), R = 0;
          // Two integers give a checked integer result. 5000000000 * 5000000000 exceeds int64 and
          // raises SExprOverflow.
          bool Overflow = N.Op == u"+"   ? __builtin_add_overflow(P, Q, &R)
                          : N.Op == u"-" ? __builtin_sub_overflow(P, Q, &R)
                                         : __builtin_mul_overflow(P, Q, &R);
          if (Overflow) DatabaseError(DBConsts::SExprOverflow);
          return R;
        }
        if (N.Op == u"+") return X + Y;
        if (N.Op == u"-") return X - Y;
        if (N.Op == u"*") return X * Y;
        // Division always goes through doubles, so 7 / 2 gives 3.5. Dividing by zero gives null,
        // which makes any comparison with the result false.
        if (Y == 0) return TDataValue();
        return X / Y;
      }
      case TFilterNode::Func: {
        TDataValue A = Eval(*N.Args[0]);
        // A null argument passes through unchanged. Other values are converted to text before the
        // function is applied.
        if (IsNullValue(A)) return A;
        String S = AsText(A);
        if (N.Op == u"UPPER") return AnsiUpperCase(S);
        if (N.Op == u"LOWER") return AnsiLowerCase(S);
        return Trim(S);
      }
    }
    return TDataValue();
  }

  // Only integers (index 2), doubles (index 3) and texts that parse as numbers convert. Every
  // other kind gives false.
  static bool Number(const TDataValue& V, double& D) {
    switch (V.index()) {
      case 2:
        D = static_cast<double>(std::get<int64_t>(V));
        return true;
      case 3:
        D = std::get<double>(V);
        return true;
      case 4:
        return TryStrToFloat(std::get<String>(V), D);
      default:
        return false;
    }
  }

  bool LikeMatch(const String& S, const String& Pattern, Char Escape) const {
    return filter::LikeMatch([&](std::size_t I) { return S[I]; }, S.size(), filter::LikePattern(Pattern, Escape),
                             CaseInsensitive());
  }

  // FProgram and FProgramStore form the compile cache that Program keeps.
  std::unique_ptr<TFilterProgram> FProgram;
  const TRecordStore* FProgramStore = nullptr;
  // Captures this so the compiled program can call Eval for nodes it cannot run on the store.
  TFilterProgram::TGeneral FGeneral = [this](const TFilterNode& N) { return Eval(N); };
  TDataSet* FDataSet;
  TLexer FLex;
  TFilterOptions FOptions;
  // FTok is the one-token lookahead, and FNesting the parser's current depth.
  TToken FTok;
  PNode FRoot;
  int FNesting = 0;
};

// --- filter settings of TDataSet ---------------------------------------------------------------
void TDataSet::ParseFilter() {
  // The old expression is dropped first, so a parse that raises leaves none. Text that is empty or
  // only blanks gives no expression, and then only the event filters.
  FFilterExpr.reset();
  if (!Trim(FFilterText).empty()) FFilterExpr = std::make_shared<TFilterExpr>(this, FFilterText, FFilterOptions);
}

bool TDataSet::RecordPassesFilter(TRecId Id) {
  // When filtering is off, every record passes.
  if (!FilterActive()) return true;
  // Over a typed store the compiled expression reads the stored record itself: the fields are
  // made to read the record only when a part of the expression, or the event, reads them.
  if (FFilterExpr && FTypedStore && !FOnFilterRecord && !FFilterExpr->Program(*FTypedStore).NeedsRecord())
    return FFilterExpr->Evaluate(Id, *FTypedStore);
  // Makes the fields read record Id while the expression and the event run. The event runs only
  // when the expression accepted the record, and it may set Accept to false.
  return EvaluateWithRecord(Id, [&] {
    bool Accept = true;
    if (FFilterExpr) Accept = FTypedStore ? FFilterExpr->Evaluate(Id, *FTypedStore) : FFilterExpr->Evaluate();
    if (Accept && FOnFilterRecord) FOnFilterRecord(this, Accept);
    return Accept;
  });
}

void TDataSet::ApplyFilterChange() {
  // Rebuilds the filtered records, then moves to the first one.
  InternalRefilter();
  First();
}

void TDataSet::SetFilter(const String& Value) {
  if (Value == FFilterText) return;
  if (Active() && FFiltered) {
    // Ends any edit or insert before the records change.
    CheckBrowseMode();
    // A filter that cannot be parsed or evaluated leaves the former one in force.
    String Old = FFilterText;
    FFilterText = Value;
    try {
      ParseFilter();
      ApplyFilterChange();
    } catch (...) {
      // Restores the former text and filter, then raises the original error again.
      FFilterText = Old;
      ParseFilter();
      ApplyFilterChange();
      throw;
    }
    return;
  }
  // When inactive or unfiltered the text is only stored. It is parsed when SetFiltered turns
  // filtering on, so syntax errors surface then.
  FFilterText = Value;
}

void TDataSet::SetFiltered(bool Value) {
  if (Value == FFiltered) return;
  if (Active()) {
    CheckBrowseMode();
    // Set before refiltering, so the refilter sees the new state.
    FFiltered = Value;
    try {
      if (Value) ParseFilter();
      else FFilterExpr.reset();
      ApplyFilterChange();
    } catch (...) {
      // A failure switches filtering off entirely, rather than keeping a former expression, and
      // then raises again.
      FFiltered = false;
      FFilterExpr.reset();
      ApplyFilterChange();
      throw;
    }
    return;
  }
  FFiltered = Value;
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
  if (Value == FFilterOptions) return;
  // The options are handed to the expression when it is parsed, so an active filter is parsed
  // again. A failure here leaves the new options in place.
  FFilterOptions = Value;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    ParseFilter();
    ApplyFilterChange();
  }
}

void TDataSet::SetOnFilterRecord(const TFilterRecordEvent& Value) {
  // The event needs no parse, only a refilter. The refilter runs on each call, even when the same
  // handler is set again.
  FOnFilterRecord = Value;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    ApplyFilterChange();
  }
}

}  // namespace fmx
