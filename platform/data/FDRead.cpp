// TFDRdbmsDataSet: the statement's rows read in pages into the in-memory storage, with what is
// kept of each row to find it again (its rowid, the hash of its stored form).
#include "platform/data/FDDataSet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "platform/data/DbInternal.h"
#include "platform/data/FDFunctions.h"
#include "platform/data/FDStoredNumbers.h"

namespace fmx {

void TFDRdbmsDataSet::ReadRow() {
  FRow.resize(FColumnInfo.size());
  int First = FSelectsRowId ? 1 : 0;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    FCommand->ColumnInto(static_cast<int>(I) + First, FColumnInfo[I].DataType, FRow[I]);
}

void TFDRdbmsDataSet::PlanReads() {
  FReads.assign(FColumnInfo.size(), TRead::Value);
  if (Store().ColumnCount() != FColumnInfo.size()) return;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I) {
    TFieldType T = FColumnInfo[I].DataType;
    TRecordStore::TKind K = Store().ColumnKind(I);
    if (K == TRecordStore::TKind::Int && dbi::IsIntegerType(T)) FReads[I] = TRead::Int;
    else if (K == TRecordStore::TKind::Float && dbi::IsFloatType(T)) FReads[I] = TRead::Float;
    else if (K == TRecordStore::TKind::Text && dbi::IsStringType(T)) FReads[I] = TRead::Text;
  }
}

namespace {
bool IsAscii(const unsigned char* P, std::size_t N) {
  uint64_t Any = 0, W;
  if (N >= 8) {  // eight bytes at a time, the last eight overlapping what went before
    for (std::size_t K = 0; K + 8 < N; K += 8) {
      std::memcpy(&W, P + K, 8);
      Any |= W;
    }
    std::memcpy(&W, P + N - 8, 8);
    Any |= W;
  } else {
    for (std::size_t K = 0; K < N; ++K) Any |= P[K];
  }
  return (Any & 0x8080808080808080ull) == 0;
}
}  // namespace

bool TFDRdbmsDataSet::StoreRow(bool& Plain, uint64_t& Hash) {
  // As TFDStatement::Column reads each kind, without making a value in between. Each column's
  // value is read in place: the connection runs without SQLite's locking and is used from one
  // thread at a time, which is what reading a statement's column value directly asks.
  // A value the hash covers that is not of its column's own kind (or a text beyond ASCII) is the
  // first the record would not give back as stored: the row's hash is taken there, before that
  // value or any after it is read (reading can convert a value in place).
  TRecordStore& S = Store();
  sqlite3_stmt* H = FCommand->Handle();
  const int First = FSelectsRowId ? 1 : 0;
  const TRead* Reads = FReads.data();
  const uint8_t* Hashed = FHashed.data();
  const std::size_t Count = FReads.size();
  Plain = true;
  auto Irregular = [&](std::size_t I) {
    if (Plain && Hashed[I]) {
      Hash = HashOfRow();
      Plain = false;
    }
  };
  S.BeginNewRow();
  for (std::size_t I = 0; I < Count; ++I) {
    const int Col = static_cast<int>(I) + First;
    sqlite3_value* V = sqlite3_column_value(H, Col);
    switch (Reads[I]) {
      case TRead::Int: {
        const int Kind = sqlite3_value_type(V);
        if (Kind == SQLITE_INTEGER) {
          S.PutInt(sqlite3_value_int64(V));
          continue;
        }
        if (Kind == SQLITE_NULL) {
          S.PutNull();
          continue;
        }
        // Only a whole REAL within 64 bits is an integer; anything else reads as null.
        Irregular(I);
        int64_t Whole;
        if (Kind == SQLITE_FLOAT && fdread::WholeInt64(sqlite3_value_double(V), Whole)) S.PutInt(Whole);
        else S.PutNull();
        continue;
      }
      case TRead::Float: {
        const int Kind = sqlite3_value_type(V);
        if (Kind == SQLITE_FLOAT) {
          S.PutFloat(sqlite3_value_double(V));
          continue;
        }
        if (Kind == SQLITE_NULL) {
          S.PutNull();
          continue;
        }
        // Only an integer a double holds exactly is a float; a text or a blob reads as null.
        Irregular(I);
        double Exact;
        if (Kind == SQLITE_INTEGER && fdread::ExactDouble(sqlite3_value_int64(V), Exact)) S.PutFloat(Exact);
        else S.PutNull();
        continue;
      }
      case TRead::Text: {
        const int Kind = sqlite3_value_type(V);
        if (Kind == SQLITE_NULL) {
          S.PutNull();
          continue;
        }
        if (Kind != SQLITE_TEXT) Irregular(I);
        const unsigned char* P = sqlite3_value_text(V);
        if (!P) {  // no text only for null (or no memory, which the general path reports)
          Irregular(I);
          break;
        }
        auto N = static_cast<std::size_t>(sqlite3_value_bytes(V));
        if (IsAscii(P, N)) {  // one byte a character as it stands
          S.PutText(P, N);
          continue;
        }
        Irregular(I);
        break;  // other texts are converted
      }
      case TRead::Value:
        Irregular(I);
        break;
    }
    if (!S.PutValue(FCommand->Column(Col, FColumnInfo[I].DataType))) return false;
  }
  return true;
}

