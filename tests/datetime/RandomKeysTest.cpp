// Random keys, as a new user would press them, over many display formats, the three kinds of
// value and five locales: no key lets out an error other than the two the edit raises on
// purpose (filling in the time the "c" format hides, and opening the picker on an empty edit
// whose limits exclude today), and the selection stays inside the text. The run is seeded, so a
// failure names the keys that led to it and repeats.
#include <random>
#include <sstream>
#include <string>

#include "DateTimeTestUtil.h"
#include "foundation/qvSystem.h"

using namespace fmx;
using namespace qv;
using namespace dttest;

namespace {

// One key as the form hands it on: a key code, or a typed character with the key code 0.
struct TPress {
  Word Key = 0;
  Char Ch = 0;
  TShiftState Shift;
};

std::string Describe(const TPress& P) {
  std::ostringstream O;
  if (P.Shift.Contains(ssShift)) O << "Shift+";
  if (P.Shift.Contains(ssAlt)) O << "Alt+";
  if (P.Shift.Contains(ssCtrl)) O << "Ctrl+";
  if (P.Key != 0) O << "$" << std::hex << P.Key;
  else O << "'" << StringToUtf8(String(1, P.Ch)) << "'";
  return O.str();
}

// The formats a record view or an application gives the edit: the defaults and the macros, every
// token of the grammar, 12-hour forms and runs the grammar leaves to the runtime.
const char16_t* const kFormats[] = {
    u"",
    u"c",
    u"ddddd",
    u"dddddd",
    u"t",
    u"tt",
    u"ddddd t",
    u"dd/mm/yyyy",
    u"d/m/yy",
    u"mm/dd/yyyy hh:nn:ss",
    u"dddd, d mmmm yyyy",
    u"ddd dd-mmm-yy",
    u"yyyy-mm-dd hh:nn",
    u"h:nn a/p",
    u"hh:nn am/pm",
    u"hh:nn:ss ampm",
    u"mmmm yyyy",
    u"h:mm",
    u"yyy/m/d h:n:s",
};
const char16_t* const kLocales[] = {u"en-US", u"es-ES", u"de-DE", u"ja-JP", u"fa-IR"};
const TqvDTEditDataType kKinds[] = {qvDTEdtDateTime, qvDTEdtDate, qvDTEdtTime};

class TRandomKeys {
 public:
  explicit TRandomKeys(uint32_t Seed) : R(Seed) {}

  int Below(int N) { return std::uniform_int_distribution<int>(0, N - 1)(R); }
  bool Chance(int Percent) { return Below(100) < Percent; }

  // A value from the places where the arithmetic turns: no value, the limits of the calendar,
  // leap days, month ends, and anything between.
  TDateTime Value() {
    switch (Below(10)) {
      case 0:
        return 0;
      case 1:
        return D(9999, 12, 1 + Below(31)) + T(Below(24), Below(60));
      case 2:
        return D(1899, 12, 30 + Below(2)) + T(Below(24), Below(60));
      case 3:
        return D(2024, 2, 29) + T(Below(24), Below(60));
      case 4:
        return T(Below(24), Below(60), Below(60));
      case 5:
        return D(2004, 8, 16) + T(15, 26);
      default:
        return D(1900 + Below(200), 1 + Below(12), 1 + Below(28)) + T(Below(24), Below(60), Below(60));
    }
  }

  // A limit near V, on either side of it, or none.
  TDate Limit(TDateTime V) {
    if (Chance(60)) return 0;
    const double Base = V == 0 ? D(2024, 3, 15) : std::trunc(V);
    return std::clamp(Base + Below(2000) - 1000, 1.0, D(9999, 12, 31));
  }

  TPress Press(const TFormatSettings& F) {
    TPress P;
    static const Word Keys[] = {vkUp,   vkDown, vkHome, vkEnd,    vkLeft,   vkRight, vkSpace, vkDelete,
                                vkBack, vkF2,   vkTab,  vkReturn, vkEscape, vkF4,    0x89};
    switch (Below(10)) {
      case 0:
      case 1:
      case 2:
        P.Key = Keys[Below(static_cast<int>(std::size(Keys)))];
        break;
      case 3:
        P.Key = static_cast<Word>(0x60 + Below(10));  // the keypad's digits
        break;
      case 4:
      case 5:
      case 6:
        P.Ch = static_cast<Char>(u'0' + Below(10));
        break;
      case 7:
        P.Ch = Letter(F);
        break;
      case 8:
        P.Ch = Separator(F);
        break;
      default:
        P.Ch = static_cast<Char>(0x21 + Below(0x5E));  // any printable ASCII character
    }
    if (Chance(8)) P.Shift.Include(ssShift);
    if (Chance(3)) P.Shift.Include(ssAlt);
    if (Chance(2)) P.Shift.Include(ssCtrl);
    return P;
  }

