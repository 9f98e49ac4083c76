// The TFD data sets: TFDDataSet (records in memory, the base of the family), TFDMemTable, and
// TFDQuery and TFDTable, which read a statement's rows from a TFDConnection in pages as the
// record window moves and post edits back through prepared statements on the key fields.
//
// They are in-memory data sets underneath: fetched rows are stored as the in-memory data set
// stores its records, so the record window, the data events, orders (IndexFieldNames, IndexName),
// filters, Locate and bookmarks are the in-memory data set's. An order, a master source or
// RecordCount/Last read every remaining row first.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/data/FDConnection.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/StringList.h"

namespace fmx {

class TFDDataSet : public TMemDataSet {
  QV_CLASS(TFDDataSet, TMemDataSet)
  explicit TFDDataSet(TComponent* AOwner) : TMemDataSet(AOwner) {}
};

class TFDMemTable : public TFDDataSet {
  QV_CLASS(TFDMemTable, TFDDataSet)
  explicit TFDMemTable(TComponent* AOwner) : TFDDataSet(AOwner) {}
};

// How edits reach the database.
class TFDUpdateOptions : public TPersistent {
  QV_CLASS(TFDUpdateOptions, TPersistent)
  TFDUpdateOptions() = default;
  // The key fields (";" list) that find a row when the table has no primary key.
  String KeyFields() const { return FKeyFields; }
  void SetKeyFields(const String& Value) { FKeyFields = Value; }
  // The table that edits go to; by default the table of the result's columns.
  String UpdateTableName() const { return FUpdateTableName; }
  void SetUpdateTableName(const String& Value) { FUpdateTableName = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  void Assign(TPersistent* Source) override;

 private:
  String FKeyFields;
  String FUpdateTableName;
  bool FReadOnly = false;
};

// How rows are read.
class TFDFetchOptions : public TPersistent {
  QV_CLASS(TFDFetchOptions, TPersistent)
  TFDFetchOptions() = default;
  int RowsetSize() const { return FRowsetSize; }  // rows read at a time
  void SetRowsetSize(int Value) { FRowsetSize = std::max(1, Value); }
  void Assign(TPersistent* Source) override;

 private:
  int FRowsetSize = 50;
};

// A data set over a statement of a connection.
class TFDRdbmsDataSet : public TFDDataSet {
  QV_CLASS(TFDRdbmsDataSet, TFDDataSet)
  explicit TFDRdbmsDataSet(TComponent* AOwner);
  ~TFDRdbmsDataSet() override;
  void BeforeDestruction() override;

  TFDConnection* Connection() const { return FConnection; }
  void SetConnection(TFDConnection* Value);
  // The connection is closing: the statements prepared on it go with it.
  void ReleaseStatements();
  // The connection's transaction that ran while its TransactionSerial() was Serial was rolled
  // back: what this data set posted in it is undone in its records too, the records it read in it
  // go, and the read starts again past the rows still held.
  void UndoTransaction(uint64_t Serial);
  // The caller set savepoint Id (a number the connection gives it) in the transaction, released
  // it, or rolled back to it: what this data set posted since it is undone in its records too,
  // the records it read since go, and the read starts again past the rows still held.
  void SavepointSet(uint64_t Id);
  void SavepointReleased(uint64_t Id);
  void SavepointRolledBack(uint64_t Id);
  // The statement's read ends now, so that the connection lets go of the snapshot it holds; the
  // read goes on later past the rows held (a data set whose rows have no key reads them all first).
  void ReleaseRead();
  TParams* Params() const { return FParams; }
  void SetParams(TParams* Value) { FParams->Assign(Value); }
  TParam* ParamByName(const String& Name) const { return FParams->ParamByName(Name); }
  TFDUpdateOptions* UpdateOptions() const { return FUpdateOptions; }
  void SetUpdateOptions(TFDUpdateOptions* Value) { FUpdateOptions->Assign(Value); }
  TFDFetchOptions* FetchOptions() const { return FFetchOptions; }
  void SetFetchOptions(TFDFetchOptions* Value) { FFetchOptions->Assign(Value); }
  bool CanModify() const override;
  // Texts are kept whole: a column without a declared length takes any length, and a declared
  // length that is exceeded is refused when the record is posted.
  bool CutsLongTexts() const override { return false; }

