// Shared by the views' tests of refused moves: records "Name1" .. "NameN" with ID 1 .. N whose
// names are unique, on a SQLite file (People, Name UNIQUE) or in an in-memory data set that
// refuses the post of a name another record has, behind a bind source; record 3 is given record
// 1's name, so that every move off it must post and is refused. The errors that reach the user
// are counted by the step that raised them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/bind/BindDBScope.h"
#include "platform/data/FDDataSet.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/SysUtils.h"

namespace refusedpost {

using namespace fmx;

enum class TStore { SQLiteFile, Memory };

inline std::string StoreName(TStore S) { return S == TStore::SQLiteFile ? "SQLiteFile" : "Memory"; }

class TRefusedPost {
 public:
  TRefusedPost(TStore Store, int Count, TComponent* Owner) : FStore(Store), FCount(Count) {
    if (Store == TStore::SQLiteFile) OpenFile(Owner);
    else OpenMemory(Owner);
    Data->First();
    Source = Create<TBindSourceDB>(Owner);
    Source->SetDataSet(Data);
  }
  ~TRefusedPost() {
    if (!FDir.empty()) std::filesystem::remove_all(FDir);
  }
  TRefusedPost(const TRefusedPost&) = delete;
  TRefusedPost& operator=(const TRefusedPost&) = delete;

  // Record 3 current, in edit, with record 1's name: the next move must post, and is refused.
  void TypeDuplicate() {
    Data->SetRecNo(3);
    ASSERT_EQ(Data->RecNo(), 3);
    Data->Edit();
    Data->FieldByName(u"Name")->SetAsString(u"Name1");
  }
  // The edit is still under way with the typed name.
  bool EditKept() const { return Data->State() == dsEdit && Data->FieldByName(u"Name")->AsString() == u"Name1"; }
  // The part of the message every refusal carries.
  String Refusal() const { return u"UNIQUE constraint failed: People.Name"; }
  // The names as the file holds them, read by another connection (a SQLite file only).
  std::string FileNames() const {
    auto* Other = Create<TFDConnection>(nullptr);
    Other->SetDatabase(S((FDir / "people.db").string()));
    const Variant V =
        Other->ExecSQLScalar(u"SELECT group_concat(Name, ',') FROM (SELECT Name FROM People ORDER BY ID)");
    Other->Free();
    return StringToUtf8(V.AsString());
  }
  bool OnFile() const { return FStore == TStore::SQLiteFile; }
  int Count() const { return FCount; }

  TDataSet* Data = nullptr;
  TBindSourceDB* Source = nullptr;

 private:
  void OpenFile(TComponent* Owner) {
    std::string Tmpl = (std::filesystem::temp_directory_path() / "qv_refused_XXXXXX").string();
    ASSERT_NE(mkdtemp(Tmpl.data()), nullptr);
    FDir = Tmpl;
    auto* Conn = Create<TFDConnection>(Owner);
    Conn->SetDatabase(S((FDir / "people.db").string()));
    Conn->ExecSQL(u"CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(20) UNIQUE)");
    Conn->StartTransaction();
    for (int I = 1; I <= FCount; ++I) Conn->ExecSQL(u"INSERT INTO People (ID, Name) VALUES (?, ?)", {I, Name(I)});
    Conn->Commit();
    auto* Q = Create<TFDQuery>(Owner);
    Q->SetConnection(Conn);
    Q->SQL()->SetText(u"SELECT ID, Name FROM People ORDER BY ID");
    Q->Open();
    Data = Q;
  }
  void OpenMemory(TComponent* Owner) {
    auto* M = Create<TMemDataSet>(Owner);
    M->FieldDefs()->Add(u"ID", ftInteger);
    M->FieldDefs()->Add(u"Name", ftString, 20);
    M->CreateDataSet();
    for (int I = 1; I <= FCount; ++I) M->AppendRecord({Variant(I), Variant(Name(I))});
    // The names are unique: a post of a name that another record has is refused.
    M->BeforePost = [this](TDataSet* D) {
      const String N = D->FieldByName(u"Name")->AsString();
      const int Id = D->FieldByName(u"ID")->AsInteger();
      if (N != Name(Id) && N.rfind(u"Name", 0) == 0 && StrToIntDef(N.substr(4), 0) >= 1 &&
          StrToIntDef(N.substr(4), 0) <= FCount)
        throw EDatabaseError(Refusal());
    };
    Data = M;
  }
  static String Name(int I) { return u"Name" + IntToStr(I); }

  TStore FStore;
  int FCount;
  std::filesystem::path FDir;
};

// The errors that reached the user, one entry per raise, by message.
struct TErrors {
  std::vector<std::string> Messages;
  void Run(const std::function<void()>& Step) {
    try {
      Step();
    } catch (const Exception& E) {
      Messages.push_back(StringToUtf8(E.Message()));
    }
  }
};

}  // namespace refusedpost
