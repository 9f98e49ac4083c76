// TFDConnection: what a transaction or savepoint statement does, read from its words, and the
// caller's savepoints, followed through the statements the connection runs, so that the data sets
// on it undo what they posted and read after a savepoint rolled back to.
#include <sqlite3.h>

#include <algorithm>

#include "platform/data/FDConnection.h"
#include "platform/data/FDDataSet.h"

namespace fmx {

namespace {

// The words of a statement one at a time, past spaces and comments; a quoted name comes unquoted.
class TWords {
 public:
  explicit TWords(const char* Text) : P(Text ? Text : "") {}
  // The next word or name; false at the end or at anything else (a ";", an operator).
  bool Next(std::string& Word, bool& Quoted) {
    Skip();
    Word.clear();
    Quoted = false;
    const char C = *P;
    if (C == '"' || C == '`' || C == '\'' || C == '[') {
      const char Close = C == '[' ? ']' : C;
      Quoted = true;
      for (++P; *P; ++P) {
        if (*P != Close) {
          Word += *P;
          continue;
        }
        if (Close != ']' && P[1] == Close) {  // a doubled quote stands for itself
          Word += *P++;
          continue;
        }
        ++P;
        return true;
      }
      return false;  // not closed
    }
    while (IsNameChar(*P)) Word += *P++;
    return !Word.empty();
  }

 private:
  static bool IsNameChar(char C) {
    const auto U = static_cast<unsigned char>(C);
    return U >= 0x80 || (U >= 'a' && U <= 'z') || (U >= 'A' && U <= 'Z') || (U >= '0' && U <= '9') || C == '_' ||
           C == '$';
  }
  void Skip() {
    for (;;) {
      while (*P == ' ' || *P == '\t' || *P == '\n' || *P == '\r' || *P == '\f' || *P == '\v') ++P;
      if (P[0] == '-' && P[1] == '-') {
        while (*P && *P != '\n') ++P;
      } else if (P[0] == '/' && P[1] == '*') {
        P += 2;
        while (*P && !(P[0] == '*' && P[1] == '/')) ++P;
        if (*P) P += 2;
      } else {
        return;
      }
    }
  }
  const char* P;
};

// ASCII letters in lower case, as SQLite compares savepoint names.
std::string Folded(std::string S) {
  for (char& C : S)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return S;
}

bool IsKeyword(const std::string& Word, bool Quoted, const char* Keyword) { return !Quoted && Folded(Word) == Keyword; }

}  // namespace

TFDConnection::TControl TFDConnection::ControlOf(sqlite3_stmt* St) {
  using TKind = TControl::TKind;
  TControl R;
  TWords Words(St ? sqlite3_sql(St) : nullptr);
  std::string W;
  bool Quoted;
  if (!Words.Next(W, Quoted) || Quoted) return R;
  const std::string First = Folded(W);
  // The name, after an optional SAVEPOINT (which is the name itself when nothing follows).
  auto Name = [&](TKind Kind) {
    if (!Words.Next(W, Quoted)) return;
    if (IsKeyword(W, Quoted, "savepoint")) {
      std::string Next;
      bool NextQuoted;
      if (Words.Next(Next, NextQuoted)) W = Next;
    }
    R.Kind = Kind;
    R.Name = Folded(W);
  };
  if (First == "begin") {
    R.Kind = TKind::Begin;
  } else if (First == "commit" || First == "end") {
    R.Kind = TKind::Commit;
  } else if (First == "savepoint") {
    if (Words.Next(W, Quoted)) {
      R.Kind = TKind::Set;
      R.Name = Folded(W);
    }
  } else if (First == "release") {
    Name(TKind::Release);
  } else if (First == "rollback") {
    // ROLLBACK [TRANSACTION [name]] TO [SAVEPOINT] name; without TO it ends the transaction.
    R.Kind = TKind::Rollback;
    if (!Words.Next(W, Quoted)) return R;
    if (IsKeyword(W, Quoted, "transaction")) {
      if (!Words.Next(W, Quoted)) return R;
      if (!IsKeyword(W, Quoted, "to") && !Words.Next(W, Quoted)) return R;
    }
    if (IsKeyword(W, Quoted, "to")) Name(TKind::RollbackTo);
  }
  return R;
}

void TFDConnection::SavepointRan(const TControl& S) {
  using TKind = TControl::TKind;
  // Savepoints of a transaction ended since are gone with it.
  if (FSavepointSerial != FEnds.Serial || !TransactionOpen()) FSavepoints.clear();
  FSavepointSerial = FEnds.Serial;
  if (!TransactionOpen()) return;  // the RELEASE of the savepoint that began the transaction committed it
  std::vector<TFDRdbmsDataSet*> Sets;
  for (TDataSet* D : FClients)
    if (auto* R = dynamic_cast<TFDRdbmsDataSet*>(D)) Sets.push_back(R);
  if (S.Kind == TKind::Set) {
    FSavepoints.push_back({S.Name, ++FSavepointIds});
    for (TFDRdbmsDataSet* R : Sets) R->SavepointSet(FSavepointIds);
    return;
  }
  // RELEASE and ROLLBACK TO reach the innermost savepoint of the name.
  auto It =
      std::find_if(FSavepoints.rbegin(), FSavepoints.rend(), [&](const TSavepoint& P) { return P.Name == S.Name; });
  if (It == FSavepoints.rend()) return;  // set behind the connection's back
  const uint64_t Id = It->Id;
  const auto At = FSavepoints.begin() + (FSavepoints.rend() - It - 1);
  if (S.Kind == TKind::Release) {
    FSavepoints.erase(At, FSavepoints.end());
    for (TFDRdbmsDataSet* R : Sets) R->SavepointReleased(Id);
    return;
  }
  // Rolled back to, the savepoint stays open. Every data set hears of it: one that fails to show
  // its records again (a read failing) does not stop the others.
  FSavepoints.erase(At + 1, FSavepoints.end());
  for (TFDRdbmsDataSet* R : Sets) {
    try {
      R->SavepointRolledBack(Id);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace fmx
