/*
 * Converts colours to and from text through one named-colour list, blends colours and maps dialog
 * buttons to modal results. The list is built once from the colour macro. Its order decides which
 * name wins when two names share a value.
 */
#include "platform/ui/UITypes.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace {
struct TNamedColor {
  const char16_t* Name;
  TAlphaColor Value;
};
// Built on the first call and kept for the life of the program, in the macro's order.
const std::vector<TNamedColor>& NamedColors() {
#define QV_NAMED_COLOR(Name, Value) {u"" #Name, Value},
  static const std::vector<TNamedColor> List{QV_ALPHA_COLORS(QV_NAMED_COLOR)};
#undef QV_NAMED_COLOR
  return List;
}

int HexDigit(char16_t C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}

// Reads every character from From to the end as hex. Six digits get opaque alpha, so "FF0000"
// gives 0xFFFF0000. Any other length, or a non-hex character, fails without touching Out.
bool ParseHex(const String& S, size_t From, TAlphaColor& Out) {
  size_t N = S.size() - From;
  if (N != 6 && N != 8) return false;
  uint32_t V = 0;
  for (size_t I = From; I < S.size(); ++I) {
    int D = HexDigit(S[I]);
    if (D < 0) return false;
    V = (V << 4) | static_cast<uint32_t>(D);
  }
  Out = N == 6 ? (0xFF000000u | V) : V;
  return true;
}
}  // namespace

// The first listed name with this value wins. Alpha is skipped, so opaque black gives "claBlack".
String AlphaColorToString(TAlphaColor Value) {
  for (const auto& C : NamedColors()) {
    // "Alpha" is the opaque-black mask, not a colour name of its own.
    if (C.Value == Value && String(C.Name) != u"Alpha") return u"cla" + String(C.Name);
  }
  static const char16_t* Digits = u"0123456789ABCDEF";
  String R = u"#";
  // Eight uppercase digits, high nibble first: 0x80FF0000 gives "#80FF0000".
  for (int Shift = 28; Shift >= 0; Shift -= 4) R += Digits[(Value >> Shift) & 0xF];
  return R;
}

bool TryStringToAlphaColor(const String& Value, TAlphaColor& Out) {
  String S = Trim(Value);
  if (S.empty()) return false;
  // A prefixed string that is not valid hex falls through to the name lookup.
  if (S[0] == u'#' || S[0] == u'$' || S[0] == u'x' || S[0] == u'X') {
    if (ParseHex(S, 1, Out)) return true;
  }
  String Name = S;
  // The "cla" prefix is matched case-insensitively and is stripped only when something follows it.
  if (Name.size() > 3 && SameText(Name.substr(0, 3), u"cla")) Name = Name.substr(3);
  for (const auto& C : NamedColors()) {
    if (SameText(Name, C.Name)) {
      Out = C.Value;
      return true;
    }
  }
  return false;
}

bool AlphaColorIdentRule(const String& Ident, int64_t& Value) {
  TAlphaColor C;
  if (!TryStringToAlphaColor(Ident, C)) return false;
  Value = static_cast<int64_t>(C);
  return true;
}

TAlphaColor StringToAlphaColor(const String& Value) {
  TAlphaColor C;
  if (!TryStringToAlphaColor(Value, C)) throw EConvertError(FmtS(u"'%s' is not a valid color value", {Value}));
  return C;
}

// Alpha is left out here, although TryStringToAlphaColor still accepts it as a name.
const std::vector<std::pair<String, int64_t>>* AlphaColorIdents() {
  static const std::vector<std::pair<String, int64_t>> Table = [] {
    std::vector<std::pair<String, int64_t>> T;
    for (const auto& C : NamedColors()) {
      if (String(C.Name) == u"Alpha") continue;
      T.emplace_back(u"cla" + String(C.Name), static_cast<int64_t>(C.Value));
    }
    return T;
  }();
  return &Table;
}

// lround rounds halves away from zero, so channels 0 and 255 at T = 0.5 give 128. The clamp keeps
// a T outside 0 .. 1 inside the byte range.
TAlphaColor InterpolateColor(TAlphaColor Start, TAlphaColor Stop, float T) {
  TAlphaColorRec A(Start), B(Stop);
  auto Mix = [T](uint8_t X, uint8_t Y) {
    float V = static_cast<float>(X) + (static_cast<float>(Y) - static_cast<float>(X)) * T;
    return static_cast<uint8_t>(std::clamp(std::lround(V), 0L, 255L));
  };
  return TAlphaColorRec(Mix(A.A, B.A), Mix(A.R, B.R), Mix(A.G, B.G), Mix(A.B, B.B)).Color();
}

// An Opacity at or above 1 returns Color untouched, and a negative one counts as 0. Alpha 255 at
// opacity 0.5 gives 128.
TAlphaColor MakeColor(TAlphaColor Color, float Opacity) {
  if (Opacity >= 1) return Color;
  TAlphaColorRec R(Color);
  R.A = static_cast<uint8_t>(std::clamp(std::lround(R.A * std::max(Opacity, 0.0f)), 0L, 255L));
  return R.Color();
}

TAlphaColor MakeColor(uint8_t R, uint8_t G, uint8_t B, uint8_t A) { return TAlphaColorRec(A, R, G, B).Color(); }

// mrTryAgain and mrContinue have no button, so no case returns them.
TModalResult ModalResultOf(TMsgDlgBtn Button) {
  switch (Button) {
    case TMsgDlgBtn::mbYes:
      return mrYes;
    case TMsgDlgBtn::mbNo:
      return mrNo;
    case TMsgDlgBtn::mbOK:
      return mrOk;
    case TMsgDlgBtn::mbCancel:
      return mrCancel;
    case TMsgDlgBtn::mbAbort:
      return mrAbort;
    case TMsgDlgBtn::mbRetry:
      return mrRetry;
    case TMsgDlgBtn::mbIgnore:
      return mrIgnore;
    case TMsgDlgBtn::mbAll:
      return mrAll;
    case TMsgDlgBtn::mbNoToAll:
      return mrNoToAll;
    case TMsgDlgBtn::mbYesToAll:
      return mrYesToAll;
    case TMsgDlgBtn::mbHelp:
      return mrHelp;
    case TMsgDlgBtn::mbClose:
      return mrClose;
  }
  return mrNone;
}

}  // namespace fmx