namespace {

// A record's value mixed into the stored hash. The record holds each value as stored: integers,
// floats and texts of their columns' kinds.
uint64_t MixValue(uint64_t H, const TDataValue& V) {
  switch (V.index()) {
    case 2:
      return fdsql::MixInt(H, std::get<int64_t>(V));
    case 3:
      return fdsql::MixFloat(H, std::get<double>(V));
    case 4: {
      // An ASCII text is its own UTF-8, narrowed in place; others are converted.
      const String& T = std::get<String>(V);
      char Narrow[256];
      bool Ascii = T.size() <= sizeof Narrow;
      for (std::size_t K = 0; K < T.size() && Ascii; ++K) {
        Ascii = T[K] < 0x80;
        Narrow[K] = static_cast<char>(T[K]);
      }
      if (Ascii) return fdsql::MixText(H, Narrow, T.size());
      const std::string Utf8 = StringToUtf8(T);
      return fdsql::MixText(H, Utf8.data(), Utf8.size());
    }
    case 1:  // written as an integer
      return fdsql::MixInt(H, std::get<bool>(V) ? 1 : 0);
    case 5: {
      const TBytes& B = std::get<TBytes>(V);
      return fdsql::MixBlob(H, B.data(), B.size());
    }
    default:
      return fdsql::MixNull(H);
  }
}

}  // namespace

uint64_t TFDRdbmsDataSet::HashOfRow() const {
  sqlite3_stmt* H = FCommand->Handle();
  uint64_t Hash = fdsql::KStoredHashSeed;
  for (int C : FHashColumns) Hash = fdsql::MixStored(Hash, sqlite3_column_value(H, C));
  return Hash;
}

void TFDRdbmsDataSet::StepAhead() {
  // A statement past its last row is not stepped again: that would run it anew.
  if (FRowPending || FRowsDone) return;
  // The statement's step, taken here: it runs once a row.
  sqlite3_stmt* H = FCommand->Handle();
  const int Rc = H ? sqlite3_step(H) : SQLITE_DONE;
  if (Rc != SQLITE_ROW && Rc != SQLITE_DONE) {
    // The failed step resets the statement: the next one starts from the first row again.
    FResume = true;
    FCommand->StepFailed(Rc);
  }
  FRowPending = Rc == SQLITE_ROW;
  FRowsDone = !FRowPending;
}

