// Plain types of the UI framework shared by graphics, controls and dialogs: colours, font styles,
// text alignment and trimming, corners and sides, brush kinds, cursors, modal results and the
// message-dialog kinds and buttons.
#pragma once

#include "platform/rtl/TypInfo.h"

namespace fmx {

// ---------------------------------------------------------------------------------------------
// Colours: 32-bit ARGB ($AARRGGBB), not premultiplied.
using TAlphaColor = uint32_t;
// The older colour type: red in the low byte, then green, then blue; a negative value names a
// system colour.
using TColor = int32_t;

// A colour taken apart into its channels.
struct TAlphaColorRec {
  // The fields follow the bytes of a TAlphaColor from high to low: alpha, red, green, blue.
  uint8_t A = 0, R = 0, G = 0, B = 0;
  constexpr TAlphaColorRec() = default;
  // Takes the value apart by shifts: 0x80FF0020 gives A 0x80, R 0xFF, G 0x00 and B 0x20.
  constexpr explicit TAlphaColorRec(TAlphaColor C)
      : A(static_cast<uint8_t>(C >> 24)),
        R(static_cast<uint8_t>(C >> 16)),
        G(static_cast<uint8_t>(C >> 8)),
        B(static_cast<uint8_t>(C)) {}
  // Alpha comes first here, unlike MakeColor(R, G, B, A), which passes its arguments on in this
  // order.
  constexpr TAlphaColorRec(uint8_t AA, uint8_t AR, uint8_t AG, uint8_t AB) : A(AA), R(AR), G(AG), B(AB) {}
  // Puts the channels back in place, so Color() of a rec built from a value gives that same value
  // again.
  constexpr TAlphaColor Color() const {
    return (static_cast<TAlphaColor>(A) << 24) | (static_cast<TAlphaColor>(R) << 16) |
           (static_cast<TAlphaColor>(G) << 8) | static_cast<TAlphaColor>(B);
  }
  // Lets a rec be passed or assigned wherever a TAlphaColor is wanted, without calling Color().
  constexpr operator TAlphaColor() const { return Color(); }
  // Equal only when all four channels match.
  bool operator==(const TAlphaColorRec&) const = default;
};

// The named colours, with the framework's names and values. The list drives the constants, the
// identifiers of form files ("claRed") and the colour names of AlphaColorToString.
// clang-format off
#define QV_ALPHA_COLORS(X)                                                                                 \
  X(Alpha, 0xFF000000)                                                                                     \
  X(Aliceblue, 0xFFF0F8FF)             X(Antiquewhite, 0xFFFAEBD7)          X(Aqua, 0xFF00FFFF)            \
  X(Aquamarine, 0xFF7FFFD4)            X(Azure, 0xFFF0FFFF)                 X(Beige, 0xFFF5F5DC)           \
  X(Bisque, 0xFFFFE4C4)                X(Black, 0xFF000000)                 X(Blanchedalmond, 0xFFFFEBCD)  \
  X(Blue, 0xFF0000FF)                  X(Blueviolet, 0xFF8A2BE2)            X(Brown, 0xFFA52A2A)           \
  X(Burlywood, 0xFFDEB887)             X(Cadetblue, 0xFF5F9EA0)             X(Chartreuse, 0xFF7FFF00)      \
  X(Chocolate, 0xFFD2691E)             X(Coral, 0xFFFF7F50)                 X(Cornflowerblue, 0xFF6495ED)  \
  X(Cornsilk, 0xFFFFF8DC)              X(Crimson, 0xFFDC143C)               X(Cyan, 0xFF00FFFF)            \
  X(Darkblue, 0xFF00008B)              X(Darkcyan, 0xFF008B8B)              X(Darkgoldenrod, 0xFFB8860B)   \
  X(Darkgray, 0xFFA9A9A9)              X(Darkgreen, 0xFF006400)             X(Darkgrey, 0xFFA9A9A9)        \
  X(Darkkhaki, 0xFFBDB76B)             X(Darkmagenta, 0xFF8B008B)           X(Darkolivegreen, 0xFF556B2F)  \
  X(Darkorange, 0xFFFF8C00)            X(Darkorchid, 0xFF9932CC)            X(Darkred, 0xFF8B0000)         \
  X(Darksalmon, 0xFFE9967A)            X(Darkseagreen, 0xFF8FBC8F)          X(Darkslateblue, 0xFF483D8B)   \
  X(Darkslategray, 0xFF2F4F4F)         X(Darkslategrey, 0xFF2F4F4F)         X(Darkturquoise, 0xFF00CED1)   \
  X(Darkviolet, 0xFF9400D3)            X(Deeppink, 0xFFFF1493)              X(Deepskyblue, 0xFF00BFFF)     \
  X(Dimgray, 0xFF696969)               X(Dimgrey, 0xFF696969)               X(Dodgerblue, 0xFF1E90FF)      \
  X(Firebrick, 0xFFB22222)             X(Floralwhite, 0xFFFFFAF0)           X(Forestgreen, 0xFF228B22)     \
  X(Fuchsia, 0xFFFF00FF)               X(Gainsboro, 0xFFDCDCDC)             X(Ghostwhite, 0xFFF8F8FF)      \
  X(Gold, 0xFFFFD700)                  X(Goldenrod, 0xFFDAA520)             X(Gray, 0xFF808080)            \
  X(Green, 0xFF008000)                 X(Greenyellow, 0xFFADFF2F)           X(Grey, 0xFF808080)            \
  X(Honeydew, 0xFFF0FFF0)              X(Hotpink, 0xFFFF69B4)               X(Indianred, 0xFFCD5C5C)       \
  X(Indigo, 0xFF4B0082)                X(Ivory, 0xFFFFFFF0)                 X(Khaki, 0xFFF0E68C)           \
  X(Lavender, 0xFFE6E6FA)              X(Lavenderblush, 0xFFFFF0F5)         X(Lawngreen, 0xFF7CFC00)       \
  X(Lemonchiffon, 0xFFFFFACD)          X(Lightblue, 0xFFADD8E6)             X(Lightcoral, 0xFFF08080)      \
  X(Lightcyan, 0xFFE0FFFF)             X(Lightgoldenrodyellow, 0xFFFAFAD2)  X(Lightgray, 0xFFD3D3D3)       \
  X(Lightgreen, 0xFF90EE90)            X(Lightgrey, 0xFFD3D3D3)             X(Lightpink, 0xFFFFB6C1)       \
  X(Lightsalmon, 0xFFFFA07A)           X(Lightseagreen, 0xFF20B2AA)         X(Lightskyblue, 0xFF87CEFA)    \
  X(Lightslategray, 0xFF778899)        X(Lightslategrey, 0xFF778899)        X(Lightsteelblue, 0xFFB0C4DE)  \
  X(Lightyellow, 0xFFFFFFE0)           X(LtGray, 0xFFC0C0C0)                X(MedGray, 0xFFA0A0A0)         \
  X(DkGray, 0xFF808080)                X(MoneyGreen, 0xFFC0DCC0)            X(LegacySkyBlue, 0xFFF0CAA6)   \
  X(Cream, 0xFFF0FBFF)                 X(Lime, 0xFF00FF00)                  X(Limegreen, 0xFF32CD32)       \
  X(Linen, 0xFFFAF0E6)                 X(Magenta, 0xFFFF00FF)               X(Maroon, 0xFF800000)          \
  X(Mediumaquamarine, 0xFF66CDAA)      X(Mediumblue, 0xFF0000CD)            X(Mediumorchid, 0xFFBA55D3)    \
  X(Mediumpurple, 0xFF9370DB)          X(Mediumseagreen, 0xFF3CB371)        X(Mediumslateblue, 0xFF7B68EE) \
  X(Mediumspringgreen, 0xFF00FA9A)     X(Mediumturquoise, 0xFF48D1CC)       X(Mediumvioletred, 0xFFC71585) \
  X(Midnightblue, 0xFF191970)          X(Mintcream, 0xFFF5FFFA)             X(Mistyrose, 0xFFFFE4E1)       \
  X(Moccasin, 0xFFFFE4B5)              X(Navajowhite, 0xFFFFDEAD)           X(Navy, 0xFF000080)            \
  X(Oldlace, 0xFFFDF5E6)               X(Olive, 0xFF808000)                 X(Olivedrab, 0xFF6B8E23)       \
  X(Orange, 0xFFFFA500)                X(Orangered, 0xFFFF4500)             X(Orchid, 0xFFDA70D6)          \
  X(Palegoldenrod, 0xFFEEE8AA)         X(Palegreen, 0xFF98FB98)             X(Paleturquoise, 0xFFAFEEEE)   \
  X(Palevioletred, 0xFFDB7093)         X(Papayawhip, 0xFFFFEFD5)            X(Peachpuff, 0xFFFFDAB9)       \
  X(Peru, 0xFFCD853F)                  X(Pink, 0xFFFFC0CB)                  X(Plum, 0xFFDDA0DD)            \
  X(Powderblue, 0xFFB0E0E6)            X(Purple, 0xFF800080)                X(Red, 0xFFFF0000)             \
  X(Rosybrown, 0xFFBC8F8F)             X(Royalblue, 0xFF4169E1)             X(Saddlebrown, 0xFF8B4513)     \
  X(Salmon, 0xFFFA8072)                X(Sandybrown, 0xFFF4A460)            X(Seagreen, 0xFF2E8B57)        \
  X(Seashell, 0xFFFFF5EE)              X(Sienna, 0xFFA0522D)                X(Silver, 0xFFC0C0C0)          \
  X(Skyblue, 0xFF87CEEB)               X(Slateblue, 0xFF6A5ACD)             X(Slategray, 0xFF708090)       \
  X(Slategrey, 0xFF708090)             X(Snow, 0xFFFFFAFA)                  X(Springgreen, 0xFF00FF7F)     \
  X(Steelblue, 0xFF4682B4)             X(Tan, 0xFFD2B48C)                   X(Teal, 0xFF008080)            \
  X(Thistle, 0xFFD8BFD8)               X(Tomato, 0xFFFF6347)                X(Turquoise, 0xFF40E0D0)       \
  X(Violet, 0xFFEE82EE)                X(Wheat, 0xFFF5DEB3)                 X(White, 0xFFFFFFFF)           \
  X(Whitesmoke, 0xFFF5F5F5)            X(Yellow, 0xFFFFFF00)                X(Yellowgreen, 0xFF9ACD32)     \
  X(Null, 0x00000000)
// clang-format on

struct TAlphaColors {
// QV_ALPHA_COLORS calls its argument once per entry, with a name and a value. Here each call
// declares a static constexpr member, so TAlphaColors::Red holds the listed value. Adding one
// entry to the list also adds the cla constant, the form identifier and the name lookup.
#define QV_DECLARE_ALPHA_COLOR(Name, Value) static constexpr TAlphaColor Name = Value;
  QV_ALPHA_COLORS(QV_DECLARE_ALPHA_COLOR)
#undef QV_DECLARE_ALPHA_COLOR
};

// The old-style constants: claRed, claWhite, claNull ...
#define QV_DECLARE_CLA_COLOR(Name, Value) inline constexpr TAlphaColor cla##Name = Value;
// The same expansion with the cla prefix. Names that share a value, such as Gray and Grey, become
// separate constants that compare equal.
QV_ALPHA_COLORS(QV_DECLARE_CLA_COLOR)
#undef QV_DECLARE_CLA_COLOR

// "claRed" for named colours, else "#AARRGGBB"; the form files' identifiers for colour
// properties (TPropBuilder::Idents).
String AlphaColorToString(TAlphaColor Value);
// Accepts "claRed", "Red", "#AARRGGBB", "#RRGGBB" (opaque), "xAARRGGBB" and "$AARRGGBB"; raises
// EConvertError "'%s' is not a valid color value" otherwise.
TAlphaColor StringToAlphaColor(const String& Value);
// Reads the same forms as StringToAlphaColor but returns false instead of raising. Out is written
// only on success, so on failure it keeps what the caller put there.
bool TryStringToAlphaColor(const String& Value, TAlphaColor& Out);
// Points to a table built on the first call and kept for the life of the program. It holds each
// named colour as "claName" with its value widened to int64_t, and leaves Alpha out.
const std::vector<std::pair<String, int64_t>>* AlphaColorIdents();
// The rule for colours that have no name: "xAARRGGBB" (and the other forms StringToAlphaColor
// reads). Register colour properties with .Idents(AlphaColorIdents()).IdentRule(AlphaColorIdentRule).
bool AlphaColorIdentRule(const String& Ident, int64_t& Value);

// Blends two colours channel by channel: T = 0 gives Start, 1 gives Stop.
TAlphaColor InterpolateColor(TAlphaColor Start, TAlphaColor Stop, float T);
// Multiplies the alpha channel by Opacity (0 .. 1).
TAlphaColor MakeColor(TAlphaColor Color, float Opacity);
// Arguments come in R, G, B, A order, and A defaults to opaque.
TAlphaColor MakeColor(uint8_t R, uint8_t G, uint8_t B, uint8_t A = 0xFF);

// ---------------------------------------------------------------------------------------------
// Fonts and text.
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// The names follow the enumerators one for one and in order. A new enumerator needs its name at
// the same position.
QV_ENUM(TFontStyle, u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut")
using TFontStyles = TSet<TFontStyle, 8>;
// Unscoped aliases, so code can write fsBold without TFontStyle::.
inline constexpr auto fsBold = TFontStyle::fsBold;
inline constexpr auto fsItalic = TFontStyle::fsItalic;
inline constexpr auto fsUnderline = TFontStyle::fsUnderline;
inline constexpr auto fsStrikeOut = TFontStyle::fsStrikeOut;

// Horizontal or vertical placement of text in its rectangle.
enum class TTextAlign { Center, Leading, Trailing };
// Center is the first enumerator, so a value-initialised TTextAlign is Center; TTextLayoutParams
// sets HAlign to Leading explicitly. Leading and Trailing name sides relative to the text
// direction, which RightToLeft swaps.
QV_ENUM(TTextAlign, u"Center", u"Leading", u"Trailing")

// What is cut from text that does not fit: nothing, at a character, or at a word (with "…").
enum class TTextTrimming { None, Character, Word };
// None is the zero value and the default in TTextLayoutParams.
QV_ENUM(TTextTrimming, u"None", u"Character", u"Word")

enum class TFillTextFlag { RightToLeft };
QV_ENUM(TFillTextFlag, u"RightToLeft")
using TFillTextFlags = TSet<TFillTextFlag, 8>;

// Which text settings a styled control takes from its style rather than from its own
// TextSettings.
enum class TStyledSetting { Family, Size, Style, FontColor, Other };
QV_ENUM(TStyledSetting, u"Family", u"Size", u"Style", u"FontColor", u"Other")
using TStyledSettings = TSet<TStyledSetting, 8>;
// Lists every enumerator. DefaultStyledSettings copies it, so by default a styled control takes
// all its text settings from its style.
inline const TStyledSettings AllStyledSettings{TStyledSetting::Family, TStyledSetting::Size, TStyledSetting::Style,
                                               TStyledSetting::FontColor, TStyledSetting::Other};
inline const TStyledSettings DefaultStyledSettings = AllStyledSettings;

// ---------------------------------------------------------------------------------------------
// Shapes: corners and sides of rectangles, brush kinds, stroke shape.
enum class TCorner { TopLeft, TopRight, BottomLeft, BottomRight };
QV_ENUM(TCorner, u"TopLeft", u"TopRight", u"BottomLeft", u"BottomRight")
using TCorners = TSet<TCorner, 8>;
// Holds all four TCorner values.
inline const TCorners AllCorners{TCorner::TopLeft, TCorner::TopRight, TCorner::BottomLeft, TCorner::BottomRight};

enum class TCornerType { Round, Bevel, InnerRound, InnerLine };
QV_ENUM(TCornerType, u"Round", u"Bevel", u"InnerRound", u"InnerLine")

enum class TSide { Top, Left, Bottom, Right };
// The enumerators run Top, Left, Bottom, Right, so their numeric order is not a walk around the
// rectangle.
QV_ENUM(TSide, u"Top", u"Left", u"Bottom", u"Right")
using TSides = TSet<TSide, 8>;
// Holds all four TSide values.
inline const TSides AllSides{TSide::Top, TSide::Left, TSide::Bottom, TSide::Right};

// None is the zero value, so a value-initialised brush kind draws as None.
enum class TBrushKind { None, Solid, Gradient, Bitmap, Resource };
QV_ENUM(TBrushKind, u"None", u"Solid", u"Gradient", u"Bitmap", u"Resource")

enum class TGradientStyle { Linear, Radial };
QV_ENUM(TGradientStyle, u"Linear", u"Radial")

// How a bitmap brush covers its area.
enum class TWrapMode { Tile, TileOriginal, TileStretch };
QV_ENUM(TWrapMode, u"Tile", u"TileOriginal", u"TileStretch")

enum class TStrokeCap { Flat, Round };
QV_ENUM(TStrokeCap, u"Flat", u"Round")
enum class TStrokeJoin { Miter, Round, Bevel };
QV_ENUM(TStrokeJoin, u"Miter", u"Round", u"Bevel")
enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };
QV_ENUM(TStrokeDash, u"Solid", u"Dash", u"Dot", u"DashDot", u"DashDotDot", u"Custom")

// ---------------------------------------------------------------------------------------------
// Cursors.
using TCursor = int16_t;
// crDefault is 0 and every other cursor is negative. crSize and crSizeAll share -22, so a cursor
// value cannot show which of the two names was used.
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                         crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                         crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                         crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                         crSizeAll = -22, crSize = -22;

// ---------------------------------------------------------------------------------------------
// Modal results and message dialogs.
using TModalResult = int32_t;
// mrNone is 0, the result ModalResultOf gives for a value that no case matches. mrTryAgain and
// mrContinue have no TMsgDlgBtn, so they come only from code that assigns them directly.
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                              mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12,
                              mrNoToAll = 13, mrYesToAll = 14;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// mtCustom is the last enumerator.
QV_ENUM(TMsgDlgType, u"mtWarning", u"mtError", u"mtInformation", u"mtConfirmation", u"mtCustom")
inline constexpr auto mtWarning = TMsgDlgType::mtWarning;
inline constexpr auto mtError = TMsgDlgType::mtError;
inline constexpr auto mtInformation = TMsgDlgType::mtInformation;
inline constexpr auto mtConfirmation = TMsgDlgType::mtConfirmation;
inline constexpr auto mtCustom = TMsgDlgType::mtCustom;

// Button order differs from the result numbers: mbYes is 0 while mrYes is 6. Convert with
// ModalResultOf, not with a cast.
enum class TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};
QV_ENUM(TMsgDlgBtn, u"mbYes", u"mbNo", u"mbOK", u"mbCancel", u"mbAbort", u"mbRetry", u"mbIgnore", u"mbAll",
        u"mbNoToAll", u"mbYesToAll", u"mbHelp", u"mbClose")
