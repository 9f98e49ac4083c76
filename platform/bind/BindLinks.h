// Links between a control and a member of a bind source: TLinkControlToField (the control's
// observable member, edited through the observer protocol), TLinkFillControlToField (the same,
// with the control's list filled from another source) and TLinkPropertyToField (any property,
// shown only).
#pragma once

#include <memory>

#include "platform/bind/BindComponents.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/bind/BindEditors.h"

namespace fmx {

class TBindLinkEngine;

enum class TLinkControlToFieldDirection { linkDataToControl, linkControlToData, linkBidirectional };
QV_ENUM(TLinkControlToFieldDirection, u"linkDataToControl", u"linkControlToData", u"linkBidirectional")

// The common part of links that bind a control to a member of a bind source. Activating
// attaches an observer to the control (edit link when the control accepts one, else control
// value), shows the member's value in the control and writes the control's value back when the
// control reports an update; moving or changing the source updates the control; deactivating
// detaches. Freeing the control or the source deactivates the link.
class TLinkControlDelegate : public TBindComponentDelegate {
  QV_CLASS(TLinkControlDelegate, TBindComponentDelegate)
  explicit TLinkControlDelegate(TComponent* AOwner);
  ~TLinkControlDelegate() override;
  void BeforeDestruction() override;
  void Loaded() override;

  TComponent* GetControlComponent() const override { return FControl; }
  void SetControlComponent(TComponent* Value) override;
  TComponent* GetSourceComponent() const override { return FDataSource; }
  TBaseLinkingBindSource* DataSource() const { return FDataSource; }
  void SetDataSource(TBaseLinkingBindSource* Value);
  String FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value);
  bool AutoActivate() const { return FAutoActivate; }
  void SetAutoActivate(bool Value) { FAutoActivate = Value; }
  bool Track() const { return FTrack; }
  void SetTrack(bool Value) { FTrack = Value; }

  bool GetActive() const override;
  // Raises EBindCompError when the control, the source or the member is missing, or when the
  // control has no member to bind; EObserverException when another edit link holds the control.
  void SetActive(bool Value) override;

  // The source member (the field name).
  String GetSourceMember() const { return FFieldName; }
  void SetSourceMember(const String& Value) { SetFieldName(Value); }
  // The member of the control that shows the value, while active.
  String GetControlMember() const;
  // The observer attached to the control, while active (null when the control accepts none).
  IPtr<IObserver> GetObserver() const;
  // Whether the control's value has changed since it was last shown or written.
  bool IsModified() const;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Activation hooks for descendants.
  virtual void DoActivate();
  virtual void DoDeactivate();
  // Runs Change with the link inactive, then activates it again when it was active.
  template <class F>
  void Reconfigure(F&& Change);
  TBindLinkEngine* Engine() const { return FEngine.get(); }
  // The member of the control to bind and whether it shows display texts.
  virtual String TargetMember() const = 0;
  virtual bool DisplayValues() const { return false; }
  virtual bool ObserveTarget() const { return true; }
  virtual TLinkControlToFieldDirection LinkDirection() const { return TLinkControlToFieldDirection::linkBidirectional; }
  bool Complete() const { return FControl && FDataSource && !FFieldName.empty(); }

  TComponentRef<TComponent> FControl{this};
  TComponentRef<TBaseLinkingBindSource> FDataSource{this};
  String FFieldName;
  bool FAutoActivate = true;
  bool FTrack = true;

 private:
  std::unique_ptr<TBindLinkEngine> FEngine;
  bool FActivateWhenLoaded = false;
};

class TLinkControlToFieldDelegate : public TLinkControlDelegate {
  QV_CLASS(TLinkControlToFieldDelegate, TLinkControlDelegate)
  explicit TLinkControlToFieldDelegate(TComponent* AOwner) : TLinkControlDelegate(AOwner) {}
  TComponent* Control() const { return FControl; }
  void SetControl(TComponent* Value) { SetControlComponent(Value); }
  TLinkControlToFieldDirection Direction() const { return FDirection; }
  void SetDirection(TLinkControlToFieldDirection Value);

 protected:
  String TargetMember() const override;
  TLinkControlToFieldDirection LinkDirection() const override { return FDirection; }

 private:
  TLinkControlToFieldDirection FDirection = TLinkControlToFieldDirection::linkBidirectional;
};

class TCustomLinkControlToField : public TLinkControlToFieldDelegate {
  QV_CLASS(TCustomLinkControlToField, TLinkControlToFieldDelegate)
  explicit TCustomLinkControlToField(TComponent* AOwner) : TLinkControlToFieldDelegate(AOwner) {}
};

class TLinkControlToField : public TCustomLinkControlToField {
  QV_CLASS(TLinkControlToField, TCustomLinkControlToField)
  explicit TLinkControlToField(TComponent* AOwner) : TCustomLinkControlToField(AOwner) {}
};