void TFDRdbmsDataSet::FetchPages(int ViewCount) {
  // What a failed post owes runs first: the read must not meet its change.
  if (FCommand) FConnection->Settle();
  while (FCommand && TFDDataSet::InternalViewCount() < ViewCount) {
    if (FResume) LearnHeldKeys();
    const int Page = FFetchOptions->RowsetSize();
    // The reads planned for the columns as they are; a row of another kind plans them again below.
    if (FReads.size() != FColumnInfo.size()) PlanReads();
    // Inside the caller's transaction the rows read may be ones written in it: where the records
    // read from here on start is noted, for them to go if it is rolled back (even when no row
    // comes, so that the read starts again then).
    const bool InTransaction = sqlite3_get_autocommit(FConnection->Handle()) == 0;
    if (InTransaction) {
      UndoBelongsToNow();
      if (ReadUnmarked()) MarkRead();
    }
    for (int K = 0; K < Page; ++K) {
      StepAhead();
      if (!FRowPending) {
        // Every row is read: the statement is reset, and with it goes its read lock.
        ReleaseCommand();
        break;
      }
      FRowPending = false;
      if (FSkipRows > 0) {  // held already, read before the read started again
        --FSkipRows;
        continue;
      }
      if ((!FPostedIds.empty() || !FPostedKeys.empty() || FNullKeys > 0) && PostedAhead()) continue;  // held already
      bool Plain;
      uint64_t Hash = 0;
      TRecId Id;
      if (StoreRow(Plain, Hash)) {
        Id = AddFetchedRow();
      } else {
        // A value of another kind: the store changes the column's kind. The hash is taken before
        // the values are read again.
        if (Plain) Hash = HashOfRow();
        Plain = false;
        ReadRow();
        Id = AddFetchedRecord(FRow);
        PlanReads();
      }
      ++FFetched;
      if (!Plain) KeepHash(Id, Hash);
      if (FSelectsRowId) KeepRowId(Id, sqlite3_column_int64(FCommand->Handle(), 0));
    }
  }
}

void TFDRdbmsDataSet::FetchAll() { FetchUntil(INT32_MAX); }

int TFDRdbmsDataSet::InternalViewCount() const {
  const_cast<TFDRdbmsDataSet*>(this)->FetchAll();
  return TFDDataSet::InternalViewCount();
}

int TFDRdbmsDataSet::InternalViewCountUpTo(int Limit) const {
  const_cast<TFDRdbmsDataSet*>(this)->FetchUntil(Limit);
  return std::min(TFDDataSet::InternalViewCount(), Limit);
}

void TFDRdbmsDataSet::BeforeRebuildView() {
  if (ViewNeedsAllRecords()) FetchAll();
}

std::vector<TDataValue> TFDRdbmsDataSet::KeyOf(int64_t RowId, const std::vector<TDataValue>& Values) const {
  std::vector<TDataValue> K;
  if (FSelectsRowId) {
    K.emplace_back(RowId);
    return K;
  }
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FColumnInfo[I].Key) K.push_back(Values[I]);
  return K;
}

bool TFDRdbmsDataSet::PostedAhead() {
  // The row FCommand stands on, when it is one inserted here after the read began.
  std::vector<TDataValue>& K = FKeyRead;
  K.clear();
  if (FSelectsRowId) {
    K.emplace_back(static_cast<int64_t>(sqlite3_column_int64(FCommand->Handle(), 0)));
  } else {
    const int First = FSelectsRowId ? 1 : 0;
    for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
      if (FColumnInfo[I].Key) K.push_back(FCommand->Column(static_cast<int>(I) + First, FColumnInfo[I].DataType));
  }
  for (const TDataValue& V : K)
    if (V.index() == 0) {  // NULL is equal to no key: such rows held are passed over by their count
      if (FNullKeys == 0) return false;
      --FNullKeys;
      return true;
    }
  if (K.size() == 1 && K[0].index() == 2 &&
      std::binary_search(FPostedIds.begin(), FPostedIds.end(), std::get<int64_t>(K[0])))
    return true;
  return !FPostedKeys.empty() && FPostedKeys.count(K) > 0;
}

bool TFDRdbmsDataSet::KeyIsOneInteger(int64_t RowId, const std::vector<TDataValue>& Values, int64_t& Id) const {
  const TDataValue* Single = nullptr;
  int Keys = 0;
  for (std::size_t I = 0; I < FColumnInfo.size() && !FSelectsRowId; ++I)
    if (FColumnInfo[I].Key) {
      Single = &Values[I];
      ++Keys;
    }
  if (FSelectsRowId) Id = RowId;
  else if (Keys == 1 && Single->index() == 2) Id = std::get<int64_t>(*Single);
  else return false;
  return true;
}

void TFDRdbmsDataSet::RememberPosted(int64_t RowId, const std::vector<TDataValue>& Values) {
  // A key of one integer (the rowid, mostly) goes to a sorted list: new rows take increasing
  // ones, which join at its end.
  int64_t Id;
  if (!KeyIsOneInteger(RowId, Values, Id)) {
    FPostedKeys.insert(KeyOf(RowId, Values));
    return;
  }
  if (FPostedIds.empty() || Id > FPostedIds.back()) {
    FPostedIds.push_back(Id);
    return;
  }
  auto It = std::lower_bound(FPostedIds.begin(), FPostedIds.end(), Id);
  if (It == FPostedIds.end() || *It != Id) FPostedIds.insert(It, Id);
}

