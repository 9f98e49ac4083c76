// TRecordStore: records as runs of typed values in one byte arena.
#include "platform/data/RecordStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/data/DbInternal.h"
#include "platform/rtl/Guards.h"

namespace fmx {

namespace {

using varint::IntCode;
using varint::IntOfCode;
using varint::U128;
// Local names for the shared variable-length integer codec. Int and Any values and text headers
// use it, and a 0 first byte marks null.
constexpr std::size_t MaxVarint = varint::Max;
inline uint8_t* PutVarint(uint8_t* P, U128 V) { return varint::Put(P, V); }
inline const uint8_t* GetVarint(const uint8_t* P, U128& V) { return varint::Get(P, V); }
inline const uint8_t* SkipVarint(const uint8_t* P) { return varint::Skip(P); }

// memcpy reads the eight bytes whatever their alignment inside the run.
double ReadDouble(const uint8_t* P) {
  double D;
  std::memcpy(&D, P, sizeof D);
  return D;
}

// Three-way result built from operator< alone.
template <class T>
int Order(T X, T Y) {
  return X < Y ? -1 : (Y < X ? 1 : 0);
}

bool IsNaNValue(const TDataValue& V) { return V.index() == 3 && std::isnan(std::get<double>(V)); }
// Variant indices 1 to 3 hold bool, int64_t and double; OrderValues treats these as numbers.
bool IsNumberValue(const TDataValue& V) { return V.index() >= 1 && V.index() <= 3; }

}  // namespace

// Date and time values share the Float encoding. Any type without an encoding here goes to the
// side table as Any.
TRecordStore::TKind TRecordStore::KindOf(TFieldType T) {
  if (dbi::IsIntegerType(T)) return TKind::Int;
  if (dbi::IsFloatType(T) || dbi::IsDateTimeType(T)) return TKind::Float;
  if (T == ftBoolean) return TKind::Bool;
  if (dbi::IsStringType(T)) return TKind::Text;
  return TKind::Any;
}

void TRecordStore::Lay() {
  // Takes a fresh value from a process-wide atomic counter on every layout, so no two layouts of
  // any store share a stamp.
  static std::atomic<uint64_t> Stamps{0};
  FStamp = ++Stamps;
  FSeenId = -1;
  FPlace.assign(FKinds.size(), 0);
  FVarCols.clear();
  FFixedBytes = 0;
  // Float and Bool columns take fixed offsets at the front of each run; the other columns store -1
  // minus their rank among the varying ones. For example, Int, Float, Text, Bool give Float 0,
  // Bool FixedWidth(Float), Int -1 and Text -2.
  for (std::size_t C = 0; C < FKinds.size(); ++C) {
    const TKind K = FKinds[C];
    if (K == TKind::Float || K == TKind::Bool) {
      FPlace[C] = static_cast<int32_t>(FFixedBytes);
      FFixedBytes += FixedWidth(K);
    } else {
      FPlace[C] = -1 - static_cast<int32_t>(FVarCols.size());
      FVarCols.push_back(static_cast<uint32_t>(C));
    }
  }
  // Kept to at least one entry, so Starts[0] (the offset just past the fixed bytes) always exists
  // for Reach.
  FSeenStarts.assign(std::max<std::size_t>(FVarCols.size(), 1), 0);
  FSeenStarts[0] = static_cast<uint32_t>(FFixedBytes);
}

void TRecordStore::SetColumns(std::vector<TKind> Kinds) {
  FKinds = std::move(Kinds);
  Lay();
  FHasAny = false;
  // Tells DropSide whether any record can hold side-table slots.
  for (TKind K : FKinds) FHasAny = FHasAny || K == TKind::Any;
  FArena.Reset(NullRunLength());  // the run of nulls
  FGarbage = 0;
  // Offsets are cleared with the arena, so no record survives a change of columns.
  FOffsets.Free();
  FHigh.clear();
  FSide.clear();
  FFreeSide.clear();
  if (FWatcher) FWatcher->Cleared();
}

void TRecordStore::SetOffset(TRecId Id, uint64_t Off) {
  auto I = static_cast<std::size_t>(Id);
  FOffsets[I] = static_cast<uint32_t>(Off);
  // The high-byte table appears only once some offset passes 32 bits, with zeros for the records
  // before it.
  if (Off >> 32 && FHigh.empty()) FHigh.assign(FOffsets.size(), 0);
  if (!FHigh.empty()) FHigh[I] = static_cast<uint8_t>(Off >> 32);
}

const uint8_t* TRecordStore::Skip(const uint8_t* P, TKind K) {
  switch (K) {
    case TKind::Int:
    case TKind::Any:
      return SkipVarint(P);
    case TKind::Float:  // (fixed values are not walked past)
    case TKind::Bool:
      QV_ASSERT(false, "a fixed value walked past");
      return P;
    case TKind::Text: {
      if (*P == 0) return P + 1;
      uint64_t H;
      P = varint::Get64(P, H);
      auto N = static_cast<std::size_t>(H - 1);
      // The header is ((length << 1) | wide) + 1, so N = H - 1 gives the length N >> 1 and 1 or 2
      // bytes per character. "ab" has H 5 and spans 2 bytes when narrow, and H 6 and 4 bytes when
      // wide.
      return P + (N >> 1) * ((N & 1) + 1);
    }
  }
  return P;
}

std::size_t TRecordStore::RunLength(const uint8_t* Run) const {
  const uint8_t* P = Run + FFixedBytes;
  // Fixed values have known widths, so only the varying values are walked.
  for (uint32_t C : FVarCols) P = Skip(P, FKinds[C]);
  return static_cast<std::size_t>(P - Run);
}

const uint8_t* TRecordStore::Reach(TRecId Id, std::size_t Rank) const {
  // Caches the walk of one record. FSeenStarts[C] holds the offset of varying value C, and
  // FSeenUpTo counts how many offsets are known, so rising ranks on one record walk each value
  // once. Every write sets FSeenId to -1, since the cached run and offsets go stale.
  if (Id != FSeenId) {
    FSeenId = Id;
    FSeenRun = RecordOf(Id);
    FSeenUpTo = 1;  // the first value of varying width follows the fixed ones
  }
  const uint8_t* Run = FSeenRun;
  uint32_t* Starts = FSeenStarts.data();
  const uint32_t* Cols = FVarCols.data();
  const TKind* Kinds = FKinds.data();
  std::size_t C = FSeenUpTo;
  const uint8_t* P = Run + Starts[C - 1];
  // Extends the known starts only up to Rank. For example, once Rank 2 is reached, Rank 1 is read
  // directly and Rank 3 skips one more value.
  for (; C <= Rank; ++C) {
    const TKind K = Kinds[Cols[C - 1]];
    if (K == TKind::Text && *P) {  // the common kinds without the general switch
      uint64_t H;
      P = varint::Get64(P, H);
      const auto N = static_cast<std::size_t>(H - 1);
      P += (N >> 1) * ((N & 1) + 1);
    } else if (K == TKind::Int) {
      P = SkipVarint(P);
    } else {
      P = Skip(P, K);
    }
    Starts[C] = static_cast<uint32_t>(P - Run);
  }
  FSeenUpTo = C;
  return Run + Starts[Rank];
}

const uint8_t* TRecordStore::WalkTo(TRecId Id, std::size_t Col) const {
  const uint8_t* Run = RecordOf(Id);
  const int32_t At = FPlace[Col];
  // Fixed columns are a direct offset. Varying ones are walked from the first value without
  // reading or changing the Reach cache.
  if (At >= 0) return Run + At;
  const uint8_t* P = Run + FFixedBytes;
  for (std::size_t R = 0, Rank = static_cast<std::size_t>(-At - 1); R < Rank; ++R) P = Skip(P, FKinds[FVarCols[R]]);
  return P;
}

uint32_t TRecordStore::SideSlot(TDataValue V) {
  // Reuses slots freed by DropSide before growing the side table.
  if (!FFreeSide.empty()) {
    uint32_t I = FFreeSide.back();
    FFreeSide.pop_back();
    FSide[I] = std::move(V);
    return I;
  }
  FSide.push_back(std::move(V));
  return static_cast<uint32_t>(FSide.size() - 1);
}

void TRecordStore::CheckKinds(const std::vector<TDataValue>& Values) {
  // Indexed by TKind's value: the variant index each kind holds (Int 2, Float 3, Bool 1, Text 4).
  static constexpr std::size_t IndexOfKind[] = {2, 3, 1, 4, 0};
  for (std::size_t C = 0; C < FKinds.size() && C < Values.size(); ++C) {
    TKind K = FKinds[C];
    // A value that does not match its column's kind turns the whole column into Any, which
    // rewrites every record. Nulls never do this, and values past the last column are ignored.
    if (K != TKind::Any && !IsNullValue(Values[C]) && Values[C].index() != IndexOfKind[static_cast<int>(K)]) ToAny(C);
  }
}

void TRecordStore::GrowRow(std::size_t N) {
  // At least doubles, with 64 bytes to spare, so many small writes rarely reallocate.
  if (FScratch.size() < FScratchLen + N) FScratch.resize(std::max(FScratch.size() * 2, FScratchLen + N + 64));
  if (FRowInArena) {  // the row outgrew the arena's room: what is written moves to the scratch run
    // Only the bytes written so far are copied; from here on FRow points into the scratch buffer.
    std::memcpy(FScratch.data(), FRow, FScratchLen);
    FRowInArena = false;
  }
  FRow = FScratch.data();
  FRowRoom = FScratch.size();
}

bool TRecordStore::PutValue(const TDataValue& V) {
  static constexpr std::size_t IndexOfKind[] = {2, 3, 1, 4, 0};
  if (IsNullValue(V)) {
    PutNull();
    return true;
  }
  TKind K = FKinds[FRowCol];
  // A mismatched value is refused without writing or advancing the column.
  if (K != TKind::Any && V.index() != IndexOfKind[static_cast<int>(K)]) return false;
  PutKnown(V);
  return true;
}

void TRecordStore::PutKnown(const TDataValue& V) {
  switch (FKinds[FRowCol]) {
    case TKind::Int:
      PutInt(std::get<int64_t>(V));
      return;
    case TKind::Float:
      PutFloat(std::get<double>(V));
      return;
    case TKind::Bool:
      // Bools write 2 for true and 1 for false into their fixed byte, leaving 0 for null.
      FRow[FPlace[FRowCol]] = std::get<bool>(V) ? 2 : 1;
      break;
    case TKind::Text: {
      const String& T = std::get<String>(V);
      bool Wide = false;
      // One character above 0xFF makes the whole text two bytes per character.
      for (Char Ch : T) Wide = Wide || Ch > 0xFF;
      // Reserves the worst case: a full header plus two bytes for every character.
      uint8_t* P = ScratchRoom(MaxVarint + T.size() * 2);
      uint8_t* D = PutVarint(P, ((static_cast<U128>(T.size()) << 1) | (Wide ? 1 : 0)) + 1);
      if (Wide) {
        for (std::size_t I = 0; I < T.size(); ++I) {
          // Wide characters are stored low byte first on every platform.
          D[2 * I] = static_cast<uint8_t>(T[I]);
          D[2 * I + 1] = static_cast<uint8_t>(T[I] >> 8);
        }
        D += 2 * T.size();
      } else {
        for (std::size_t I = 0; I < T.size(); ++I) D[I] = static_cast<uint8_t>(T[I]);
        D += T.size();
      }
      FScratchLen += static_cast<std::size_t>(D - P);
      break;
    }
    case TKind::Any: {
      uint8_t* P = ScratchRoom(MaxVarint);
      // Stores slot + 1, so a stored 0 still means null.
      FScratchLen += static_cast<std::size_t>(PutVarint(P, static_cast<U128>(SideSlot(V)) + 1) - P);
      break;
    }
  }
  ++FRowCol;
}

void TRecordStore::KeepHigh(uint64_t Off) {
  // The first offset past 32 bits creates the table, with zero for every record before it.
  if (FHigh.empty()) FHigh.assign(FOffsets.size(), 0);  // the arena passed 4 GiB
  FHigh.push_back(static_cast<uint8_t>(Off >> 32));
}

void TRecordStore::Encode(const std::vector<TDataValue>& Values) {
  BeginRow();
  for (std::size_t C = 0; C < FKinds.size(); ++C) {
    // Columns past the values given are written as null.
    if (C >= Values.size() || IsNullValue(Values[C])) PutNull();
    else PutKnown(Values[C]);  // CheckKinds made every column able to hold its value
  }
}

void TRecordStore::Place(TRecId Id) {
  FSeenId = -1;  // a record changes, or the arena's last block moves
  uint64_t Old = OffsetOf(Id);
  if (Old != 0) {
    std::size_t OldLen = RunLength(FArena.At(Old));
    // A run that fits is overwritten in place and its unused tail counts as garbage; a 20-byte run
    // rewritten with 12 bytes adds 8. Otherwise the whole old run becomes garbage and the new run
    // is appended.
    if (OldLen >= FScratchLen) {  // fits where it was
      std::memcpy(FArena.At(Old), FScratch.data(), FScratchLen);
      FGarbage += OldLen - FScratchLen;
      return;
    }
    FGarbage += OldLen;
  }
  SetOffset(Id, FArena.Append(FScratch.data(), FScratchLen));
}

TRecId TRecordStore::Add(const std::vector<TDataValue>& Values) {
  // CheckKinds must run first, because PutKnown reads each value with std::get, which throws on a
  // mismatched type.
  CheckKinds(Values);
  Encode(Values);
  return EndRow();
}

void TRecordStore::DropSide(TRecId Id) {
  if (!FHasAny) return;
  const uint8_t* P = RecordOf(Id) + FFixedBytes;
  for (uint32_t C : FVarCols) {
    const TKind K = FKinds[C];
    if (K == TKind::Any && *P) {
      U128 H;
      GetVarint(P, H);
      auto I = static_cast<uint32_t>(H - 1);
      FSide[I] = TDataValue();
      FFreeSide.push_back(I);
    }
    P = Skip(P, K);
  }
}

void TRecordStore::Set(TRecId Id, const std::vector<TDataValue>& Values) {
  if (FWatcher) FWatcher->Leaving(Id);
  CheckKinds(Values);
  // DropSide reads the old run before Place overwrites it, and frees its slots so the new Any
  // values can take them.
  DropSide(Id);
  Encode(Values);
  Place(Id);
  // Compacts only once garbage exceeds both 1 MiB and half the arena.
  if (FGarbage > (1u << 20) && FGarbage > FArena.Size() / 2) Compact();
  if (FWatcher) FWatcher->Stored(Id);
}

void TRecordStore::Release(TRecId Id) {
  FSeenId = -1;
  uint64_t Old = OffsetOf(Id);
  // A record without a run (offset 0) is left as is, and the watcher is not told.
  if (Old == 0) return;
  if (FWatcher) FWatcher->Leaving(Id);
  DropSide(Id);
  FGarbage += RunLength(FArena.At(Old));
  SetOffset(Id, 0);
}

void TRecordStore::ToAny(std::size_t Col) {
  FSeenId = -1;
  // Every record is written again with the column's values in the side table.
  std::vector<std::vector<TDataValue>> Rows(Count());
  std::vector<char> Live(Count());
  for (std::size_t R = 0; R < Count(); ++R)
    if ((Live[R] = OffsetOf(static_cast<TRecId>(R)) != 0)) Rows[R] = Row(static_cast<TRecId>(R));
  FKinds[Col] = TKind::Any;
  Lay();
  FHasAny = true;
  FSide.clear();
  FFreeSide.clear();
  FArena.Reset(NullRunLength());
  FGarbage = 0;
  FHigh.clear();
  for (std::size_t R = 0; R < Count(); ++R) {
    // Offsets are zeroed before Place, so each record is appended rather than measured against a
    // stale run.
    FOffsets[R] = 0;
    if (!Live[R]) continue;
    Encode(Rows[R]);
    Place(static_cast<TRecId>(R));
  }
}

void TRecordStore::Compact() {
  FSeenId = -1;
  // The old arena lives until every live run has been copied out of it.
  TByteArena Old = std::move(FArena);
  std::vector<uint64_t> Offs(Count());
  for (std::size_t R = 0; R < Count(); ++R) Offs[R] = OffsetOf(static_cast<TRecId>(R));
  FArena.Reset(NullRunLength());
  FHigh.clear();
  FGarbage = 0;
  for (std::size_t R = 0; R < Count(); ++R) {
    FOffsets[R] = 0;
    if (Offs[R] == 0) continue;
    const uint8_t* Run = Old.At(Offs[R]);
    // Runs are copied byte for byte, so side-table slot numbers stay valid. The high-byte table is
    // rebuilt only if an offset needs it.
    SetOffset(static_cast<TRecId>(R), FArena.Append(Run, RunLength(Run)));
  }
}

bool TRecordStore::IsNull(TRecId Id, std::size_t Col) const { return *ValueOf(Id, Col) == 0; }

String TRecordStore::WideText(const TText& T) {
  String V(T.Len, Char(0));
  for (std::size_t I = 0; I < T.Len; ++I) V[I] = T.At(I);
  return V;
}

void TRecordStore::Get(TRecId Id, std::size_t Col, TDataValue& Out) const {
  const uint8_t* P = ValueOf(Id, Col);
  if (*P == 0) {
    Out = TDataValue();
    return;
  }
  switch (FKinds[Col]) {
    case TKind::Int: {
      U128 H;
      GetVarint(P, H);
      Out = IntOfCode(H);
      return;
    }
    case TKind::Float:
      // The first byte is the non-null marker; the double follows it.
      Out = ReadDouble(P + 1);
      return;
    case TKind::Bool:
      Out = *P == 2;
      return;
    case TKind::Text: {
      TText T;
      TextAt(P, T);
      String* S = std::get_if<String>(&Out);
      // An existing String in Out is reused, keeping its buffer.
      if (!S) {
        Out = String();
        S = &std::get<String>(Out);
      }
      S->resize(T.Len);
      if (T.Wide) {
        // On little-endian hosts the straight copy is already right; big-endian hosts then rebuild
        // each character.
        std::memcpy(S->data(), T.P, T.Len * 2);  // stored low byte first, as x86 keeps them
        if constexpr (std::endian::native == std::endian::big)
          for (std::size_t I = 0; I < T.Len; ++I) (*S)[I] = T.At(I);
      } else {
        Char* D = S->data();
        for (std::size_t I = 0; I < T.Len; ++I) D[I] = T.P[I];
      }
      return;
    }
    case TKind::Any: {
      U128 H;
      GetVarint(P, H);
      Out = FSide[static_cast<std::size_t>(H - 1)];
      return;
    }
  }
}

std::vector<TDataValue> TRecordStore::Row(TRecId Id) const {
  std::vector<TDataValue> R(FKinds.size());
  for (std::size_t C = 0; C < FKinds.size(); ++C) Get(Id, C, R[C]);
  return R;
}

bool TRecordStore::AppendText(TRecId Id, std::size_t Col, String& To) const {
  TText T;
  // Returns false for non-text columns and whenever TextAt rejects the value, leaving To
  // unchanged.
  if (FKinds[Col] != TKind::Text || !TextAt(ValueOf(Id, Col), T)) return false;
  std::size_t At = To.size();
  To.resize(At + T.Len);
  Char* D = To.data() + At;
  if (T.Wide) {
    for (std::size_t I = 0; I < T.Len; ++I) D[I] = T.At(I);
  } else {
    for (std::size_t I = 0; I < T.Len; ++I) D[I] = T.P[I];
  }
  return true;
}

long TRecordStore::TextSlice(TRecId Id, std::size_t Col, std::size_t From, std::size_t N, bool Upper, Char* Out) const {
  TText T;
  if (FKinds[Col] != TKind::Text || !TextAt(WalkTo(Id, Col), T)) return -1;
  // Copies characters From up to min(Len, From + N) and returns how many. For example, length 5,
  // From 3 and N 4 write 2; a From past the end writes none.
  std::size_t End = std::min(T.Len, From + N), K = 0;
  for (std::size_t I = From; I < End; ++I, ++K) Out[K] = Upper ? dbi::UpperChar(T.At(I)) : T.At(I);
  return static_cast<long>(K);
}

long TRecordStore::CommonPrefix(TRecId Id, std::size_t Col, const Char* Ref, std::size_t N, bool Upper,
                                std::size_t& Common) const {
  TText T;
  if (FKinds[Col] != TKind::Text || !TextAt(WalkTo(Id, Col), T)) return -1;
  std::size_t M = std::min(N, T.Len), K = 0;
  // Narrow case-sensitive text compares its raw bytes against Ref.
  if (!T.Wide && !Upper)
    while (K < M && T.P[K] == Ref[K]) ++K;
  else
    while (K < M && (Upper ? dbi::UpperChar(T.At(K)) : T.At(K)) == Ref[K]) ++K;
  Common = K;
  // Returns the stored text's full length. Common holds the match, which stops at the first
  // difference or at min(N, length).
  return static_cast<long>(T.Len);
}

std::size_t TRecordStore::TextLength(TRecId Id, std::size_t Col) const {
  TText T;
  // Null, non-text and empty text all give 0.
  if (FKinds[Col] != TKind::Text || !TextAt(ValueOf(Id, Col), T)) return 0;
  return T.Len;
}

namespace {

template <class A, class B>
int CompareChars(const A& X, std::size_t LX, const B& Y, std::size_t LY, bool CaseInsensitive) {
  // Compares by 16-bit value, upper-cased when asked. When one text is a prefix of the other, the
  // shorter comes first.
  std::size_t N = std::min(LX, LY);
  for (std::size_t I = 0; I < N; ++I) {
    Char P = X(I), Q = Y(I);
    if (CaseInsensitive) {
      P = dbi::UpperChar(P);
      Q = dbi::UpperChar(Q);
    }
    if (P != Q) return P < Q ? -1 : 1;
  }
  return LX == LY ? 0 : (LX < LY ? -1 : 1);
}

}  // namespace

int TRecordStore::Compare(TRecId A, TRecId B, std::size_t Col, bool CaseInsensitive) const {
  const uint8_t* P = WalkTo(A, Col);
  const uint8_t* Q = WalkTo(B, Col);
  // Null sorts before every value and equals null.
  if (*P == 0 || *Q == 0) return *P == *Q ? 0 : (*P == 0 ? -1 : 1);
  switch (FKinds[Col]) {
    case TKind::Int: {
      U128 X, Y;
      GetVarint(P, X);
      GetVarint(Q, Y);
      return Order(IntOfCode(X), IntOfCode(Y));
    }
    case TKind::Float:
      return OrderFloats(ReadDouble(P + 1), ReadDouble(Q + 1));
    case TKind::Bool:
      // The stored bytes 1 for false and 2 for true put false first.
      return Order(*P, *Q);
    case TKind::Text: {
      TText X, Y;
      TextAt(P, X);
      TextAt(Q, Y);
      if (!X.Wide && !Y.Wide && !CaseInsensitive) {
        // One byte a character keeps the characters' order.
        int C = std::memcmp(X.P, Y.P, std::min(X.Len, Y.Len));
        if (C != 0) return C < 0 ? -1 : 1;
        return Order(X.Len, Y.Len);
      }
      return CompareChars([&](std::size_t I) { return X.At(I); }, X.Len, [&](std::size_t I) { return Y.At(I); }, Y.Len,
                          CaseInsensitive);
    }
    case TKind::Any: {
      U128 X, Y;
      GetVarint(P, X);
      GetVarint(Q, Y);
      return OrderValues(FSide[static_cast<std::size_t>(X - 1)], FSide[static_cast<std::size_t>(Y - 1)],
                         CaseInsensitive);
    }
  }
  return 0;
}

int TRecordStore::CompareTo(TRecId Id, std::size_t Col, const TDataValue& V, bool CaseInsensitive) const {
  const uint8_t* P = WalkTo(Id, Col);
  bool NA = *P == 0, NB = IsNullValue(V);
  if (NA || NB) return NA == NB ? 0 : (NA ? -1 : 1);
  TKind K = FKinds[Col];
  // Fast paths apply only when the value's type matches the column kind; any other pair is decoded
  // and passed to OrderValues.
  if (K == TKind::Int && V.index() == 2) {
    U128 X;
    GetVarint(P, X);
    return Order(IntOfCode(X), std::get<int64_t>(V));
  }
  if (K == TKind::Float && V.index() == 3) return OrderFloats(ReadDouble(P + 1), std::get<double>(V));
  if (K == TKind::Text && V.index() == 4) {
    TText X;
    TextAt(P, X);
    const String& T = std::get<String>(V);
    return CompareChars([&](std::size_t I) { return X.At(I); }, X.Len, [&](std::size_t I) { return T[I]; }, T.size(),
                        CaseInsensitive);
  }
  TDataValue Mine;
  Get(Id, Col, Mine);
  return OrderValues(Mine, V, CaseInsensitive);
}

int TRecordStore::OrderValues(const TDataValue& A, const TDataValue& B, bool CaseInsensitive) {
  // Between numbers, NaN sorts after every other value and equals NaN; other pairs go to the
  // general comparison.
  if ((IsNaNValue(A) || IsNaNValue(B)) && IsNumberValue(A) && IsNumberValue(B))
    return IsNaNValue(A) == IsNaNValue(B) ? 0 : (IsNaNValue(A) ? 1 : -1);
  return dbi::CompareValues(A, B, CaseInsensitive);
}

namespace {

// The final mix of a 64-bit hash (splitmix64's).
uint64_t Mix(uint64_t X) {
  X ^= X >> 30;
  X *= 0xbf58476d1ce4e5b9ull;
  X ^= X >> 27;
  X *= 0x94d049bb133111ebull;
  return X ^ (X >> 31);
}

constexpr uint64_t NullHash = 0x6a09e667f3bcc908ull;

uint64_t HashInt(int64_t V) { return Mix(static_cast<uint64_t>(V) ^ 0x1f83d9abfb41bd6bull); }
uint64_t HashBool(bool V) { return Mix(V ? 0x5be0cd19137e2179ull : 0x510e527fade682d1ull); }
bool HashFloat(double V, uint64_t& H) {
  if (std::isnan(V)) V = std::numeric_limits<double>::quiet_NaN();  // every NaN is one value
  if (V == 0) V = 0;                                                // -0 equals 0
  uint64_t Bits;
  std::memcpy(&Bits, &V, sizeof Bits);
  H = Mix(Bits ^ 0x9b05688c2b3e6c1full);
  return true;
}

// Characters by their 16-bit values, so that a text hashes alike in one byte or two a character.
template <class A>
uint64_t HashChars(A&& At, std::size_t Len, bool Upper) {
  uint64_t H = 0xcbf29ce484222325ull;
  for (std::size_t I = 0; I < Len; ++I) {
    const Char C = Upper ? dbi::UpperChar(At(I)) : At(I);
    H = (H ^ C) * 0x100000001b3ull;
  }
  return Mix(H ^ Len);
}

}  // namespace

bool TRecordStore::Hash(TRecId Id, std::size_t Col, bool CaseInsensitive, uint64_t& H) const {
  const uint8_t* P = ValueOf(Id, Col);
  if (*P == 0) {
    H = NullHash;
    // Null hashes to NullHash in typed columns. Any columns return false even for null, as they do
    // for every value.
    return FKinds[Col] != TKind::Any;
  }
  switch (FKinds[Col]) {
    case TKind::Int:
      H = HashInt(varint::GetInt(P));
      return true;
    case TKind::Float:
      return HashFloat(ReadDouble(P + 1), H);
    case TKind::Bool:
      H = HashBool(*P == 2);
      return true;
    case TKind::Text: {
      TText T;
      TextAt(P, T);
      // Narrow bytes widen to Char first, so they hash as the wide path and HashValue do.
      if (!T.Wide) H = HashChars([&](std::size_t I) { return static_cast<Char>(T.P[I]); }, T.Len, CaseInsensitive);
      else H = HashChars([&](std::size_t I) { return T.At(I); }, T.Len, CaseInsensitive);
      return true;
    }
    case TKind::Any:
      break;
  }
  return false;
}

bool TRecordStore::HashValue(const TDataValue& V, TKind K, bool CaseInsensitive, uint64_t& H) {
  // Gives the same hash as Hash for an equal stored value in a column of kind K. Any columns and
  // values of another type return false.
  if (K == TKind::Any) return false;
  if (IsNullValue(V)) {
    H = NullHash;
    return true;
  }
  if (K == TKind::Int && V.index() == 2) {
    H = HashInt(std::get<int64_t>(V));
    return true;
  }
  if (K == TKind::Float && V.index() == 3) return HashFloat(std::get<double>(V), H);
  if (K == TKind::Bool && V.index() == 1) {
    H = HashBool(std::get<bool>(V));
    return true;
  }
  if (K == TKind::Text && V.index() == 4) {
    const String& S = std::get<String>(V);
    H = HashChars([&](std::size_t I) { return S[I]; }, S.size(), CaseInsensitive);
    return true;
  }
  return false;
}

std::size_t TRecordStore::MemoryBytes() const {
  // Counts capacities, not sizes, to reflect what each container has reserved.
  std::size_t N = FArena.Capacity() + FOffsets.capacity() * sizeof(uint32_t) + FHigh.capacity() +
                  FSide.capacity() * sizeof(TDataValue) + FFreeSide.capacity() * sizeof(uint32_t) + FScratch.capacity();
  for (const TDataValue& V : FSide) {
    // Texts and byte arrays held in the side table add their own buffers.
    if (V.index() == 4) N += std::get<String>(V).capacity() * sizeof(Char);
    if (V.index() == 5) N += std::get<TBytes>(V).capacity();
  }
  return N;
}

}  // namespace fmx
