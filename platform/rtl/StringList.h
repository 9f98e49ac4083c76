// String lists: TStrings, the abstract list of strings with associated objects, its text forms
// (lines, comma and delimited text, name=value pairs), loading and saving with an encoding and
// the form files' "Strings" property; and TStringList, the list that keeps them, optionally
// sorted.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Encoding.h"

namespace fmx {

class TStream;

namespace SysConst {
inline constexpr const char16_t* SDuplicateString = u"String list does not allow duplicates";
inline constexpr const char16_t* SSortedListError = u"Operation not allowed on sorted list";
}  // namespace SysConst

class TStrings : public TPersistent {
  QV_CLASS(TStrings, TPersistent)
  TStrings() = default;
  ~TStrings() override;

  // The storage of a descendant.
  virtual String Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int Index) const { return nullptr; }
  virtual void Put(int Index, const String& S);  // keeps the object
  virtual void PutObject(int Index, TObject* AObject) {}
  virtual void Insert(int Index, const String& S) = 0;
  virtual void InsertObject(int Index, const String& S, TObject* AObject);
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  virtual int Add(const String& S);
  virtual int AddObject(const String& S, TObject* AObject);
  void Append(const String& S) { Add(S); }
  void AddStrings(const TStrings* Strings);
  void AddStrings(const std::vector<String>& Strings);
  int AddPair(const String& Name, const String& Value);
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  // Positions by CompareStrings (ignoring case unless a descendant says otherwise); -1 if none.
  virtual int IndexOf(const String& S) const;
  virtual int IndexOfName(const String& Name) const;
  int IndexOfObject(const TObject* AObject) const;
  // The same strings in the same order.
  bool Equals(const TStrings* Strings) const;
  using TPersistent::Equals;
  // Copies strings, objects and the text settings (delimiter, quote, separators, line break)
  // from another TStrings.
  void Assign(TPersistent* Source) override;
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  int Count() const { return GetCount(); }
  String Strings(int Index) const { return Get(Index); }
  String operator[](int Index) const { return Get(Index); }
  void SetStrings(int Index, const String& S) { Put(Index, S); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

  // Name=value pairs, split at NameValueSeparator.
  String Names(int Index) const;  // "" when the line has no separator
  String Values(const String& Name) const;
  void SetValues(const String& Name, const String& Value);  // "" deletes the pair
  String ValueFromIndex(int Index) const;
  void SetValueFromIndex(int Index, const String& Value);

  // The lines, each followed by LineBreak (the last one too unless TrailingLineBreak is off).
  // Setting splits at CR, LF and CR LF (or at LineBreak when it is something else).
  String Text() const { return GetTextStr(); }
  void SetText(const String& Value) { SetTextStr(Value); }
  // Items joined with "," and quoted with '"' where they hold blanks, commas or quotes.
  String CommaText() const;
  void SetCommaText(const String& Value);
  // Items joined with Delimiter and quoted with QuoteChar where needed; reading splits at
  // Delimiter and, unless StrictDelimiter, at blanks too.
  String DelimitedText() const;
  void SetDelimitedText(const String& Value);

  Char Delimiter() const { return FDelimiter; }
  void SetDelimiter(Char Value) { FDelimiter = Value; }
  Char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(Char Value) { FQuoteChar = Value; }
  Char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char Value) { FNameValueSeparator = Value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
  const String& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& Value) { FLineBreak = Value; }
  bool TrailingLineBreak() const { return FTrailingLineBreak; }
  void SetTrailingLineBreak(bool Value) { FTrailingLineBreak = Value; }
  // Whether saving writes the encoding's preamble (byte-order mark).
  bool WriteBOM() const { return FWriteBOM; }
  void SetWriteBOM(bool Value) { FWriteBOM = Value; }
  // The encoding used when none is given and none was detected (the platform default).
  // An encoding that is not one of the shared standard ones is kept as a copy of the list's own,
  // so the caller may free its instance.
  TEncoding* DefaultEncoding() const { return FDefaultEncoding; }
  void SetDefaultEncoding(TEncoding* Value) { KeepEncoding(FDefaultEncoding, Value ? Value : TEncoding::Default()); }
  // The encoding found by the last load (its preamble, else the default); null before.
  TEncoding* Encoding() const { return FEncoding; }

