// The lookup combo edit's keys: type-ahead completion, Backspace and Delete with AllowClear,
// Escape, F4 and Enter for the drop-down, the navigation keys, the wheel, the answers to a
// hosting grid, and focus entry and exit.
#include <algorithm>

#include "platform/bind/BindComponents.h"
#include "platform/data/DB.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;

namespace qv {

namespace {
bool IsNavKey(Word K) { return K == vkPrior || K == vkNext || K == vkUp || K == vkDown; }

// Whether the data set's order leads with the field (in either direction, with or without case).
bool OrderLeadsWith(TDataSet* D, const String& FieldName) {
  if (auto* M = dynamic_cast<TMemDataSet*>(D)) return M->OrderLeadsWith(FieldName);
  String Lead = qvGetIndexFieldName(D);
  if (const auto Colon = Lead.find(u':'); Colon != String::npos) Lead.resize(Colon);
  return SameText(Trim(Lead), FieldName);
}
}  // namespace

bool TqvLookupComboEdit::LocateInListBox(const String& FieldName, const String& Text) {
  if (!FListBox) return false;
  TBaseObjectBindSource* A = nullptr;
  if (FListBox->UseAdapter(A)) {
    TBindSourceAdapter* Ad = A->Active() ? A->InternalAdapter() : nullptr;
    if (!Ad || !Ad->FindField(FieldName)) return false;
    const String Key = UpperCase(Text);
    for (int32_t I = 0; I < A->ItemCount(); ++I)
      if (UpperCase(Ad->GetItemValue(I, FieldName).ToString()).find(Key) != String::npos) {
        A->SetItemIndex(I);
        return true;
      }
    return false;
  }
  TDataSet* D = FListBox->GetDataSet();
  if (!D || !D->Active()) return false;
  // The search runs in the display order (which the drop-down shows too): there the records
  // that start with the text stand together and a key costs a binary search, not a walk.
  if (FSortByDisplay && SameText(FieldName, FirstFieldName()) && !OrderLeadsWith(D, FieldName))
    FListBox->Sort(FieldName, true);
  try {
    return D->Locate(FieldName, Variant(Text), {loCaseInsensitive, loPartialKey});
  } catch (const EConvertError&) {
    return false;  // a text that is no value of the field's type: no record holds it
  } catch (const EVariantTypeCastError&) {
    return false;
  }
}

// --- the key handler ------------------------------------------------------------------------------
//
// A key is mapped to one action of the table below. Escape restores; without Ctrl or Command the
// editing keys and the type-ahead run first, on the text the edit would hold after the key; what
// they leave goes to the edit base and then to the drop-down grid, which moves the lookup source.

TqvLookupComboEdit::TKeyAction TqvLookupComboEdit::KeyAction(Word Key, TShiftState Shift) {
  using A = TKeyAction;
  static const struct {
    Word Key;
    A Action;
  } Table[] = {
      {vkEscape, A::Restore},
      {vkBack, A::Erase},
      {vkDelete, A::Delete},
      {vkReturn, A::Take},
  };
  // F4, and Alt+Up and Alt+Down, open the drop-down or close it.
  if (IsDropDownKey(Key, Shift)) return A::DropDown;
  for (const auto& E : Table)
    if (E.Key == Key) return E.Action;
  return IsNavKey(Key) ? A::Navigate : A::Type;
}

String TqvLookupComboEdit::NewTextProc(Word Key, Char Ch) {
  const String T = Text();
  int32_t Start = SelStart(), Len = SelLength();
  // A drop-down list that shows no match counts its whole text as selected.
  if (!FShowMatchText && Style() == qvcbsDropDownList && Len == 0) {
    Start = 0;
    Len = static_cast<int32_t>(T.size());
  }
  Start = std::clamp(Start, 0, static_cast<int32_t>(T.size()));
  Len = std::clamp(Len, 0, static_cast<int32_t>(T.size()) - Start);
  if (Ch == 8) return Len == 0 || T.empty() ? T : T.substr(0, Start) + T.substr(Start + Len);
  if (Key == vkDelete && SelStart() == 0 && SelStart() + SelLength() == static_cast<int32_t>(T.size())) return String();
  const String After = T.substr(static_cast<size_t>(Start + Len));
  return T.substr(0, Start) + (Ch == 0 ? String() : String(1, Ch)) + After;
}

void TqvLookupComboEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  const TKeyAction Action = KeyAction(Key, Shift);
  if (Action == TKeyAction::Restore) {
    RestoreChoice();
    SelectAll();
    Key = 0;
    return;
  }
  if (!Shift.Contains(ssCtrl) && !Shift.Contains(ssCommand) && EditingKey(Action, Key, KeyChar)) return;
  ListKey(Action, Key, KeyChar, Shift);
}

