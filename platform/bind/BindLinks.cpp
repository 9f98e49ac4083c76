/*
 * Implements the link components that bind a control or a component property to a field of a bind
 * source. A control-to-field link builds a TBindLinkEngine configuration from its references and
 * its virtual hooks and hands it to the engine; the fill variant first fills the control's list
 * editor from a second source and binds the selection instead of a member. SetActive during
 * loading only records the request, which Loaded acts on. Setters that change the configuration go
 * through Reconfigure, and removal notifications deactivate a link whose control or source goes
 * away. The grid link only keeps its two references and an active flag.
 */
#include "platform/bind/BindLinks.h"

#include "platform/bind/BindLinkEngine.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// --- TLinkControlDelegate -----------------------------------------------------------------------------
QV_REGISTER_CLASS(TLinkControlDelegate, [](auto& C) {
  C.Public(u"Active", &TLinkControlDelegate::GetActive, &TLinkControlDelegate::SetActive);
})

TLinkControlDelegate::TLinkControlDelegate(TComponent* AOwner)
    : TBindComponentDelegate(AOwner), FEngine(std::make_unique<TBindLinkEngine>()) {}

TLinkControlDelegate::~TLinkControlDelegate() = default;

// Deactivated before the base teardown, so the engine leaves its source and control while these
// still exist.
void TLinkControlDelegate::BeforeDestruction() {
  if (GetActive()) DoDeactivate();
  TBindComponentDelegate::BeforeDestruction();
}

void TLinkControlDelegate::Loaded() {
  TBindComponentDelegate::Loaded();
  // Either a request made during loading or AutoActivate activates the link; the stored request is
  // cleared in both cases, and nothing activates at design time or before Complete answers True.
  bool Want = FActivateWhenLoaded || FAutoActivate;
  FActivateWhenLoaded = false;
  if (Want && Complete() && !IsDesigning()) SetActive(true);
}

bool TLinkControlDelegate::GetActive() const { return FEngine->Active(); }

void TLinkControlDelegate::SetActive(bool Value) {
  if (Value == GetActive()) return;
  // During loading only the request is stored; a later SetActive(false) while loading cancels an
  // earlier SetActive(true).
  if (IsLoading()) {
    FActivateWhenLoaded = Value;
    return;
  }
  if (!Value) {
    DoDeactivate();
    return;
  }
  // The checks run in this order, so the first missing reference is the one reported, under the
  // link's name.
  if (!FControl) throw EBindCompError(FmtS(u"%s: no control to bind", {GetName()}));
  if (!FDataSource) throw EBindCompError(FmtS(u"%s: no data source", {GetName()}));
  if (FFieldName.empty()) throw EBindCompError(FmtS(u"%s: no field name", {GetName()}));
  DoActivate();
}

void TLinkControlDelegate::DoActivate() {
  // The configuration has no list editor, so the engine requires TargetMember to name a writable
  // property.
  TBindLinkConfig C;
  C.Source = FDataSource;
  C.SourceMember = FFieldName;
  C.Target = FControl;
  C.TargetMember = TargetMember();
  C.Display = DisplayValues();
  C.Observe = ObserveTarget();
  C.Track = FTrack;
  C.Direction = LinkDirection();
  FEngine->Activate(C);
}

void TLinkControlDelegate::DoDeactivate() { FEngine->Deactivate(); }

String TLinkControlDelegate::GetControlMember() const {
  // Empty while inactive, since the configuration is only meaningful for the current binding.
  return GetActive() ? FEngine->Config().TargetMember : String();
}

IPtr<IObserver> TLinkControlDelegate::GetObserver() const { return FEngine->Observer(); }

bool TLinkControlDelegate::IsModified() const { return FEngine->IsModified(); }

void TLinkControlDelegate::SetControlComponent(TComponent* Value) {
  if (Value == FControl) return;
  Reconfigure([&] { FControl = Value; });
}

void TLinkControlDelegate::SetDataSource(TBaseLinkingBindSource* Value) {
  if (Value == FDataSource) return;
  Reconfigure([&] { FDataSource = Value; });
}

