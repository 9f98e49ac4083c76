// The combo edit base and the plain combo edit.
#include "foundation/qvComboEdit.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Platform.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

// The Default values given here equal the fields' initial values in the header (qvcbsDropDown, -1
// and 8).
QV_REGISTER_CLASS(TqvComboEditBase, [](auto& C) {
  C.Prop(u"Style", &TqvComboEditBase::Style, &TqvComboEditBase::SetStyle).Default(qvcbsDropDown);
  C.Public(u"AllowCaret", &TqvComboEditBase::AllowCaret, &TqvComboEditBase::SetAllowCaret);
})
QV_REGISTER_CLASS(TqvComboEdit, [](auto& C) {
  C.Prop(u"Items", &TqvComboEdit::Items, &TqvComboEdit::SetItems);
  C.Prop(u"ItemIndex", &TqvComboEdit::ItemIndex, &TqvComboEdit::SetItemIndex).Default(-1);
  C.Prop(u"DropDownCount", &TqvComboEdit::DropDownCount, &TqvComboEdit::SetDropDownCount).Default(8);
  C.Prop(u"OnClosePopup", &TqvComboEdit::OnClosePopup);
  C.Prop(u"OnPopup", &TqvComboEdit::OnPopup);
  C.Public(u"BindValue", &TqvComboEdit::GetBindValue, &TqvComboEdit::SetBindValue);
})

// --- TqvComboEditBase -----------------------------------------------------------------------------

TqvComboEditBase::TqvComboEditBase(TComponent* AOwner) : TqvCustomEdit(AOwner) {}

// An equal value returns early. A change refreshes the caret, because AllowCaret depends on the
// style as well as on FAllowCaret.
void TqvComboEditBase::SetStyle(TqvComboBoxStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  UpdateCaret();
}

void TqvComboEditBase::SetAllowCaret(bool Value) {
  FAllowCaret = Value;
  UpdateCaret();
}

// The caret is hidden in the DropDownList style whatever FAllowCaret holds.
void TqvComboEditBase::UpdateCaret() { Caret()->SetVisible(AllowCaret()); }

bool TqvComboEditBase::IsDropDownKey(Word Key, TShiftState Shift) {
  const bool Alt = Shift.Contains(ssAlt);
  // For example, F4 alone or with Shift asks for the drop-down, and Alt+F4 does not. Up or Down
  // count only together with Alt.
  return (Key == vkF4 && !Alt) || (Alt && (Key == vkUp || Key == vkDown));
}

void TqvComboEditBase::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TqvCustomEdit::MouseDown(Button, Shift, X, Y);
  // The inherited handler runs first. After that, only a single left press (not the second press
  // of a double click) can drop the list down.
  if (Button != mbLeft || Shift.Contains(ssDouble)) return;
  bool OnButtons = false;
  if (TControl* B = FDropDownButton; B && B->Visible() && B->Width() > 0) {
    // The point arrives in the edit's coordinates. Going through absolute coordinates brings it
    // into the button's own coordinates, where LocalRect can test it.
    TPointF P = B->AbsoluteToLocal(LocalToAbsolute({X, Y}));
    OnButtons = B->LocalRect().Contains(P);
  }
  if (OnButtons || FStyle == qvcbsDropDownList) DropDown();
}

void TqvComboEditBase::ApplyStyle() {
  TqvCustomEdit::ApplyStyle();
  // This is looked up again on every style application. It is nil when the style has no such part
  // or the part is not a control, and then only the DropDownList style drops down on a click.
  FDropDownButton = dynamic_cast<TControl*>(FindStyleResource(u"dropdownbutton"));
}

void TqvComboEditBase::FreeStyle() {
  // The pointer is cleared before the inherited FreeStyle releases the style objects.
  FDropDownButton = nullptr;
  TqvCustomEdit::FreeStyle();
}

void TqvComboEditBase::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  // The drop-down keys are consumed before the style test, so they work in both styles.
  if (IsDropDownKey(Key, Shift)) {
    DropDown();
    Key = 0;
    KeyChar = 0;
    return;
  }
  // A drop-down list is chosen from, never typed into.
  if (FStyle == qvcbsDropDownList && (KeyChar >= 32 || Key == vkBack || Key == vkDelete ||
                                      (Key == 0 && (KeyChar == 8 || KeyChar == 22 || KeyChar == 24)) ||
                                      (Shift.Contains(ssCtrl) && (Key == vkV || Key == vkX)))) {
    // Zeroing both Key and KeyChar consumes the stroke, so the inherited handler never edits the
    // text.
    Key = 0;
    KeyChar = 0;
    return;
  }
  TqvCustomEdit::KeyDown(Key, KeyChar, Shift);
}

// --- TqvComboEdit ---------------------------------------------------------------------------------

TqvComboEdit::TqvComboEdit(TComponent* AOwner) : TqvComboEditBase(AOwner) {
  FItems.Create();
  // Any change to the items matches the text against them again, so ItemIndex follows edits of the
  // list.
  FItems->OnChange = [this](TObject*) { UpdateItemIndex(); };
}

void TqvComboEdit::BeforeDestruction() {
  if (FPicker) {
    // OnHide is detached before the picker is freed, so freeing it cannot raise OnClosePopup on a
    // control that is being destroyed.
    FPicker->OnHide = nullptr;
    FPicker.Reset();
  }
  TqvComboEditBase::BeforeDestruction();
}

