// The machinery behind a link (used by the link classes only): it follows one member of a bind
// source, shows it in one member of a target component and writes the target back, and it is
// the edit-link or control-value observer that the target reports to.
#pragma once

#include "platform/bind/BindLinks.h"
#include "platform/rtl/Observers.h"

namespace fmx {

class TBindLinkObserver;

struct TBindLinkConfig {
  TBaseLinkingBindSource* Source = nullptr;
  String SourceMember;
  TComponent* Target = nullptr;
  String TargetMember;
  bool Display = false;  // show display texts
  bool Observe = true;   // attach an observer when the target accepts one
  bool Track = true;
  TLinkControlToFieldDirection Direction = TLinkControlToFieldDirection::linkBidirectional;
  IPtr<IBindListEditorCommon> ListEditor;  // the target's list, when the selection carries the value
  bool ListByValue = false;
};

class TBindLinkEngine final : private TBindScopeClient {
 public:
  TBindLinkEngine();
  ~TBindLinkEngine();
  TBindLinkEngine(const TBindLinkEngine&) = delete;
  TBindLinkEngine& operator=(const TBindLinkEngine&) = delete;

  void Activate(const TBindLinkConfig& Config);
  void Deactivate();
  bool Active() const { return FActive; }
  const TBindLinkConfig& Config() const { return FConfig; }
  IPtr<IObserver> Observer() const;
  int ObserverID() const { return FObserverID; }

  // Shows the source member in the target (the empty value when there is no current record).
  void PushToTarget();
  // Writes the target's value into the source member (the scope converts it).
  void PullFromTarget();

  // What the observer forwards.
  bool Edit();
  void Modified();
  void Reset();
  void Update();
  bool IsModified() const { return FModified; }
  bool IsEditing();
  bool IsReadOnly();
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool IsValidChar(Char AKey);
  bool IsRequired();
  bool Updating() const { return FPushing > 0; }
  bool Track() const { return FConfig.Track; }
  bool GetMemberInfo(TBindMemberInfo& Info);

 private:
  void ScopeActiveChanged() override;
  void ScopeDataChanged(const String& Member) override;
  void ScopeScrolled(int Distance) override {}
  void ScopeUpdateRecord() override;
  bool HasRecord();
  TBindLinkConfig FConfig;
  PTypeInfo FTargetType = nullptr;
  IPtr<TBindLinkObserver> FObserver;
  int FObserverID = 0;
  bool FActive = false;
  bool FModified = false;
  bool FReadOnly = false;
  int FPushing = 0;
  int FWriting = 0;
};

}  // namespace fmx