void TqvLookupComboEdit::RestoreChoice() {
  // The choice of the moment the drop-down opened, or else of the moment the combo got the focus;
  // a bound combo resets its edit link instead.
  IEditLinkObserver* L = FEditLink.Get();
  if (FDroppedDown) {
    CloseUp();
    if (EditLinkActive()) L->Reset();
    else {
      SetText(FOrigText);
      SetLookupValue(FOrigLookupValue);
    }
  } else if (EditLinkActive()) {
    L->Reset();
  } else if (Text() != FOrigEnterText) {
    SetText(FOrigEnterText);
    SetLookupValue(FOrigEnterLookupValue);
  }
}

bool TqvLookupComboEdit::EditingKey(TKeyAction Action, Word& Key, Char KeyChar) {
  Char Ch = KeyChar;
  if (Style() == qvcbsDropDownList) {
    if (Action == TKeyAction::Erase) Ch = 8;
    if (Ch == 8) {
      ShrinkTypedPart(Key);
      return true;
    }
  } else if ((Action == TKeyAction::Erase || Action == TKeyAction::Delete) &&
             NewTextProc(Key, Action == TKeyAction::Erase ? Char(8) : Ch).empty()) {
    // Backspace or Delete that would leave the text empty clears, whatever AllowClear says.
    ClearLookup();
    return true;
  }
  if (Action == TKeyAction::Delete && FAllowClear) {
    ClearLookup();
    return true;
  }
  return (Ch == 8 || Ch == 22 || Ch == 24 || Ch >= 32) && TypeAhead(Key, Ch);
}

void TqvLookupComboEdit::ShrinkTypedPart(Word& Key) {
  // At the start of the text Backspace clears (with AllowClear) and is not consumed.
  if (SelStart() < 1) {
    if (FAllowClear) ClearLookup();
    return;
  }
  // The typed part shrinks from the right; the completion selected grows. No search runs.
  const int32_t Start = SelStart() - 1;
  const int32_t Len = static_cast<int32_t>(Text().size()) - Start;
  SetSelStart(Start);
  SetCaretPosition(Start);
  SetSelStart(Start);
  SetSelLength(Len);
  Key = 0;
}

bool TqvLookupComboEdit::TypeAhead(Word Key, Char Ch) {
  const String S = NewTextProc(Key, Ch);
  if (!FListBox || FListBox->Columns()->GetCount() == 0 || !LocateInListBox(FirstFieldName(), S)) return false;
  IEditLinkObserver* L = FEditLink.Get();
  const String D = CurrentValue(FirstFieldName());
  const String V = CurrentValue(FLookupField);
  if (L->GetIsReadOnly()) return true;
  {
    // A lookup value set while the text changes must not overwrite the completion.
    TRestore<bool> Skip(SkipDataChange, true);
    if (L->Edit()) {
      if (L->GetIsEditing()) {
        SetText(D);
        FLookupValue = V;
      }
    } else if (!EditLinkActive()) {
      SetText(D);
    }
  }
  // The typed part stays unselected and the completion is selected.
  const int32_t N = static_cast<int32_t>(S.size());
  SetSelStart(N);
  SetCaretPosition(N);
  SetSelStart(N);
  SetSelLength(std::max(0, static_cast<int32_t>(Text().size()) - N));
  TLinkObservers::ListSelectionChanged(Observers());
  return true;
}

