// Class information of the data set families and the registration of the data-access classes.
#include "platform/data/DBClasses.h"

#include "platform/rtl/ClassReg.h"

namespace fmx {

// TSQLConnection gets class information with no published properties of its own; its Connected
// state from the connection base is not published here.
QV_REGISTER_CLASS_NOPROPS(TSQLConnection)
QV_REGISTER_CLASS(TSQLDataSet, [](auto& C) {
  C.Prop(u"CommandText", &TSQLDataSet::CommandText, &TSQLDataSet::SetCommandText);
  // The setter copies the given list into the data set's own parameter list with Assign, so the
  // property never takes over the list it is handed.
  C.Prop(u"Params", &TSQLDataSet::Params, &TSQLDataSet::SetParams);
  C.Prop(u"SQLConnection", &TSQLDataSet::SQLConnection, &TSQLDataSet::SetSQLConnection);
})
QV_REGISTER_CLASS(TSimpleDataSet, [](auto& C) {
  C.Prop(u"Connection", &TSimpleDataSet::Connection, &TSimpleDataSet::SetConnection);
  // Registered without a setter: the inner data set is made by the constructor and cannot be
  // swapped through this property.
  C.Prop(u"DataSet", &TSimpleDataSet::DataSet, nullptr);
  // Like the other Params setters, this assigns into FParams, which the simple data set owns; it
  // is a separate list from the inner data set's Params.
  C.Prop(u"Params", &TSimpleDataSet::Params, &TSimpleDataSet::SetParams);
})
QV_REGISTER_CLASS(TADOConnection, [](auto& C) { C.Prop(u"ConnectionString", &TADOConnection::ConnectionString); })
QV_REGISTER_CLASS(TCustomADODataSet, [](auto& C) {
  C.Prop(u"Connection", &TCustomADODataSet::Connection, &TCustomADODataSet::SetConnection);
  C.Prop(u"ConnectionString", &TCustomADODataSet::ConnectionString, &TCustomADODataSet::SetConnectionString);
  // The registered default, clUseClient, matches the initial value of FCursorLocation; the two
  // must change together.
  C.Prop(u"CursorLocation", &TCustomADODataSet::CursorLocation, &TCustomADODataSet::SetCursorLocation)
      .Default(clUseClient);
  // A default of 0 matches FMaxRecords' initial value.
  C.Prop(u"MaxRecords", &TCustomADODataSet::MaxRecords, &TCustomADODataSet::SetMaxRecords).Default(0);
})
QV_REGISTER_CLASS(TADOTable, [](auto& C) { C.Prop(u"TableName", &TADOTable::TableName); })
QV_REGISTER_CLASS(TADODataSet, [](auto& C) { C.Prop(u"CommandText", &TADODataSet::CommandText); })
QV_REGISTER_CLASS(TDBDataSet, [](auto& C) {
  C.Prop(u"DatabaseName", &TDBDataSet::DatabaseName);
  C.Prop(u"SessionName", &TDBDataSet::SessionName);
})
QV_REGISTER_CLASS(TTable, [](auto& C) { C.Prop(u"TableName", &TTable::TableName); })
QV_REGISTER_CLASS(TQuery, [](auto& C) {
  C.Prop(u"Params", &TQuery::Params, &TQuery::SetParams);
  C.Prop(u"SQL", &TQuery::SQL, &TQuery::SetSQL);
})

// --- TSQLDataSet and TSimpleDataSet ------------------------------------------------------------
TSQLDataSet::TSQLDataSet(TComponent* AOwner) : TMemDataSet(AOwner) { FParams.Create(this); }
TSQLDataSet::~TSQLDataSet() = default;

// The inner data set must exist before any Connection access, because Connection and SetConnection
// read FDataSet without a null check.
TSimpleDataSet::TSimpleDataSet(TComponent* AOwner) : TMemDataSet(AOwner) {
  FParams.Create(this);
  // The simple data set is the component owner of the inner TSQLDataSet; the connection set on the
  // simple data set is stored on this inner one.
  FDataSet = Create<TSQLDataSet>(this);
  FDataSet->SetName(u"InternalDataSet");
  // Marked as a sub-component so the inner data set is treated as part of the simple data set, and
  // is reached through the read-only DataSet property.
  FDataSet->SetSubComponent(true);
}

TSimpleDataSet::~TSimpleDataSet() = default;

TQuery::TQuery(TComponent* AOwner) : TDBDataSet(AOwner) {
  // The SQL list is created without an owner argument, unlike the parameter list, which gets the
  // query as its owner.
  FSQL.Create();
  FParams.Create(this);
}

TQuery::~TQuery() = default;

void RegisterDataClasses() {
  // Only classes in this list can be created by name. The intermediate bases TCustomADODataSet and
  // TDBDataSet have class information above but are not listed here.
  RegisterClasses({TStringField::StaticClass(),   TWideStringField::StaticClass(), TGuidField::StaticClass(),
                   TIntegerField::StaticClass(),  TSmallintField::StaticClass(),   TWordField::StaticClass(),
                   TAutoIncField::StaticClass(),  TLargeintField::StaticClass(),   TFloatField::StaticClass(),
                   TCurrencyField::StaticClass(), TBCDField::StaticClass(),        TBooleanField::StaticClass(),
                   TDateTimeField::StaticClass(), TDateField::StaticClass(),       TTimeField::StaticClass(),
                   TBlobField::StaticClass(),     TMemoField::StaticClass(),       TWideMemoField::StaticClass(),
                   TGraphicField::StaticClass(),  TDataSource::StaticClass(),      TMemDataSet::StaticClass(),
                   TSQLConnection::StaticClass(), TSQLDataSet::StaticClass(),      TSimpleDataSet::StaticClass(),
                   TADOConnection::StaticClass(), TADOTable::StaticClass(),        TADODataSet::StaticClass(),
                   TFDConnection::StaticClass(),  TFDMemTable::StaticClass(),      TFDQuery::StaticClass(),
                   TFDTable::StaticClass(),       TTable::StaticClass(),           TQuery::StaticClass(),
                   TFieldDef::StaticClass(),      TIndexDef::StaticClass(),        TParam::StaticClass()});
}

}  // namespace fmx
