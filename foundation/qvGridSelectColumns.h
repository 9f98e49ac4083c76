// The column selection form: lists the fields (members) of a bind source with a check mark each,
// so that the user can choose the fields that become new columns. Fields that the caller already
// shows are listed checked and marked excluded, so that choosing them again adds nothing.
#pragma once

#include "platform/bind/BindComponents.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/StdCtrls.h"

namespace qv {

using fmx::String;

// One field of the list.
class TqvSelectColumnsTreeNode : public fmx::TListBoxItem {
  QV_CLASS(TqvSelectColumnsTreeNode, fmx::TListBoxItem)
  explicit TqvSelectColumnsTreeNode(fmx::TComponent* AOwner) : fmx::TListBoxItem(AOwner) {}
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value) { FFieldName = Value; }
  // Set by the form for a field the caller already has.
  bool Excluded() const { return FExcluded; }
  void SetExcluded(bool Value) { FExcluded = Value; }

 private:
  String FFieldName;
  bool FExcluded = false;
};

class TqvGridSelectColumnsForm : public fmx::TForm {
  QV_CLASS(TqvGridSelectColumnsForm, fmx::TForm)
  explicit TqvGridSelectColumnsForm(fmx::TComponent* AOwner);

  // Lists the members of Source, one node each in the source's order; the names in Present (may
  // be nil) are checked and excluded. A source without members, or none, gives an empty list.
  void InitFieldList(fmx::TBaseLinkingBindSource* Source, fmx::TStrings* Present);
  int NodeCount() const;
  TqvSelectColumnsTreeNode* Node(int Index) const;
  // The node of a field name (ignoring case), or nil.
  TqvSelectColumnsTreeNode* FindNode(const String& AFieldName) const;
  // Checks or unchecks every node that is not excluded.
  void CheckAll(bool Value);

  fmx::TListBox* FieldList() const { return FList; }
  fmx::TButton* OkButton() const { return FOk; }
  fmx::TButton* CancelButton() const { return FCancel; }

 private:
  fmx::TListBox* FList;
  fmx::TButton* FOk;
  fmx::TButton* FCancel;
};

}  // namespace qv