using TMsgDlgButtons = TSet<TMsgDlgBtn, 16>;
// Unscoped aliases, so dialog calls can name buttons as mbYes without TMsgDlgBtn::.
inline constexpr auto mbYes = TMsgDlgBtn::mbYes;
inline constexpr auto mbNo = TMsgDlgBtn::mbNo;
inline constexpr auto mbOK = TMsgDlgBtn::mbOK;
inline constexpr auto mbCancel = TMsgDlgBtn::mbCancel;
inline constexpr auto mbAbort = TMsgDlgBtn::mbAbort;
inline constexpr auto mbRetry = TMsgDlgBtn::mbRetry;
inline constexpr auto mbIgnore = TMsgDlgBtn::mbIgnore;
inline constexpr auto mbAll = TMsgDlgBtn::mbAll;
inline constexpr auto mbNoToAll = TMsgDlgBtn::mbNoToAll;
inline constexpr auto mbYesToAll = TMsgDlgBtn::mbYesToAll;
inline constexpr auto mbHelp = TMsgDlgBtn::mbHelp;
inline constexpr auto mbClose = TMsgDlgBtn::mbClose;
// Ready-made button sets for the common dialogs; each holds only the buttons named in its braces.
inline const TMsgDlgButtons mbYesNo{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
inline const TMsgDlgButtons mbYesNoCancel{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbNo,
                                                TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbCancel};
inline const TMsgDlgButtons mbOKCancel{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbIgnore};
inline const TMsgDlgButtons mbAbortIgnore{TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbIgnore};

// The modal result that pressing a button gives (mbOK → mrOk ...).
TModalResult ModalResultOf(TMsgDlgBtn Button);

// ---------------------------------------------------------------------------------------------
// Days of the week of calendars and date pickers; dowLocaleDefault asks the locale.
enum class TCalDayOfWeek {
  dowMonday,
  dowTuesday,
  dowWednesday,
  dowThursday,
  dowFriday,
  dowSaturday,
  dowSunday,
  dowLocaleDefault
};
// Monday is 0 and Sunday is 6. dowLocaleDefault is 7 and lies past the seven days, so code that
// indexes by day must handle it before indexing.
QV_ENUM(TCalDayOfWeek, u"dowMonday", u"dowTuesday", u"dowWednesday", u"dowThursday", u"dowFriday", u"dowSaturday",
        u"dowSunday", u"dowLocaleDefault")
inline constexpr auto dowMonday = TCalDayOfWeek::dowMonday;
inline constexpr auto dowTuesday = TCalDayOfWeek::dowTuesday;
inline constexpr auto dowWednesday = TCalDayOfWeek::dowWednesday;
inline constexpr auto dowThursday = TCalDayOfWeek::dowThursday;
inline constexpr auto dowFriday = TCalDayOfWeek::dowFriday;
inline constexpr auto dowSaturday = TCalDayOfWeek::dowSaturday;
inline constexpr auto dowSunday = TCalDayOfWeek::dowSunday;
inline constexpr auto dowLocaleDefault = TCalDayOfWeek::dowLocaleDefault;

}  // namespace fmx
