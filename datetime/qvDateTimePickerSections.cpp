// The date/time edit's format and sections: macro expansion, the tokenizer that finds section N
// in the text, section counts, the hidden time of the "c" format, the choice of a section by a
// tap, replacing the selection, and the unit's date routines.
//
// Quoted text in a format ('...' or "...") is printed by FormatDateTime without its quotes, so
// it is literal text of its inner length here: the macro expansion leaves it alone, and letters
// inside it are neither sections nor AM/PM markers.
#include <cmath>

#include "datetime/qvDateTimePicker.h"
#include "foundation/qvSystem.h"
#include "foundation/qvStr.h"
#include "platform/ui/TextLayout.h"

namespace qv {

using namespace fmx;

namespace {

bool IsQuote(Char C) { return C == u'\'' || C == u'"'; }

// The index of the quote that closes the run opened at I (the end of F when it is not closed).
size_t QuoteEnd(const String& F, size_t I) {
  size_t J = F.find(F[I], I + 1);
  return J == String::npos ? F.size() : J;
}

// S with Find replaced by Replacement outside quoted runs.
String ReplaceOutsideQuotes(const String& S, const String& Find, const String& Replacement) {
  String R;
  for (size_t I = 0; I < S.size();) {
    if (IsQuote(S[I])) {
      size_t J = std::min(QuoteEnd(S, I) + 1, S.size());
      R.append(S, I, J - I);
      I = J;
    } else if (!Find.empty() && S.compare(I, Find.size(), Find) == 0) {
      R += Replacement;
      I += Find.size();
    } else {
      R += S[I++];
    }
  }
  return R;
}

Char Up(Char C) { return StrUpperFirstChar(String(1, C)); }
Char Low(Char C) { return C >= u'A' && C <= u'Z' ? static_cast<Char>(C + 32) : C; }

String TwoDigits(int V) {
  String S = IntToString(V % 100);
  return S.size() < 2 ? u"0" + S : S;
}

// One token of a format: its text for a value and whether it counts as a date or a time section.
struct TTokenText {
  String Text;
  int Len = 0;
  bool IsDate = false;
};

}  // namespace

// --- unit routines --------------------------------------------------------------------------------

bool LessThanOrEqual(TDateTime A, TDateTime B) {
  return static_cast<int64_t>(std::trunc(A)) <= static_cast<int64_t>(std::trunc(B));
}

int DaysThisMonth(int Month, int Year) {
  static constexpr int DaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Month < 1 || Month > 12) return 0;
  return DaysPerMonth[Month - 1] + (Month == 2 && Year >= 1 && IsLeapYear(static_cast<Word>(Year)) ? 1 : 0);
}

int Get4DigitFrom2DigitYear(int Year, int Month, int Day, int Epoch) {
  int Result = (Epoch / 100) * 100 + Year;
  if (Year < Epoch % 100) Result += 100;
  return Result;
}

String ReplaceStrWithStr(const String& S, const String& Find, const String& Replacement) {
  return strReplace(S, Find, Replacement);
}

int getcurmillenium() { return CurrentYear() / 100; }

// --- format ---------------------------------------------------------------------------------------

String TqvCalendarEdit::GetFormatStr() {
  String F = GetEffectiveDisplayFormat(true);
  F = ReplaceOutsideQuotes(F, u"c", qvShortDateFormat() + u" " + qvLongTimeFormat());
  F = ReplaceOutsideQuotes(F, u"dddddd", qvLongDateFormat());
  F = ReplaceOutsideQuotes(F, u"ddddd", qvShortDateFormat());
  F = ReplaceOutsideQuotes(F, u"tt", qvLongTimeFormat());
  F = ReplaceOutsideQuotes(F, u"t", qvShortTimeFormat());
  return F;
}

bool TqvCalendarEdit::isAMPM(const String& AFormat) {
  for (size_t I = 0; I < AFormat.size(); ++I) {
    if (IsQuote(AFormat[I])) I = QuoteEnd(AFormat, I);
    else if (Up(AFormat[I]) == u'A') return true;
  }
  return false;
}

