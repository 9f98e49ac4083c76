// The bind source over a data set: links read and write the fields of the current record;
// the scope interfaces move and edit the data set.
#pragma once

#include "platform/data/DB.h"
#include "platform/bind/BindComponents.h"

namespace fmx {

class TBindSourceDBDataLink;

class TCustomBindSourceDB : public TBaseLinkingBindSource,
                            public virtual IScopeNavigator,
                            public virtual IScopeEditor,
                            public virtual IScopeRecordEnumerable {
  QV_CLASS(TCustomBindSourceDB, TBaseLinkingBindSource)
  explicit TCustomBindSourceDB(TComponent* AOwner);
  ~TCustomBindSourceDB() override;
  void BeforeDestruction() override;

  // The data source that the bind source owns; its data set is DataSet.
  TDataSource* DataSource() const { return FDataSource; }
  TDataSet* DataSet() const;
  void SetDataSet(TDataSet* Value);
  TDataLink* DataLink() const;

  // IScopeState and the member access of links (members are the fields by name).
  bool GetActive() override;
  bool GetCanModify() override;
  bool GetEditing() override;
  std::vector<String> GetMemberNames() override;
  bool FindMember(const String& AMemberName, TBindMemberInfo& Info) override;
  TValue GetMemberValue(const String& AMemberName) override;
  String GetMemberText(const String& AMemberName, bool Display) override;
  void SetMemberValue(const String& AMemberName, const TValue& Value) override;
  bool IsValidMemberChar(const String& AMemberName, Char AKey) override;
  bool HasCurrentRecord() override;
  bool CanAutoEdit() override;
  TField* FindField(const String& AMemberName) const;

  // IScopeNavigator
  void First() override;
  void Last() override;
  void Next() override;
  void Prior() override;
  bool GetBOF() override;
  bool GetEOF() override;
  bool GetSelected() override { return HasCurrentRecord(); }
  // IScopeEditor
  void Insert() override;
  void Delete() override;
  void Cancel() override;
  void Post() override;
  void Edit() override;
  void Refresh() override;
  bool IsEditing() override { return GetEditing(); }
  bool GetModified() override;
  // IScopeRecordEnumerable: the values are read when the enumerator is made, walking the data
  // set with its controls disabled and returning to the current record; raises EBindCompError
  // while the data set is editing.
  IPtr<IScopeRecordEnumerator> GetEnumerator(const String& AMemberName, int ABufferCount) override;

 private:
  friend class TBindSourceDBDataLink;
  TDataSet* CheckDataSet() const;
  TDataSource* FDataSource;
  TOwned<TBindSourceDBDataLink> FDataLink;
  int FEnumerating = 0;
};

class TBindSourceDB : public TCustomBindSourceDB {
  QV_CLASS(TBindSourceDB, TCustomBindSourceDB)
  explicit TBindSourceDB(TComponent* AOwner) : TCustomBindSourceDB(AOwner) {}
};

// The member type of a field of the given type.
TScopeMemberType ScopeMemberTypeOfField(const TField* Field);

// How a field's value is shaped for a control.
enum class TFieldValueForm : uint8_t {
  fvTyped,    // the value as its member type (what a link hands a control that is not text)
  fvDisplay,  // the display text (display format, OnGetText)
  fvImage,    // as fvDisplay, except that any blob is handed over as the field for an image to read
};

// The one conversion of a field of the current record to the value a control shows, shared by
// the bind source's member values and the views that paint records themselves (the layout grid's
// cloned cells). In every form a graphic is handed over as the field itself (the control reads the
// picture from it) and a memo as its whole text. fvTyped: NULL is the empty value, else the value
// of the member type (text, integer (64-bit where the field is), Boolean, float, currency, date
// and time, or the field's variant). fvDisplay and fvImage: the display text, empty for NULL.
// Nil gives the empty value.
TValue FieldValue(TField* Field, TFieldValueForm Form);

}  // namespace fmx