  // Rows read from the statement so far, and whether every row is read.
  int FetchedCount() const { return FFetched; }
  bool FetchedAll() const { return !FCommand; }
  void FetchAll();
  // The table edits go to and the columns that find a row ("rowid" when none is declared).
  String UpdateTable() const { return FUpdateTable; }
  String KeyColumns() const;
  bool HasKey() const;  // whether a row can be found: KeyColumns() is not empty

 protected:
  // The statement that gives the rows.
  virtual String CommandText() const = 0;
  void InternalInitFieldDefs() override;
  void InternalOpen() override;
  void InternalClose() override;
  int InternalViewCount() const override;
  int InternalViewCountUpTo(int Limit) const override;
  int InternalAppendCount() const override;
  TRecId InternalPost(const TRecordBuffer& Buf, bool Inserting) override;
  void InternalDelete(TRecId Id) override;
  void InternalRefresh() override;
  void BeforeRebuildView() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CheckConnection() const;
  // Whether the statement selects the rowid first, as a column not shown.
  bool FSelectsRowId = false;

 private:
  // How a column converts a value written to it: SQLite's affinity of its declared type.
  enum class TAffinity : uint8_t { Blob, Text, Numeric, Integer, Real };
  static TAffinity AffinityOf(const String& Declared);
  struct TColumn {
    String Name;    // the field's name
    String Origin;  // the table column it reads; empty for an expression
    String Table;
    TFieldType DataType = ftUnknown;
    int Size = 0;      // the declared length of a text, 0 when none is declared
    bool Key = false;  // part of the key that finds a row
    bool Updatable = false;
    TAffinity Affinity = TAffinity::Blob;
  };
  void Execute();  // prepares the statement and binds the parameters
  void Describe();
  // Reads rows until the view holds ViewCount records or every row is read.
  void FetchUntil(int ViewCount) {
    if (FCommand && TFDDataSet::InternalViewCount() < ViewCount) FetchPages(ViewCount);
  }
  void FetchPages(int ViewCount);
  void StepAhead();  // reads the next row into FCommand unless one waits there or none is left
  void ReadRow();    // the statement's current row into FRow
  // The statement's current row straight into the store; false when a value needs the general
  // path (its column would have to hold another kind). Plain stays true while every value the
  // hash covers is of its column's own kind, so that the record gives back its stored form; else
  // Hash gets the row's hash, taken before any value is converted.
  bool StoreRow(bool& Plain, uint64_t& Hash);
  void PlanReads();
  void CheckUpdatable(bool NeedsKey) const;
  // The rows read so far and all that was kept of them go; a read starts anew.
  void ResetRows();
  // " WHERE" finding record Id by its key, as stored when it was read: the key (or the rowid)
  // and, unless Stored is false, the stored form of every updatable column, numbered from First;
  // BindWhere binds it and answers the next number.
  String WhereRead(int First, bool Ranged = false, bool Stored = true) const;
  // Whether record Id's row can be found by a range of its first key (WhereRead's Ranged).
  bool RangedKey(TRecId Id) const;
  int BindWhere(TFDStatement& St, int First, TRecId Id) const;
  int BindWhere(TFDStatement& St, int First, TRecId Id, uint64_t Hash) const;  // the stored hash given
  int BindKey(TFDStatement& St, int First, TRecId Id) const;                   // the key alone
  // Raises the refusal of a change that reached no row, saying why where the file tells.
  enum class TRefused : uint8_t { Insert, Update, Delete };
  [[noreturn]] void RefuseChange(TRefused What, TRecId Id, uint64_t Hash);
  // "qv_stored_hash(...)" over the updatable columns.
  String StoredHashOf() const;
  // The value of column I as bound for the database.
  TDataValue Bound(std::size_t I, const TDataValue& V) const;
  // A text longer than its column's declared length is refused, never cut.
  void CheckTextLength(std::size_t I, const TDataValue& V) const;
  TFDStatement& Cached(const String& SQL);
  // The statement kept under a short key (what it does and which columns it binds), so that a
  // post finds it without writing its text; null when none is kept yet.
  TFDStatement* Planned(const std::string& Key);
  TFDStatement& Plan(const std::string& Key, const String& SQL);
  void ForgetStatements();
  // Runs Work, the statements of one post, so that when it fails the file is as it was: in a
  // savepoint of its own when Savepoint is set, else as SQLite undoes one failing statement. In
  // write-ahead-log mode, outside the caller's transaction, a post refused for a stale snapshot
  // runs once more after the connection's reads let go of theirs.
  template <class F>
  void RunPost(bool Savepoint, const F& Work);  // (used in FDPost.cpp only)
  template <class F>
  void RunPostOnce(bool Savepoint, const F& Work);
  // Whether St's error E is an interrupt answered once its change was made.
  bool ChangeFinished(const EFDDBEngineException& E, TFDStatement& St) const;
  // Steps St to its end, OnRow hearing each row it answers (RETURNING); answers the rows it
  // answered, or else the rows it changed.
  int StepChange(TFDStatement& St, const std::function<void()>& OnRow);
  // The key of the row FCommand stands on, as posted rows keep it; whether the records hold it
  // already (posted here, or read before the read started again).
  bool PostedAhead();
  // Whether an insert of Values could give a row whose key holds NULL: no key tells such rows
  // apart, so the read cannot pass over it when it meets it.
  bool KeyMayBeNull(const std::vector<TDataValue>& Values);
  // The read starts again from the first row: the keys of the records held are learnt, so that it
  // passes over them. Rows with a NULL in their key are passed over by their count, as are the
  // rows of a data set without a key.
  void LearnHeldKeys();
  bool FResume = false;  // the read started again: LearnHeldKeys before it goes on
  int FNullKeys = 0;     // rows with a NULL in their key to pass over
  int FSkipRows = 0;     // rows to pass over, in a data set without a key
  std::vector<TDataValue> KeyOf(int64_t RowId, const std::vector<TDataValue>& Values) const;
  void KeepRowId(TRecId Id, int64_t RowId);

