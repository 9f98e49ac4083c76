// The lookup combo edit's keys: type-ahead completion, Backspace and Delete with AllowClear,
// Escape, F4 and Enter for the drop-down, the navigation keys, the wheel, the answers to a
// hosting grid, and focus entry and exit.
#include <algorithm>

#include "platform/bind/BindComponents.h"
#include "platform/data/DB.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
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

void TqvLookupComboEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  const Word OrigKey = Key;
  IEditLinkObserver* L = FEditLink.Get();
  // The text the edit would hold after the key.
  auto NewText = [&](Char Ch) -> String {
    const String T = Text();
    int32_t Start = SelStart(), Len = SelLength();
    if (!FShowMatchText && Style() == qvcbsDropDownList && Len == 0) {
      Start = 0;
      Len = static_cast<int32_t>(T.size());
    }
    Start = std::clamp(Start, 0, static_cast<int32_t>(T.size()));
    Len = std::clamp(Len, 0, static_cast<int32_t>(T.size()) - Start);
    if (Ch == 8) return Len == 0 || T.empty() ? T : T.substr(0, Start) + T.substr(Start + Len);
    if (Key == vkDelete && SelStart() == 0 && SelStart() + SelLength() == static_cast<int32_t>(T.size()))
      return String();
    const String After = T.substr(static_cast<size_t>(Start + Len));
    return T.substr(0, Start) + (Ch == 0 ? String() : String(1, Ch)) + After;
  };

  // 1. Escape brings back the choice of the moment the drop-down opened or the combo got the focus.
  if (Key == vkEscape) {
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
    SelectAll();
    Key = 0;
    return;
  }

  if (!Shift.Contains(ssCtrl) && !Shift.Contains(ssCommand)) {
    Char Ch = KeyChar;
    bool Search = false;
    if (Style() == qvcbsDropDownList) {
      if (Key == vkBack) Ch = 8;
      if (Ch == 8) {
        if (SelStart() < 1) {
          if (FAllowClear) ClearLookup();
          return;
        }
        // The typed part shrinks from the right; the completion selected grows.
        const int32_t Start = SelStart() - 1;
        const int32_t Len = static_cast<int32_t>(Text().size()) - Start;
        SetSelStart(Start);
        SetCaretPosition(Start);
        SetSelStart(Start);
        SetSelLength(Len);
        Key = 0;
        return;
      }
      if (Key == vkDelete && FAllowClear) {
        ClearLookup();
        return;
      }
      Search = true;
    } else {
      if (Key == vkBack || Key == vkDelete) {
        if (NewText(Key == vkBack ? Char(8) : Ch).empty()) {
          ClearLookup();
          return;
        }
      }
      if (Key == vkDelete && FAllowClear) {
        ClearLookup();
        return;
      }
      Search = true;
    }
    // 5. Type-ahead.
    if (Search && (Ch == 8 || Ch == 22 || Ch == 24 || Ch >= 32)) {
      const String S = NewText(Ch);
      if (FListBox && FListBox->Columns()->GetCount() > 0 && LocateInListBox(FirstFieldName(), S)) {
        const String D = CurrentValue(FirstFieldName());
        const String V = CurrentValue(FLookupField);
        if (L->GetIsReadOnly()) return;
        SkipDataChange = true;
        try {
          if (L->Edit()) {
            if (L->GetIsEditing()) {
              SetText(D);
              FLookupValue = V;
            }
          } else if (!EditLinkActive()) {
            SetText(D);
          }
        } catch (...) {
          SkipDataChange = false;
          throw;
        }
        SkipDataChange = false;
        const int32_t N = static_cast<int32_t>(S.size());
        SetSelStart(N);
        SetCaretPosition(N);
        SetSelStart(N);
        SetSelLength(std::max(0, static_cast<int32_t>(Text().size()) - N));
        TLinkObservers::ListSelectionChanged(Observers());
        return;
      }
    }
  }

  // 6. A change the edit makes asks the edit link first.
  if (KeyChar > 32 || IsNavKey(Key)) {
    if (L->GetIsReadOnly()) return;
    L->Edit();
  }
  // 7. The edit's own handling; the drop-down keys are this combo's (below), since it opens only
  // over rows.
  const bool DropKey = IsDropDownKey(Key, Shift);
  if (!DropKey) TqvComboEditBase::KeyDown(Key, KeyChar, Shift);
  // The grid below hears the navigation keys even when the edit took them.
  if (IsNavKey(OrigKey) && !DropKey) Key = OrigKey;
  // 8.
  if (GetCount() < 1 || ReadOnly() || !Enabled()) return;
  // 9. F4 (and Alt+Up, Alt+Down) opens the drop-down, or closes it.
  if (DropKey) {
    if (FDroppedDown) CloseUp();
    else DropDown();
    Key = 0;
    return;
  }
  // 10. Enter takes the current row while the drop-down is open.
  if (Key == vkReturn && FDroppedDown) {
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
    Key = 0;
    return;
  }
  // 11. The grid moves the lookup source (open or not).
  if (Key != 0 && !(Key == vkReturn && !FDroppedDown) && FListBox) FListBox->KeyDown(Key, KeyChar, Shift);
  // 12. The navigation keys take the grid's current row.
  if (IsNavKey(OrigKey) && (L->GetIsEditing() || !EditLinkActive())) {
    FLookupValue = CurrentValue(FLookupField);
    SetText(CurrentValue(FirstFieldName()));
    SelectAll();
    if (L->GetIsEditing()) L->Modified();
  }
  TLinkObservers::ListSelectionChanged(Observers());
  if (Key != vkReturn) Key = 0;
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
