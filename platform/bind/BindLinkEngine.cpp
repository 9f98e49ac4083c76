/*
 * Implements the link engine and the observer it attaches to the target component. Activate checks
 * the target member or takes a list editor, attaches an observer under the edit-link or
 * control-value ID, registers as a client of the source and shows the current value; Deactivate
 * undoes these steps. Values go from source to target through PushToTarget, which scope
 * notifications and Reset trigger, and from target to source through PullFromTarget, on Update or
 * ScopeUpdateRecord. The counters FPushing and FWriting mark the engine's own writes so that the
 * echoes they cause are ignored. The observer holds a plain engine pointer that Detach clears, so
 * it stays harmless when the target keeps it longer than the engine lives.
 */
#include "platform/bind/BindLinkEngine.h"

#include "platform/rtl/Guards.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// The observer that a link attaches to its control. It forwards to the link's engine until the
// link detaches it; afterwards every call does nothing and every question answers False.
class TBindLinkObserver : public TInterfacedObject,
                          public virtual IEditLinkObserver,
                          public virtual IControlValueObserver,
                          public virtual IObserverTrack {
 public:
  // The engine pointer is not owned; Deactivate and the engine's destructor call Detach, and every
  // forwarding member below checks it for null.
  explicit TBindLinkObserver(TBindLinkEngine* AEngine) : FEngine(AEngine) {}
  void Detach() { FEngine = nullptr; }

  // IObserver
  void Removed() override {}
  // Both conditions must hold, so a detached observer reports inactive even when FActive was left
  // set.
  bool GetActive() override { return FActive && FEngine; }
  void SetActive(bool Value) override {
    FActive = Value;
    // The event receives the observer through its IEditLinkObserver base, the same pointer that
    // Activate registered with the target.
    if (FOnToggle) FOnToggle(IPtr<IObserver>(static_cast<IEditLinkObserver*>(this)), Value);
  }
  TObserverToggleEvent GetOnObserverToggle() override { return FOnToggle; }
  void SetOnObserverToggle(const TObserverToggleEvent& E) override { FOnToggle = E; }
  // IObserverTrack
  bool GetTrack() override { return FEngine && FEngine->Track(); }
  // IEditLinkObserver
  void Update() override {
    if (FEngine) FEngine->Update();
  }
  bool Edit() override { return FEngine && FEngine->Edit(); }
  void Reset() override {
    if (FEngine) FEngine->Reset();
  }
  void Modified() override {
    if (FEngine) FEngine->Modified();
  }
  bool IsModified() override { return FEngine && FEngine->IsModified(); }
  bool IsValidChar(Char AKey) override { return FEngine && FEngine->IsValidChar(AKey); }
  bool IsRequired() override { return FEngine && FEngine->IsRequired(); }
  // A detached observer reports read-only, so the control does not start edits that nothing could
  // write back.
  bool GetIsReadOnly() override { return !FEngine || FEngine->IsReadOnly(); }
  void SetIsReadOnly(bool Value) override {
    if (FEngine) FEngine->SetReadOnly(Value);
  }
  bool GetIsEditing() override { return FEngine && FEngine->IsEditing(); }
  // This count is separate from the engine's FPushing; GetUpdating answers True while either one
  // is above zero.
  void BeginUpdate() override { ++FUpdateCount; }
  void EndUpdate() override {
    // Unmatched EndUpdate calls stop at zero rather than making the count negative.
    if (FUpdateCount > 0) --FUpdateCount;
  }
  bool GetUpdating() override { return FUpdateCount > 0 || (FEngine && FEngine->Updating()); }
  IPtr<IEditFormatLink> GetFormatLink() override;
  // IControlValueObserver
  void ValueModified() override { Modified(); }
  void ValueUpdate() override { Update(); }

 private:
  TBindLinkEngine* FEngine;
  bool FActive = false;
  int FUpdateCount = 0;
  TObserverToggleEvent FOnToggle;
};

namespace {

// The format of the bound member, as read when the control asks.
class TBindEditFormatLink : public TInterfacedObject, public virtual IEditFormatLink {
 public:
  // The member info is copied when the object is made, so later changes in the source are not seen
  // through it.
  explicit TBindEditFormatLink(const TBindMemberInfo& AInfo) : FInfo(AInfo) {}
  String GetDisplayName() override { return FInfo.DisplayName; }
  int GetDisplayWidth() override { return FInfo.DisplayWidth; }
  bool GetReadOnly() override { return FInfo.ReadOnly; }
  bool GetVisible() override { return FInfo.Visible; }
  bool GetCurrency() override { return FInfo.Currency; }
  String GetEditMask() override { return FInfo.EditMask; }
  int GetMaxLength() override { return FInfo.MaxLength; }
  TAlignment GetAlignment() override { return FInfo.Alignment; }

