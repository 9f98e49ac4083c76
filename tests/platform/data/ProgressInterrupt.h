// A progress handler that interrupts a connection's statements at its Nth call: once, or from then
// on until the application resets it (as a time limit on statements does); and the SQLite file
// fixture with one on its connection.
#pragma once

#include <sqlite3.h>

#include "SQLiteFileFixture.h"

namespace datatest {

class TProgressInterrupt {
 public:
  enum class TLength { Once, GoesOn };
  // Arms the handler on Db to interrupt at call At (Once) or from it on (GoesOn).
  void Arm(sqlite3* Db, int At, TLength Length) {
    FCalls = 0;
    FAt = At;
    FGoesOn = Length == TLength::GoesOn;
    FArmed = true;
    sqlite3_progress_handler(Db, 1, &OnProgress, this);
  }
  // Resets the handler on Db: nothing is interrupted any more.
  void Reset(sqlite3* Db) {
    FArmed = false;
    sqlite3_progress_handler(Db, 0, nullptr, nullptr);
  }
  // Whether the handler's calls reached the one it interrupts at.
  bool Reached() const { return FCalls >= FAt; }
  // Runs Fn with the handler armed, then resets it; answers the message of the database error Fn
  // raised (empty for none), and in Reached whether the calls reached At.
  template <class F>
  String Run(sqlite3* Db, int At, TLength Length, bool& Reached, F&& Fn) {
    Arm(Db, At, Length);
    String Msg;
    try {
      Fn();
    } catch (const EDatabaseError& E) {
      Msg = E.Message();
    }
    Reset(Db);
    Reached = this->Reached();
    return Msg;
  }

 private:
  static int OnProgress(void* P) {
    auto* I = static_cast<TProgressInterrupt*>(P);
    if (!I->FArmed) return 0;
    ++I->FCalls;
    return (I->FGoesOn ? I->FCalls >= I->FAt : I->FCalls == I->FAt) ? 1 : 0;
  }
  int FCalls = 0;
  int FAt = 0;
  bool FGoesOn = false;
  bool FArmed = false;
};

// The SQLite file fixture with the interrupter on its connection, interrupting once or going on.
class SQLiteInterruptFixture : public SQLiteFileFixture {
 public:
  explicit SQLiteInterruptFixture(TProgressInterrupt::TLength ALength) : Length(ALength) {}
  TProgressInterrupt Interrupter;
  const TProgressInterrupt::TLength Length;
  // Runs Fn with the handler interrupting at call At (from it on where the interrupt goes on), then
  // resets the handler; answers the message of the error Fn raised (empty for none), and in
  // Reached whether the calls reached At.
  template <class F>
  String Interrupted(int At, bool& Reached, F&& Fn) {
    return Interrupter.Run(Conn->Handle(), At, Length, Reached, std::forward<F>(Fn));
  }
  // Checks and counts the outcome of an interrupted post of D that raised Msg (empty for none),
  // Lost telling whether the caller's transaction is gone: a success leaves D browsing and the
  // transaction there; a failure reports the interrupt, and the loss of the transaction exactly
  // when it was lost. Answers whether the post succeeded.
  static bool PostOutcome(const String& Msg, bool Lost, TDataSet* D, int& Done, int& Failed) {
    if (Msg.empty()) {
      ++Done;
      EXPECT_FALSE(Lost);
      EXPECT_EQ(D->State(), dsBrowse);
      return true;
    }
    ++Failed;
    EXPECT_TRUE(Has(Msg, u"interrupted")) << StringToUtf8(Msg);
    EXPECT_EQ(Has(Msg, u"rolled back the whole transaction"), Lost) << StringToUtf8(Msg);
    return false;
  }
};

}  // namespace datatest