void TLinkControlDelegate::SetFieldName(const String& Value) {
  if (Value == FFieldName) return;
  Reconfigure([&] { FFieldName = Value; });
}

void TLinkControlDelegate::Notification(TComponent* AComponent, TOperation Operation) {
  TBindComponentDelegate::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  // The link stops before its control or source goes (the reference clears itself after).
  if ((AComponent == FControl || AComponent == FDataSource) && GetActive()) DoDeactivate();
}

// --- TLinkControlToFieldDelegate -----------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TLinkControlToFieldDelegate)
QV_REGISTER_CLASS_NOPROPS(TCustomLinkControlToField)

template <class T>
void PublishControlToField(TClassBuilder<T>& C) {
  C.Prop(u"DataSource", &T::DataSource, &T::SetDataSource);
  C.Prop(u"FieldName", &T::FieldName, &T::SetFieldName);
  C.Prop(u"Control", &T::Control, &T::SetControl);
  C.Prop(u"Track", &T::Track, &T::SetTrack).Default(true);
  C.Prop(u"AutoActivate", &T::AutoActivate, &T::SetAutoActivate).Default(true);
  C.Prop(u"Direction", &T::Direction, &T::SetDirection).Default(TLinkControlToFieldDirection::linkBidirectional);
}

QV_REGISTER_CLASS(TLinkControlToField, [](auto& C) { PublishControlToField(C); })

void TLinkControlToFieldDelegate::SetDirection(TLinkControlToFieldDirection Value) {
  if (Value == FDirection) return;
  Reconfigure([&] { FDirection = Value; });
}

String TLinkControlToFieldDelegate::TargetMember() const {
  TObservableMember M;
  // Fails when there is no control, no observable member is registered for its class or an
  // ancestor, or that member has no type in the control's class; the message says nil without a
  // control.
  if (!FControl || !FindObservableMember(FControl->ClassType(), M) || !M.MemberType)
    throw EBindCompError(FmtS(BindConst::sNoObservableMember, {FControl ? FControl->GetName() : String(u"nil")}));
  return M.MemberName;
}

// --- TLinkFillControlToFieldDelegate ---------------------------------------------------------------------
// Refills the list when the fill source opens, closes or changes.
class TLinkFillControlToFieldDelegate::TFillClient final : public TBindScopeClient {
 public:
  explicit TFillClient(TLinkFillControlToFieldDelegate* ALink) : FLink(ALink) {}
  void ScopeActiveChanged() override { Refill(); }
  // A move of the fill source changes no item; a change of its records does.
  void ScopeScrolled(int) override { FScrolled = true; }
  void ScopeDataChanged(const String& Member) override {
    bool Scrolled = FScrolled;
    FScrolled = false;
    // Only whole-record changes refill, and none while the fill source is editing, since a record
    // being edited is not finished.
    if (Member.empty() && !Scrolled && !FLink->FFillDataSource->GetEditing()) Refill();
  }

 private:
  bool FScrolled = false;
  void Refill() {
    // Without a list editor the link is not bound in fill mode. After refilling, the engine
    // selects the current value again, because clearing the list lost the selection.
    if (!FLink->FListEditor) return;
    FLink->FillList();
    if (auto* E = FLink->Engine()) E->PushToTarget();
  }
  TLinkFillControlToFieldDelegate* FLink;
};

QV_REGISTER_CLASS_NOPROPS(TLinkFillControlToFieldDelegate)
QV_REGISTER_CLASS_NOPROPS(TCustomLinkFillControlToField)
QV_REGISTER_CLASS(TLinkFillControlToField, [](auto& C) {
  PublishControlToField(C);
  using T = TLinkFillControlToField;
  C.Prop(u"FillDataSource", &T::FillDataSource, &T::SetFillDataSource);
  C.Prop(u"FillDisplayFieldName", &T::FillDisplayFieldName, &T::SetFillDisplayFieldName);
  C.Prop(u"FillValueFieldName", &T::FillValueFieldName, &T::SetFillValueFieldName);
  C.Prop(u"AutoFill", &T::AutoFill, &T::SetAutoFill).Default(false);
  C.Prop(u"BufferCount", &T::BufferCount, &T::SetBufferCount).Default(-1);
})