bool TFDRdbmsDataSet::KeyMayBeNull(const std::vector<TDataValue>& Values) {
  if (FSelectsRowId) return false;
  if (!FFacts.Learnt) LearnFacts();
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FColumnInfo[I].Key && (I >= Values.size() || IsNullValue(Values[I])) &&
        !(I < FFacts.Alias.size() && FFacts.Alias[I]))
      return true;
  return false;
}

void TFDRdbmsDataSet::LearnHeldKeys() {
  FResume = false;
  FPostedIds.clear();
  FPostedKeys.clear();
  FNullKeys = FSkipRows = 0;
  if (!HasKey()) {
    FSkipRows = FFetched;
    return;
  }
  std::vector<TDataValue> Values(FColumnInfo.size());
  for (int P = 0, N = StoredRecordCount(); P < N; ++P) {
    const TRecId R = StoredRecord(P);
    bool Null = false;
    for (std::size_t I = 0; I < FColumnInfo.size() && !FSelectsRowId; ++I)
      if (FColumnInfo[I].Key) {
        Values[I] = InternalGetValue(R, static_cast<int>(I) + 1);
        Null = Null || IsNullValue(Values[I]);
      }
    const auto At = static_cast<std::size_t>(R);
    const int64_t RowId = FSelectsRowId && At < FRowIds.size() ? FRowIds[At] : 0;
    int64_t Id;
    if (Null) ++FNullKeys;
    else if (KeyIsOneInteger(RowId, Values, Id)) FPostedIds.push_back(Id);  // sorted below
    else FPostedKeys.insert(KeyOf(RowId, Values));
  }
  std::sort(FPostedIds.begin(), FPostedIds.end());
  FPostedIds.erase(std::unique(FPostedIds.begin(), FPostedIds.end()), FPostedIds.end());
}

void TFDRdbmsDataSet::KeepRowId(TRecId Id, int64_t RowId) {
  if (!FSelectsRowId) return;
  const auto R = static_cast<std::size_t>(Id);
  if (FRowIds.size() <= R) FRowIds.resize(R + 1);
  FRowIds[R] = RowId;
}

void TFDRdbmsDataSet::KeepHash(TRecId Id, uint64_t Hash) {
  const auto R = static_cast<std::size_t>(Id);
  if (FHashes.size() <= R) {
    FHashes.resize(R + 1);
    FHashKept.resize(R + 1);
  }
  FHashes[R] = Hash;
  FHashKept[R] = true;
}

void TFDRdbmsDataSet::DropHash(TRecId Id) {
  const auto R = static_cast<std::size_t>(Id);
  if (R < FHashKept.size()) FHashKept[R] = false;
}

uint64_t TFDRdbmsDataSet::StoredHash(TRecId Id) const {
  const auto R = static_cast<std::size_t>(Id);
  if (R < FHashKept.size() && FHashKept[R]) return FHashes[R];
  uint64_t H = fdsql::KStoredHashSeed;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FHashed[I]) H = MixValue(H, InternalGetValue(Id, static_cast<int>(I) + 1));
  return H;
}

uint64_t TFDRdbmsDataSet::StoredHash(TRecId Id, const std::vector<TDataValue>& Values) const {
  const auto R = static_cast<std::size_t>(Id);
  if (R < FHashKept.size() && FHashKept[R]) return FHashes[R];
  uint64_t H = fdsql::KStoredHashSeed;
  for (std::size_t I = 0; I < FColumnInfo.size(); ++I)
    if (FHashed[I]) H = MixValue(H, Values[I]);
  return H;
}

int TFDRdbmsDataSet::InternalAppendCount() const {
  // A new record can follow the rows read so far when the rows read later can be told from it by
  // their key; else every row is read first.
  if (FCommand && HasKey() && !ViewNeedsAllRecords()) return TFDDataSet::InternalViewCount();
  return InternalViewCount();
}

}  // namespace fmx