// A control-to-field link that also fills the control's list from FillDataSource (through the
// list editor registered for the control): one item per record, with the text of
// FillDisplayFieldName and the value of FillValueFieldName. With a value field the control's
// selection stands for the value, else for the text. Without a fill source it binds like
// TLinkControlToField.
class TLinkFillControlToFieldDelegate : public TLinkControlToFieldDelegate {
  QV_CLASS(TLinkFillControlToFieldDelegate, TLinkControlToFieldDelegate)
  explicit TLinkFillControlToFieldDelegate(TComponent* AOwner);
  ~TLinkFillControlToFieldDelegate() override;

  TBaseLinkingBindSource* FillDataSource() const { return FFillDataSource; }
  void SetFillDataSource(TBaseLinkingBindSource* Value);
  String FillDisplayFieldName() const { return FFillDisplayFieldName; }
  void SetFillDisplayFieldName(const String& Value);
  String FillValueFieldName() const { return FFillValueFieldName; }
  void SetFillValueFieldName(const String& Value);
  bool AutoFill() const { return FAutoFill; }
  void SetAutoFill(bool Value);
  // How many records are filled; -1 for all.
  int BufferCount() const { return FBufferCount; }
  void SetBufferCount(int Value);

  // Fills the control's list now; raises EBindCompError when the control has no list editor.
  void FillList();
  void ClearList();
  // The list editor of the control while the link fills it.
  IPtr<IBindListEditor> ListEditor() const { return FListEditor; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoActivate() override;
  void DoDeactivate() override;

 private:
  class TFillClient;
  bool Fills() const { return FFillDataSource && FAutoFill; }
  TComponentRef<TBaseLinkingBindSource> FFillDataSource{this};
  String FFillDisplayFieldName;
  String FFillValueFieldName;
  bool FAutoFill = false;
  int FBufferCount = -1;
  IPtr<IBindListEditor> FListEditor;
  std::unique_ptr<TFillClient> FFillClient;
};

class TCustomLinkFillControlToField : public TLinkFillControlToFieldDelegate {
  QV_CLASS(TCustomLinkFillControlToField, TLinkFillControlToFieldDelegate)
  explicit TCustomLinkFillControlToField(TComponent* AOwner) : TLinkFillControlToFieldDelegate(AOwner) {}
};

class TLinkFillControlToField : public TCustomLinkFillControlToField {
  QV_CLASS(TLinkFillControlToField, TCustomLinkFillControlToField)
  explicit TLinkFillControlToField(TComponent* AOwner) : TCustomLinkFillControlToField(AOwner) {}
};

// Shows a member of a bind source in a property of any component (a label's text). One way:
// nothing is written back, no observer is attached.
class TLinkPropertyToFieldDelegate : public TLinkControlDelegate {
  QV_CLASS(TLinkPropertyToFieldDelegate, TLinkControlDelegate)
  explicit TLinkPropertyToFieldDelegate(TComponent* AOwner) : TLinkControlDelegate(AOwner) {}
  TComponent* Component() const { return FControl; }
  void SetComponent(TComponent* Value) { SetControlComponent(Value); }
  String ComponentProperty() const { return FComponentProperty; }
  void SetComponentProperty(const String& Value);

 protected:
  String TargetMember() const override { return FComponentProperty; }
  bool DisplayValues() const override { return true; }
  bool ObserveTarget() const override { return false; }
  TLinkControlToFieldDirection LinkDirection() const override {
    return TLinkControlToFieldDirection::linkDataToControl;
  }

 private:
  String FComponentProperty;
};

class TCustomLinkPropertyToField : public TLinkPropertyToFieldDelegate {
  QV_CLASS(TCustomLinkPropertyToField, TLinkPropertyToFieldDelegate)
  explicit TCustomLinkPropertyToField(TComponent* AOwner) : TLinkPropertyToFieldDelegate(AOwner) {}
};

class TLinkPropertyToField : public TCustomLinkPropertyToField {
  QV_CLASS(TLinkPropertyToField, TCustomLinkPropertyToField)
  explicit TLinkPropertyToField(TComponent* AOwner) : TCustomLinkPropertyToField(AOwner) {}
};

// The base of links that bind a grid control to a bind source: it names the grid and the
// source and keeps them while they live; the grid's own controller reads records through the
// source's scope interfaces. Active is the user's switch, cleared when either end goes.
class TCustomBindGridLink : public TBindComponentDelegate {
  QV_CLASS(TCustomBindGridLink, TBindComponentDelegate)
  explicit TCustomBindGridLink(TComponent* AOwner) : TBindComponentDelegate(AOwner) {}
  TComponent* GetControlComponent() const override { return FControl; }
  void SetControlComponent(TComponent* Value) override;
  TComponent* GetSourceComponent() const override { return FDataSource; }
  TBaseLinkingBindSource* DataSource() const { return FDataSource; }
  void SetDataSource(TBaseLinkingBindSource* Value);
  bool GetActive() const override { return FActive; }
  // Raises EBindCompError when the grid or the source is missing.
  void SetActive(bool Value) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponentRef<TComponent> FControl{this};
  TComponentRef<TBaseLinkingBindSource> FDataSource{this};
  bool FActive = false;
};

template <class F>
void TLinkControlDelegate::Reconfigure(F&& Change) {
  bool Was = GetActive();
  if (Was) SetActive(false);
  Change();
  if (Was && Complete()) SetActive(true);
}

}  // namespace fmx
