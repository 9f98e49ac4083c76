// Shared fixture of the tests on real SQLite files: a connection to a file in a scratch folder of
// the test's own (removed at the end), queries on it, what another connection reading the file
// sees, and the error a call raises.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "DataFixture.h"
#include "platform/data/FDDataSet.h"

namespace datatest {

class SQLiteFileFixture : public ::testing::Test {
 protected:
  std::filesystem::path Dir;
  TComponent* Owner = nullptr;
  TFDConnection* Conn = nullptr;

  void SetUp() override {
    std::string Tmpl = (std::filesystem::temp_directory_path() / "qv_sqlite_XXXXXX").string();
    ASSERT_NE(mkdtemp(Tmpl.data()), nullptr);
    Dir = Tmpl;
    Owner = Create<TComponent>(nullptr);
    Conn = Create<TFDConnection>(Owner);
    Conn->SetDatabase(File());
  }
  void TearDown() override {
    if (Owner) Owner->Free();
    std::filesystem::remove_all(Dir);
  }
  String File() const { return S((Dir / "test.db").string()); }
  // A query on Conn, opened; RowsetSize 0 keeps the query's own.
  TFDQuery* Query(const String& SQL, int RowsetSize = 0) {
    auto* Q = Create<TFDQuery>(Owner);
    Q->SetConnection(Conn);
    if (RowsetSize > 0) Q->FetchOptions()->SetRowsetSize(RowsetSize);
    Q->SQL()->SetText(SQL);
    Q->Open();
    return Q;
  }
  // What another program reading the file sees.
  Variant Scalar(const String& SQL) {
    auto* Other = Create<TFDConnection>(nullptr);
    Other->SetDatabase(File());
    Variant V = Other->ExecSQLScalar(SQL);
    Other->Free();
    return V;
  }
  bool IntegrityOk() { return Scalar(u"PRAGMA integrity_check").AsString() == u"ok"; }
};

// The message of the database error Fn raises; a test failure when it raises none.
template <class F>
String ErrorOf(F&& Fn) {
  try {
    Fn();
  } catch (const EDatabaseError& E) {
    return E.Message();
  }
  ADD_FAILURE() << "no error";
  return String();
}

inline bool Has(const String& Text, const String& Part) { return Text.find(Part) != String::npos; }

}  // namespace datatest
