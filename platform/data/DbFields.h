// Data access: TField and its family by data type, and the list of a data set's fields.
#pragma once

#include "platform/data/DbTypes.h"
#include "platform/rtl/ComponentRef.h"

namespace fmx {

class TRecordStore;

// ---------------------------------------------------------------------------------------------
// TField and its family.
class TField : public TComponent {
  QV_CLASS(TField, TComponent)
  explicit TField(TComponent* AOwner);
  void BeforeDestruction() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* ADataSet);
  String FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  TFieldType DataType() const { return FDataType; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind Value);
  bool Calculated() const { return FFieldKind == fkCalculated; }
  void SetCalculated(bool Value);
  bool Lookup() const { return FFieldKind == fkLookup; }
  void SetLookup(bool Value);
  int FieldNo() const { return FFieldNo; }  // 1-based column of a data field, 0 otherwise
  int Index() const;                        // position in the data set's fields
  void SetIndex(int Value);

  String DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const String& Value);
  String DisplayName() const { return DisplayLabel(); }
  int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultDisplayWidth(); }
  void SetDisplayWidth(int Value);
  String EditMask() const { return FEditMask; }
  void SetEditMask(const String& Value) { FEditMask = Value; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool Required() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  int Size() const { return FSize; }
  void SetSize(int Value);

  // Lookup definition.
  String KeyFields() const { return FKeyFields; }
  void SetKeyFields(const String& Value);
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* Value);
  String LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const String& Value);
  String LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const String& Value);

  // Values. Reading a field of a closed or empty data set gives null; writing needs the data
  // set in edit or insert mode.
  Variant Value() const { return GetAsVariant(); }
  void SetValue(const Variant& V) { SetAsVariant(V); }
  Variant AsVariant() const { return GetAsVariant(); }
  String AsString() const { return GetAsString(); }
  int32_t AsInteger() const { return GetAsInteger(); }
  int64_t AsLargeInt() const { return GetAsLargeInt(); }
  double AsFloat() const { return GetAsFloat(); }
  Currency AsCurrency() const { return Currency::FromDouble(GetAsFloat()); }
  bool AsBoolean() const { return GetAsBoolean(); }
  TDateTime AsDateTime() const { return GetAsDateTime(); }
  void SetAsCurrency(Currency V) { SetAsFloat(V.ToDouble()); }
  bool IsNull() const;
  virtual void Clear();
  String DisplayText() const;  // OnGetText(DisplayText True) or the formatted display text
  String Text() const;         // OnGetText(DisplayText False) or the edit text
  virtual void SetText(const String& Value);
  bool CanModify() const;
  void FocusControl();
  bool IsBlob() const;
  virtual bool IsValidChar(Char C) const { return true; }

  virtual Variant GetAsVariant() const;
  virtual void SetAsVariant(const Variant& V);
  virtual String GetAsString() const;
  virtual void SetAsString(const String& V);
  virtual int32_t GetAsInteger() const;
  virtual void SetAsInteger(int32_t V);
  virtual int64_t GetAsLargeInt() const;
  virtual void SetAsLargeInt(int64_t V);
  virtual double GetAsFloat() const;
  virtual void SetAsFloat(double V);
  virtual bool GetAsBoolean() const;
  virtual void SetAsBoolean(bool V);
  virtual TDateTime GetAsDateTime() const;
  virtual void SetAsDateTime(TDateTime V);

  // The stored value as kept in the record buffer.
  const TDataValue& RawValue() const;
  void SetRawValue(TDataValue V);

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void Assign(TPersistent* Source) override;

 protected:
  virtual void GetText(String& Text, bool DisplayText) const;
  virtual int DefaultDisplayWidth() const { return FSize > 0 ? FSize : 10; }
  [[noreturn]] void AccessError(const String& TypeName) const;
  void SetDataType(TFieldType Value) { FDataType = Value; }
  void CheckInactive() const;
  void PropertyChanged(bool LayoutAffected);
  // The value straight from the data set's typed storage where it keeps it so; false: read
  // RawValue() instead.
  bool ReadStoredInt(int64_t& V, bool& Null) const;
  bool ReadStoredFloat(double& V, bool& Null) const;
  // The typed store a data field reads its value from, and the record (null when the value
  // does not come straight from one).
  const TRecordStore* StoreFor(TRecId& Id) const;

 private:
  friend class TDataSet;
  friend class TFields;
  TDataSet* FDataSet = nullptr;
  String FFieldName;
  TFieldType FDataType = ftUnknown;
  TFieldKind FFieldKind = fkData;
  int FFieldNo = 0;
  int FCalcIndex = -1;  // slot of a calculated or lookup field in the calculated values
  String FDisplayLabel;
  int FDisplayWidth = 0;
  String FEditMask;
  TAlignment FAlignment = taLeftJustify;
  bool FVisible = true;
  bool FReadOnly = false;
  bool FRequired = false;
  int FSize = 0;
  String FKeyFields;
  TComponentRef<TDataSet> FLookupDataSet{this};
  String FLookupKeyFields;
  String FLookupResultField;
  bool FValidating = false;
  TDataValue FValidateValue;

 public:
  // Used by descendants' constructors.
  void InitField(TFieldType DataType, int Size, TAlignment Align);
};