TLinkFillControlToFieldDelegate::TLinkFillControlToFieldDelegate(TComponent* AOwner)
    : TLinkControlToFieldDelegate(AOwner), FFillClient(std::make_unique<TFillClient>(this)) {}

TLinkFillControlToFieldDelegate::~TLinkFillControlToFieldDelegate() = default;

void TLinkFillControlToFieldDelegate::SetFillDataSource(TBaseLinkingBindSource* Value) {
  if (Value == FFillDataSource) return;
  Reconfigure([&] { FFillDataSource = Value; });
}

void TLinkFillControlToFieldDelegate::SetFillDisplayFieldName(const String& Value) {
  if (Value == FFillDisplayFieldName) return;
  Reconfigure([&] { FFillDisplayFieldName = Value; });
}

void TLinkFillControlToFieldDelegate::SetFillValueFieldName(const String& Value) {
  if (Value == FFillValueFieldName) return;
  Reconfigure([&] { FFillValueFieldName = Value; });
}

void TLinkFillControlToFieldDelegate::SetAutoFill(bool Value) {
  if (Value == FAutoFill) return;
  Reconfigure([&] { FAutoFill = Value; });
}

void TLinkFillControlToFieldDelegate::SetBufferCount(int Value) {
  if (Value == FBufferCount) return;
  Reconfigure([&] { FBufferCount = Value; });
}

void TLinkFillControlToFieldDelegate::DoActivate() {
  // A link that does not fill binds like a plain control-to-field link.
  if (!Fills()) {
    TLinkControlToFieldDelegate::DoActivate();
    return;
  }
  auto Editor = GetBindEditorAs<IBindListEditor>(FControl, IID_IBindListEditor);
  if (!Editor) throw EBindCompError(FmtS(u"%s has no list editor", {FControl->GetName()}));
  FListEditor = Editor;
  TBindLinkConfig C;
  C.Source = FDataSource;
  C.SourceMember = FFieldName;
  C.Target = FControl;
  // No target member: the engine reads and writes the list selection through the editor.
  C.TargetMember = String();
  C.Observe = ObserveTarget();
  C.Track = FTrack;
  C.Direction = LinkDirection();
  C.ListEditor = Editor;
  // With a value field the selection carries that field's value; without one it carries the item
  // text, which matches what FillList stores as item values.
  C.ListByValue = !FFillValueFieldName.empty();
  try {
    // The list is filled before activation so the first push can find its item; if either step
    // fails the editor reference is released.
    FillList();
    Engine()->Activate(C);
  } catch (...) {
    FListEditor = nullptr;
    throw;
  }
  // The fill source is subscribed only after activation succeeded, so a failure leaves no client
  // behind.
  FFillDataSource->AddClient(FFillClient.get());
}

void TLinkFillControlToFieldDelegate::DoDeactivate() {
  if (FFillDataSource) FFillDataSource->RemoveClient(FFillClient.get());
  TLinkControlToFieldDelegate::DoDeactivate();
  FListEditor = nullptr;
}

