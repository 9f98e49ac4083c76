// TRecordStore: the records of an in-memory data set, stored by field type. Each record is one
// run of bytes in a shared arena. Values of a fixed width come first, each at the same place in
// every record: floats as a tag byte and 8 bytes, booleans as one byte. The other values follow
// one after the other, in column order: integers as variable-length numbers, texts as a length
// and their characters (one byte each when every character fits in one, else two), values of
// other kinds by number into a side table; a null among them takes one byte. A record is found
// through one 32-bit offset; a deleted record points at a shared run of nulls. Comparisons read
// the runs directly.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/data/DB.h"
#include "platform/data/Chunks.h"
#include "platform/data/Varint.h"
#include "platform/rtl/Guards.h"

namespace fmx {

class TRecordStore {
 public:
  enum class TKind : uint8_t { Int, Float, Bool, Text, Any };
  static TKind KindOf(TFieldType T);
  // A text in place: one byte a character, or two (low byte first) when Wide.
  struct TText {
    const uint8_t* P = nullptr;
    std::size_t Len = 0;
    bool Wide = false;
    Char At(std::size_t I) const {
      if (!Wide) return P[I];
      return static_cast<Char>(P[2 * I] | (P[2 * I + 1] << 8));
    }
  };
  // Hears of every record stored, changed or dropped, so that a structure built over the values
  // (a lookup by key) follows them whichever way they change.
  class TWatcher {
   public:
    virtual void Stored(TRecId Id) = 0;   // a new record, or new values in place
    virtual void Leaving(TRecId Id) = 0;  // the record's values are about to change or go
    virtual void Cleared() = 0;           // every record went

   protected:
    ~TWatcher() = default;
  };
  void SetWatcher(TWatcher* W) { FWatcher = W; }
  // Changes with every new set of columns or change of a column's kind, never repeating across
  // stores: what was worked out from the kinds holds while it stays.
  uint64_t LayoutStamp() const { return FStamp; }

  // New columns: drops every record.
  void SetColumns(std::vector<TKind> Kinds);
  std::size_t ColumnCount() const { return FKinds.size(); }
  TKind ColumnKind(std::size_t Col) const { return FKinds[Col]; }
  std::size_t Count() const { return FOffsets.size(); }
  // Whether a record and a 1-based column number lie within the store.
  bool Holds(TRecId Id, int ColumnNo) const {  // (negative numbers turn large unsigned)
    return static_cast<std::size_t>(Id) < FOffsets.size() &&
           static_cast<std::size_t>(static_cast<unsigned>(ColumnNo) - 1u) < FKinds.size();
  }
  void Clear() { SetColumns(FKinds); }

