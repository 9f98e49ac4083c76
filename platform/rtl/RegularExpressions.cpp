// TRegEx over PCRE2's 16-bit library: patterns and texts stay UTF-16, so PCRE2's offsets are
// the platform's positions minus one.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "platform/rtl/RegularExpressions.h"

#include <pcre2.h>

#include "platform/rtl/SysUtils.h"

namespace fmx {

namespace RegExDetail {

// Owns the compiled PCRE2 code and frees it in its destructor. It is shared, so matches keep the
// pattern alive after the TRegEx is gone. MatchOptions holds per-match flags that are added on
// every pcre2_match call, and CaptureCount sizes the offset vectors.
struct TCompiled {
  pcre2_code* Code = nullptr;
  uint32_t MatchOptions = 0;
  uint32_t CaptureCount = 0;
  ~TCompiled() {
    if (Code) pcre2_code_free(Code);
  }
};

// Holds shared pointers to both the compiled pattern and the subject, so TMatch and TGroup values
// stay valid after the TRegEx and the caller's string are gone. OVector offsets are 0-based
// code-unit positions.
struct TMatchData {
  std::shared_ptr<const TCompiled> Re;
  std::shared_ptr<const String> Subject;
  bool Success = false;
  std::vector<PCRE2_SIZE> OVector;  // start and end of each group
};

}  // namespace RegExDetail

using namespace RegExDetail;

namespace {

// String holds UTF-16 code units, which is the 16-bit PCRE2 unit type.
PCRE2_SPTR Ptr(const String& S) { return reinterpret_cast<PCRE2_SPTR>(S.data()); }

String ErrorText(int Code) {
  PCRE2_UCHAR Buf[256];
  int N = pcre2_get_error_message(Code, Buf, 256);
  // A negative N means PCRE2 has no message for the code. Otherwise N is the message length in
  // code units.
  return N < 0 ? String(u"unknown error") : String(reinterpret_cast<const char16_t*>(Buf), static_cast<std::size_t>(N));
}

// One search from Start; after an empty match at Start the search first tries a non-empty
// match there, then moves on by one character.
std::shared_ptr<const TMatchData> Exec(const std::shared_ptr<const TCompiled>& Re,
                                       const std::shared_ptr<const String>& Subject, PCRE2_SIZE Start,
                                       bool AfterEmpty) {
  auto R = std::make_shared<TMatchData>();
  R->Re = Re;
  R->Subject = Subject;
  const String& S = *Subject;
  // A start past the end yields an unsuccessful result rather than an exception.
  if (Start > S.size()) return R;
  // The match data is freed on every path, including before the error is raised.
  pcre2_match_data* MD = pcre2_match_data_create_from_pattern(Re->Code, nullptr);
  if (!MD) throw EOutOfMemory(u"Out of memory");
  auto Run = [&](PCRE2_SIZE From, uint32_t Extra) {
    return pcre2_match(Re->Code, Ptr(S), S.size(), From, Re->MatchOptions | Extra, MD, nullptr);
  };
  int Rc;
  // This keeps the search from returning the same empty match forever. For "a*" on "ba", the first
  // match is empty at 0. The anchored non-empty try at 0 fails on "b", so the search resumes at 1
  // and finds "a". The next search starts normally at 2 and finds an empty match there. The call
  // after that is at the end and returns no match.
  if (AfterEmpty) {
    Rc = Run(Start, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
    if (Rc == PCRE2_ERROR_NOMATCH) {
      if (Start >= S.size()) {
        pcre2_match_data_free(MD);
        return R;
      }
      PCRE2_SIZE Next = Start + 1;
      // Steps over a whole surrogate pair, so a search never starts between its halves.
      if (Next < S.size() && S[Start] >= 0xD800 && S[Start] <= 0xDBFF && S[Next] >= 0xDC00 && S[Next] <= 0xDFFF) ++Next;
      Rc = Run(Next, 0);
    }
  } else {
    Rc = Run(Start, 0);
  }
  if (Rc >= 0) {
    R->Success = true;
    PCRE2_SIZE* OV = pcre2_get_ovector_pointer(MD);
    // Copies 2*(CaptureCount+1) offsets: a start and an end for the whole match and for each
    // group.
    R->OVector.assign(OV, OV + 2 * (Re->CaptureCount + 1));
  }
  pcre2_match_data_free(MD);
  if (Rc < 0 && Rc != PCRE2_ERROR_NOMATCH)
    throw ERegularExpressionError(u"Error matching the regular expression: " + ErrorText(Rc));
  return R;
}

TGroup GroupOf(const TMatchData& D, uint32_t I) {
  // An index past the capture count, or a group that did not take part, gives a default TGroup
  // with Success false and Index 0. A pair whose end lies before its start is treated the same
  // way.
  if (!D.Success || I > D.Re->CaptureCount) return TGroup();
  PCRE2_SIZE B = D.OVector[2 * I], E = D.OVector[2 * I + 1];
  if (B == PCRE2_UNSET || E < B) return TGroup();
  // Converts the 0-based offset to the 1-based Index. A group at offset 3 has Index 4.
  return TGroup(true, static_cast<int>(B) + 1, static_cast<int>(E - B), D.Subject->substr(B, E - B));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
int TGroupCollection::Count() const {
  // A failed or empty match has 0 groups; otherwise the count is the captures plus group 0.
  return FData && FData->Success ? static_cast<int>(FData->Re->CaptureCount) + 1 : 0;
}

TGroup TGroupCollection::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  return GroupOf(*FData, static_cast<uint32_t>(Index));
}

TGroup TGroupCollection::Item(const String& Name) const {
  // The name is resolved by PCRE2. An unknown name, or a match without data, raises.
  int N = FData ? pcre2_substring_number_from_name(FData->Re->Code, Ptr(Name)) : PCRE2_ERROR_NOSUBSTRING;
  if (N < 0) throw ERegularExpressionError(u"Invalid group name " + Name);
  return GroupOf(*FData, static_cast<uint32_t>(N));
}

bool TMatch::Success() const { return FData && FData->Success; }
int TMatch::Index() const { return Success() ? static_cast<int>(FData->OVector[0]) + 1 : 0; }
int TMatch::Length() const { return Success() ? static_cast<int>(FData->OVector[1] - FData->OVector[0]) : 0; }
String TMatch::Value() const { return Success() ? GroupOf(*FData, 0).Value() : String(); }

TMatch TMatch::NextMatch() const {
  if (!Success()) return TMatch();
  PCRE2_SIZE End = FData->OVector[1];
  // Resumes at the previous end and passes AfterEmpty when the previous match was empty, which
  // makes Exec step forward.
  return TMatch(Exec(FData->Re, FData->Subject, End, FData->OVector[0] == End));
}

const TMatch& TMatchCollection::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  return FItems[static_cast<std::size_t>(Index)];
}

// ---------------------------------------------------------------------------------------------
TRegEx::TRegEx(const String& Pattern, TRegExOptions Options) {
  auto C = std::make_shared<TCompiled>();
  // PCRE2_UTF reads surrogate pairs as single characters. PCRE2_MATCH_INVALID_UTF lets subjects
  // with unpaired surrogates be searched instead of rejected.
  uint32_t Flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (Options.Contains(roIgnoreCase)) Flags |= PCRE2_CASELESS;
  if (Options.Contains(roMultiLine)) Flags |= PCRE2_MULTILINE;
  if (Options.Contains(roSingleLine)) Flags |= PCRE2_DOTALL;
  if (Options.Contains(roExplicitCapture)) Flags |= PCRE2_NO_AUTO_CAPTURE;
  if (Options.Contains(roIgnorePatternSpace)) Flags |= PCRE2_EXTENDED;
  // roNotEmpty is applied on each match, not at compile time.
  if (Options.Contains(roNotEmpty)) C->MatchOptions |= PCRE2_NOTEMPTY;
  int Err = 0;
  PCRE2_SIZE Offset = 0;
  C->Code = pcre2_compile(Ptr(Pattern), Pattern.size(), Flags, &Err, &Offset, nullptr);
  if (!C->Code)
    throw ERegularExpressionError(u"Error in regular expression at offset " + IntToStr(static_cast<int64_t>(Offset)) +
                                  u": " + ErrorText(Err));
  pcre2_pattern_info(C->Code, PCRE2_INFO_CAPTURECOUNT, &C->CaptureCount);
  FCompiled = C;
}

const TCompiled& TRegEx::Compiled() const {
  if (!FCompiled) throw ERegularExpressionError(u"Regular expression not compiled");
  return *FCompiled;
}

bool TRegEx::IsMatch(const String& Input) const { return Match(Input).Success(); }
bool TRegEx::IsMatch(const String& Input, int StartPos) const { return Match(Input, StartPos).Success(); }
TMatch TRegEx::Match(const String& Input) const { return Match(Input, 1); }

TMatch TRegEx::Match(const String& Input, int StartPos) const {
  // Called only for its check: a default-constructed TRegEx raises here. A StartPos below 1 is
  // treated as 1.
  Compiled();
  if (StartPos < 1) StartPos = 1;
  // The input is copied into a shared string that the match results own.
  return TMatch(Exec(FCompiled, std::make_shared<const String>(Input), static_cast<PCRE2_SIZE>(StartPos - 1), false));
}

TMatchCollection TRegEx::Matches(const String& Input) const {
  std::vector<TMatch> Items;
  for (TMatch M = Match(Input); M.Success(); M = M.NextMatch()) Items.push_back(M);
  return TMatchCollection(std::move(Items));
}

String TRegEx::Replace(const String& Input, const TMatchEvaluator& Evaluator, int Count) const {
  String R;
  std::size_t Last = 0;
  int Done = 0;
  // A negative Count replaces every match, and a Count of 0 replaces none. The text between
  // matches is copied as is. An empty Evaluator deletes each match.
  for (TMatch M = Match(Input); M.Success() && (Count < 0 || Done < Count); M = M.NextMatch(), ++Done) {
    std::size_t B = static_cast<std::size_t>(M.Index() - 1);
    R.append(Input, Last, B - Last);
    R += Evaluator ? Evaluator(M) : String();
    Last = B + static_cast<std::size_t>(M.Length());
  }
  R.append(Input, Last, String::npos);
  return R;
}

String TRegEx::Replace(const String& Input, const String& Replacement, int Count) const {
  // Expands the replacement per match. A single digit follows $ or \, so "$12" gives group 1
  // followed by "2". Group numbers at or past the count give nothing. An unterminated "${" is
  // copied literally.
  return Replace(
      Input,
      [&Replacement](const TMatch& M) {
        TGroupCollection G = M.Groups();
        String Out;
        for (std::size_t I = 0; I < Replacement.size(); ++I) {
          Char C = Replacement[I];
          Char Next = I + 1 < Replacement.size() ? Replacement[I + 1] : 0;
          if (C == u'$' && Next == u'$') {
            Out.push_back(u'$');
            ++I;
          } else if ((C == u'$' || C == u'\\') && Next >= u'0' && Next <= u'9') {
            int N = Next - u'0';
            ++I;
            if (N < G.Count()) Out += G[N].Value();
          } else if (C == u'$' && Next == u'{') {
            std::size_t E = Replacement.find(u'}', I + 2);
            if (E == String::npos) {
              Out.push_back(C);
              continue;
            }
            String Name = Replacement.substr(I + 2, E - I - 2);
            int N;
            // Inside braces the number may have several digits, as in ${12}. A name that is not a
            // number goes to G[Name], which raises when the pattern has no such group.
            Out += TryStrToInt(Name, N) ? (N >= 0 && N < G.Count() ? G[N].Value() : String()) : G[Name].Value();
            I = E;
          } else if (C == u'\\' && Next == u'\\') {
            Out.push_back(u'\\');
            ++I;
          } else {
            Out.push_back(C);
          }
        }
        return Out;
      },
      Count);
}

std::vector<String> TRegEx::Split(const String& Input, int Count) const {
  std::vector<String> R;
  std::size_t Last = 0;
  for (TMatch M = Match(Input); M.Success(); M = M.NextMatch()) {
    // Stops before the Count-th piece, so the rest of the input forms the last piece. With "," and
    // Count 2, "a,b,c" gives "a" and "b,c".
    if (Count > 0 && static_cast<int>(R.size()) + 1 >= Count) break;
    std::size_t B = static_cast<std::size_t>(M.Index() - 1);
    // Empty matches at the very start or end are skipped, so they add no empty first or last
    // piece.
    if (M.Length() == 0 && (B == 0 || B == Input.size())) continue;
    R.push_back(Input.substr(Last, B - Last));
    Last = B + static_cast<std::size_t>(M.Length());
  }
  // The final piece is always added, so input without a match gives a single element holding all
  // of it.
  R.push_back(Input.substr(Last));
  return R;
}

// The static forms compile the pattern anew on every call.
bool TRegEx::IsMatch(const String& Input, const String& Pattern, TRegExOptions Options) {
  return TRegEx(Pattern, Options).IsMatch(Input);
}

TMatch TRegEx::Match(const String& Input, const String& Pattern, TRegExOptions Options) {
  return TRegEx(Pattern, Options).Match(Input);
}

TMatchCollection TRegEx::Matches(const String& Input, const String& Pattern, TRegExOptions Options) {
  return TRegEx(Pattern, Options).Matches(Input);
}

String TRegEx::Replace(const String& Input, const String& Pattern, const String& Replacement, TRegExOptions Options) {
  return TRegEx(Pattern, Options).Replace(Input, Replacement);
}

String TRegEx::Escape(const String& Str, bool UseWildCards) {
  String R;
  for (Char C : Str) {
    // With wildcards, "a*.txt" becomes "a.*\.txt". Without them, "*" and "?" are escaped like the
    // other special characters.
    if (UseWildCards && C == u'*') {
      R += u".*";
    } else if (UseWildCards && C == u'?') {
      R.push_back(u'.');
    } else {
      if (String(u"\\^$.|?*+()[]{}").find(C) != String::npos) R.push_back(u'\\');
      R.push_back(C);
    }
  }
  return R;
}

}  // namespace fmx
