// The action side of TControl: the action link a control holds, and what the control takes from
// its action.
#include "platform/ui/ActnList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

void TActionLinkDeleter::operator()(TActionLink* P) const { delete P; }

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

bool TControl::ActionClient() const { return FActionLink && FActionLink->Action(); }

// A null action destroys the link together with its callbacks. The control keeps whatever state
// the action last gave it. The link is built once and reused for later actions, and its callbacks
// capture this.
void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) {
    auto* L = new TActionLink(this);
    L->OnSetEnabled = [this](bool V) { SetEnabled(V); };
    L->OnSetVisible = [this](bool V) { SetVisible(V); };
    L->OnSetText = [this](const String& V) {
      if (auto* T = dynamic_cast<TTextControl*>(this)) T->SetText(V);
    };
    // The checked callback is wired only when the control implements IIsChecked, tested once when
    // the link is created.
    if (dynamic_cast<IIsChecked*>(this))
      L->OnSetChecked = [this](bool V) { dynamic_cast<IIsChecked*>(this)->SetIsChecked(V); };
    L->OnChange = [this](TObject* Sender) {
      // A change is applied only when it comes from the current action, and with CheckDefaults
      // false, so every property is copied over.
      if (Sender && Sender == Action()) ActionChange(static_cast<TBasicAction*>(Sender), false);
    };
    FActionLink.reset(L);
  }
  FActionLink->SetAction(Value);
  // While the action is loading, CheckDefaults is true, so values the control already holds are
  // kept.
  ActionChange(Value, Value->IsLoading());
}

bool TControl::ExecuteActionLink() { return ActionClient() && FActionLink->Execute(this); }

void TControl::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  auto* A = dynamic_cast<TContainedAction*>(Sender);
  if (!A) return;
  // With CheckDefaults, a property is taken only while it still has its default. For example, a
  // control already disabled stays disabled, and non-empty text is kept.
  if (!CheckDefaults || Enabled()) SetEnabled(A->Enabled());
  if (!CheckDefaults || Visible()) SetVisible(A->Visible());
  if (auto* T = dynamic_cast<TTextControl*>(this))
    if (!CheckDefaults || T->Text().empty()) T->SetText(A->Text());
}

}  // namespace fmx