  TRecId Add(const std::vector<TDataValue>& Values);
  // A new record value by value, column after column, for readers that hold the values in their
  // own form (a query's row): no row of values is made. Each Put takes the next column.
  void BeginRow() {
    FScratchLen = 0;
    FRowCol = 0;
    FRowInArena = false;
    FRow = FScratch.data();
    FRowRoom = FScratch.size();
    HoldFixed();
  }
  // The same for a new record written straight into the arena's free room (a row longer than
  // that room continues in the scratch run).
  void BeginNewRow() {
    FScratchLen = 0;
    FRowCol = 0;
    FRowInArena = true;
    FSeenId = -1;  // making room may move the arena's last block
    FRow = FArena.Reserve(NewRowRoom, FRowOff);
    FRowRoom = NewRowRoom;
    HoldFixed();
  }
  void PutNull() {
    const int32_t At = FPlace[FRowCol];
    if (At >= 0) {
      std::memset(FRow + At, 0, FixedWidth(FKinds[FRowCol]));
    } else {
      *ScratchRoom(1) = 0;
      ++FScratchLen;
    }
    ++FRowCol;
  }
  void PutInt(int64_t V) {  // an integer column
    QV_ASSERT(FKinds[FRowCol] == TKind::Int, "an integer for a column of another kind");
    uint8_t* P = ScratchRoom(varint::Max);
    FScratchLen += static_cast<std::size_t>(varint::PutInt(P, V) - P);
    ++FRowCol;
  }
  void PutFloat(double V) {  // a float column
    QV_ASSERT(FKinds[FRowCol] == TKind::Float, "a float for a column of another kind");
    uint8_t* P = FRow + FPlace[FRowCol];
    P[0] = 1;
    std::memcpy(P + 1, &V, 8);
    ++FRowCol;
  }
  void PutText(const uint8_t* Narrow, std::size_t N) {  // a text column: characters below 256
    QV_ASSERT(FKinds[FRowCol] == TKind::Text, "a text for a column of another kind");
    uint8_t* P = ScratchRoom(varint::Max + N);
    uint8_t* E = varint::Put64(P, (static_cast<uint64_t>(N) << 1) + 1);
    CopyShort(E, Narrow, N);
    FScratchLen += static_cast<std::size_t>(E - P) + N;
    ++FRowCol;
  }
  bool PutValue(const TDataValue& V);  // false: the column holds another kind
  TRecId EndRow() {                    // the record stored; columns not put are null
    while (FRowCol < FKinds.size()) PutNull();
    // A new record: its run goes at the arena's end, which may move the arena's last block.
    FSeenId = -1;
    uint64_t Off;
    if (FRowInArena && FScratchLen) {  // written in place: it only needs keeping
      Off = FRowOff;
      FArena.Commit(FScratchLen);
    } else {
      Off = FArena.Append(FRow, FScratchLen);
    }
    FRowInArena = false;
    if ((Off >> 32) || !FHigh.empty()) KeepHigh(Off);
    FOffsets.push_back(static_cast<uint32_t>(Off));
    const auto Id = static_cast<TRecId>(FOffsets.size() - 1);
    if (FWatcher) FWatcher->Stored(Id);
    return Id;
  }
  void Set(TRecId Id, const std::vector<TDataValue>& Values);
  void Release(TRecId Id);  // a deleted record: its values and side values go
  std::vector<TDataValue> Row(TRecId Id) const;
  // The value into Out (keeping Out's text capacity where it can).
  void Get(TRecId Id, std::size_t Col, TDataValue& Out) const;
  bool IsNull(TRecId Id, std::size_t Col) const;
  // A value of the column's own kind without making a value: false when the column holds
  // another kind (Null set for a null).
  bool ReadInt(TRecId Id, std::size_t Col, int64_t& V, bool& Null) const {
    if (FKinds[Col] != TKind::Int) return false;
    const uint8_t* P = ValueOf(Id, Col);
    Null = *P == 0;
    if (!Null) V = varint::GetInt(P);
    return true;
  }
  bool ReadFloat(TRecId Id, std::size_t Col, double& V, bool& Null) const {
    if (FKinds[Col] != TKind::Float) return false;
    const uint8_t* P = ValueOf(Id, Col);
    Null = *P == 0;
    if (!Null) std::memcpy(&V, P + 1, sizeof V);
    return true;
  }
  bool IsText(std::size_t Col) const { return FKinds[Col] == TKind::Text; }
  // A text column's value in place: false for null.
  bool ReadText(TRecId Id, std::size_t Col, TText& T) const {
    QV_ASSERT(FKinds[Col] == TKind::Text, "a text read from a column of another kind");
    return TextAt(ValueOf(Id, Col), T);
  }
  bool ReadBool(TRecId Id, std::size_t Col, bool& V) const {  // a boolean column: false for null
    QV_ASSERT(FKinds[Col] == TKind::Bool, "a boolean read from a column of another kind");
    const uint8_t B = *ValueOf(Id, Col);
    V = B == 2;
    return B != 0;
  }
  // A hash of a stored value that every equal value shares: numbers by value (-0 as 0, every NaN
  // as one), texts by their characters whatever their width (upper-cased when CaseInsensitive),
  // null as one value. False for values of kind Any, which may equal values of other hashes.
  bool Hash(TRecId Id, std::size_t Col, bool CaseInsensitive, uint64_t& H) const;
  // The same for a value of the column's kind K (or null), as a key to look for.
  static bool HashValue(const TDataValue& V, TKind K, bool CaseInsensitive, uint64_t& H);
  String TextOf(TRecId Id, std::size_t Col) const {  // of a text column: empty for null
    TText T;
    if (!TextAt(ValueOf(Id, Col), T)) return String();
    if (T.Wide) return WideText(T);
    String V(T.Len, Char(0));
    Widen(V.data(), T.P, T.Len);
    return V;
  }
  // A text value appended to To: false (and nothing appended) when the value is null or no text.
  bool AppendText(TRecId Id, std::size_t Col, String& To) const;
  // The length of a text value, 0 for null or no text.
  std::size_t TextLength(TRecId Id, std::size_t Col) const;
  // Up to N characters of a text value from From into Out (upper-cased when Upper): answers how
  // many, or -1 for null or no text.
  long TextSlice(TRecId Id, std::size_t Col, std::size_t From, std::size_t N, bool Upper, Char* Out) const;
  // A text value against Ref's first N characters (upper-cased when Upper; Ref already is): Common
  // becomes the length of the prefix they share (at most N). Answers the text's length, or -1 for
  // null or no text.
  long CommonPrefix(TRecId Id, std::size_t Col, const Char* Ref, std::size_t N, bool Upper, std::size_t& Common) const;
  // The order of stored values (OrderValues).
  int Compare(TRecId A, TRecId B, std::size_t Col, bool CaseInsensitive) const;
  int CompareTo(TRecId Id, std::size_t Col, const TDataValue& V, bool CaseInsensitive) const;
  // The order of orders and searches: dbi::CompareValues', except that NaN is a value of its
  // own, equal to NaN and above every number (which CompareValues holds it equal to).
  static int OrderValues(const TDataValue& A, const TDataValue& B, bool CaseInsensitive);
  // The same order of two floats: NaN equal to NaN and above every number, so that an order
  // holding it is one order and every search (and filter) finds it in one place.
  static int OrderFloats(double X, double Y) {
    if (X < Y) return -1;
    if (Y < X) return 1;
    if (X == Y) return 0;
    return std::isnan(X) ? (std::isnan(Y) ? 0 : 1) : -1;  // unordered: one of them is NaN
  }
  std::size_t MemoryBytes() const;
  // Hints that a record will be read soon: its offset, or (its offset read) its run, into the
  // cache. Ids out of range are ignored.
  void PrefetchOffset(uint32_t Id) const {
    if (Id < FOffsets.size()) Prefetch(&FOffsets[Id]);
  }
  void PrefetchRun(uint32_t Id) const {
    if (Id < FOffsets.size() && FHigh.empty()) Prefetch(FArena.At(FOffsets[Id]));
  }