void TLinkFillControlToFieldDelegate::FillList() {
  if (!FListEditor) {
    // FillList also works on an inactive link: it fetches the control's list editor and keeps it.
    if (!FControl) throw EBindCompError(FmtS(u"%s: no control to bind", {GetName()}));
    FListEditor = GetBindEditorAs<IBindListEditor>(FControl, IID_IBindListEditor);
    if (!FListEditor) throw EBindCompError(FmtS(u"%s has no list editor", {FControl->GetName()}));
  }
  IPtr<IBindListEditor> Editor = FListEditor;
  TUpdateGuard Update(Editor.Get());
  Editor->ClearList();
  IPtr<IScopeRecordEnumerable> Enumerable;
  // Without an open, enumerable fill source the list is left empty after clearing.
  if (FFillDataSource && FFillDataSource->GetActive() && Supports(FFillDataSource.Get(), Enumerable)) {
    // The display field falls back to the link's own field name.
    String Display = FFillDisplayFieldName.empty() ? FFieldName : FFillDisplayFieldName;
    if (auto E = Enumerable->GetEnumerator(Display, FBufferCount)) {
      E->First();
      while (E->MoveNext()) {
        String Text = E->GetMemberText(Display);
        // Without a value field each item's value is its own text.
        TValue Value = FFillValueFieldName.empty() ? TValue(Text) : E->GetMemberValue(FFillValueFieldName);
        Editor->AddItem(Text, Value);
      }
    }
  }
}

void TLinkFillControlToFieldDelegate::ClearList() {
  if (FListEditor) FListEditor->ClearList();
}

void TLinkFillControlToFieldDelegate::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent && AComponent == FFillDataSource) {
    bool Was = GetActive();
    // The link stops before the fill source goes; FFillDataSource is cleared here, not by the base
    // class.
    if (Was) DoDeactivate();
    FFillDataSource = nullptr;
    // Without a fill source the link binds like a plain control link, unless its value
    // source is the component going away as well. A control that cannot be bound so leaves
    // the link inactive: a free notification raises nothing.
    if (Was && Complete() && AComponent != FDataSource && !IsDestroying()) {
      try {
        DoActivate();
      } catch (const Exception&) {
        DoDeactivate();
      }
    }
  }
  // The base class runs afterwards and handles the control and the value source, which are still
  // set.
  TLinkControlToFieldDelegate::Notification(AComponent, Operation);
}

// --- TLinkPropertyToFieldDelegate ------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TLinkPropertyToFieldDelegate)
QV_REGISTER_CLASS_NOPROPS(TCustomLinkPropertyToField)
QV_REGISTER_CLASS(TLinkPropertyToField, [](auto& C) {
  using T = TLinkPropertyToField;
  C.Prop(u"DataSource", &T::DataSource, &T::SetDataSource);
  C.Prop(u"FieldName", &T::FieldName, &T::SetFieldName);
  C.Prop(u"Component", &T::Component, &T::SetComponent);
  C.Prop(u"ComponentProperty", &T::ComponentProperty, &T::SetComponentProperty);
  C.Prop(u"AutoActivate", &T::AutoActivate, &T::SetAutoActivate).Default(true);
})

void TLinkPropertyToFieldDelegate::SetComponentProperty(const String& Value) {
  if (Value == FComponentProperty) return;
  Reconfigure([&] { FComponentProperty = Value; });
}

// --- TCustomBindGridLink --------------------------------------------------------------------------------
QV_REGISTER_CLASS(TCustomBindGridLink, [](auto& C) {
  C.Public(u"Active", &TCustomBindGridLink::GetActive, &TCustomBindGridLink::SetActive);
})

void TCustomBindGridLink::SetControlComponent(TComponent* Value) {
  if (Value == FControl) return;
  // The grid link only keeps its references; clearing either one turns it inactive.
  FControl = Value;
  if (!FControl) FActive = false;
}

void TCustomBindGridLink::SetDataSource(TBaseLinkingBindSource* Value) {
  if (Value == FDataSource) return;
  FDataSource = Value;
  if (!FDataSource) FActive = false;
}

void TCustomBindGridLink::SetActive(bool Value) {
  // Activation needs both the grid and the data source; deactivating is always allowed.
  if (Value && (!FControl || !FDataSource)) throw EBindCompError(FmtS(u"%s: no grid or no data source", {GetName()}));
  FActive = Value;
}

void TCustomBindGridLink::Notification(TComponent* AComponent, TOperation Operation) {
  TBindComponentDelegate::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  // Through the setters (the control's is virtual): the link goes inactive without either.
  if (AComponent == FControl) SetControlComponent(nullptr);
  if (AComponent == FDataSource) SetDataSource(nullptr);
}

}  // namespace fmx
