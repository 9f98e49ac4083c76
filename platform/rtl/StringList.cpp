/*
 * Implements TStrings, whose shared behaviour is written only against the virtual storage
 * primitives Get, GetCount, GetObject, Put, PutObject, Insert, Delete and Clear. That behaviour
 * covers adding, moving, searching, name=value access, line, delimited and comma text, encoded
 * loading and saving, and form-file streaming. TStringList supplies those primitives over a vector
 * of string/object items. It adds sorting, binary search and duplicate handling, and it frees
 * objects it owns. Multi-step operations hold a TUpdateGuard. TStringList turns the outermost
 * update and each unbatched change into OnChanging/OnChange events.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TStrings)
QV_REGISTER_CLASS_NOPROPS(TStringList)

// ---------------------------------------------------------------------------------------------
// TStrings
TStrings::~TStrings() {
  // KeepEncoding makes each slot hold either a standard encoding or the list's own copy, so
  // freeing here does not touch an instance the caller passed in.
  TEncoding::FreeEncoding(FEncoding);
  TEncoding::FreeEncoding(FDefaultEncoding);
}

void TStrings::KeepEncoding(TEncoding*& Slot, TEncoding* Value) {
  // Assigning the same pointer again must not free the encoding that is being kept.
  if (Slot == Value) return;
  TEncoding* Kept = Value;
  // A non-standard encoding is replaced by a fresh instance of its code page. The old slot is
  // freed only after the replacement exists.
  if (Value && !TEncoding::IsStandardEncoding(Value)) Kept = TEncoding::GetEncoding(Value->CodePage());
  TEncoding::FreeEncoding(Slot);
  Slot = Kept;
}

void TStrings::Error(const char16_t* Msg, int Data) const { throw EStringListError(Msg, {IntToStr(Data)}); }
void TStrings::Error(const char16_t* Msg) const { throw EStringListError(Msg); }

void TStrings::Put(int Index, const String& S) {
  // The generic Put deletes and reinserts at the same index so the item's object survives.
  // Descendants that store strings directly override it.
  TObject* Obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, Obj);
}

void TStrings::InsertObject(int Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

int TStrings::Add(const String& S) { return AddObject(S, nullptr); }

int TStrings::AddObject(const String& S, TObject* AObject) {
  int Index = GetCount();
  InsertObject(Index, S, AObject);
  return Index;
}

void TStrings::AddStrings(const TStrings* Strings) {
  if (!Strings) return;
  TUpdateGuard G(this);
  // Copies object pointers along with the strings; the objects themselves are shared, not
  // duplicated.
  for (int I = 0; I < Strings->Count(); ++I) AddObject(Strings->Get(I), Strings->GetObject(I));
}

void TStrings::AddStrings(const std::vector<String>& Strings) {
  TUpdateGuard G(this);
  for (const auto& S : Strings) Add(S);
}

int TStrings::AddPair(const String& Name, const String& Value) {
  // With the default separator, AddPair("a", "1") adds "a=1".
  return Add(Name + String(1, FNameValueSeparator) + Value);
}

void TStrings::Exchange(int Index1, int Index2) {
  TUpdateGuard G(this);
  // Both strings and both objects are read before any Put, because each Put replaces an item. Put
  // keeps the old object, which is why PutObject then installs the swapped ones.
  String S1 = Get(Index1), S2 = Get(Index2);
  TObject* O1 = GetObject(Index1);
  TObject* O2 = GetObject(Index2);
  Put(Index1, S2);
  PutObject(Index1, O2);
  Put(Index2, S1);
  PutObject(Index2, O1);
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  TUpdateGuard G(this);
  String S = Get(CurIndex);
  TObject* Obj = GetObject(CurIndex);
  // Without clearing the object first, Delete would free it in a TStringList that owns its
  // objects.
  PutObject(CurIndex, nullptr);  // the object travels with the string, even in owning lists
  Delete(CurIndex);
  InsertObject(NewIndex, S, Obj);
}

int TStrings::IndexOf(const String& S) const {
  for (int I = 0; I < GetCount(); ++I)
    if (CompareStrings(Get(I), S) == 0) return I;
  return -1;
}

int TStrings::IndexOfName(const String& Name) const {
  for (int I = 0; I < GetCount(); ++I) {
    String S = Get(I);
    std::size_t P = S.find(FNameValueSeparator);
    // Only the first separator splits, and lines without one never match. For example, "a=b=c" has
    // the name "a".
    if (P != String::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int I = 0; I < GetCount(); ++I)
    if (GetObject(I) == AObject) return I;
  return -1;
}

bool TStrings::Equals(const TStrings* Strings) const {
  // Strings are compared exactly with !=, not with CompareStrings, and objects are ignored.
  if (!Strings || Strings->Count() != Count()) return false;
  for (int I = 0; I < Count(); ++I)
    if (Get(I) != Strings->Get(I)) return false;
  return true;
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* Src = dynamic_cast<TStrings*>(Source)) {
    // Self-assignment must stop here, because Clear would wipe the source.
    if (Src == this) return;
    TUpdateGuard G(this);
    // Only the text settings are copied; WriteBOM and both encodings stay as they were.
    Clear();
    FDelimiter = Src->FDelimiter;
    FQuoteChar = Src->FQuoteChar;
    FNameValueSeparator = Src->FNameValueSeparator;
    FStrictDelimiter = Src->FStrictDelimiter;
    FLineBreak = Src->FLineBreak;
    FTrailingLineBreak = Src->FTrailingLineBreak;
    AddStrings(Src);
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::BeginUpdate() {
  // SetUpdateState fires only on the 0→1 and 1→0 transitions. An unmatched EndUpdate is ignored.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

String TStrings::Names(int Index) const {
  String S = Get(Index);
  std::size_t P = S.find(FNameValueSeparator);
  return P == String::npos ? String() : S.substr(0, P);
}

String TStrings::Values(const String& Name) const {
  int I = IndexOfName(Name);
  return I < 0 ? String() : ValueFromIndex(I);
}

void TStrings::SetValues(const String& Name, const String& Value) {
  int I = IndexOfName(Name);
  // An empty value deletes the pair. A missing name appends an empty line that Put then fills. For
  // example, SetValues("b", "2") on ["a=1"] gives ["a=1", "b=2"].
  if (!Value.empty()) {
    if (I < 0) I = Add(String());
    Put(I, Name + String(1, FNameValueSeparator) + Value);
  } else if (I >= 0) {
    Delete(I);
  }
}

String TStrings::ValueFromIndex(int Index) const {
  String S = Get(Index);
  std::size_t P = S.find(FNameValueSeparator);
  // The value is everything after the first separator, so "a=b=c" gives "b=c".
  return P == String::npos ? String() : S.substr(P + 1);
}

void TStrings::SetValueFromIndex(int Index, const String& Value) {
  if (!Value.empty()) {
    // A negative index appends a new pair built from an empty name.
    if (Index < 0) Index = Add(String());
    Put(Index, Names(Index) + String(1, FNameValueSeparator) + Value);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

String TStrings::GetTextStr() const {
  String R;
  const int N = GetCount();
  for (int I = 0; I < N; ++I) {
    R += Get(I);
    // Lines a and b with "\n" give "a\nb\n", or "a\nb" when TrailingLineBreak is off. An empty
    // list gives "".
    if (I < N - 1 || FTrailingLineBreak) R += FLineBreak;
  }
  return R;
}

void TStrings::SetTextStr(const String& Value) {
  TUpdateGuard G(this);
  Clear();
  const bool Standard = FLineBreak == u"\n" || FLineBreak == u"\r\n" || FLineBreak == u"\r" || FLineBreak.empty();
  std::size_t I = 0;
  while (I < Value.size()) {
    std::size_t Start = I;
    if (Standard) {
      while (I < Value.size() && Value[I] != u'\r' && Value[I] != u'\n') ++I;
      Add(Value.substr(Start, I - Start));
      // CR LF is consumed as a single break, and a final break adds no empty line. For example,
      // "a\r\n\nb" gives "a", "", "b", while "a\n" gives only "a".
      if (I < Value.size() && Value[I] == u'\r') ++I;
      if (I < Value.size() && Value[I] == u'\n') ++I;
    } else {
      std::size_t P = Value.find(FLineBreak, I);
      if (P == String::npos) P = Value.size();
      Add(Value.substr(Start, P - Start));
      // Any other break splits only at that exact text. For example, with "||", the text "a||b"
      // gives "a" and "b".
      I = P == Value.size() ? P : P + FLineBreak.size();
    }
  }
}

// The base comparison ignores case in the locale-aware way.
int TStrings::CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }

String TStrings::DelimitedText() const {
  const int N = GetCount();
  // A single empty item is written as two quote characters, so reading it back yields one empty
  // item rather than none.
  if (N == 1 && Get(0).empty()) return String(2, FQuoteChar);
  String R;
  for (int I = 0; I < N; ++I) {
    String S = Get(I);
    bool Quote = false;
    for (Char C : S)
      if (C == FQuoteChar || C == FDelimiter || C == 0 || (!FStrictDelimiter && C <= u' ')) {
        Quote = true;
        break;
      }
    if (I > 0) R.push_back(FDelimiter);
    R += Quote ? AnsiQuotedStr(S, FQuoteChar) : S;
  }
  return R;
}

void TStrings::SetDelimitedText(const String& Value) {
  TUpdateGuard G(this);
  Clear();
  const std::size_t N = Value.size();
  // Only characters 1 to 32 count as blanks, and only when not strict; NUL is never skipped.
  auto Blank = [this](Char C) { return !FStrictDelimiter && C >= 1 && C <= u' '; };
  std::size_t P = 0;
  while (P < N && Blank(Value[P])) ++P;
  while (P < N) {
    String S;
    if (Value[P] == FQuoteChar) {
      int Pos1 = static_cast<int>(P) + 1;
      // Pos1 is a 1-based position that the call moves on, and subtracting 1 turns it back into an
      // index.
      S = AnsiExtractQuotedStr(Value, Pos1, FQuoteChar);
      P = static_cast<std::size_t>(Pos1 - 1);
    } else {
      std::size_t Start = P;
      while (P < N && Value[P] != FDelimiter && (FStrictDelimiter || Value[P] > u' ')) ++P;
      S = Value.substr(Start, P - Start);
    }
    Add(S);
    while (P < N && Blank(Value[P])) ++P;
    if (P < N && Value[P] == FDelimiter) {
      // "a," gives "a" and "". A delimiter followed only by blanks, such as non-strict "a, ", adds
      // no empty item, because P + 1 is not N.
      if (P + 1 == N) Add(String());  // a closing delimiter ends with an empty item
      do {
        ++P;
      } while (P < N && Blank(Value[P]));
    }
  }
}

String TStrings::CommaText() const {
  // Reuses DelimitedText with the comma settings by swapping the fields in temporarily and
  // restoring them afterwards.
  auto* Self = const_cast<TStrings*>(this);
  Char D = FDelimiter, Q = FQuoteChar;
  bool Strict = FStrictDelimiter;
  Self->FDelimiter = u',';
  Self->FQuoteChar = u'"';
  Self->FStrictDelimiter = false;
  String R = DelimitedText();
  Self->FDelimiter = D;
  Self->FQuoteChar = Q;
  Self->FStrictDelimiter = Strict;
  return R;
}

void TStrings::SetCommaText(const String& Value) {
  TRestore KeepDelimiter(FDelimiter, u',');
  TRestore KeepQuote(FQuoteChar, u'"');
  TRestore KeepStrict(FStrictDelimiter, false);
  SetDelimitedText(Value);
}

void TStrings::LoadFromStream(TStream* Stream, TEncoding* AEncoding) {
  // Reads from the stream's current position to its end.
  TBytes Buffer = Stream->ReadAllBytes();
  // Fills AEncoding when it is null, from the preamble or else FDefaultEncoding. The result is the
  // number of preamble bytes to skip before decoding.
  int Skip = TEncoding::GetBufferEncoding(Buffer, AEncoding, FDefaultEncoding);
  // Remembered so that a later save without an encoding writes in the same encoding.
  KeepEncoding(FEncoding, AEncoding);
  SetTextStr(AEncoding->GetString(Buffer, Skip, static_cast<int>(Buffer.size()) - Skip));
}

void TStrings::LoadFromFile(const String& FileName, TEncoding* AEncoding) {
  TFileStream F(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&F, AEncoding);
}

void TStrings::SaveToStream(TStream* Stream, TEncoding* AEncoding) const {
  // The encoding is chosen in order: the argument, then the encoding of the last load, then the
  // default.
  if (!AEncoding) AEncoding = FEncoding ? FEncoding : FDefaultEncoding;
  // A preamble is written only when WriteBOM is set and the encoding actually has one.
  if (FWriteBOM) {
    TBytes P = AEncoding->GetPreamble();
    if (!P.empty()) Stream->WriteBuffer(P.data(), static_cast<int64_t>(P.size()));
  }
  TBytes B = AEncoding->GetBytes(GetTextStr());
  if (!B.empty()) Stream->WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
}

void TStrings::SaveToFile(const String& FileName, TEncoding* AEncoding) const {
  TFileStream F(FileName, fmCreate);
  SaveToStream(&F, AEncoding);
}

std::vector<String> TStrings::ToStringArray() const {
  std::vector<String> R;
  for (int I = 0; I < GetCount(); ++I) R.push_back(Get(I));
  return R;
}

bool TStrings::DoWrite(TFiler* Filer) const {
  // For an inherited form, the property is written only when the ancestor is not a TStrings or
  // holds different strings. Otherwise only a non-empty list is written.
  if (Filer->Ancestor()) {
    auto* A = dynamic_cast<TStrings*>(Filer->Ancestor());
    return !A || !Equals(A);
  }
  return GetCount() > 0;
}

void TStrings::ReadData(TReader* Reader) {
  Reader->ReadListBegin();
  {
    // The guard ends before ReadListEnd, so any change notification arrives once all items are in.
    TUpdateGuard G(this);
    Clear();
    while (!Reader->EndOfList()) Add(Reader->ReadString());
  }
  Reader->ReadListEnd();
}

void TStrings::WriteData(TWriter* Writer) const {
  Writer->WriteListBegin();
  for (int I = 0; I < GetCount(); ++I) Writer->WriteString(Get(I));
  Writer->WriteListEnd();
}

void TStrings::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      u"Strings", [this](TReader* R) { ReadData(R); }, [this](TWriter* W) { WriteData(W); }, DoWrite(Filer));
}

// ---------------------------------------------------------------------------------------------
// TStringList
TStringList::~TStringList() {
  // Events are disconnected first, so nothing is notified while the list is torn down.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (auto& It : FList) FreeAndNil(It.Obj);
}

void TStringList::CheckIndex(int Index) const {
  // Valid indexes are 0 to Count-1, and the error carries the bad index.
  if (Index < 0 || Index >= GetCount()) Error(SysConst::SListIndexError, Index);
}

String TStringList::Get(int Index) const {
  CheckIndex(Index);
  return FList[static_cast<std::size_t>(Index)].S;
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return FList[static_cast<std::size_t>(Index)].Obj;
}

void TStringList::Put(int Index, const String& S) {
  // Assigning in place could break a sorted order, so Put is refused on sorted lists. This also
  // applies to SetValues, which calls Put.
  if (FSorted) Error(SysConst::SSortedListError);
  CheckIndex(Index);
  Changing();
  FList[static_cast<std::size_t>(Index)].S = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  FList[static_cast<std::size_t>(Index)].Obj = AObject;
  Changed();
}

// Performs no checks; callers validate the index (InsertObject) or compute it (AddObject).
void TStringList::InsertItem(int Index, const String& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TItem{S, AObject});
  Changed();
}

void TStringList::InsertObject(int Index, const String& S, TObject* AObject) {
  if (FSorted) Error(SysConst::SSortedListError);
  // Index == Count is allowed and appends.
  if (Index < 0 || Index > GetCount()) Error(SysConst::SListIndexError, Index);
  InsertItem(Index, S, AObject);
}

int TStringList::AddObject(const String& S, TObject* AObject) {
  int Index = GetCount();
  // An unsorted list appends. A sorted list inserts at the place Find reports, which under
  // dupAccept lies before any equal items.
  if (FSorted && Find(S, Index)) {
    // dupIgnore answers the existing index without inserting or firing events.
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) Error(SysConst::SDuplicateString);
  }
  InsertItem(Index, S, AObject);
  return Index;
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  TObject* Obj = FList[static_cast<std::size_t>(Index)].Obj;
  FList.erase(FList.begin() + Index);
  // The item is erased before its object is freed, so the list no longer refers to it.
  if (FOwnsObjects) FreeObject(Obj);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (FList.empty()) return;
  Changing();
  std::vector<TItem> Old;
  // The list is already empty while the old objects are freed.
  Old.swap(FList);
  if (FOwnsObjects)
    for (auto& It : Old) FreeAndNil(It.Obj);
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  // Swaps string and object together under one Changing/Changed pair, without going through Put.
  std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
  Changed();
}

int TStringList::IndexOf(const String& S) const {
  // Sorted lists search with Find's binary search.
  if (!FSorted) return TStrings::IndexOf(S);
  int Index;
  return Find(S, Index) ? Index : -1;
}

bool TStringList::Find(const String& S, int& Index) const {
  bool Found = false;
  int L = 0, H = GetCount() - 1;
  while (L <= H) {
    int I = (L + H) / 2;
    int C = CompareStrings(FList[static_cast<std::size_t>(I)].S, S);
    if (C < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (C == 0) {
        Found = true;
        if (FDuplicates != dupAccept) L = I;
      }
    }
  }
  // For ["a","b","c"], Find("b") stops at I = 1 with Index 1. Find("bb") moves L to 2, then H to
  // 1, giving insertion Index 2.
  Index = L;
  return Found;
}

void TStringList::SortBy(const std::function<int(int, int)>& Compare) {
  const std::size_t N = FList.size();
  if (N < 2) return;
  // Merge sort over the original indexes: safe with any comparison, and the list changes only
  // once the order is known.
  std::vector<int> A(N), B(N);
  for (std::size_t I = 0; I < N; ++I) A[I] = static_cast<int>(I);
  for (std::size_t Width = 1; Width < N; Width *= 2) {
    for (std::size_t Lo = 0; Lo < N; Lo += 2 * Width) {
      std::size_t Mid = std::min(Lo + Width, N), Hi = std::min(Lo + 2 * Width, N);
      std::size_t I = Lo, J = Mid, K = Lo;
      while (I < Mid && J < Hi) B[K++] = Compare(A[J], A[I]) < 0 ? A[J++] : A[I++];
      while (I < Mid) B[K++] = A[I++];
      while (J < Hi) B[K++] = A[J++];
    }
    A.swap(B);
  }
  std::vector<TItem> Sorted;
  Sorted.reserve(N);
  for (int I : A) Sorted.push_back(std::move(FList[static_cast<std::size_t>(I)]));
  Changing();
  FList.swap(Sorted);
  Changed();
}

void TStringList::Sort() {
  SortBy([this](int A, int B) {
    // Compares by original index, because FList is not touched until the order is known.
    return CompareStrings(FList[static_cast<std::size_t>(A)].S, FList[static_cast<std::size_t>(B)].S);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  // A null comparison leaves the list as it is.
  if (!Compare) return;
  SortBy([this, &Compare](int A, int B) { return Compare(this, A, B); });
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sorts before setting the flag; switching sorting off keeps the current order.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // Re-sorts, because case sensitivity changes the order.
  if (FSorted) Sort();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::SetUpdateState(bool Updating) {
  // BeginUpdate calls this before incrementing and EndUpdate after decrementing, so UpdateCount is
  // 0 and the events fire.
  if (Updating) Changing();
  else Changed();
}

void TStringList::Changed() {
  // Suppressed while any update is pending.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

}  // namespace fmx