 private:
  // The cache line holding P into the cache. GCC counts __builtin_prefetch as no effect at all: a
  // function that only prefetches passes for pure, and a call to it that is not inlined early is
  // dropped, prefetch and all. So the instruction is written out where the machine has one.
  static void Prefetch(const void* P) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" ::"m"(*static_cast<const char*>(P)));
#else
    __builtin_prefetch(P);
#endif
  }
  uint64_t OffsetOf(TRecId Id) const {
    auto I = static_cast<std::size_t>(Id);
    QV_ASSERT(I < FOffsets.size(), "a record id outside the store");
    return FHigh.empty() ? FOffsets[I] : (FOffsets[I] | static_cast<uint64_t>(FHigh[I]) << 32);
  }
  void SetOffset(TRecId Id, uint64_t Off);
  void KeepHigh(uint64_t Off);  // the bits above 32 of a new record's offset
  std::size_t RunLength(const uint8_t* Run) const;
  const uint8_t* RecordOf(TRecId Id) const { return FArena.At(OffsetOf(Id)); }
  // The start of the column's value. Fields of one record are read one after the other: the
  // starts of its values of varying width are found once, as far as a field asks.
  [[gnu::always_inline]] const uint8_t* ValueOf(TRecId Id, std::size_t Col) const {
    QV_ASSERT(Col < FKinds.size(), "a column outside the store");
    const int32_t At = FPlace[Col];
    if (Id != FSeenId) {
      if (At < -1) return Reach(Id, static_cast<std::size_t>(-At - 1));
      FSeenId = Id;
      FSeenRun = RecordOf(Id);
      FSeenUpTo = 1;  // the first value of varying width follows the fixed ones
    } else if (At < -1 && static_cast<std::size_t>(-At - 1) >= FSeenUpTo) {
      return Reach(Id, static_cast<std::size_t>(-At - 1));
    }
    return FSeenRun + (At >= 0 ? static_cast<std::size_t>(At) : FSeenStarts[static_cast<std::size_t>(-At - 1)]);
  }
  // The start of the Rank-th value of varying width.
  const uint8_t* Reach(TRecId Id, std::size_t Rank) const;
  const uint8_t* WalkTo(TRecId Id, std::size_t Col) const;  // the same, for comparisons: no cache
  // Past a value of varying width.
  static const uint8_t* Skip(const uint8_t* P, TKind K);
  // Bytes a value of fixed width takes: a float's tag and 8 bytes, a boolean's one.
  static constexpr std::size_t FixedWidth(TKind K) { return K == TKind::Float ? 9 : 1; }
  // Places the columns by their kinds.
  void Lay();
  // Room for the fixed values at the start of a new run.
  void HoldFixed() {
    if (!FFixedBytes) return;
    ScratchRoom(FFixedBytes);
    FScratchLen = FFixedBytes;
  }
  std::size_t NullRunLength() const { return FFixedBytes + FVarCols.size(); }
  bool TextAt(const uint8_t* P, TText& T) const {  // false for null
    if (*P == 0) return false;
    uint64_t H;
    T.P = varint::Get64(P, H);
    auto N = static_cast<std::size_t>(H - 1);
    T.Len = N >> 1;
    T.Wide = N & 1;
    return true;
  }
  static String WideText(const TText& T);
  void Encode(const std::vector<TDataValue>& Values);  // into FScratch
  // Characters of one byte each into D, widened: eight at a time where the machine has 16-byte
  // registers (the last eight overlapping what went before).
  static void Widen(Char* D, const uint8_t* S, std::size_t N) {
#if defined(__SSE2__)
    if (N >= 8) {
      const __m128i Zero = _mm_setzero_si128();
      for (std::size_t K = 0; K + 8 < N; K += 8) {
        const __m128i B = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(S + K));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + K), _mm_unpacklo_epi8(B, Zero));
      }
      const __m128i B = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(S + N - 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(D + N - 8), _mm_unpacklo_epi8(B, Zero));
      return;
    }