void TqvCalendarEdit::GetCompleteToken(Char C, const String& Fmt, String& Token, int& I) {
  const int N = static_cast<int>(Fmt.size());
  auto At = [&](int K) { return K < N ? Low(Fmt[K]) : Char(0); };
  if (C == u'a') {
    if (At(I + 1) == u'/' && At(I + 2) == u'p') {
      Token = Fmt.substr(I, 3);
      I += 2;
    } else if (At(I + 1) == u'm' && At(I + 2) == u'/' && At(I + 3) == u'p' && At(I + 4) == u'm') {
      Token = Fmt.substr(I, 5);
      I += 4;
    } else if (At(I + 1) == u'm' && At(I + 2) == u'p' && At(I + 3) == u'm') {
      Token = Fmt.substr(I, 4);
      I += 3;
    }
    return;
  }
  int J = I;
  while (J < N && Low(Fmt[J]) == C) ++J;
  const int Count = J - I;
  Char Letter = C;
  // An m or mm two places after an hour is a minute (hh:mm).
  if (C == u'm' && Count <= 2 && I >= 2 && Low(Fmt[I - 2]) == u'h') Letter = u'n';
  Token = String(Count, Letter);
  I = J - 1;
}

namespace {

// Walks F token by token for the value V; Visit gets each token that is a section (date or time)
// with the text of everything before it, and stops the walk by answering True. Literal text
// (quoted runs included) only grows the text.
template <class TVisit>
void WalkSections(TqvCalendarEdit& E, const String& F, TDateTime V, String& Rebuilt, int& LastLen, TVisit Visit) {
  const bool AMPM = TqvCalendarEdit::isAMPM(F);
  Word Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0;
  DecodeDate(V, Year, Month, Day);
  DecodeTime(V, Hour, Min, Sec, MSec);
  const int N = static_cast<int>(F.size());
  for (int I = 0; I < N; ++I) {
    const Char C = F[I];
    if (IsQuote(C)) {
      const int J = static_cast<int>(QuoteEnd(F, I));
      Rebuilt.append(F, I + 1, J - I - 1);
      I = J;
      continue;
    }
    const Char U = Up(C);
    if (U != u'D' && U != u'M' && U != u'N' && U != u'S' && U != u'H' && U != u'Y' && U != u'A') {
      if (C == u'/') Rebuilt += qvDateSeparator();
      else if (C == u':') Rebuilt += qvTimeSeparator();
      else Rebuilt += C;
      continue;
    }
    String Token;
    E.GetCompleteToken(Low(C), F, Token, I);
    TTokenText T;
    const int Count = static_cast<int>(Token.size());
    const int H12 = AMPM ? (Hour % 12 == 0 ? 12 : Hour % 12) : Hour;
    switch (U) {
      case u'D':
        T.IsDate = true;
        if (Count == 1) T.Text = IntToString(Day);
        else if (Count == 2) T.Text = TwoDigits(Day);
        else if (Count == 3) T.Text = qvShortDayNames(DayOfWeek(V));
        else if (Count == 4) T.Text = qvLongDayNames(DayOfWeek(V));
        T.Len = static_cast<int>(T.Text.size());
        break;
      case u'M':
        if (!Token.empty() && Token[0] == u'n') {
          T.Text = Count == 1 ? IntToString(Min) : TwoDigits(Min);
        } else {
          T.IsDate = true;
          if (Count == 1) T.Text = IntToString(Month);
          else if (Count == 2) T.Text = TwoDigits(Month);
          else if (Count == 3) T.Text = qvShortMonthNames(Month);
          else T.Text = qvLongMonthNames(Month);
        }
        T.Len = static_cast<int>(T.Text.size());
        break;
      case u'N':
        T.Text = Count == 1 ? IntToString(Min) : TwoDigits(Min);
        T.Len = static_cast<int>(T.Text.size());
        break;
      case u'S':
        T.Text = Count == 1 ? IntToString(Sec) : TwoDigits(Sec);
        T.Len = static_cast<int>(T.Text.size());
        break;
      case u'H':
        T.Text = Count == 1 ? IntToString(H12) : TwoDigits(H12);
        T.Len = static_cast<int>(T.Text.size());
        break;
      case u'Y':
        T.IsDate = true;
        if (Count == 2) {
          T.Text = TwoDigits(Year);
          T.Len = 2;
        } else {
          T.Text = IntToString(Year);
          T.Len = Count;
        }
        break;
      default: {  // A: the AM/PM forms; an a that starts none is an empty section
        const bool Morning = Hour < 12;
        if (Count == 3) T.Text = String(1, Token[Morning ? 0 : 2]);
        else if (Count == 5) T.Text = Morning ? Token.substr(0, 2) : Token.substr(3, 2);
        else if (Count == 4) T.Text = Morning ? qvTimeAMString() : qvTimePMString();
        T.Len = static_cast<int>(T.Text.size());
        break;
      }
    }
    const int Before = static_cast<int>(Rebuilt.size());
    Rebuilt += T.Text;
    LastLen = T.Len;
    const bool Counts = T.IsDate ? !E.isTimeOnlyField() : !E.isDateField();
    if (Counts && Visit(Before, T.Len, Token)) return;
  }
}

}  // namespace