 private:
  TBindMemberInfo FInfo;
};

// PushToTarget uses this to give text members the source's text and every other type a converted
// value; a null type answers False.
bool IsTextType(PTypeInfo T) {
  return T && (T->Kind == TTypeKind::tkUString || T->Kind == TTypeKind::tkString || T->Kind == TTypeKind::tkLString ||
               T->Kind == TTypeKind::tkWString);
}

}  // namespace

IPtr<IEditFormatLink> TBindLinkObserver::GetFormatLink() {
  TBindMemberInfo Info;
  // Null when the observer is detached, the engine is inactive or the source does not know the
  // member.
  if (!FEngine || !FEngine->GetMemberInfo(Info)) return nullptr;
  return IPtr<IEditFormatLink>(new TBindEditFormatLink(Info));
}

// --- TBindLinkEngine ---------------------------------------------------------------------------------
TBindLinkEngine::TBindLinkEngine() = default;

// A still-held observer is detached, so calls the target makes after the engine is gone do
// nothing.
TBindLinkEngine::~TBindLinkEngine() {
  if (FObserver) FObserver->Detach();
}

IPtr<IObserver> TBindLinkEngine::Observer() const {
  return FObserver ? IPtr<IObserver>(static_cast<IEditLinkObserver*>(FObserver.Get())) : nullptr;
}

void TBindLinkEngine::Activate(const TBindLinkConfig& Config) {
  // A second Activate first tears down the previous binding, then replaces the whole
  // configuration.
  if (FActive) Deactivate();
  FConfig = Config;
  TComponent* Target = Config.Target;
  if (!FConfig.ListEditor) {
    // A plain target needs a writable property; its type is kept for conversion in PushToTarget.
    // The error names the component, or its class when it has no name.
    const TPropInfo* P = GetPropInfo(Target, Config.TargetMember);
    if (!P || !P->IsWritable())
      throw EBindCompError(
          FmtS(BindConst::sPropertyNotFound,
               {Config.TargetMember, Target->GetName().empty() ? Target->ClassName() : Target->GetName()}));
    FTargetType = P->PropType;
  } else {
    FTargetType = nullptr;
  }
  // An open source must know the member.
  if (Config.Source->GetActive()) Config.Source->MemberInfo(Config.SourceMember);

  FObserverID = 0;
  if (Config.Observe) {
    // The edit-link ID is preferred over the control-value ID; with neither, or with Observe
    // false, FObserverID stays 0 and no observer is made.
    if (Target->CanObserve(TObserverMapping::EditLinkID)) FObserverID = TObserverMapping::EditLinkID;
    else if (Target->CanObserve(TObserverMapping::ControlValueID)) FObserverID = TObserverMapping::ControlValueID;
  }
  if (FObserverID) {
    FObserver = IPtr<TBindLinkObserver>(new TBindLinkObserver(this));
    try {
      Target->Observers()->AddObserver(FObserverID, IPtr<IInterface>(static_cast<IEditLinkObserver*>(FObserver.Get())));
    } catch (...) {
      FObserver->Detach();
      FObserver = nullptr;
      FObserverID = 0;
      throw;
    }
  }
  Config.Source->AddClient(this);
  FActive = true;
  FModified = false;
  // Turned on only after FActive is set, so the toggle event already sees an active observer.
  if (FObserver) FObserver->SetActive(true);
  try {
    PushToTarget();
  } catch (...) {
    Deactivate();
    throw;
  }
}

void TBindLinkEngine::Deactivate() {
  if (!FActive) return;
  FActive = false;
  FModified = false;
  if (FObserver) {
    // The local reference keeps the observer alive while it is removed; clearing FObserver first
    // means any call back into the engine during removal finds no observer.
    IPtr<TBindLinkObserver> Obs = FObserver;
    FObserver = nullptr;
    Obs->SetActive(false);
    FConfig.Target->Observers()->RemoveObserver(FObserverID,
                                                IPtr<IInterface>(static_cast<IEditLinkObserver*>(Obs.Get())));
    // Detached after removal, so any reference the target still holds forwards nothing.
    Obs->Detach();
  }
  FObserverID = 0;
  if (FConfig.Source) FConfig.Source->RemoveClient(this);
  FConfig.ListEditor = nullptr;
}

bool TBindLinkEngine::HasRecord() { return FConfig.Source->HasCurrentRecord(); }

bool TBindLinkEngine::GetMemberInfo(TBindMemberInfo& Info) {
  return FActive && FConfig.Source->FindMember(FConfig.SourceMember, Info);
}

