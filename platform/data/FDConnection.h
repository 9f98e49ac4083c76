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
  // Whether the caller's transaction is open. A transaction that only a failed post's own
  // savepoint began, and that is owed its rollback (see Settle), is not one.
  bool InTransaction() const;
  // Savepoints the caller sets (SAVEPOINT, RELEASE, ROLLBACK TO, names quoted or not, in any case)
  // are followed through the statements this connection runs: ExecSQL, a query's ExecSQL and
  // ExecSQLScalar. After ROLLBACK TO the data sets undo what they posted since the savepoint and
  // let go of rows they read since (the read brings back those the file holds), as after
  // Rollback; RELEASE keeps them. A savepoint set, released or rolled back to through Handle() or
  // a statement from Prepare() stepped by the caller goes unseen: the data sets then show what
  // they posted and read, whatever the file holds.
  //
  // Interrupts (a progress handler answering non-zero, sqlite3_interrupt), of any length, at any
  // point: SQLite calls the progress handler once more after a statement finished, and answers an
  // interrupt then though the statement's work is done. A transaction or savepoint statement
  // (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE, ROLLBACK TO) that SQLite ran counts as run
  // and reports success, whether the connection runs it (StartTransaction, Commit, Rollback, a
  // post's own savepoint) or the caller does through the calls above; the data sets follow it.
  // One that did not run reports the interrupt and changes nothing: a Commit or Rollback stopped
  // so leaves the transaction open, to be tried again.
  //
  // A post either reports success and its change is where it belongs (in the file, or in the
  // caller's transaction), or reports failure and its change reaches neither. Where an interrupt
  // that goes on refuses a failed post's clean-up too (closing the post's own savepoint, or the
  // transaction it began), the connection owes it: Settle runs it before any other statement of
  // the connection and of its data sets (a post, a read, ExecSQL, Prepare, StartTransaction,
  // Commit, Rollback); until it has run they raise its error and nothing can commit the failed
  // change. Closing the connection rolls back what is owed. Statements stepped through Handle(),
  // or a statement from Prepare() stepped after the failed post, run behind the connection's back
  // and can see the failed change until it is undone; so can another connection never.
  void Settle() {
    if (FOwed != TOwed::None) PayOwed();
  }
  // The savepoint a data set's post runs in ("fd_post"), where one failing statement could keep
  // what it wrote. OpenPostSavepoint raises when the savepoint did not open cleanly (closing it
  // again, now or as owed). ReleasePostSavepoint raises when the post did not reach the file or,
  // in the caller's transaction (CallerTransaction), the transaction; UndoPostSavepoint undoes the
  // post after an error (now, or as owed), raising nothing.
  void OpenPostSavepoint();
  void ReleasePostSavepoint(bool CallerTransaction);
  void UndoPostSavepoint(bool CallerTransaction);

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
  // Whether the connection is in a transaction, whoever began it.
  bool TransactionOpen() const;
  // After a statement run with a transaction open as Was, the count of ended transactions as
  // Serial and of rollbacks as Rollbacks: whether it ended that transaction by a rollback; if so
  // the data sets hear of it.
  bool RolledBack(bool Was, uint64_t Serial, uint64_t Rollbacks);
  // Runs Run; an error after which SQLite rolled the transaction back reports that loss with it.
  void Watched(const std::function<void()>& Run);
  // What a transaction or savepoint statement does, read from its leading words.
  struct TControl {
    enum class TKind : uint8_t { None, Begin, Commit, Rollback, Set, Release, RollbackTo } Kind = TKind::None;
    std::string Name;  // a savepoint's, unquoted, its ASCII letters in lower case (SQLite compares them so)
    bool Savepoint() const { return Kind == TKind::Set || Kind == TKind::Release || Kind == TKind::RollbackTo; }
  };
  static TControl ControlOf(sqlite3_stmt* St);
  // Steps St, a statement of kind Kind, to its end; raises the error SQLite answered. Ran is set
  // when SQLite ran the statement, though it answered an interrupt after it.
  void StepControl(TFDStatement& St, TControl::TKind Kind, bool& Ran);
  // The same, where an interrupt answered once it ran counts as success.
  void RunControl(TFDStatement& St, TControl::TKind Kind);
  // The savepoint statement S went through: the savepoints and the data sets follow it.
  void SavepointRan(const TControl& S);
  // Runs St, watched, following what it does to the transaction and the savepoints: to its end,
  // or to its first row where FirstRow is set; answers whether it stands on a row.
  bool RunWatched(TFDStatement& St, bool FirstRow = false);
  // The clean-up owed after a failed post: the rollback of the transaction its savepoint began,
  // or, in the caller's transaction, ROLLBACK TO and RELEASE of its savepoint, or the RELEASE
  // alone; FOwedSerial tells the transaction (one ended since took it with it).
  enum class TOwed : uint8_t { None, Rollback, RollbackToPost, ReleasePost };
  TOwed FOwed = TOwed::None;
  uint64_t FOwedSerial = 0;
  void Owe(TOwed What);
  void PayOwed();
  // The post's savepoint statements, kept prepared.
  enum TPostStatement : uint8_t { psSave, psRelease, psRollbackTo, psRollback, psCount };
  std::unique_ptr<TFDStatement> FPostStatements[psCount];
  TFDStatement& PostStatement(TPostStatement Which);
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