String TqvCalendarEdit::GetDatetimeToken(TDateTime ADateTime, int N, int& SectionStart, int& SectionLen,
                                         String& Token) {
  SectionStart = 0;
  SectionLen = 0;
  Token.clear();
  String Rebuilt;
  int Count = 0;
  bool Found = false;
  WalkSections(*this, GetFormatStr(), ADateTime, Rebuilt, SectionLen, [&](int Start, int Len, const String& Tok) {
    if (++Count != N) return false;
    SectionStart = Start;
    SectionLen = Len;
    Token = Tok;
    Found = true;
    return true;
  });
  if (Found) return Rebuilt;
  SectionStart = static_cast<int>(Rebuilt.size());
  return String();
}

int TqvCalendarEdit::GetMaxTokens(const String& Fmt) {
  String Rebuilt;
  int LastLen = 0, Count = 0;
  WalkSections(*this, Fmt, FDateTime, Rebuilt, LastLen, [&](int, int, const String&) {
    ++Count;
    return false;
  });
  return Count;
}

bool TqvCalendarEdit::IscFormat() const {
  return isDateTimeField() && (FDisplayFormat == u"c" || (FDisplayFormat.empty() && FDateFormat == qvdfShort));
}

bool TqvCalendarEdit::TimeShowing() {
  if (!IscFormat()) return true;
  int S = 0, L = 0;
  String T;
  return GetDatetimeToken(FDateTime, GetMaxTokens(GetFormatStr()), S, L, T).size() <= Text().size();
}

int TqvCalendarEdit::GetMaxVisibleToken() {
  if (!IscFormat()) return GetMaxTokens(GetFormatStr());
  int S = 0, L = 0;
  String T;
  for (int N = 1;; ++N) {
    const String R = GetDatetimeToken(FDateTime, N, S, L, T);
    if (R.size() >= Text().size()) return N;
    if (R.empty()) return N + 1;
  }
}

float TqvCalendarEdit::CanvasTextWidth(const String& S) {
  if (Password()) return GetPasswordCharWidth() * static_cast<float>(S.size());
  return S.empty() ? 0 : TextMeasurer().TextWidth(*GetEffectiveTextSettings()->Font(), S);
}

void TqvCalendarEdit::SetSelText(const String& S) {
  const int Lo = Model()->SelLo(), Hi = Model()->SelHi();
  const String T = Text();
  SetText(T.substr(0, Lo) + S + T.substr(Hi));
  SetSelStart(Lo + static_cast<int>(S.size()));
}

// --- a tap chooses a section ----------------------------------------------------------------------

void TqvCalendarEdit::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  if (Shift.Contains(ssDouble)) {
    TqvComboEditBase::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (Text().empty() || Style() == qvcbsDropDownList) {
    if (Text().empty() && InputSupport()) ShowCaret(true);
    TqvComboEditBase::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (!IsFocused() && GetCanFocus()) SetFocus();
  if (CurrentDigitEditDateTime != 0) {
    // The value the typed digits composed becomes the value, as a commit would store it.
    const TDateTime Pending = CurrentDigitEditDateTime;
    CurrentDigitEditDateTime = 0;
    FInDigitEdit = false;
    SetDateTime(Pending);
    SetModified(true);
  }
  const TDateTime V = FDateTime;
  if (FInDigitEdit) InDigitEditUpdateRecord();
  const float TextLeft = GetCaretX(0);
  int Start = 0, Len = 0;
  String Token;
  for (int N = 1;; ++N) {
    const String R = GetDatetimeToken(V, N, Start, Len, Token);
    if (R.empty()) {
      // Right of literal text after the last section: the last section.
      FPos = std::max(1, N - 1);
      break;
    }
    FPos = N;
    if (Start + Len >= static_cast<int>(Text().size()) || X < TextLeft + CanvasTextWidth(R) ||
        (IscFormat() && R.size() >= Text().size()))
      break;
  }
  HighlightToken(V);
}

}  // namespace qv