  TComponentRef<TFDConnection> FConnection{this};
  TOwned<TParams> FParams;
  TOwned<TFDUpdateOptions> FUpdateOptions;
  TOwned<TFDFetchOptions> FFetchOptions;
  std::unique_ptr<TFDStatement> FCommand;   // while rows remain to be read
  std::unique_ptr<TFDStatement> FPrepared;  // the command between Opens, reset, kept prepared
  void ReleaseCommand();
  bool FRowPending = false;  // FCommand stands on a row not yet stored
  bool FRowsDone = false;    // FCommand has given its last row
  int FFetched = 0;
  std::vector<TColumn> FColumnInfo;
  // The update table's count of primary-key columns, and the database versions it was read at.
  struct TKeyCount {
    String Table;
    sqlite3* Db = nullptr;
    unsigned Main = 0, Temp = 0;
    int64_t Count = 0;
  };
  TKeyCount FKeyCount;
  // What the columns were last described from. The description stands while the statement stays
  // the one prepared then and SQLite has not prepared it again (as a change to the schema of a
  // table it reads makes it do), the update options are the same, and neither the main nor the
  // temporary database changed since (their data versions tell). A description that read the
  // first row's values (columns without a declared type) is not kept: other parameters can give
  // other values.
  struct TDescribed {
    uint64_t Prepared = 0;  // FPrepareCount then; 0: none kept
    int Reprepared = 0;     // how often SQLite had prepared the statement again by then
    sqlite3* Db = nullptr;
    unsigned Main = 0, Temp = 0;
    String UpdateTableName, KeyFields;
  };
  TDescribed FDescribed;
  uint64_t FPrepareCount = 0;  // statements prepared so far
  // How each column's values are read: straight into the store by kind, or as a value.
  enum class TRead : uint8_t { Int, Float, Text, Value };
  std::vector<TRead> FReads;
  String FUpdateTable;
  std::vector<TDataValue> FRow;  // the row being read, kept for its texts' room
  std::vector<int64_t> FRowIds;  // by record identity, when the rowid is selected
  // By record identity: the hash of the updatable columns as stored when the row was read or
  // posted, which an update or delete finds the row by (see qv_stored_hash). It is kept only for
  // rows whose stored form the record cannot give back (FHashKept); for the others (each value
  // of its column's own kind: an integer, a float, a text in ASCII or written here, or null) it
  // is worked out from the record when needed.
  std::vector<uint64_t> FHashes;
  std::vector<bool> FHashKept;
  std::vector<int> FHashColumns;  // the statement's columns the hash covers
  std::vector<uint8_t> FHashed;   // by field: whether the hash covers it
  uint64_t StoredHash(TRecId Id) const;
  // The same, worked out from Values where it is not kept: the record's values, read already.
  uint64_t StoredHash(TRecId Id, const std::vector<TDataValue>& Values) const;
  void KeepHash(TRecId Id, uint64_t Hash);
  void DropHash(TRecId Id);  // the record gives back its stored form
  // The hash of the row FCommand stands on, from the statement's values.
  uint64_t HashOfRow() const;
  // What a post needs to know of the update table, learnt at the first post after a description
  // and again once SQLite's schema version moved (another connection rebuilt the table).
  struct TTableFacts {
    bool Learnt = false;
    int SchemaVersion = 0;
    bool RowIds = false;  // the table has rowids
    // By column: the rowid's alias; takes a value of its own when given none (a default, a
    // generated column).
    std::vector<uint8_t> Alias, OwnValue;
    // Something other than the values posted can set a row's values (a trigger, a generated
    // column, a REPLACE conflict clause): the row is read back after an insert or update.
    bool Reshapes = false;
    // A failing statement can keep what it wrote before it failed (a trigger, a FAIL clause).
    bool FailsPartway = false;
    // With a REPLACE clause: the columns of each unique constraint, by column. A post that gives
    // them the values another row holds deletes that row.
    std::vector<std::vector<std::size_t>> Unique;
  };
  TTableFacts FFacts;
  void LearnFacts();
  int SchemaVersion();
  // A post's statement met a schema changed since the facts were learnt.
  bool FSchemaMoved = false;
  // Whether V, given to field I, is stored as it is and read back from the record the same.
  bool StoredAsGiven(std::size_t I, const TDataValue& V);

