// TFDConnection: a connection to an SQLite database file, with transactions and statements that
// bind their parameters (values never enter the statement text). Engine failures raise
// EFDDBEngineException with SQLite's own message (and what its extended code tells, where that is
// more) and the file or statement concerned.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DB.h"
#include "platform/rtl/StringList.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fmx {

// An error reported by the database engine: SQLite's message, its result code, and the
// statement (or database file) it concerns.
class EFDDBEngineException : public EDatabaseError {
  using QvExceptionBase = EDatabaseError;

 public:
  EFDDBEngineException(const String& Msg, int AErrorCode, const String& AContext, int AExtendedCode = 0)
      : EDatabaseError(Msg),
        FErrorCode(AErrorCode),
        FExtendedCode(AExtendedCode ? AExtendedCode : AErrorCode),
        FContext(AContext) {}
  const char* ClassName() const override { return "EFDDBEngineException"; }
  bool InheritsFrom(const char* N) const override {
    return std::string_view(N) == "EFDDBEngineException" || EDatabaseError::InheritsFrom(N);
  }
  int ErrorCode() const { return FErrorCode; }        // SQLite's primary result code
  int ExtendedCode() const { return FExtendedCode; }  // SQLite's extended result code
  const String& Context() const { return FContext; }  // the statement, or the database file

 private:
  int FErrorCode;
  int FExtendedCode;
  String FContext;
};

namespace FDConsts {
inline constexpr const char16_t* SNotConnected = u"Connection is not active";
inline constexpr const char16_t* SNoDatabase = u"No database file given";
inline constexpr const char16_t* SCannotOpen = u"Cannot open database \"%s\": %s";
inline constexpr const char16_t* SStatementError = u"%s, in statement: %s";
inline constexpr const char16_t* SNoConnection = u"No connection assigned";
inline constexpr const char16_t* SCommandEmpty = u"Command text is empty";
inline constexpr const char16_t* SOneStatement = u"Only one statement can be opened: %s";
inline constexpr const char16_t* SNoResultSet = u"The statement returns no result set: %s";
inline constexpr const char16_t* SRecordChanged =
    u"Record changed or deleted by another user since it was read (table %s)";
inline constexpr const char16_t* SNotInserted =
    u"The record was not inserted into %s: a conflict clause or a trigger of the table left it out";
inline constexpr const char16_t* SNotUpdated =
    u"The record was not updated in %s: a conflict clause or a trigger of the table left the update out";
inline constexpr const char16_t* SNotDeleted =
    u"The record was not deleted from %s: a trigger of the table left the delete out";
inline constexpr const char16_t* SRecordGone =
    u"The record is no longer in %s: no row holds its key since it was read (it was deleted, or its key changed)";
inline constexpr const char16_t* SNoKeyFields =
    u"Cannot post to %s: no key fields (declare a primary key or set UpdateOptions.KeyFields)";
inline constexpr const char16_t* SNoUpdateTable = u"Cannot post: the table to update is not known";
inline constexpr const char16_t* SNoTransaction = u"No transaction is active";
inline constexpr const char16_t* STransactionLost =
    u"%s. The database rolled back the whole transaction: what was posted since it began is not in the file";
inline constexpr const char16_t* STextTooLong = u"Text too long for field %s: %s characters, at most %s";
}  // namespace FDConsts

// A prepared statement of a connection; finalized when the holder goes.
class TFDStatement {
 public:
  TFDStatement(sqlite3* Db, const String& SQL);  // raises EFDDBEngineException
  ~TFDStatement();
  TFDStatement(const TFDStatement&) = delete;
  TFDStatement& operator=(const TFDStatement&) = delete;
  sqlite3_stmt* Handle() const { return FStmt; }
  const String& SQL() const { return FSQL; }
  bool HasTail() const { return FHasTail; }  // more statements follow the first
  String Tail() const { return FTail; }
  // Binds 1-based parameter Index; strings and bytes are copied by the engine.
  void Bind(int Index, const TDataValue& V);
  void Bind(int Index, const Variant& V);
  void BindParams(const TParams* Params);  // by the parameter names of the statement
  // Steps once: true for a row, false when done; raises with the engine's message.
  bool Step();
  // After a step that answered Code, neither a row nor done: resets and raises with the
  // engine's message.
  [[noreturn]] void StepFailed(int Code);
  void Reset();
  int ColumnCount() const;
  TDataValue Column(int Index, TFieldType DataType) const;  // 0-based
  // The same value into Out, reusing the room Out's text has.
  void ColumnInto(int Index, TFieldType DataType, TDataValue& Out) const;

 private:
  [[noreturn]] void Raise(int Code) const;
  sqlite3* FDb;
  sqlite3_stmt* FStmt = nullptr;
  String FSQL;
  String FTail;
  bool FHasTail = false;
  std::string FText;  // a text being bound, as UTF-8
};

class TFDConnection : public TCustomConnection {
  QV_CLASS(TFDConnection, TCustomConnection)
  explicit TFDConnection(TComponent* AOwner);
  ~TFDConnection() override;
  void BeforeDestruction() override;

