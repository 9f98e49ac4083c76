// Picture masks: the picture is parsed into a small tree of items (character classes, literals,
// groups with alternatives, optional parts and repetitions), which is matched against the whole
// text by backtracking.
#include <functional>
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "foundation/qvEdit.h"

namespace qv {

using namespace fmx;

namespace {

struct TItem;
using TSeq = std::vector<TItem>;
using TAlts = std::vector<TSeq>;

struct TItem {
  enum TKind { Class, Literal, Group, Optional, Repeat } Kind = Literal;
  Char C = 0;      // the class character (# ? & ~ @ !) or the literal
  TAlts Alts;      // Group, Optional: the alternatives; Repeat: one sequence of one item
  int Count = -1;  // Repeat: the number of times, -1 for any number
};

// A recursive-descent parser; Ok turns False on a malformed picture.
class TPictureParser {
 public:
  explicit TPictureParser(const String& P) : FP(P) {}
  bool Parse(TAlts& Out) {
    Out = ParseAlts(0);
    return FOk && FPos == FP.size();
  }

 private:
  // Alternatives up to the closing character Close (0: the end of the picture).
  TAlts ParseAlts(Char Close) {
    TAlts A;
    A.push_back(ParseSeq(Close));
    while (FOk && FPos < FP.size() && FP[FPos] == u',') {
      ++FPos;
      A.push_back(ParseSeq(Close));
    }
    return A;
  }
  TSeq ParseSeq(Char Close) {
    TSeq S;
    while (FOk && FPos < FP.size()) {
      Char C = FP[FPos];
      if (C == u',') break;
      if (C == u']' || C == u'}') {
        if (C != Close) FOk = false;
        break;
      }
      S.push_back(ParseItem());
    }
    return S;
  }
  TItem ParseItem() {
    if (++FDepth > kMaxDepth) {
      FOk = false;
      return {};
    }
    TItem It;
    Char C = FP[FPos++];
    switch (C) {
      case u'#':
      case u'?':
      case u'&':
      case u'~':
      case u'@':
      case u'!':
        It.Kind = TItem::Class;
        It.C = C;
        break;
      case u';':
        if (FPos >= FP.size()) {
          FOk = false;
          break;
        }
        It.C = FP[FPos++];
        break;
      case u'[':
      case u'{': {
        Char Close = C == u'[' ? u']' : u'}';
        It.Kind = C == u'[' ? TItem::Optional : TItem::Group;
        It.Alts = ParseAlts(Close);
        if (FOk && (FPos >= FP.size() || FP[FPos] != Close)) FOk = false;
        else ++FPos;
        break;
      }
      case u'*': {
        It.Kind = TItem::Repeat;
        int N = -1;
        while (FPos < FP.size() && FP[FPos] >= u'0' && FP[FPos] <= u'9') {
          N = (N < 0 ? 0 : N) * 10 + (FP[FPos] - u'0');
          if (N > 100000) {
            FOk = false;
            break;
          }
          ++FPos;
        }
        It.Count = N;
        if (!FOk || FPos >= FP.size() || FP[FPos] == u',' || FP[FPos] == u']' || FP[FPos] == u'}') {
          FOk = false;
          break;
        }
        It.Alts.push_back({ParseItem()});
        break;
      }
      default:
        It.C = C;
    }
    --FDepth;
    return It;
  }
  static constexpr int kMaxDepth = 200;
  const String& FP;
  size_t FPos = 0;
  int FDepth = 0;
  bool FOk = true;
};

bool ClassMatches(Char Cls, Char C) {
  switch (Cls) {
    case u'#':
      return C >= u'0' && C <= u'9';
    case u'?':
    case u'&':
    case u'~':
      return IsLetter(C);
    default:  // @ and !
      return true;
  }
}

bool LiteralMatches(Char L, Char C) { return L == C || (IsLetter(L) && ToUpper(L) == ToUpper(C)); }

// Matches the text from a position; each step hands the position after it to a continuation,
// so that alternatives and repetitions can back off.
class TMatcher {
 public:
  explicit TMatcher(const String& T) : FT(T) {}
  using TCont = std::function<bool(size_t)>;

  bool Alts(const TAlts& A, size_t Pos, const TCont& K) {
    for (const TSeq& S : A)
      if (Seq(S, 0, Pos, K)) return true;
    return false;
  }
  bool Seq(const TSeq& S, size_t I, size_t Pos, const TCont& K) {
    if (I == S.size()) return K(Pos);
    return Item(S[I], Pos, [&](size_t P) { return Seq(S, I + 1, P, K); });
  }
  bool Item(const TItem& It, size_t Pos, const TCont& K) {
    if (++FSteps > kMaxSteps) return false;
    switch (It.Kind) {
      case TItem::Class:
        return Pos < FT.size() && ClassMatches(It.C, FT[Pos]) && K(Pos + 1);
      case TItem::Literal:
        return Pos < FT.size() && LiteralMatches(It.C, FT[Pos]) && K(Pos + 1);
      case TItem::Group:
        return Alts(It.Alts, Pos, K);
      case TItem::Optional:
        return Alts(It.Alts, Pos, K) || K(Pos);
      case TItem::Repeat:
        return Repeat(It.Alts[0][0], It.Count, Pos, K);
    }
    return false;
  }

 private:
  bool Repeat(const TItem& Sub, int Count, size_t Pos, const TCont& K) {
    if (Sub.Kind == TItem::Class || Sub.Kind == TItem::Literal) {
      // One character per repetition: count the run once, then try the longest first.
      size_t Run = 0;
      auto Fits = [&](Char C) { return Sub.Kind == TItem::Class ? ClassMatches(Sub.C, C) : LiteralMatches(Sub.C, C); };
      while (Pos + Run < FT.size() && Fits(FT[Pos + Run])) ++Run;
      if (Count >= 0) return static_cast<size_t>(Count) <= Run && K(Pos + Count);
      for (size_t N = Run + 1; N-- > 0;)
        if (K(Pos + N)) return true;
      return false;
    }
    if (Count >= 0) return RepeatN(Sub, Count, Pos, K);
    return RepeatAny(Sub, Pos, K, 0);
  }
  bool RepeatN(const TItem& Sub, int Left, size_t Pos, const TCont& K) {
    if (Left == 0) return K(Pos);
    return Item(Sub, Pos, [&](size_t P) { return RepeatN(Sub, Left - 1, P, K); });
  }
  bool RepeatAny(const TItem& Sub, size_t Pos, const TCont& K, int Depth) {
    // Greedy: one more repetition first (only when it consumes text), else stop here.
    if (Depth < kMaxRepeatDepth && Item(Sub, Pos, [&](size_t P) { return P > Pos && RepeatAny(Sub, P, K, Depth + 1); }))
      return true;
    return K(Pos);
  }
  // Each repetition of a group nests a dozen frames; an unoptimised sanitizer build spends about
  // 6 KB of stack on them, so 500 keeps well inside the smallest usual stack.
  static constexpr int kMaxRepeatDepth = 500;
  static constexpr long kMaxSteps = 2000000;
  const String& FT;
  long FSteps = 0;
};

}  // namespace

bool qvPictureMatches(const String& Picture, const String& Text) {
  if (Picture.empty()) return true;
  TAlts Root;
  if (!TPictureParser(Picture).Parse(Root)) return false;
  TMatcher M(Text);
  return M.Alts(Root, 0, [&](size_t P) { return P == Text.size(); });
}

}  // namespace qv
