// TFDConnection: transaction and savepoint statements run as SQLite ran them, the savepoint a data
// set's post runs in, and the clean-up a failed post owes while an interrupt refuses it.
//
// SQLite calls the progress handler at the jumps of a statement's program and once more when the
// program has finished. A handler that answers "interrupt" at that last call makes SQLite answer
// SQLITE_INTERRUPT for a statement whose work is done: a BEGIN, COMMIT or ROLLBACK has changed the
// transaction, a SAVEPOINT, RELEASE or ROLLBACK TO has done what it says. Such a statement counts
// as run. A BEGIN, COMMIT or ROLLBACK tells by the transaction, open or not after it, and so does a
// SAVEPOINT that begins one or a RELEASE that commits one; another savepoint statement by the
// instructions its program ran: as many as a run to its end takes (one that failed, or was stopped
// before its work, ran fewer).
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/data/FDConnection.h"
#include "platform/rtl/Guards.h"

namespace fmx {

namespace {

// The instructions SQLite runs for a savepoint statement's program up to and including its Halt,
// read once from the program as EXPLAIN lists it (on a database of its own, which no progress
// handler watches); 0 where it cannot be read.
unsigned StepsOfWholeRun(const char* SQL) {
  sqlite3* Db = nullptr;
  sqlite3_stmt* St = nullptr;
  unsigned Steps = 0;
  if (sqlite3_open_v2(":memory:", &Db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(Db, (std::string("EXPLAIN ") + SQL).c_str(), -1, &St, nullptr) == SQLITE_OK) {
    // Columns: addr, opcode, p1, p2, ...
    std::vector<std::pair<std::string, int>> Ops;
    while (sqlite3_step(St) == SQLITE_ROW)
      Ops.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(St, 1)), sqlite3_column_int(St, 3));
    // The program runs straight on but for its jumps to p2 (Init, Goto).
    std::size_t Pc = 0;
    for (unsigned Step = 1; Pc < Ops.size() && Step <= 2 * Ops.size(); ++Step) {
      const std::string& Op = Ops[Pc].first;
      if (Op == "Halt") {
        Steps = Step;
        break;
      }
      Pc = Op == "Init" || Op == "Goto" ? static_cast<std::size_t>(Ops[Pc].second) : Pc + 1;
    }
  }
  sqlite3_finalize(St);
  sqlite3_close(Db);
  return Steps;
}

}  // namespace

TFDStatement& TFDConnection::PostStatement(TPostStatement Which) {
  static const char16_t* const Texts[psCount] = {u"SAVEPOINT fd_post", u"RELEASE fd_post", u"ROLLBACK TO fd_post",
                                                 u"ROLLBACK"};
  std::unique_ptr<TFDStatement>& St = FPostStatements[Which];
  if (!St) St = std::make_unique<TFDStatement>(FDb, Texts[Which]);
  return *St;
}

void TFDConnection::StepControl(TFDStatement& St, TControl::TKind Kind, bool& Ran) {
  using TKind = TControl::TKind;
  static const unsigned WholeSet = StepsOfWholeRun("SAVEPOINT s"), WholeRelease = StepsOfWholeRun("RELEASE s"),
                        WholeRollbackTo = StepsOfWholeRun("ROLLBACK TO s");
  sqlite3_stmt* H = St.Handle();
  const bool Was = TransactionOpen();
  const uint64_t Rollbacks = FEnds.Rollbacks;
  const auto Before = static_cast<unsigned>(sqlite3_stmt_status(H, SQLITE_STMTSTATUS_VM_STEP, 0));
  int Rc;
  while ((Rc = sqlite3_step(H)) == SQLITE_ROW) {
  }
  Ran = Rc == SQLITE_DONE;
  if (Ran) {
    sqlite3_reset(H);
    return;
  }
  if (Rc == SQLITE_INTERRUPT) {
    const bool Now = TransactionOpen();
    const unsigned Steps = static_cast<unsigned>(sqlite3_stmt_status(H, SQLITE_STMTSTATUS_VM_STEP, 0)) - Before;
    auto Whole = [&](unsigned N) { return N > 0 && Steps >= N; };
    switch (Kind) {
      case TKind::Begin:
        Ran = !Was && Now;
        break;
      case TKind::Commit:  // an interrupt never makes SQLite roll back a COMMIT
        Ran = Was && !Now && FEnds.Rollbacks == Rollbacks;
        break;
      case TKind::Rollback:
        Ran = Was && !Now;
        break;
      case TKind::Set:  // one outside a transaction begins it
        Ran = (!Was && Now) || Whole(WholeSet);
        break;
      case TKind::Release:  // that of the savepoint that began the transaction commits it, halting there
        Ran = (Was && !Now && FEnds.Rollbacks == Rollbacks) || Whole(WholeRelease);
        break;
      case TKind::RollbackTo:
        Ran = Whole(WholeRollbackTo);
        break;
      case TKind::None:
        break;
    }
  }
  St.StepFailed(Rc);
}