  // How a post reaches the file; PlanPost decides it.
  struct TPostPlan {
    // Known: the row as stored holds the values given, nothing is read back. Returning: the
    // statement answers the row's stored form (an insert its columns, an update its hash).
    // ReadBack: the statement answers where the row is, and the whole row is read after it.
    enum class TWay : uint8_t { Known, Returning, ReadBack } Way = TWay::Returning;
    bool Savepoint = false;  // the post runs in a savepoint of its own
    bool Journal = false;    // inside the caller's transaction: a Known statement keeps a statement journal
  };
  // The columns a post writes into FUsed (an insert's given ones, an update's changed ones).
  // Before: an update's record values before it (an insert's are empty).
  void GatherWritten(bool Inserting, const std::vector<TDataValue>& Before, const std::vector<TDataValue>& Values);
  TPostPlan PlanPost(bool Inserting, TRecId Id, const std::vector<TDataValue>& Values);
  bool InsertIsKnown(const std::vector<TDataValue>& Values) const;
  bool UpdateIsKnown(TRecId Id, const std::vector<TDataValue>& Values);
  TFDStatement& ChangeStatement(bool Inserting, const TPostPlan& How);
  // What a post leaves in the record; WriteRow runs the post's statements to fill it.
  struct TPosted;
  void WriteRow(bool Inserting, TRecId Id, const TPostPlan& Plan, TPosted& Row);
  // Where a posted row is, to read it back.
  struct TRowAt;
  std::vector<String> RowAtColumns() const;  // what a statement answers for TRowAt: the rowid, or the key
  void TakeRowAt(TFDStatement& St, int First, TRowAt& At) const;
  // Reads the posted row back into Values (its updatable columns), RowId and Hash; false when
  // the file holds no such row.
  bool ReadBack(const TRowAt& At, std::vector<TDataValue>& Values, int64_t& RowId, uint64_t& Hash);
  // The keys (as the records keep them) of the other rows a REPLACE clause will delete when
  // Values are posted, and the records showing them.
  std::vector<std::vector<TDataValue>> RowsReplaced(const std::vector<TDataValue>& Values);
  std::vector<TRecId> RecordsOf(const std::vector<std::vector<TDataValue>>& Keys, TRecId Except);
  // Keys of rows inserted while rows were left to read: when the read meets them, they are known.
  std::set<std::vector<TDataValue>> FPostedKeys;
  std::vector<int64_t> FPostedIds;   // the same for keys of one integer, sorted
  std::vector<TDataValue> FKeyRead;  // the key of the row being read, kept for its room
  void RememberPosted(int64_t RowId, const std::vector<TDataValue>& Values);
  // Whether the key is one integer (the rowid, or one integer column holding an integer): Id gets it.
  bool KeyIsOneInteger(int64_t RowId, const std::vector<TDataValue>& Values, int64_t& Id) const;
  std::map<String, std::unique_ptr<TFDStatement>> FStatements;
  std::map<std::string, TFDStatement*> FPlans;  // statements of FStatements by key
  std::vector<std::size_t> FUsed;               // the columns a post binds, kept for its room
  // What the posts inside the caller's current transaction changed in the records, to undo them
  // if SQLite rolls that transaction back on its own.
  struct TUndo {
    enum class TKind : uint8_t { Update, Insert, Delete } Kind;
    TRecId Id;
    std::vector<TDataValue> Values;  // an update's or delete's values before
    uint64_t Hash = 0;
    int64_t RowId = 0;
  };
  std::vector<TUndo> FUndo;
  uint64_t FUndoSerial = 0;  // the connection's transaction the entries belong to
  // Where the first read after a point of the transaction began: the records stored from there on
  // go if the transaction is rolled back to that point (the rows may have been written after it),
  // and the read brings back those the file holds. Since -1: nothing read after it yet.
  struct TReadMark {
    TRecId Since = -1;  // the identity the first record read after it took (or would have)
    int Fetched = 0;    // FFetched then
  };
  TReadMark FRead;  // since the transaction began
  // The caller's savepoints open in it, innermost last: where the log and the reads stood.
  struct TSavepointMark {
    uint64_t Id;
    std::size_t Undo;
    TReadMark Read;
  };
  std::vector<TSavepointMark> FMarks;
  // Whether a read now is the first after the transaction's start or its innermost savepoint (an
  // outer one has seen a read whenever an inner one has).
  bool ReadUnmarked() const { return FMarks.empty() ? FRead.Since < 0 : FMarks.back().Read.Since < 0; }
  void MarkRead();
  // The log is the current transaction's: entries of one ended since go.
  void UndoBelongsToNow();
  // Undoes the log's entries from From on in the records and drops the records stored since
  // Read, and the read starts again; the entries before From are kept.
  void UndoSince(std::size_t From, TReadMark Read);
  void LogUndo(TUndo::TKind Kind, TRecId Id);
  // What record Id holds now, as an entry of the log (an insert's holds nothing but the record).
  TUndo UndoEntry(TUndo::TKind Kind, TRecId Id) const;
  void LogUndo(TUndo&& U);
};

class TFDQuery : public TFDRdbmsDataSet {
  QV_CLASS(TFDQuery, TFDRdbmsDataSet)
  explicit TFDQuery(TComponent* AOwner);
  ~TFDQuery() override;
  TStrings* SQL() const { return FSQL; }
  void SetSQL(TStrings* Value) { FSQL->Assign(Value); }
  // Runs the statement(s) without a result set; answers the rows changed.
  void ExecSQL();
  int RowsAffected() const { return FRowsAffected; }
  // Opens a SELECT given as text.
  void Open(const String& SQLText);
  using TDataSet::Open;

 protected:
  String CommandText() const override;

 private:
  void SQLChanged();
  TOwned<TStringList> FSQL;
  int FRowsAffected = 0;
};

class TFDTable : public TFDRdbmsDataSet {
  QV_CLASS(TFDTable, TFDRdbmsDataSet)
  explicit TFDTable(TComponent* AOwner) : TFDRdbmsDataSet(AOwner) {}
  String TableName() const { return FTableName; }
  void SetTableName(const String& Value);

 protected:
  String CommandText() const override;
  void InternalInitFieldDefs() override;
  void InternalOpen() override;

 private:
  void ReadIndexDefs();
  String FTableName;
};

// The names of the ":Name" parameters of a statement, in order, each once; quoted texts,
// quoted names and comments are skipped.
std::vector<String> SQLParamNames(const String& SQL);
// Name in double quotes, for a statement.
String QuoteSQLName(const String& Name);

}  // namespace fmx
