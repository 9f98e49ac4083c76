/*
 * Turns form-file text into tokens one at a time. Next skips blanks, records the line, then picks
 * identifier, string, number, binary-block or symbol scanning from the first character; each
 * scanner advances FPos past what it used and fills the caller's token. FPos and FLine are the
 * only state they share. Malformed text always ends in EParserError through Error, with a line
 * number. FormTextFromBytes decodes UTF-8 file bytes, dropping a leading byte-order mark, into the
 * text a scanner takes.
 */
#include "platform/rtl/FilerScanner.h"

#include <charconv>

namespace fmx {

namespace {
// '_' counts as a letter, so identifiers may start with it.
bool IsAlpha(Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_'; }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
bool IsIdentChar(Char C) { return IsAlpha(C) || IsDigit(C); }
int HexValue(Char C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}
// Narrows each code unit to char; ScanNumber, its only caller, passes only digits, signs, '.' and
// exponent letters.
std::string Ascii(const String& S, std::size_t From, std::size_t To) {
  std::string R;
  R.reserve(To - From);
  for (std::size_t I = From; I < To; ++I) R.push_back(static_cast<char>(S[I]));
  return R;
}
}  // namespace

void TFormScanner::Error(const String& Msg, int Line) const {
  throw EParserError(FmtS(u"%s on line %d", {Msg, IntToString(Line)}));
}

// A CR counts a line only when no LF follows, so CRLF, a lone CR and a lone LF each add one.
// U+FEFF is skipped like a space.
void TFormScanner::SkipBlanks() {
  while (FPos < FText.size()) {
    Char C = FText[FPos];
    if (C == u'\n') {
      ++FLine;
    } else if (C == u'\r') {
      if (At(FPos + 1) != u'\n') ++FLine;
    } else if (C != u' ' && C != u'\t' && C != 0xFEFF) {
      return;
    }
    ++FPos;
  }
}

// Clearing every field first means a reused token carries nothing over from the previous call.
void TFormScanner::Next(TFormToken& T) {
  T.Text.clear();
  T.Str.clear();
  T.Bytes.clear();
  T.Int = 0;
  T.Float = 0;
  T.Suffix = 0;
  SkipBlanks();
  T.Line = FLine;
  if (FPos >= FText.size()) {
    T.Kind = TFormToken::tkEOF;
    return;
  }
  Char C = FText[FPos];
  if (IsAlpha(C)) {
    std::size_t Start = FPos;
    while (FPos < FText.size()) {
      Char D = FText[FPos];
      // A dot joins the identifier only before a letter, so "Font.Name" is one token, while in
      // "A.1" the dot is left for the next call.
      if (IsIdentChar(D) || (D == u'.' && IsAlpha(At(FPos + 1)))) ++FPos;
      else break;
    }
    T.Kind = TFormToken::tkIdent;
    T.Text = FText.substr(Start, FPos - Start);
    return;
  }
  if (C == u'\'' || C == u'#') return ScanString(T);
  // '+' and '-' are not symbols, so a sign not followed by a digit or '$' ends in an
  // invalid-character error.
  if (IsDigit(C) || C == u'$' || ((C == u'-' || C == u'+') && (IsDigit(At(FPos + 1)) || At(FPos + 1) == u'$')))
    return ScanNumber(T);
  if (C == u'{') return ScanBinary(T);
  if (String(u"=:<>()[],").find(C) != String::npos) {
    ++FPos;
    T.Kind = TFormToken::tkSymbol;
    T.Text = String(1, C);
    return;
  }
  // Printable ASCII is quoted as itself; anything else is reported by its code.
  if (C > u' ' && C < 127) Error(FmtS(u"Invalid character '%s'", {String(1, C)}), FLine);
  Error(FmtS(u"Invalid character #%d", {IntToString(C)}), FLine);
}

void TFormScanner::ScanString(TFormToken& T) {
  T.Kind = TFormToken::tkString;
  for (;;) {
    // Each round consumes one quoted piece or one '#' code and appends it to Str.
    Char C = FText[FPos];
    if (C == u'\'') {
      ++FPos;
      for (;;) {
        // A quoted piece cannot span lines.
        if (FPos >= FText.size() || FText[FPos] == u'\n' || FText[FPos] == u'\r') Error(u"Unterminated string", FLine);
        Char D = FText[FPos];
        if (D == u'\'') {
          // A doubled quote is a literal quote: 'it''s' gives it's.
          if (At(FPos + 1) == u'\'') {
            T.Str.push_back(u'\'');
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        T.Str.push_back(D);
        ++FPos;
      }
    } else {  // #nnn or #$hhhh
      ++FPos;
      uint32_t Code = 0;
      int Digits = 0;
      bool Hex = At(FPos) == u'$';
      if (Hex) ++FPos;
      for (;;) {
        Char D = At(FPos);
        int V = Hex ? HexValue(D) : (IsDigit(D) ? D - u'0' : -1);
        if (V < 0) break;
        Code = Code * (Hex ? 16 : 10) + static_cast<uint32_t>(V);
        // Checked after every digit, so Code stays far below uint32 overflow. Example: #$41 and
        // #65 both give 'A'.
        if (Code > 0x10FFFF) Error(u"Invalid character code", FLine);
        ++Digits;
        ++FPos;
      }
      if (Digits == 0) Error(u"Invalid character code", FLine);
      AppendCodePoint(T.Str, Code);
    }
    // Adjacent pieces join; so do pieces joined by '+' across lines.
    if (At(FPos) == u'\'' || At(FPos) == u'#') continue;
    // The look-ahead for '+' is undone when none is found, so the blanks after the string are left
    // for the next call.
    std::size_t SavedPos = FPos;
    int SavedLine = FLine;
    SkipBlanks();
    if (At(FPos) == u'+') {
      ++FPos;
      SkipBlanks();
      if (At(FPos) == u'\'' || At(FPos) == u'#') continue;
      Error(u"String expected", FLine);
    }
    FPos = SavedPos;
    FLine = SavedLine;
    return;
  }
}

void TFormScanner::ScanNumber(TFormToken& T) {
  std::size_t Start = FPos;
  bool Negative = FText[FPos] == u'-';
  if (FText[FPos] == u'-' || FText[FPos] == u'+') ++FPos;
  if (At(FPos) == u'$') {
    ++FPos;
    uint64_t V = 0;
    int Digits = 0;
    while (HexValue(At(FPos)) >= 0) {
      // Sixteen hex digits fill 64 bits, so a seventeenth is rejected; $FFFFFFFFFFFFFFFF wraps to
      // -1.
      if (++Digits > 16) Error(u"Integer out of range", FLine);
      V = V * 16 + static_cast<uint64_t>(HexValue(At(FPos)));
      ++FPos;
    }
    if (Digits == 0) Error(u"Invalid hexadecimal number", FLine);
    T.Kind = TFormToken::tkInteger;
    // Negated in unsigned arithmetic: -$8000000000000000 is the most negative Int64, and a
    // signed negation of it would overflow.
    T.Int = static_cast<int64_t>(Negative ? 0 - V : V);
    T.Text = FText.substr(Start, FPos - Start);
    return;
  }
  bool IsFloat = false;
  while (IsDigit(At(FPos))) ++FPos;
  // A dot counts only before a digit, so "1." stays an integer and leaves the dot.
  if (At(FPos) == u'.' && IsDigit(At(FPos + 1))) {
    IsFloat = true;
    ++FPos;
    while (IsDigit(At(FPos))) ++FPos;
  }
  if ((At(FPos) == u'e' || At(FPos) == u'E') &&
      (IsDigit(At(FPos + 1)) || ((At(FPos + 1) == u'+' || At(FPos + 1) == u'-') && IsDigit(At(FPos + 2))))) {
    IsFloat = true;
    // Skips 'e' plus either the sign or the first exponent digit; the loop takes the rest.
    FPos += 2;
    while (IsDigit(At(FPos))) ++FPos;
  }
  T.Text = FText.substr(Start, FPos - Start);
  // The leading '+' is dropped because std::from_chars does not accept it.
  std::string A = Ascii(FText, FText[Start] == u'+' ? Start + 1 : Start, FPos);
  if (IsFloat) {
    double V = 0;
    auto [Ptr, Ec] = std::from_chars(A.data(), A.data() + A.size(), V);
    if (Ec != std::errc() || Ptr != A.data() + A.size()) Error(u"Invalid floating point number", FLine);
    T.Kind = TFormToken::tkFloat;
    T.Float = V;
    Char S = At(FPos);
    // Stored lowercase by setting bit 0x20: 'D' becomes 'd'. No suffix is taken when an identifier
    // character follows.
    if ((S == u's' || S == u'S' || S == u'c' || S == u'C' || S == u'd' || S == u'D') && !IsIdentChar(At(FPos + 1))) {
      T.Suffix = static_cast<Char>(S | 0x20);
      ++FPos;
    }
    return;
  }
  int64_t V = 0;
  auto [Ptr, Ec] = std::from_chars(A.data(), A.data() + A.size(), V);
  // Decimal text beyond int64 makes from_chars fail, raising this error.
  if (Ec != std::errc() || Ptr != A.data() + A.size()) Error(u"Integer out of range", FLine);
  T.Kind = TFormToken::tkInteger;
  T.Int = V;
  // A whole number with a type suffix ("384s" for a single) is a float of that type.
  Char S = At(FPos);
  if ((S == u's' || S == u'S' || S == u'c' || S == u'C' || S == u'd' || S == u'D') && !IsIdentChar(At(FPos + 1))) {
    T.Kind = TFormToken::tkFloat;
    T.Float = static_cast<double>(V);
    T.Suffix = static_cast<Char>(S | 0x20);
    ++FPos;
  }
}

// Hex digits pair into bytes, high nibble first, with blanks and line breaks allowed anywhere:
// "{0A 1b}" gives 0x0A, 0x1B.
void TFormScanner::ScanBinary(TFormToken& T) {
  int StartLine = FLine;
  ++FPos;
  T.Kind = TFormToken::tkBinary;
  int High = -1;
  for (;;) {
    SkipBlanks();
    // Reports the line of the opening brace.
    if (FPos >= FText.size()) Error(u"Unterminated binary value", StartLine);
    Char C = FText[FPos];
    if (C == u'}') {
      ++FPos;
      break;
    }
    int V = HexValue(C);
    if (V < 0) Error(u"Invalid binary value", FLine);
    ++FPos;
    if (High < 0) {
      High = V;
    } else {
      T.Bytes.push_back(static_cast<uint8_t>(High * 16 + V));
      High = -1;
    }
  }
  // An odd number of hex digits leaves a nibble unpaired.
  if (High >= 0) Error(u"Invalid binary value", StartLine);
}

String FormTextFromBytes(const TBytes& Bytes) {
  // Skips the UTF-8 byte-order mark EF BB BF when present.
  std::size_t Skip = Bytes.size() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF ? 3 : 0;
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(Bytes.data()) + Skip, Bytes.size() - Skip));
}

}  // namespace fmx