class TStringField : public TField {
  QV_CLASS(TStringField, TField)
  explicit TStringField(TComponent* AOwner);
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsString(IntToString(V)); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetAsString(IntToString(V)); }
  double GetAsFloat() const override;
  void SetAsFloat(double V) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool V) override { SetAsString(V ? u"T" : u"F"); }
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime V) override;
  bool FixedChar = false;
};

class TWideStringField : public TStringField {
  QV_CLASS(TWideStringField, TStringField)
  explicit TWideStringField(TComponent* AOwner);
};

class TGuidField : public TStringField {
  QV_CLASS(TGuidField, TStringField)
  explicit TGuidField(TComponent* AOwner);
};

// Fields that format their display text with DisplayFormat and their edit text with EditFormat.
class TNumericField : public TField {
  QV_CLASS(TNumericField, TField)
  explicit TNumericField(TComponent* AOwner);
  String DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);
  String EditFormat() const { return FEditFormat; }
  void SetEditFormat(const String& Value);

 protected:
  String FDisplayFormat;
  String FEditFormat;
};

// Integer fields: the data type decides the range (Smallint, Word, Shortint, Byte, LongWord).
class TIntegerField : public TNumericField {
  QV_CLASS(TIntegerField, TNumericField)
  explicit TIntegerField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsLargeInt(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override;
  double GetAsFloat() const override { return static_cast<double>(GetAsLargeInt()); }
  void SetAsFloat(double V) override;
  int64_t MinValue() const;
  int64_t MaxValue() const;

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 11; }
};

class TSmallintField : public TIntegerField {
  QV_CLASS(TSmallintField, TIntegerField)
  explicit TSmallintField(TComponent* AOwner);
};
class TWordField : public TIntegerField {
  QV_CLASS(TWordField, TIntegerField)
  explicit TWordField(TComponent* AOwner);
};
class TAutoIncField : public TIntegerField {
  QV_CLASS(TAutoIncField, TIntegerField)
  explicit TAutoIncField(TComponent* AOwner);
};
// 64-bit integers: not an integer field, so that a consumer that picks its accessor by field
// class never reads such a value through the 32-bit AsInteger.
class TLargeintField : public TNumericField {
  QV_CLASS(TLargeintField, TNumericField)
  explicit TLargeintField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;  // raises when the value needs more than 32 bits
  void SetAsInteger(int32_t V) override { SetAsLargeInt(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetRawValue(V); }
  double GetAsFloat() const override { return static_cast<double>(GetAsLargeInt()); }
  void SetAsFloat(double V) override;

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
  QV_CLASS(TFloatField, TNumericField)
  explicit TFloatField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsFloat(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetAsFloat(static_cast<double>(V)); }
  double GetAsFloat() const override;
  void SetAsFloat(double V) override;
  // Currency formatting of the display and edit texts when no format is given.
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value; }

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  bool FCurrency = false;
  int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
  QV_CLASS(TCurrencyField, TFloatField)
  explicit TCurrencyField(TComponent* AOwner);
};

// Fixed-point numbers of four decimals, read as currency values.
class TBCDField : public TNumericField {
  QV_CLASS(TBCDField, TNumericField)
  explicit TBCDField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  int32_t GetAsInteger() const override;
  void SetAsInteger(int32_t V) override { SetAsFloat(V); }
  int64_t GetAsLargeInt() const override;
  void SetAsLargeInt(int64_t V) override { SetAsFloat(static_cast<double>(V)); }
  double GetAsFloat() const override;
  void SetAsFloat(double V) override;
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool Value);
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value; }

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  bool FCurrency = false;
  int FPrecision = 15;
};