#endif
    for (std::size_t I = 0; I < N; ++I) D[I] = S[I];
  }
  // A copy that keeps short texts (the common case) out of the library call.
  static void CopyShort(uint8_t* D, const uint8_t* S, std::size_t N) {
    uint64_t A, B;
    if (N >= 8 && N <= 16) {  // two words, overlapping in the middle
      std::memcpy(&A, S, 8);
      std::memcpy(&B, S + N - 8, 8);
      std::memcpy(D, &A, 8);
      std::memcpy(D + N - 8, &B, 8);
    } else if (N > 16) {
      std::memcpy(D, S, N);
    } else {
      for (std::size_t I = 0; I < N; ++I) D[I] = S[I];
    }
  }
  uint8_t* ScratchRoom(std::size_t N) {  // room for N more bytes in the run being made
    if (FScratchLen + N > FRowRoom) GrowRow(N);
    return FRow + FScratchLen;
  }
  void GrowRow(std::size_t N);         // the run continues in FScratch, with room for N more bytes
  void PutKnown(const TDataValue& V);  // a value of the column's kind
  void CheckKinds(const std::vector<TDataValue>& Values);
  void Place(TRecId Id);        // stores the run in FScratch as the record's
  void DropSide(TRecId Id);     // frees the record's side values
  void ToAny(std::size_t Col);  // a value of another kind arrived: the column keeps side values
  void Compact();
  uint32_t SideSlot(TDataValue V);

  std::vector<TKind> FKinds;
  bool FHasAny = false;
  TByteArena FArena;                 // the runs; offset 0 holds the run of nulls
  std::size_t FGarbage = 0;          // bytes no record refers to any more
  TChunkedArray<uint32_t> FOffsets;  // by record
  std::vector<uint8_t> FHigh;        // the offsets' bits above 32, once the arena passes 4 GiB
  std::vector<TDataValue> FSide;     // values of kind Any
  std::vector<uint32_t> FFreeSide;
  std::vector<uint8_t> FScratch;  // the run being made, unless it is made in the arena
  std::size_t FScratchLen = 0;    // its length so far
  static constexpr std::size_t NewRowRoom = 128;
  uint8_t* FRow = nullptr;  // where it is made: FScratch's data, or the arena's free room at FRowOff
  std::size_t FRowRoom = 0;
  bool FRowInArena = false;
  uint64_t FRowOff = 0;
  // Where each column's value lies in a run: the place of a fixed value, or -1 - its rank among
  // the values of varying width.
  std::vector<int32_t> FPlace;
  std::size_t FFixedBytes = 0;
  std::vector<uint32_t> FVarCols;  // the columns of varying width, in order
  // The record whose fields were read last, and where its values of varying width start.
  mutable TRecId FSeenId = -1;
  mutable const uint8_t* FSeenRun = nullptr;
  mutable std::vector<uint32_t> FSeenStarts;  // FSeenStarts[0] stays FFixedBytes
  mutable std::size_t FSeenUpTo = 0;          // how many starts are known
  std::size_t FRowCol = 0;                    // the column the next Put fills
  TWatcher* FWatcher = nullptr;
  uint64_t FStamp = 0;
};

}  // namespace fmx