  // Loading reads from the current position to the end; without an encoding the preamble
  // decides (UTF-8, UTF-16 LE/BE), else DefaultEncoding. Saving without an encoding uses the one
  // of the last load, else DefaultEncoding. A missing file raises EFOpenError.
  void LoadFromFile(const String& FileName, TEncoding* AEncoding = nullptr);
  void LoadFromStream(TStream* Stream, TEncoding* AEncoding = nullptr);
  void SaveToFile(const String& FileName, TEncoding* AEncoding = nullptr) const;
  void SaveToStream(TStream* Stream, TEncoding* AEncoding = nullptr) const;

  std::vector<String> ToStringArray() const;

  // Form files: the lines as "Strings = ('a' 'b')".
  void DefineProperties(TFiler* Filer) override;

 protected:
  virtual String GetTextStr() const;
  virtual void SetTextStr(const String& Value);
  virtual int CompareStrings(const String& S1, const String& S2) const;
  // Called when the first BeginUpdate starts and the last EndUpdate ends.
  virtual void SetUpdateState(bool Updating) {}
  [[noreturn]] void Error(const char16_t* Msg, int Data) const;
  [[noreturn]] void Error(const char16_t* Msg) const;

 private:
  static void KeepEncoding(TEncoding*& Slot, TEncoding* Value);
  void ReadData(TReader* Reader);
  void WriteData(TWriter* Writer) const;
  bool DoWrite(TFiler* Filer) const;

  int FUpdateCount = 0;
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  Char FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
  String FLineBreak = u"\n";
  bool FTrailingLineBreak = true;
  bool FWriteBOM = true;
  TEncoding* FDefaultEncoding = TEncoding::Default();
  TEncoding* FEncoding = nullptr;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };
inline constexpr auto dupIgnore = TDuplicates::dupIgnore;
inline constexpr auto dupAccept = TDuplicates::dupAccept;
inline constexpr auto dupError = TDuplicates::dupError;

class TStringList;
// Compares the items at two indexes of the list: negative, zero or positive.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
  QV_CLASS(TStringList, TStrings)
  TStringList() = default;
  explicit TStringList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  TStringList(TDuplicates ADuplicates, bool ASorted, bool ACaseSensitive)
      : FDuplicates(ADuplicates), FSorted(ASorted), FCaseSensitive(ACaseSensitive) {}
  ~TStringList() override;

  String Get(int Index) const override;
  int GetCount() const override { return static_cast<int>(FList.size()); }
  TObject* GetObject(int Index) const override;
  // Put and Insert raise EStringListError on a sorted list.
  void Put(int Index, const String& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const String& S) override { InsertObject(Index, S, nullptr); }
  void InsertObject(int Index, const String& S, TObject* AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  // On a sorted list Add inserts in order; a duplicate is dropped (dupIgnore, answering the
  // existing index), added (dupAccept) or refused with EStringListError (dupError).
  int AddObject(const String& S, TObject* AObject) override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const String& S) const override;

  // Binary search of a sorted list: true when found; Index is its place or the insertion place.
  virtual bool Find(const String& S, int& Index) const;
  // Stable sorts; the list is unchanged when the comparison raises.
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  // Owned objects are freed when their item is deleted and when the list is cleared or freed.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  // Fired around every change while no update is in progress, and by the outermost
  // BeginUpdate (OnChanging) and EndUpdate (OnChange).
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  int CompareStrings(const String& S1, const String& S2) const override;
  void SetUpdateState(bool Updating) override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct TItem {
    String S;
    TObject* Obj = nullptr;
  };
  void CheckIndex(int Index) const;
  void InsertItem(int Index, const String& S, TObject* AObject);
  void SortBy(const std::function<int(int, int)>& Compare);

  std::vector<TItem> FList;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};

}  // namespace fmx