class TBooleanField : public TField {
  QV_CLASS(TBooleanField, TField)
  explicit TBooleanField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  bool GetAsBoolean() const override;
  void SetAsBoolean(bool V) override;
  int32_t GetAsInteger() const override { return GetAsBoolean() ? 1 : 0; }
  void SetAsInteger(int32_t V) override { SetAsBoolean(V != 0); }
  // "True;False" by default: the texts shown for True and False.
  String DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const String& Value);

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 5; }
  String FDisplayValues;
  String FTrueText = u"True";
  String FFalseText = u"False";
};

class TDateTimeField : public TField {
  QV_CLASS(TDateTimeField, TField)
  explicit TDateTimeField(TComponent* AOwner);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  TDateTime GetAsDateTime() const override;
  void SetAsDateTime(TDateTime V) override;
  double GetAsFloat() const override { return GetAsDateTime(); }
  void SetAsFloat(double V) override { SetAsDateTime(V); }
  String DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& Value);

 protected:
  void GetText(String& Text, bool DisplayText) const override;
  int DefaultDisplayWidth() const override { return 18; }
  virtual TDateTime Normalize(TDateTime V) const { return V; }
  String FDisplayFormat;
};

class TDateField : public TDateTimeField {
  QV_CLASS(TDateField, TDateTimeField)
  explicit TDateField(TComponent* AOwner);

 protected:
  TDateTime Normalize(TDateTime V) const override;
  int DefaultDisplayWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
  QV_CLASS(TTimeField, TDateTimeField)
  explicit TTimeField(TComponent* AOwner);

 protected:
  TDateTime Normalize(TDateTime V) const override;
  int DefaultDisplayWidth() const override { return 10; }
};

// Binary large objects; the value is the bytes, read as text one character per byte.
class TBlobField : public TField {
  QV_CLASS(TBlobField, TField)
  explicit TBlobField(TComponent* AOwner);
  TBlobType BlobType() const { return FBlobType; }
  void SetBlobType(TBlobType Value);
  Variant GetAsVariant() const override;
  void SetAsVariant(const Variant& V) override;
  String GetAsString() const override;
  void SetAsString(const String& V) override;
  TBytes AsBytes() const;
  void SetAsBytes(const TBytes& V);
  int BlobSize() const;
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;

 protected:
  // Into an object that loads itself from a stream (a bitmap): the blob's bytes, none when null.
  void AssignTo(TPersistent* Dest) override;
  void GetText(String& Text, bool DisplayText) const override;
  bool IsTextBlob() const;
  TBlobType FBlobType = ftBlob;
};

class TMemoField : public TBlobField {
  QV_CLASS(TMemoField, TBlobField)
  explicit TMemoField(TComponent* AOwner);
};
class TWideMemoField : public TMemoField {
  QV_CLASS(TWideMemoField, TMemoField)
  explicit TWideMemoField(TComponent* AOwner);
};
class TGraphicField : public TBlobField {
  QV_CLASS(TGraphicField, TBlobField)
  explicit TGraphicField(TComponent* AOwner);
};

// The field class a data set creates for a field definition of this type; null when none.
TClass DefaultFieldClass(TFieldType DataType);

// ---------------------------------------------------------------------------------------------
// The fields of a data set, in order.
class TFields : public TObject {
  QV_CLASS(TFields, TObject)
  explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
  int Count() const { return static_cast<int>(FList.size()); }
  TField* Fields(int Index) const;
  TField* operator[](int Index) const { return Fields(Index); }
  TField* FindField(const String& FieldName) const;
  TField* FieldByName(const String& FieldName) const;  // raises "Field '%s' not found"
  TField* FieldByNumber(int FieldNo) const;
  int IndexOf(const TField* Field) const;
  void Add(TField* Field);
  void Remove(TField* Field);
  void Clear();  // frees the fields
  TDataSet* DataSet() const { return FDataSet; }
  const std::vector<TField*>& List() const { return FList; }

 private:
  friend class TField;
  TDataSet* FDataSet;
  std::vector<TField*> FList;
};

}  // namespace fmx