void TBindLinkEngine::PushToTarget() {
  // A control-to-data link never writes into the target.
  if (!FActive || FConfig.Direction == TLinkControlToFieldDirection::linkControlToData) return;
  // FPushing stays raised during the push, so Modified ignores the change reports the control
  // sends back and Updating answers True.
  TRestore L(FPushing, FPushing + 1);
  bool Has = HasRecord();
  if (FConfig.ListEditor) {
    // Without a record the list selection is cleared with index -1; otherwise the item is chosen
    // by value or by text.
    if (!Has) FConfig.ListEditor->SetItemIndex(-1);
    else if (FConfig.ListByValue)
      FConfig.ListEditor->SetSelectedValue(FConfig.Source->GetMemberValue(FConfig.SourceMember));
    else FConfig.ListEditor->SetSelectedText(FConfig.Source->GetMemberText(FConfig.SourceMember, FConfig.Display));
    return;
  }
  TValue V;
  // Text targets get the member's text, the display text when Display is set, or an empty string
  // without a record; other targets get the value converted to FTargetType.
  if (IsTextType(FTargetType))
    V = TValue(Has ? FConfig.Source->GetMemberText(FConfig.SourceMember, FConfig.Display) : String());
  else V = ConvertBindValue(Has ? FConfig.Source->GetMemberValue(FConfig.SourceMember) : TValue(), FTargetType);
  // Setting the member may deactivate the link: the observer still held at the end ends the update.
  if (FObserver) FObserver->BeginUpdate();
  // The update is ended even when SetPropValue throws.
  TScopeExit EndUpdate([this] {
    if (FObserver) FObserver->EndUpdate();
  });
  SetPropValue(FConfig.Target, FConfig.TargetMember, V);
}

void TBindLinkEngine::PullFromTarget() {
  // A data-to-control link never writes back.
  if (!FActive || FConfig.Direction == TLinkControlToFieldDirection::linkDataToControl) return;
  TValue V;
  if (FConfig.ListEditor)
    V = FConfig.ListByValue ? FConfig.ListEditor->GetSelectedValue() : TValue(FConfig.ListEditor->GetSelectedText());
  else V = GetPropValue(FConfig.Target, FConfig.TargetMember);
  // FWriting makes ScopeDataChanged skip the notification this write causes, so the control is not
  // reset while its value is being stored.
  TRestore L(FWriting, FWriting + 1);
  FConfig.Source->SetMemberValue(FConfig.SourceMember, V);
  // Cleared only after a successful write; when SetMemberValue throws, the change stays pending.
  FModified = false;
}

bool TBindLinkEngine::IsReadOnly() {
  // Read-only when inactive, forced through SetReadOnly, one-way towards the control, the source
  // is closed or unmodifiable, the member is unknown, or the member itself is read-only.
  if (!FActive || FReadOnly || FConfig.Direction == TLinkControlToFieldDirection::linkDataToControl) return true;
  if (!FConfig.Source->GetActive() || !FConfig.Source->GetCanModify()) return true;
  TBindMemberInfo Info;
  if (!FConfig.Source->FindMember(FConfig.SourceMember, Info)) return true;
  return Info.ReadOnly;
}

bool TBindLinkEngine::IsEditing() { return FActive && FConfig.Source->GetEditing(); }

bool TBindLinkEngine::Edit() {
  if (!FActive || IsReadOnly()) return false;
  IPtr<IScopeEditor> Editor;
  // A source without IScopeEditor cannot enter edit mode, so the edit is refused.
  if (!Supports(FConfig.Source, Editor)) return false;
  if (!Editor->IsEditing()) {
    if (!FConfig.Source->CanAutoEdit()) return false;
    // Starting the edit may report the record as changed; the control keeps what the user did.
    TRestore L(FWriting, FWriting + 1);
    Editor->Edit();
  }
  // Answers whether the source really is editing after the request.
  return Editor->IsEditing();
}

void TBindLinkEngine::Modified() {
  // Changes reported while the engine itself is pushing are not the user's and leave the flag
  // alone.
  if (FActive && FPushing == 0) FModified = true;
}

void TBindLinkEngine::Reset() {
  if (!FActive) return;
  FModified = false;
  PushToTarget();
}

void TBindLinkEngine::Update() {
  if (!FActive || !FModified) return;
  // A control value reports changes without asking to edit first.
  if (!IsEditing() && !Edit()) {
    Reset();
    return;
  }
  PullFromTarget();
  IPtr<IScopeEditor> Editor;
  // Writing the value is followed by a post, so each update of the control stores the record.
  if (Supports(FConfig.Source, Editor) && Editor->IsEditing()) Editor->Post();
}

bool TBindLinkEngine::IsValidChar(Char AKey) {
  return FActive && FConfig.Source->IsValidMemberChar(FConfig.SourceMember, AKey);
}

bool TBindLinkEngine::IsRequired() {
  TBindMemberInfo Info;
  return GetMemberInfo(Info) && Info.Required;
}

void TBindLinkEngine::ScopeActiveChanged() {
  FModified = false;
  PushToTarget();
}

void TBindLinkEngine::ScopeDataChanged(const String& Member) {
  if (FWriting > 0) return;  // our own write; the value is shown once it is complete
  // An empty member means the whole record changed; a change of another member, compared without
  // case, does not touch this link.
  if (!Member.empty() && !SameText(Member, FConfig.SourceMember)) return;
  FModified = false;
  PushToTarget();
}

void TBindLinkEngine::ScopeUpdateRecord() {
  // Before the source stores its record, a pending change in the control is written into it.
  if (FModified) PullFromTarget();
}

}  // namespace fmx
