// Searching a data set: Locate and Lookup with keys over one or several fields, and bookmarks.
#include <cstring>

#include "platform/data/DbInternal.h"
#include "platform/data/RecordStore.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// A null key matches only a null value, and a non-null key never matches a null value. A text
// matcher accepts only a value holding a String (variant index 4), so a bytes or number value
// never matches a text key. Any other key defers to TRecordStore::OrderValues, so a match is
// whatever that ordering calls equal.
bool dbi::TKeyMatcher::Matches(const TDataValue& V) const {
  if (KeyNull) return IsNullValue(V);
  if (IsNullValue(V)) return false;
  if (Text) {
    if (V.index() != 4) return false;
    const String& S = std::get<String>(V);
    // With loPartialKey the stored text only has to begin with the key: key "ab" matches "abc" but
    // not "a".
    if (Partial) return dbi::StartsWithText(S, KeyText, CaseInsensitive);
    // Texts of different lengths can never be equal, so the length check settles those before any
    // character is compared.
    return S.size() == KeyText.size() && dbi::CompareText16(S, KeyText, CaseInsensitive) == 0;
  }
  return TRecordStore::OrderValues(V, KeyValue, false) == 0;  // as the orders compare: NaN is NaN
}

std::vector<dbi::TKeyMatcher> dbi::KeyMatchers(const std::vector<TField*>& Fields, const Variant& KeyValues,
                                               TLocateOptions Options) {
  std::vector<TKeyMatcher> Keys(Fields.size());
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    Variant Key = dbi::LocateKeyAt(KeyValues, Fields.size(), I);
    TKeyMatcher& M = Keys[I];
    M.Field = Fields[I];
    M.KeyNull = Key.IsNull() || Key.IsEmpty();
    M.Text = dbi::IsStringType(M.Field->DataType()) || dbi::IsTextBlobType(M.Field->DataType());
    M.Partial = Options.Contains(loPartialKey) && M.Text;
    M.CaseInsensitive = Options.Contains(loCaseInsensitive);
    if (!M.KeyNull) {
      if (M.Text) M.KeyText = Key.AsString();
      else M.KeyValue = dbi::KeyForField(M.Field, Key);
    }
  }
  return Keys;
}

// Turns a Locate key into the stored kind of the field's values, so that Matches can compare like
// with like. For example, the key "12" on an integer field becomes the integer 12, while "abc"
// raises EConvertError with SInvalidIntegerValue. Date/time fields take a string key through
// TryStrToDateTime and are stored as a double.
TDataValue dbi::KeyForField(TField* F, const Variant& Key) {
  TFieldType T = F->DataType();
  if (dbi::IsIntegerType(T)) {
    if (Key.IsString()) {
      int64_t I;
      if (!TryStrToInt64(Key.AsString(), I))
        throw EConvertError(FmtS(DBConsts::SInvalidIntegerValue, {Key.AsString()}));
      return I;
    }
    if (Key.IsFloat() || Key.VarType() == varDate) {
      // A number no 64-bit integer holds (NaN, an infinity, past the range) equals no integer:
      // it is kept as its text, which no number equals and which orders after every number.
      try {
        return Key.AsInt64();
      } catch (const EVariantTypeCastError&) {
        return Key.AsString();
      }
    }
    // Any other variant kind is converted directly, and a failing conversion propagates to the
    // caller of Locate or Lookup.
    return Key.AsInt64();
  }
  if (dbi::IsFloatType(T)) {
    if (Key.IsString()) {
      double D;
      if (!TryStrToFloat(Key.AsString(), D)) throw EConvertError(FmtS(DBConsts::SInvalidFloatValue, {Key.AsString()}));
      return D;
    }
    return Key.AsDouble();
  }
  if (dbi::IsDateTimeType(T)) {
    if (Key.IsString()) {
      double D;
      if (!TryStrToDateTime(Key.AsString(), D)) throw EConvertError(FmtS(DBConsts::SInvalidDateTime, {Key.AsString()}));
      return D;
    }
    return Key.AsDateTime();
  }
  if (T == ftBoolean) return Key.AsBoolean();
  // Text blob types were handled as text by KeyMatchers before this point, so only binary blobs
  // reach here.
  if (dbi::IsBlobType(T) && !dbi::IsTextBlobType(T)) {
    // A binary field shows its bytes as a text of one character each: such a text is the bytes it
    // stands for. A character past one byte stands for none, and the text itself equals no bytes.
    String S = Key.AsString();
    for (Char C : S)
      if (C > 0xFF) return S;
    // For example, a key of two characters with codes 0x41 and 0x42 becomes the bytes 0x41 0x42.
    return dbi::TextToBytes(S);
  }
  // String, GUID and every type none of the tests above name compare as text.
  return Key.AsString();
}

namespace {

// The bookmark is the raw bytes of the record id in machine byte order, always sizeof(TRecId),
// that is 8 bytes.
TBookmark EncodeBookmark(TRecId Id) {
  TBookmark B(sizeof(TRecId));
  std::memcpy(B.data(), &Id, sizeof(TRecId));
  return B;
}

// Rejects any bookmark that is not exactly 8 bytes long and leaves Id untouched in that case.
bool DecodeBookmark(const TBookmark& B, TRecId& Id) {
  if (B.size() != sizeof(TRecId)) return false;
  std::memcpy(&Id, B.data(), sizeof(TRecId));
  return true;
}

}  // namespace