void TqvLookupComboEdit::ListKey(TKeyAction Action, Word& Key, Char& KeyChar, TShiftState Shift) {
  IEditLinkObserver* L = FEditLink.Get();
  const Word OrigKey = Key;
  const bool Navigate = Action == TKeyAction::Navigate;
  // A change the edit makes asks the edit link first; a read-only link takes none.
  if (KeyChar > 32 || Navigate) {
    if (L->GetIsReadOnly()) return;
    L->Edit();
  }
  // The edit's own handling; the drop-down keys are this combo's, since it opens only over rows.
  // The grid below hears the navigation keys even when the edit took them.
  if (Action != TKeyAction::DropDown) TqvComboEditBase::KeyDown(Key, KeyChar, Shift);
  if (Navigate) Key = OrigKey;
  if (GetCount() < 1 || ReadOnly() || !Enabled()) return;
  switch (Action) {
    case TKeyAction::DropDown:
      ToggleDropDown();
      Key = 0;
      return;
    case TKeyAction::Take:
      if (!FDroppedDown) break;
      TakeRowOnEnter();
      Key = 0;
      return;
    default:
      break;
  }
  // The grid moves the lookup source, open or not; Enter on a closed drop-down is the form's.
  if (Key != 0 && !(Key == vkReturn && !FDroppedDown) && FListBox) FListBox->KeyDown(Key, KeyChar, Shift);
  if (Navigate && (L->GetIsEditing() || !EditLinkActive())) TakeNavigatedRow();
  TLinkObservers::ListSelectionChanged(Observers());
  if (Key != vkReturn) Key = 0;
}

void TqvLookupComboEdit::ToggleDropDown() {
  if (FDroppedDown) CloseUp();
  else DropDown();
}

void TqvLookupComboEdit::TakeRowOnEnter() {
  // A bound combo takes the row's lookup value through its edit link; an unbound one its text.
  IEditLinkObserver* L = FEditLink.Get();
  if (L->Edit()) {
    if (L->GetIsEditing()) {
      SetLookupValue(CurrentValue(FLookupField));
      L->Modified();
    }
  } else if (!EditLinkActive() && FListBox) {
    const TValue V = FListBox->GetValue(0, FListBox->DbRow(FListBox->CurrentRow()));
    SetText(V.IsEmpty() ? String() : V.ToString());
  }
  CloseUp();
  SelectAll();
}

void TqvLookupComboEdit::TakeNavigatedRow() {
  IEditLinkObserver* L = FEditLink.Get();
  FLookupValue = CurrentValue(FLookupField);
  SetText(CurrentValue(FirstFieldName()));
  SelectAll();
  if (L->GetIsEditing()) L->Modified();
}

TqvGridKeyAction TqvLookupComboEdit::EvaluateKeyInGrid(Word Key, Char& KeyChar, TShiftState Shift) {
  const TqvGridKeyAction R = TqvComboEditBase::EvaluateKeyInGrid(Key, KeyChar, Shift);
  const bool Alt = Shift.Contains(ssAlt);
  if (!ParentGrid() || FDroppedDown) {
    if (!Alt && (Key == vkPrior || Key == vkNext || Key == vkEnd || Key == vkHome || Key == vkUp || Key == vkDown))
      return TqvGridKeyAction::gkaKeepkey;
    return R;
  }
  if ((Key == vkF4 && !Alt) || (Key == vkDown && Alt)) return TqvGridKeyAction::gkaKeepkey;
  return R;
}

bool TqvLookupComboEdit::GetInputSupport() { return !qvIsMobile() && (Style() != qvcbsDropDownList || FShowMatchText); }

void TqvLookupComboEdit::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
  TqvComboEditBase::MouseWheel(Shift, WheelDelta, Handled);
  if (WheelDelta < 0) {
    if (GetItemIndex() < GetCount() - 1) SetItemIndex(GetItemIndex() + 1);
  } else if (GetItemIndex() > 0) {
    SetItemIndex(GetItemIndex() - 1);
  }
  Handled = true;
}

void TqvLookupComboEdit::DoEnter() {
  TqvComboEditBase::DoEnter();
  FOrigEnterText = Text();
  FOrigEnterLookupValue = FLookupValue;
}

void TqvLookupComboEdit::DoExit() {
  TqvComboEditBase::DoExit();
  TObservers* O = Observers();
  if (O->IsObserving(TObserverMapping::EditLinkID) && TLinkObservers::EditLinkIsEditing(O))
    TLinkObservers::EditLinkUpdate(O);
  if (O->IsObserving(TObserverMapping::ControlValueID)) TLinkObservers::ControlValueUpdate(O);
  CloseUp();
}

}  // namespace qv
