// Internals of the form-file reader and writer: the tokens of the text form format (the guard that
// restores a member on every way out of a nested read or write is the shared TRestore).
#pragma once

#include "platform/rtl/Guards.h"
#include "platform/rtl/System.h"

namespace fmx {

struct TFormToken {
  enum TKind { tkEOF, tkSymbol, tkIdent, tkString, tkInteger, tkFloat, tkBinary };
  TKind Kind = tkEOF;
  String Text;      // identifiers (dotted paths in one token), symbols, numbers as written
  String Str;       // strings, with quotes, #nnn codes and '+' continuations resolved
  int64_t Int = 0;  // integers, decimal or $hex
  double Float = 0;
  Char Suffix = 0;  // floats: 's', 'c' or 'd' when written with that suffix
  TBytes Bytes;     // binary blocks "{ hex }"
  int Line = 1;
};

// Splits form-file text into tokens, counting lines. Bad text raises EParserError
// "<what> on line <n>".
class TFormScanner {
 public:
  explicit TFormScanner(String Text) : FText(std::move(Text)) {}
  void Next(TFormToken& T);

 private:
  void SkipBlanks();
  void ScanString(TFormToken& T);
  void ScanNumber(TFormToken& T);
  void ScanBinary(TFormToken& T);
  [[noreturn]] void Error(const String& Msg, int Line) const;
  Char At(std::size_t I) const { return I < FText.size() ? FText[I] : Char(0); }

  String FText;
  std::size_t FPos = 0;
  int FLine = 1;
};

// Form-file bytes (UTF-8, with or without a byte-order mark) as text.
String FormTextFromBytes(const TBytes& Bytes);

}  // namespace fmx