// With one field, a one-element array (high bound 0) is unwrapped, and any other variant is the
// key itself. With several fields, the key must be an array whose high bound is Count - 1, indexed
// from 0. For example, two fields need an array with high bound 1.
Variant dbi::LocateKeyAt(const Variant& KeyValues, std::size_t Count, std::size_t I) {
  if (Count == 1) return KeyValues.IsArray() && KeyValues.ArrayHighBound() == 0 ? KeyValues[0] : KeyValues;
  if (!KeyValues.IsArray() || KeyValues.ArrayHighBound() != static_cast<int>(Count) - 1)
    throw EVariantError(u"Variant array of " + IntToStr(static_cast<int64_t>(Count)) + u" key values expected");
  return KeyValues[static_cast<int>(I)];
}

// Returns the view position of the first record whose key fields all match, or -1 when none does.
// An empty field list also gives -1.
int TDataSet::InternalLocate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  std::vector<TField*> Fields = GetFieldList(KeyFields);
  if (Fields.empty()) return -1;
  const std::vector<dbi::TKeyMatcher> Keys = dbi::KeyMatchers(Fields, KeyValues, Options);
  bool NeedsRecord = false;  // calculated keys are read through a record buffer
  // A field number of 0 or less marks a field with no stored column, so its value can only be read
  // through a record buffer.
  for (TField* F : Fields) NeedsRecord = NeedsRecord || F->FieldNo() <= 0;
  // The view is counted only up to P + 1 on each step, so the scan never needs the full count. It
  // stops at the first position the view does not reach.
  for (int P = 0; P < InternalViewCountUpTo(P + 1); ++P) {
    TRecId Id = InternalViewRecord(P);
    bool All;
    if (!NeedsRecord) {
      All = true;
      for (const dbi::TKeyMatcher& M : Keys)
        if (!M.Matches(InternalGetValue(Id, M.Field->FieldNo()))) {
          All = false;
          break;
        }
    } else {
      All = EvaluateWithRecord(Id, [&] {
        for (const dbi::TKeyMatcher& M : Keys)
          if (!M.Matches(M.Field->RawValue())) return false;
        return true;
      });
    }
    // The first match wins, so with duplicate keys the record earliest in view order is found.
    if (All) return P;
  }
  return -1;
}

bool TDataSet::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  CheckBrowseMode();
  DoBeforeScroll();
  // BeforeScroll has already fired here even when nothing is found, but AfterScroll fires only
  // when the cursor actually moves.
  int Pos = InternalLocate(KeyFields, KeyValues, Options);
  if (Pos < 0) return false;
  ResyncAt(Pos, true);
  DoAfterScroll();
  return true;
}

// Finds the record without moving the cursor. It returns Null when the data set is closed or no
// record matches. Its search is exact and case-sensitive. The result fields are read from a
// temporary buffer in the dsCalcFields state, so calculated fields are available.
Variant TDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
  if (!Active()) return Null();
  int Pos = InternalLocate(KeyFields, KeyValues, {});
  if (Pos < 0) return Null();
  TRecordBuffer B;
  B.Id = InternalViewRecord(Pos);
  return WithRecordBuffer(dsCalcFields, B, [&] { return FieldValues(ResultFields); });
}

// --- bookmarks ---------------------------------------------------------------------------------
bool TDataSet::BookmarkAvailable() const {
  // A new record has Id -1, so no bookmark is available while one is active.
  return Active() && FActiveRecord >= 0 && FActiveRecord < static_cast<int>(FBuffers.size()) &&
         FBuffers[static_cast<std::size_t>(FActiveRecord)].Id >= 0;
}

TBookmark TDataSet::GetBookmark() const {
  if (!BookmarkAvailable()) return {};
  return EncodeBookmark(FBuffers[static_cast<std::size_t>(FActiveRecord)].Id);
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) const {
  TRecId Id;
  // The bookmark is valid only if it decodes and its record is still in the current view, so a
  // filtered-out record fails.
  return Active() && DecodeBookmark(Bookmark, Id) && InternalViewPos(Id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
  // An empty bookmark returns quietly, before any browse check or scroll event.
  if (Bookmark.empty()) return;
  CheckBrowseMode();
  DoBeforeScroll();
  TRecId Id;
  int Pos = DecodeBookmark(Bookmark, Id) ? InternalViewPos(Id) : -1;
  // A bookmark of the wrong length and a record gone from the view both raise SRecordNotFound,
  // after BeforeScroll has fired.
  if (Pos < 0) DatabaseError(DBConsts::SRecordNotFound, this);
  ResyncAt(Pos, true);
  DoAfterScroll();
}

// Empty bookmarks sort before non-empty ones. Two records both in view compare by view position:
// id 7 at position 3 sorts before id 2 at position 5. Otherwise the ids themselves are compared,
// and a bookmark that fails to decode counts as id 0.
int TDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const {
  if (Bookmark1.empty() || Bookmark2.empty()) {
    if (Bookmark1.empty() && Bookmark2.empty()) return 0;
    return Bookmark1.empty() ? -1 : 1;
  }
  TRecId A = 0, B = 0;
  DecodeBookmark(Bookmark1, A);
  DecodeBookmark(Bookmark2, B);
  int PA = InternalViewPos(A), PB = InternalViewPos(B);
  if (PA >= 0 && PB >= 0) return PA < PB ? -1 : (PA > PB ? 1 : 0);
  return A < B ? -1 : (A > B ? 1 : 0);
}

}  // namespace fmx