 private:
  // A letter as the name type-ahead sees one: capitals, the first letters of the locale's names
  // (outside ASCII in some locales), and the lower case that means nothing there.
  Char Letter(const TFormatSettings& F) {
    auto First = [](const String& S) { return S.empty() ? Char(u'A') : S[0]; };
    switch (Below(5)) {
      case 0:
        return First(F.LongMonthNames[1 + Below(12)]);
      case 1:
        return First(F.ShortDayNames[1 + Below(7)]);
      case 2:
        return First(Below(2) ? F.TimeAMString : F.TimePMString);
      case 3:
        return static_cast<Char>(u'a' + Below(26));
      default:
        return static_cast<Char>(u'A' + Below(26));
    }
  }
  Char Separator(const TFormatSettings& F) {
    const Char S[] = {F.DateSeparator, F.TimeSeparator, u'/', u':', u'.', u'-', u' ', u','};
    return S[Below(static_cast<int>(std::size(S)))];
  }

  std::mt19937 R;
};

class RandomKeys : public TDateTimeTest {};

TEST_F(RandomKeys, NoKeyLetsOutAnUnnamedErrorAndTheSelectionStaysInTheText) {
  constexpr int kKeysPerFormatAndLocale = 2100;
  constexpr int kHistory = 16;  // keys named when one fails
  int Failures = 0;
  uint32_t Seed = 40;
  for (const char16_t* Locale : kLocales) {
    FormatSettings = TFormatSettings::Create(Locale);
    for (const char16_t* Format : kFormats) {
      for (TqvDTEditDataType Kind : kKinds) {
        TRandomKeys Rnd(++Seed);
        auto* E = NewEdit(Format, Kind);
        E->SetDateFormat(Rnd.Chance(20) ? qvdfLong : qvdfShort);
        const TDateTime Start = Rnd.Value();
        const TDate Min = Rnd.Limit(Start), Max = Rnd.Limit(Start);
        // The value goes in first, so that it may lie outside the limits set after it.
        E->SetDateTime(Start);
        try {
          E->SetMaxDate(Max);
          E->SetMinDate(Min);
        } catch (const EqvDateTimeError&) {
        }
        if (Rnd.Chance(30)) E->SetOptions({});
        E->Interval()->FMinutesInterval = 1 + Rnd.Below(20);
        E->Interval()->FRoundMinutes = Rnd.Chance(30);
        E->SetFocus();
        std::vector<std::string> History;
        auto Setup = [&] {
          std::ostringstream O;
          O << StringToUtf8(String(Locale)) << " format \"" << StringToUtf8(String(Format)) << "\" kind "
            << static_cast<int>(Kind) << " seed " << Seed << " start " << Start << " min " << Min << " max " << Max
            << "; keys:";
          for (const std::string& K : History) O << " " << K;
          return O.str();
        };
        for (int I = 0; I < kKeysPerFormatAndLocale / 3 && Failures < 5; ++I) {
          // Now and then the application changes the kind of value or sets a value of its own
          // between two keys.
          if (Rnd.Chance(1)) {
            E->SetDataType(kKinds[Rnd.Below(3)]);
            History.push_back("[kind " + std::to_string(static_cast<int>(E->DataType())) + "]");
          }
          TPress P = Rnd.Press(FormatSettings);
          History.push_back(Describe(P));
          if (History.size() > kHistory) History.erase(History.begin());
          const bool Separator =
              P.Key == 0 && (P.Ch == FormatSettings.DateSeparator || P.Ch == FormatSettings.TimeSeparator);
          const bool MayFillInTime =
              E->IscFormat() && (P.Key == vkRight || P.Key == vkSpace || P.Ch == u' ' || Separator);
          const bool MayOpenPicker = (P.Key == vkF4 && !P.Shift.Contains(ssAlt)) ||
                                     ((P.Key == vkUp || P.Key == vkDown) && P.Shift.Contains(ssAlt));
          try {
            E->KeyDown(P.Key, P.Ch, P.Shift);
          } catch (const EqvDateTimeError& X) {
            if (!MayFillInTime && !MayOpenPicker) {
              ADD_FAILURE() << "EqvDateTimeError \"" << StringToUtf8(X.Message()) << "\" after " << Setup();
              ++Failures;
            }
          } catch (const Exception& X) {
            ADD_FAILURE() << X.ClassName() << " \"" << StringToUtf8(X.Message()) << "\" after " << Setup();
            ++Failures;
          }
          const int Len = static_cast<int>(E->Text().size());
          const int Lo = E->Model()->SelLo(), Hi = E->Model()->SelHi();
          if (Lo < 0 || Hi > Len) {
            ADD_FAILURE() << "selection " << Lo << ".." << Hi << " outside a text of " << Len << " after " << Setup();
            ++Failures;
          }
        }
        E->Free();
      }
    }
  }
}

}  // namespace
