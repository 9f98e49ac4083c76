// Data access: field definitions, index definitions and parameters.
#pragma once

#include "platform/data/DbTypes.h"

namespace fmx {

// ---------------------------------------------------------------------------------------------
// Field definitions.
class TFieldDef : public TCollectionItem {
  QV_CLASS(TFieldDef, TCollectionItem)
  explicit TFieldDef(TCollection* ACollection) : TCollectionItem(ACollection) {}
  // Matched ignoring case by TFieldDefs::IndexOf and Add.
  String Name;
  TFieldType DataType = ftUnknown;
  // In CreateField, zero means 20 for string, wide string and fixed char fields, and the size is
  // used only for string and blob fields.
  int Size = 0;
  // Ignored for ftAutoInc, whose created field is never required.
  bool Required = false;
  // Streamed and copied by Assign, but not read by CreateField.
  int Precision = 0;
  String DisplayName() const override { return Name; }
  void Assign(TPersistent* Source) override;
  // Creates the field of this definition for DataSet, owned by Owner.
  TField* CreateField(TComponent* Owner, TDataSet* DataSet) const;
};

class TFieldDefs : public TOwnedCollection {
  QV_CLASS(TFieldDefs, TOwnedCollection)
  explicit TFieldDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TFieldDef::StaticClass()) {}
  TFieldDef* Add(const String& Name, TFieldType DataType, int Size = 0, bool Required = false);
  // Adds an empty item without the name checks that Add makes.
  TFieldDef* AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }
  // The static cast relies on the item class passed to the constructor.
  TFieldDef* Items(int Index) const { return static_cast<TFieldDef*>(TCollection::Items(Index)); }
  TFieldDef* operator[](int Index) const { return Items(Index); }
  int IndexOf(const String& Name) const;
  TFieldDef* Find(const String& Name) const;  // raises "Field '%s' not found"
  using TCollection::Update;
  void Update();
};

// Index definitions.
class TIndexDef : public TCollectionItem {
  QV_CLASS(TIndexDef, TCollectionItem)
  explicit TIndexDef(TCollection* ACollection) : TCollectionItem(ACollection) {}
  String Name() const { return FName; }
  // Raises when another item in the same TIndexDefs has this name ignoring case.
  void SetName(const String& Value);
  String Fields() const { return FFields; }
  void SetFields(const String& Value);
  TIndexOptions Options() const { return FOptions; }
  void SetOptions(TIndexOptions Value);
  // Fields sorted descending or compared ignoring case when not the whole index is.
  String DescFields() const { return FDescFields; }
  void SetDescFields(const String& Value);
  String CaseInsFields() const { return FCaseInsFields; }
  void SetCaseInsFields(const String& Value);
  String DisplayName() const override { return FName; }
  void Assign(TPersistent* Source) override;

 private:
  // Calls Changed(false); every setter and Assign end with it.
  void IndexChanged();
  String FName, FFields, FDescFields, FCaseInsFields;
  TIndexOptions FOptions;
};

class TIndexDefs : public TOwnedCollection {
  QV_CLASS(TIndexDefs, TOwnedCollection)
  explicit TIndexDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TIndexDef::StaticClass()) {}
  TIndexDef* Add(const String& Name, const String& Fields, TIndexOptions Options);
  // Adds an empty item without the duplicate-name check that Add and SetName make.
  TIndexDef* AddIndexDef() { return static_cast<TIndexDef*>(TCollection::Add()); }
  TIndexDef* Items(int Index) const { return static_cast<TIndexDef*>(TCollection::Items(Index)); }
  TIndexDef* operator[](int Index) const { return Items(Index); }
  int IndexOf(const String& Name) const;
  TIndexDef* FindIndexDef(const String& Name) const;  // null when none
  TIndexDef* Find(const String& Name) const;          // raises "Index '%s' not found"
  // The first index whose fields begin with Fields (";" list); null when none.
  TIndexDef* GetIndexForFields(const String& Fields, bool CaseInsensitive) const;
  // Brings the definitions up to date with the data set.
  using TCollection::Update;
  void Update();
  // Set to true by Update.
  bool Updated = false;
  // The owner as a TDataSet, or null when it is something else.
  TDataSet* DataSet() const;
};

// ---------------------------------------------------------------------------------------------
// Parameters.
class TParam : public TCollectionItem {
  QV_CLASS(TParam, TCollectionItem)
  explicit TParam(TCollection* ACollection) : TCollectionItem(ACollection) {}
  String Name() const { return FName; }
  // Unlike index names, parameter names are not checked for duplicates; FindParam returns the
  // first match.
  void SetName(const String& Value) { FName = Value; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value);
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType Value) { FParamType = Value; }
  Variant Value() const { return FValue; }
  void SetValue(const Variant& V);
  String AsString() const { return VarToStr(FValue); }
  void SetAsString(const String& V);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t V);
  double AsFloat() const;
  void SetAsFloat(double V);
  bool AsBoolean() const;
  void SetAsBoolean(bool V);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime V);
  // A null variant and an empty variant both count as null.
  bool IsNull() const { return FValue.IsNull() || FValue.IsEmpty(); }
  // Clears only the value; the name, data type and parameter type stay as they are.
  void Clear() { FValue = Null(); }
  String DisplayName() const override { return FName; }
  void Assign(TPersistent* Source) override;  // a parameter or a field
  void AssignField(TField* Field);

 private:
  String FName;
  // Stays ftUnknown until it is set or inferred from an assigned value.
  TFieldType FDataType = ftUnknown;
  TParamType FParamType = ptUnknown;
  Variant FValue;
};

// A plain TCollection with an optional owner kept in FOwner, which GetOwner returns and
// ParamByName passes along with its errors.
class TParams : public TCollection {
  QV_CLASS(TParams, TCollection)
  TParams() : TCollection(TParam::StaticClass()) {}
  explicit TParams(TPersistent* AOwner) : TCollection(TParam::StaticClass()), FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }
  TParam* Items(int Index) const { return static_cast<TParam*>(TCollection::Items(Index)); }
  TParam* operator[](int Index) const { return Items(Index); }
  TParam* AddParameter() { return static_cast<TParam*>(TCollection::Add()); }
  TParam* CreateParam(TFieldType DataType, const String& Name, TParamType ParamType);
  TParam* FindParam(const String& Name) const;
  TParam* ParamByName(const String& Name) const;   // raises "Parameter '%s' not found"
  Variant ParamValues(const String& Names) const;  // ";" list: a variant array
  void SetParamValues(const String& Names, const Variant& Values);

 private:
  TPersistent* FOwner = nullptr;
};

}  // namespace fmx