  // Name=value pairs: "Database" is the file path ("DriverID" is SQLite).
  TStrings* Params() const { return FParams; }
  void SetParams(TStrings* Value) { FParams->Assign(Value); }
  String Database() const;
  void SetDatabase(const String& Path);
  bool Connected() const { return FDb != nullptr; }
  void SetConnected(bool Value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }
  // How long a statement waits for another connection's lock before it fails (ms).
  int BusyTimeout() const { return FBusyTimeout; }
  void SetBusyTimeout(int Value);
  // Opens the file only when it exists already.
  bool CreateIfMissing = true;

  void StartTransaction();
  // A Commit that fails and leaves no transaction (SQLite rolled it back) reports its error as the
  // loss of the transaction; the data sets show what the file holds, as after Rollback.
  void Commit();
  // The data sets on this connection undo what they posted in the transaction and let go of rows
  // they read in it: they show what the file holds.
  void Rollback();
  bool InTransaction() const;
  // Savepoints the caller sets (SAVEPOINT, RELEASE, ROLLBACK TO, names quoted or not, in any case)
  // are followed through the statements this connection runs: ExecSQL, a query's ExecSQL and
  // ExecSQLScalar. After ROLLBACK TO the data sets undo what they posted since the savepoint and
  // let go of rows they read since (the read brings back those the file holds), as after
  // Rollback; RELEASE keeps them. A savepoint set, released or rolled back to through Handle() or
  // a statement from Prepare() stepped by the caller goes unseen: the data sets then show what
  // they posted and read, whatever the file holds.

  // Runs SQL (one statement or several) with Params bound by name; answers the rows changed.
  int ExecSQL(const String& SQL, const TParams* Params = nullptr);
  int ExecSQL(const String& SQL, std::initializer_list<Variant> Values);  // ? placeholders in order
  // The value of the first column of the first row; Null when there is none.
  Variant ExecSQLScalar(const String& SQL, std::initializer_list<Variant> Values = {});

  sqlite3* Handle() const { return FDb; }
  void CheckConnected();  // connects when not connected (raises when that fails)
  std::unique_ptr<TFDStatement> Prepare(const String& SQL);
  // Data sets using this connection hear of its closing.
  void RegisterClient(TDataSet* DataSet, bool Add);
  // Counts the transactions ended (committed or rolled back): the same count tells the same
  // transaction.
  uint64_t TransactionSerial() const { return FEnds.Serial; }
  // The transaction that ran while TransactionSerial() was Serial was rolled back (by Rollback, or
  // by SQLite on its own after a full disk or an I/O error): the data sets on this connection undo
  // what they posted in it and let go of rows they read in it, so that they show what the file
  // holds.
  void TransactionLost(uint64_t Serial);
  // The reads under way on this connection end (each data set goes on later where it stood), so
  // that a write outside a transaction starts from the file as it is now: in write-ahead-log mode
  // an open read keeps the connection on an older snapshot, which cannot write.
  void ReleaseReads();

 private:
  void DoConnect();
  void DoDisconnect();
  void Exec(const String& SQL);
  // After a statement run with the connection InTransaction() as Was, the count of ended
  // transactions as Serial and of rollbacks as Rollbacks: whether it ended that transaction by a
  // rollback; if so the data sets hear of it.
  bool RolledBack(bool Was, uint64_t Serial, uint64_t Rollbacks, bool Failed);
  // Runs Run; an error after which SQLite rolled the transaction back reports that loss with it.
  void Watched(const std::function<void()>& Run);
  // What a statement does to the caller's savepoints, read from its leading words.
  struct TSavepointStatement {
    enum class TKind : uint8_t { None, Set, Release, RollbackTo } Kind = TKind::None;
    std::string Name;  // unquoted, its ASCII letters in lower case (SQLite compares them so)
  };
  static TSavepointStatement SavepointStatement(sqlite3_stmt* St);
  // The statement S went through: the savepoints and the data sets follow it.
  void SavepointRan(const TSavepointStatement& S);
  // Runs St to its end, watched, following what it does to the savepoints.
  void RunWatched(TFDStatement& St);
  TOwned<TStringList> FParams;
  sqlite3* FDb = nullptr;
  int FBusyTimeout = 5000;
  std::vector<TDataSet*> FClients;
  // The caller's savepoints open in the transaction counted by FSavepointSerial, innermost last,
  // each with the number the data sets know it by.
  struct TSavepoint {
    std::string Name;
    uint64_t Id;
  };
  std::vector<TSavepoint> FSavepoints;
  uint64_t FSavepointSerial = 0;
  uint64_t FSavepointIds = 0;
  struct TEnds {
    uint64_t Serial = 0;     // transactions ended
    uint64_t Rollbacks = 0;  // of them, rolled back
  } FEnds;
};

// Raises the engine's error for Db with Context.
[[noreturn]] void RaiseEngineError(sqlite3* Db, int Code, const String& Context);

// Storage of date and time values as ISO 8601 texts, as SQLite's date functions read them.
String DateTimeToSQLText(TDateTime V, TFieldType DataType);
bool SQLTextToDateTime(const String& S, TDateTime& V);

}  // namespace fmx
