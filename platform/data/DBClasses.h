// The data set families under their own class names, as in-memory data sets (no driver is
// linked): the simple data set with its inner SQL data set, the ADO table and data set, the TFD
// data sets, and the table and query with database and session names. Each publishes the
// connection, command and index properties of its family, so that code which reaches those
// properties by name works on them.
#pragma once

#include "platform/data/FDDataSet.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/StringList.h"

namespace fmx {

enum class TCursorLocation { clUseServer, clUseClient };
QV_ENUM(TCursorLocation, u"clUseServer", u"clUseClient")
inline constexpr auto clUseServer = TCursorLocation::clUseServer;
inline constexpr auto clUseClient = TCursorLocation::clUseClient;

// --- TSimpleDataSet over its inner TSQLDataSet --------------------------------------------------
class TSQLConnection : public TCustomConnection {
  QV_CLASS(TSQLConnection, TCustomConnection)
  using TCustomConnection::TCustomConnection;
};

class TSQLDataSet : public TMemDataSet {
  QV_CLASS(TSQLDataSet, TMemDataSet)
  explicit TSQLDataSet(TComponent* AOwner);
  ~TSQLDataSet() override;
  String CommandText() const { return FCommandText; }
  void SetCommandText(const String& Value) { FCommandText = Value; }
  TParams* Params() const { return FParams; }
  void SetParams(TParams* Value) { FParams->Assign(Value); }
  TCustomConnection* SQLConnection() const { return FConnection; }
  void SetSQLConnection(TCustomConnection* Value) { FConnection = Value; }

 private:
  String FCommandText;
  TOwned<TParams> FParams;
  TComponentRef<TCustomConnection> FConnection{this};
};

class TSimpleDataSet : public TMemDataSet {
  QV_CLASS(TSimpleDataSet, TMemDataSet)
  explicit TSimpleDataSet(TComponent* AOwner);
  ~TSimpleDataSet() override;
  TSQLDataSet* DataSet() const { return FDataSet; }  // the inner data set, a sub-component
  TCustomConnection* Connection() const { return FDataSet->SQLConnection(); }
  void SetConnection(TCustomConnection* Value) { FDataSet->SetSQLConnection(Value); }
  TParams* Params() const { return FParams; }
  void SetParams(TParams* Value) { FParams->Assign(Value); }

 private:
  TSQLDataSet* FDataSet = nullptr;
  TOwned<TParams> FParams;
};

// --- ADO -------------------------------------------------------------------------------------
class TADOConnection : public TCustomConnection {
  QV_CLASS(TADOConnection, TCustomConnection)
  using TCustomConnection::TCustomConnection;
  String ConnectionString;
};

class TCustomADODataSet : public TMemDataSet {
  QV_CLASS(TCustomADODataSet, TMemDataSet)
  explicit TCustomADODataSet(TComponent* AOwner) : TMemDataSet(AOwner) {}
  TCustomConnection* Connection() const { return FConnection; }
  void SetConnection(TCustomConnection* Value) { FConnection = Value; }
  String ConnectionString() const { return FConnectionString; }
  void SetConnectionString(const String& Value) { FConnectionString = Value; }
  TCursorLocation CursorLocation() const { return FCursorLocation; }
  void SetCursorLocation(TCursorLocation Value) { FCursorLocation = Value; }
  int MaxRecords() const { return FMaxRecords; }
  void SetMaxRecords(int Value) { FMaxRecords = Value; }

 private:
  TComponentRef<TCustomConnection> FConnection{this};
  String FConnectionString;
  TCursorLocation FCursorLocation = clUseClient;
  int FMaxRecords = 0;
};

class TADOTable : public TCustomADODataSet {
  QV_CLASS(TADOTable, TCustomADODataSet)
  explicit TADOTable(TComponent* AOwner) : TCustomADODataSet(AOwner) {}
  String TableName;
};

class TADODataSet : public TCustomADODataSet {
  QV_CLASS(TADODataSet, TCustomADODataSet)
  explicit TADODataSet(TComponent* AOwner) : TCustomADODataSet(AOwner) {}
  String CommandText;
};

// The TFD family lives in data/FDDataSet.h.

// --- table and query with database and session names ------------------------------------------
class TDBDataSet : public TMemDataSet {
  QV_CLASS(TDBDataSet, TMemDataSet)
  explicit TDBDataSet(TComponent* AOwner) : TMemDataSet(AOwner) {}
  String DatabaseName;
  String SessionName;
};

class TTable : public TDBDataSet {
  QV_CLASS(TTable, TDBDataSet)
  explicit TTable(TComponent* AOwner) : TDBDataSet(AOwner) {}
  String TableName;
};

class TQuery : public TDBDataSet {
  QV_CLASS(TQuery, TDBDataSet)
  explicit TQuery(TComponent* AOwner);
  ~TQuery() override;
  TStrings* SQL() const { return FSQL; }
  void SetSQL(TStrings* Value) { FSQL->Assign(Value); }
  TParams* Params() const { return FParams; }
  void SetParams(TParams* Value) { FParams->Assign(Value); }

 private:
  TOwned<TStringList> FSQL;
  TOwned<TParams> FParams;
};

// Registers the data-access classes for creation by name (form files).
void RegisterDataClasses();

}  // namespace fmx