// The handler is detached so that a change to the items while they are freed no longer reaches
// this control.
TqvComboEdit::~TqvComboEdit() { FItems->OnChange = nullptr; }

void TqvComboEdit::SetText(const String& Value) {
  TqvComboEditBase::SetText(Value);
  // Whether the text is set from code or typed (DoChangeTracking), ItemIndex becomes the index of
  // the first item equal to the text.
  UpdateItemIndex();
}

void TqvComboEdit::DoChangeTracking() {
  TqvComboEditBase::DoChangeTracking();
  UpdateItemIndex();
}

void TqvComboEdit::Loaded() {
  TqvComboEditBase::Loaded();
  // An index read from a form file shows its item unless a text was read as well.
  if (FItemIndex >= 0 && Text().empty()) SetItemIndex(FItemIndex);
  else UpdateItemIndex();
}

void TqvComboEdit::UpdateItemIndex() {
  // While loading, the value read is kept. Otherwise the index becomes -1 when no item equals the
  // text.
  if (!IsLoading()) FItemIndex = FItems->IndexOf(Text());
}

void TqvComboEdit::SetItemIndex(int Value) {
  if (IsLoading()) {
    // The items may come after the index in a form file: the text follows once they are read.
    FItemIndex = Value;
    return;
  }
  // Out-of-range values become -1, so 5 with three items clears the text. With items "a", "b",
  // "a", a Value of 2 makes SetText compute 0, and the following line restores 2.
  if (Value < -1 || Value >= FItems->Count()) Value = -1;
  SetText(Value < 0 ? String() : FItems->Get(Value));
  FItemIndex = Value;
}

void TqvComboEdit::ChooseItem(int Index) {
  if (Index < 0 || Index >= FItems->Count() || ReadOnly()) return;
  // Choosing the item that is already shown does nothing, so the model's Change is not raised
  // again.
  if (Index == FItemIndex && Text() == FItems->Get(Index)) return;
  UpdateText(FItems->Get(Index));
  UpdateItemIndex();
  // The text changes through UpdateText, the index is recomputed, the model is notified and the
  // text is selected.
  Model()->Change();
  SelectAll();
}

void TqvComboEdit::DropDown() {
  // A second request closes an open list.
  if (IsDroppedDown()) {
    CloseUp();
    return;
  }
  if (!FPicker) {
    // The picker is made on the first drop-down only. Without a picker service, nothing opens.
    auto Service = TPlatformServices::Current().GetService<IFMXPickerService>();
    if (!Service) return;
    FPicker.Adopt(Service->CreateListPicker());
    FPicker->Parent = this;
    FPicker->OnValueChanged = [this](TObject*, int AIndex) { ChooseItem(AIndex); };
    FPicker->OnShow = [this](TObject*) {
      if (OnPopup) OnPopup(this);
    };
    FPicker->OnHide = [this](TObject*) {
      if (OnClosePopup) OnClosePopup(this);
    };
  }
  // The values are refilled on every opening, so changes made to the items since the last
  // drop-down are shown.
  FPicker->Values.clear();
  for (int I = 0; I < FItems->Count(); ++I) FPicker->Values.push_back(FItems->Get(I));
  FPicker->ItemIndex = FItemIndex;
  FPicker->CountVisibleItems = FDropDownCount;
  // Each row takes the edit's height.
  FPicker->ItemHeight = Height();
  FPicker->Show();
}

void TqvComboEdit::CloseUp() {
  if (FPicker && FPicker->IsShown()) FPicker->Hide();
}

bool TqvComboEdit::IsDroppedDown() { return FPicker && FPicker->IsShown(); }

void TqvComboEdit::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  // Escape is consumed only when the list is open; otherwise it passes to the inherited handler.
  if (Key == vkEscape && IsDroppedDown()) {
    CloseUp();
    Key = 0;
    return;
  }
  // Up and Down step through the items.
  if ((Key == vkUp || Key == vkDown) && !Shift.Contains(ssAlt) && FItems->Count() > 0 && !ReadOnly()) {
    // With no current item, either key picks item 0. With item 2 of three, Down gives 3, which is
    // clamped to 2, and ChooseItem then does nothing. Alt+Up and Alt+Down fall through to the
    // base, which drops the list down.
    int I = FItemIndex < 0 ? 0 : FItemIndex + (Key == vkDown ? 1 : -1);
    ChooseItem(std::max(0, std::min(I, FItems->Count() - 1)));
    Key = 0;
    return;
  }
  TqvComboEditBase::KeyDown(Key, KeyChar, Shift);
}

void TqvComboEdit::DoExit() {
  // Leaving the control closes the list first.
  CloseUp();
  TqvComboEditBase::DoExit();
}

void TqvComboEdit::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TqvComboEdit*>(Source)) {
    // The items are copied before the index, so that SetItemIndex finds its item.
    FItems->Assign(S->FItems);
    SetStyle(S->Style());
    SetDropDownCount(S->FDropDownCount);
    SetItemIndex(S->FItemIndex);
    return;
  }
  TqvComboEditBase::Assign(Source);
}

QV_UNIT(
    Unit_qvComboEdit, {&Unit_qvEdit},
    [] {
      // This runs at the unit's initialisation, after Unit_qvEdit.
      RegisterClasses({TqvComboEditBase::StaticClass(), TqvComboEdit::StaticClass()});
    },
    nullptr)

}  // namespace qv
