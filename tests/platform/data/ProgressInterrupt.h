// A progress handler that interrupts a connection's statements at its Nth call: once, or from then
// on until the application resets it (as a time limit on statements does).
#pragma once

#include <sqlite3.h>

#include "DataFixture.h"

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

}  // namespace datatest