void TFDConnection::RunControl(TFDStatement& St, TControl::TKind Kind) {
  bool Ran = false;
  try {
    StepControl(St, Kind, Ran);
  } catch (const EFDDBEngineException&) {
    if (!Ran) throw;
  }
}

bool TFDConnection::RunWatched(TFDStatement& St, bool FirstRow) {
  const TControl C = ControlOf(St.Handle());
  bool Row = false;
  Watched([&] {
    if (C.Kind != TControl::TKind::None) RunControl(St, C.Kind);
    else if (FirstRow) Row = St.Step();
    else
      while (St.Step()) {
      }
  });
  if (C.Savepoint()) SavepointRan(C);
  return Row;
}

// --- the post's own savepoint ------------------------------------------------------------------
void TFDConnection::OpenPostSavepoint() {
  const bool Own = !TransactionOpen();  // the savepoint begins the transaction
  bool Ran = false;
  try {
    StepControl(PostStatement(psSave), TControl::TKind::Set, Ran);
  } catch (const EFDDBEngineException&) {
    // Opened, but answered with an interrupt: the post stops before its change (an interrupted
    // change would make SQLite roll back the whole transaction, the caller's too). Nothing is
    // written in the savepoint: it is closed again, now or as owed.
    if (Ran) {
      Owe(Own ? TOwed::Rollback : TOwed::ReleasePost);
      try {
        PayOwed();
      } catch (const std::exception&) {
      }
    }
    throw;
  }
}

void TFDConnection::ReleasePostSavepoint(bool CallerTransaction) {
  bool Ran = false;
  try {
    StepControl(PostStatement(psRelease), TControl::TKind::Release, Ran);
  } catch (const EFDDBEngineException& E) {
    if (Ran) return;  // released; outside the caller's transaction that committed the post
    // Not released for an interrupt: in the caller's transaction the post's change is there all
    // the same, and the savepoint is owed its release. Outside it the post is not in the file:
    // the error fails the post, which is undone.
    if (E.ErrorCode() != SQLITE_INTERRUPT || !CallerTransaction || !TransactionOpen()) throw;
    Owe(TOwed::ReleasePost);
    try {
      PayOwed();
    } catch (const std::exception&) {
    }
  }
}

void TFDConnection::UndoPostSavepoint(bool CallerTransaction) {
  // The post's error is the one reported: what undoing it meets is not. A transaction SQLite
  // rolled back already took the post with it.
  if (!TransactionOpen()) return;
  Owe(CallerTransaction ? TOwed::RollbackToPost : TOwed::Rollback);
  try {
    PayOwed();
  } catch (const std::exception&) {
  }
}

// --- what a failed post owes -------------------------------------------------------------------
void TFDConnection::Owe(TOwed What) {
  FOwed = What;
  FOwedSerial = FEnds.Serial;
}

void TFDConnection::PayOwed() {
  // Taken off while it runs, so that what runs meanwhile (data sets hearing of a lost transaction)
  // does not pay it again; what is left is owed again when a step does not run.
  TOwed Left = FOwed;
  FOwed = TOwed::None;
  // A transaction ended since took the failed change with it: nothing commits while it is owed,
  // so SQLite rolled it back (or the connection was closed).
  if (!TransactionOpen() || FEnds.Serial != FOwedSerial) return;
  TScopeFail Owed([&] {
    if (TransactionOpen() && FEnds.Serial == FOwedSerial) FOwed = Left;
  });
  using TKind = TControl::TKind;
  if (Left == TOwed::Rollback) {
    // The transaction the failed post's savepoint began: nothing of the caller's is in it.
    RunControl(PostStatement(psRollback), TKind::Rollback);
    return;
  }
  // In the caller's transaction: a failure that makes SQLite roll it back reaches the data sets.
  Watched([&] {
    if (Left == TOwed::RollbackToPost) {
      RunControl(PostStatement(psRollbackTo), TKind::RollbackTo);
      Left = TOwed::ReleasePost;
    }
    RunControl(PostStatement(psRelease), TKind::Release);
  });
}

}  // namespace fmx
