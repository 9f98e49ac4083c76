// Regular expressions (Perl syntax, through PCRE2 in UTF-16 mode): TRegEx with its matches and
// groups. Positions are 1-based UTF-16 indexes as the platform gives them.
#pragma once

#include <memory>

#include "platform/rtl/System.h"

namespace fmx {

QV_EXCEPTION_CLASS(ERegularExpressionError, Exception);

enum class TRegExOption {
  roNone,
  roIgnoreCase,
  roMultiLine,
  roExplicitCapture,
  roCompiled,
  roSingleLine,
  roIgnorePatternSpace,
  roNotEmpty
};
using TRegExOptions = TSet<TRegExOption, 16>;
inline constexpr auto roNone = TRegExOption::roNone;
inline constexpr auto roIgnoreCase = TRegExOption::roIgnoreCase;
inline constexpr auto roMultiLine = TRegExOption::roMultiLine;
inline constexpr auto roExplicitCapture = TRegExOption::roExplicitCapture;
inline constexpr auto roCompiled = TRegExOption::roCompiled;
inline constexpr auto roSingleLine = TRegExOption::roSingleLine;
inline constexpr auto roIgnorePatternSpace = TRegExOption::roIgnorePatternSpace;
inline constexpr auto roNotEmpty = TRegExOption::roNotEmpty;

namespace RegExDetail {
struct TCompiled;
struct TMatchData;
}  // namespace RegExDetail

class TGroup {
 public:
  TGroup() = default;
  TGroup(bool ASuccess, int AIndex, int ALength, String AValue)
      : FSuccess(ASuccess), FIndex(AIndex), FLength(ALength), FValue(std::move(AValue)) {}
  bool Success() const { return FSuccess; }
  int Index() const { return FIndex; }  // 1-based; 0 when the group did not take part
  int Length() const { return FLength; }
  const String& Value() const { return FValue; }

 private:
  bool FSuccess = false;
  int FIndex = 0;
  int FLength = 0;
  String FValue;
};

class TGroupCollection {
 public:
  explicit TGroupCollection(std::shared_ptr<const RegExDetail::TMatchData> AData) : FData(std::move(AData)) {}
  // Group 0 is the whole match, then the capturing groups in order.
  int Count() const;
  TGroup Item(int Index) const;           // EArgumentOutOfRangeException outside 0..Count-1
  TGroup Item(const String& Name) const;  // ERegularExpressionError "Invalid group name ..."
  TGroup operator[](int Index) const { return Item(Index); }
  TGroup operator[](const String& Name) const { return Item(Name); }

 private:
  std::shared_ptr<const RegExDetail::TMatchData> FData;
};

class TMatch {
 public:
  TMatch() = default;
  explicit TMatch(std::shared_ptr<const RegExDetail::TMatchData> AData) : FData(std::move(AData)) {}
  bool Success() const;
  int Index() const;  // 1-based
  int Length() const;
  String Value() const;
  TGroupCollection Groups() const { return TGroupCollection(FData); }
  // The next match in the same text (an unsuccessful match when there is none).
  TMatch NextMatch() const;

 private:
  std::shared_ptr<const RegExDetail::TMatchData> FData;
};

class TMatchCollection {
 public:
  explicit TMatchCollection(std::vector<TMatch> AItems) : FItems(std::move(AItems)) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  const TMatch& Item(int Index) const;  // EArgumentOutOfRangeException outside 0..Count-1
  const TMatch& operator[](int Index) const { return Item(Index); }
  std::vector<TMatch>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TMatch>::const_iterator end() const { return FItems.end(); }

 private:
  std::vector<TMatch> FItems;
};

using TMatchEvaluator = std::function<String(const TMatch& Match)>;

class TRegEx {
 public:
  TRegEx() = default;
  // Compiles Pattern; an invalid one raises ERegularExpressionError with PCRE2's message:
  // "Error in regular expression at offset N: <reason>".
  explicit TRegEx(const String& Pattern, TRegExOptions Options = {});
  static TRegEx Create(const String& Pattern, TRegExOptions Options = {}) { return TRegEx(Pattern, Options); }

  bool IsMatch(const String& Input) const;
  bool IsMatch(const String& Input, int StartPos) const;
  TMatch Match(const String& Input) const;
  TMatch Match(const String& Input, int StartPos) const;
  TMatchCollection Matches(const String& Input) const;
  // Replacement text: $n, ${n}, ${name} and \n stand for groups, $$ for "$".
  String Replace(const String& Input, const String& Replacement, int Count = -1) const;
  String Replace(const String& Input, const TMatchEvaluator& Evaluator, int Count = -1) const;
  // The texts between the matches (at most Count parts when Count > 0).
  std::vector<String> Split(const String& Input, int Count = 0) const;

  static bool IsMatch(const String& Input, const String& Pattern, TRegExOptions Options = {});
  static TMatch Match(const String& Input, const String& Pattern, TRegExOptions Options = {});
  static TMatchCollection Matches(const String& Input, const String& Pattern, TRegExOptions Options = {});
  static String Replace(const String& Input, const String& Pattern, const String& Replacement,
                        TRegExOptions Options = {});
  // Str with the pattern's special characters escaped; with UseWildCards "*" and "?" become
  // ".*" and ".".
  static String Escape(const String& Str, bool UseWildCards = false);

 private:
  const RegExDetail::TCompiled& Compiled() const;
  std::shared_ptr<const RegExDetail::TCompiled> FCompiled;
};

}  // namespace fmx
