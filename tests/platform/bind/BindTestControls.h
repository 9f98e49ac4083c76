// Small controls for the binding tests: an edit that speaks the edit-link protocol the way the
// platform's edits do, a check that reports through the control value, and a list whose items a
// fill link fills through its list editor.
#pragma once

#include "platform/bind/BindEditors.h"
#include "platform/rtl/Observers.h"

namespace bindtest {

using namespace fmx;

// An edit: typing asks the edit link to edit, then reports the change (or resets when the
// link refuses); leaving asks the link to update.
class TTestEdit : public TComponent {
  QV_CLASS(TTestEdit, TComponent)
  explicit TTestEdit(TComponent* AOwner) : TComponent(AOwner) {}
  String Text;
  int TextSets = 0;  // how often the binding set the text
  String GetText() const { return Text; }
  void SetText(const String& V) {
    Text = V;
    ++TextSets;
  }
  bool CanObserve(int ID) const override { return ID == TObserverMapping::EditLinkID; }
  // Returns whether the typed text was taken.
  bool TypeText(const String& V);
  void Leave() { TLinkObservers::EditLinkUpdate(Observers()); }
};

// A control that is not edited in place: it reports through the control value.
class TTestTrack : public TComponent {
  QV_CLASS(TTestTrack, TComponent)
  explicit TTestTrack(TComponent* AOwner) : TComponent(AOwner) {}
  int Value = 0;
  int GetValue() const { return Value; }
  void SetValue(int V) { Value = V; }
  bool CanObserve(int ID) const override { return ID == TObserverMapping::ControlValueID; }
  void Slide(int V) {
    Value = V;
    TLinkObservers::ControlValueModified(Observers());
    TLinkObservers::ControlValueTrackUpdate(Observers());
  }
};

// A label: a plain property, no observers.
class TTestLabel : public TComponent {
  QV_CLASS(TTestLabel, TComponent)
  explicit TTestLabel(TComponent* AOwner) : TComponent(AOwner) {}
  String Caption;
};

// A list of items with a selection; its list editor is made by TTestListEditorFactory.
class TTestList : public TComponent {
  QV_CLASS(TTestList, TComponent)
  explicit TTestList(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<String> Texts;
  std::vector<TValue> Values;
  int ItemIndex = -1;
  bool CanObserve(int ID) const override { return ID == TObserverMapping::EditLinkID; }
  void Select(int Index) {
    ItemIndex = Index;
    TLinkObservers::ListSelectionChanged(Observers());
  }
};

class TTestListEditor : public TBindListEditor {
 public:
  explicit TTestListEditor(TTestList* AList) : FList(AList) {}
  int GetRowCount() override { return static_cast<int>(FList->Texts.size()); }
  void ClearList() override {
    FList->Texts.clear();
    FList->Values.clear();
    FList->ItemIndex = -1;
  }
  int AddItem(const String& Text, const TValue& Value) override {
    FList->Texts.push_back(Text);
    FList->Values.push_back(Value);
    return GetRowCount() - 1;
  }
  int GetItemIndex() override { return FList->ItemIndex; }
  void SetItemIndex(int Value) override { FList->ItemIndex = Value; }
  String GetSelectedText() override { return Sel() ? FList->Texts[Idx()] : String(); }
  void SetSelectedText(const String& Value) override;
  TValue GetSelectedValue() override { return Sel() ? FList->Values[Idx()] : TValue(); }
  void SetSelectedValue(const TValue& Value) override;

 private:
  bool Sel() const { return FList->ItemIndex >= 0 && FList->ItemIndex < static_cast<int>(FList->Texts.size()); }
  std::size_t Idx() const { return static_cast<std::size_t>(FList->ItemIndex); }
  TTestList* FList;
};

class TTestListEditorFactory : public TBindEditorFactory {
  QV_CLASS(TTestListEditorFactory, TBindEditorFactory)
  TTestListEditorFactory() = default;
  bool Supports(const TGUID& AIntf, TObject* AObject) override {
    return AIntf == IID_IBindListEditor && dynamic_cast<TTestList*>(AObject);
  }
  IPtr<IInterface> CreateEditor(const TGUID& AIntf, TObject* AObject) override {
    return IPtr<IInterface>(static_cast<IBindListEditor*>(new TTestListEditor(static_cast<TTestList*>(AObject))));
  }
};

// A recording edit-link observer, for the observer protocol itself.
class TRecordingEditLink : public TInterfacedObject,
                           public virtual IEditGridLinkObserver,
                           public virtual IObserverTrack {
 public:
  std::vector<String> Calls;
  bool EditAnswer = true;
  bool ReadOnly = false;
  bool Editing = false;
  bool TrackAnswer = true;
  bool RaiseOnUpdate = false;
  TObserverGetCurrentEvent OnCurrent;
  void Removed() override { Calls.push_back(u"Removed"); }
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  TObserverToggleEvent GetOnObserverToggle() override { return nullptr; }
  void SetOnObserverToggle(const TObserverToggleEvent&) override {}
  bool GetTrack() override { return TrackAnswer; }
  void Update() override {
    Calls.push_back(u"Update");
    if (RaiseOnUpdate) throw EConvertError(u"bad value");
  }
  bool Edit() override {
    Calls.push_back(u"Edit");
    return EditAnswer;
  }
  void Reset() override { Calls.push_back(u"Reset"); }
  void Modified() override { Calls.push_back(u"Modified"); }
  bool IsModified() override { return true; }
  bool IsValidChar(Char C) override { return C != u'x'; }
  bool IsRequired() override { return true; }
  bool GetIsReadOnly() override { return ReadOnly; }
  void SetIsReadOnly(bool V) override { ReadOnly = V; }
  bool GetIsEditing() override { return Editing; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  bool GetUpdating() override { return false; }
  IPtr<IEditFormatLink> GetFormatLink() override { return nullptr; }
  TVarRec GetCurrent() override { return OnCurrent ? OnCurrent() : TVarRec(-1); }
  TObserverGetCurrentEvent GetOnObserverCurrent() override { return OnCurrent; }
  void SetOnObserverCurrent(const TObserverGetCurrentEvent& E) override { OnCurrent = E; }
};

// Registers the test controls' observable members and the list editor factory once.
void RegisterTestControls();

}  // namespace bindtest
