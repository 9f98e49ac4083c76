// The record view panel itself: construction and destruction, the bind source and the data link,
// notifications, renaming, keys, resizing, style application and the setters of its settings.
#include "recpanel/qvRecPanel.h"

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "scrollgrid/qvBindControls.h"
#include "foundation/qvGridColumnItem.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

// The connection calls this when its active state changes. The OnActiveChanged hook always runs
// first and is given the current bind source. Only a switch to active starts a recreate pass, so
// deactivation leaves the current labels and editors in place.
void TqvRecordViewPanel::SourceActiveChanged(bool Active) {
  OnActiveChanged(GetDataSource());
  if (Active) RecreateControls();
}

// The spacing defaults differ by orientation. Vertical uses 2 between rows and 5 between label and
// editor. Horizontal uses 2 between rows, 1 between label and editor, 5 between editors in a row
// and a label indent of 1. The margin is 5 on every side.
TqvRecordViewPanel::TqvRecordViewPanel(TComponent* AOwner) : TScrollBox(AOwner) {
  FImeMode = TImeMode::imDontCare;
  FConnection.Create(this, this);
  // This is a borrowed pointer into the connection. BeforeDestruction sets it to nil before the
  // connection is released, so it never outlives its holder.
  FDataLink = FConnection->DataLink();
  FEditSpacing.Create();
  TqvVertEditSpacing* V = FEditSpacing->VerticalView();
  V->SetBetweenRow(2);
  V->SetBetweenLabelEdit(5);
  V->Owner = this;
  TqvHorzEditSpacing* H = FEditSpacing->HorizontalView();
  H->SetBetweenRow(2);
  H->SetBetweenLabelEdit(1);
  H->SetBetweenEditsInRow(5);
  H->SetLabelIndent(1);
  H->Owner = this;
  FEditMargin.Create();
  FEditMargin->SetLeftOffset(5);
  FEditMargin->SetRightOffset(5);
  FEditMargin->SetTopOffset(5);
  FEditMargin->SetBottomOffset(5);
  FEditMargin->Owner = this;
  // These are the same bits the Options property registers as its Default below, so the two must
  // change together.
  FOptions = TqvRecordViewPanelOptions::FromBits(DefaultOptions);
  FLabelFont.Create();
  Patch = VarArrayOf({Variant(false), Variant(true)});
  // CreateColumns is virtual, but a virtual call inside a constructor reaches this class's
  // version, not an override in a derived class.
  FFields.Adopt(CreateColumns());
  FFont.Create();
  FOverrideStyleSettings.Create(this);
}

TqvRecordViewItems* TqvRecordViewPanel::CreateColumns() { return new TqvRecordViewItems(this); }

// The order matters. Editors, labels and links go first, then the streaming copies and the
// bindings list this panel made. Next each item is cut off from the panel and freed. The
// connection is detached only after nothing here can reach it.
void TqvRecordViewPanel::BeforeDestruction() {
  ClearControls();
  StreamColumnsCollection.Reset();
  FStreamColumns.Reset();
  FreeAndNil(FCreatedBindings);
  FreeNonCustomControls(true);
  // Items are walked from last to first. FRecordView is cleared before Free, and an item already
  // being destroyed is skipped because its destruction is already under way. FList is then emptied
  // directly, with no further frees.
  for (int32_t I = FFields->Count() - 1; I >= 0; --I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    Item->FRecordView = nullptr;
    if (!Item->ComponentState().Contains(csDestroying)) Item->Free();
  }
  FFields->FList.clear();
  FConnection->Detach();
  FDataLink = nullptr;
  FConnection.Reset();
  TScrollBox::BeforeDestruction();
}

// The sub-objects, the item list from CreateColumns included, go with their holders.
TqvRecordViewPanel::~TqvRecordViewPanel() = default;

// --- data --------------------------------------------------------------------------------------
TBaseLinkingBindSource* TqvRecordViewPanel::GetDataSource() { return FConnection ? FConnection->Source() : nullptr; }

void TqvRecordViewPanel::SetDataSource(TBaseLinkingBindSource* Value) {
  // Writing a form never changes the source.
  if (ComponentState().Contains(csWriting)) return;
  TBaseLinkingBindSource* Current = GetDataSource();
  if (Value && Value != Current) {
    // During loading the new source is only remembered in FBindSource; Loaded connects it later.
    if (ComponentState().Contains(csLoading)) {
      FBindSource = Value;
      return;
    }
    FConnection->SetSource(Value);
  } else if (!Value && Current) {
    // Clearing a set source also empties the item list and calls LinkActive(false), which here
    // runs a recreate pass. Passing the current source again, or nil when none is set, does
    // nothing.
    FBindSource = nullptr;
    FConnection->SetSource(nullptr);
    FFields->Clear();
    LinkActive(false);
  }
}

bool TqvRecordViewPanel::UseAdapter(TBaseObjectBindSource*& obs) const {
  // obs is nil, and the result false, unless the connection's source is an object bind source.
  obs = FConnection ? FConnection->ObjectSource() : nullptr;
  return obs != nullptr;
}

bool TqvRecordViewPanel::IsDataActive() const { return FConnection && FConnection->Active(); }

bool TqvRecordViewPanel::UseCustomControls() const {
  return FOptions.Contains(TqvRecordViewPanelOption::rvopUseCustomControls);
}

void TqvRecordViewPanel::BindingsListNeeded() {
  // A bindings list is created only when none is found for the panel and only outside design time.
  // It is owned by the parent form, or by the panel's owner when there is no form.
  if (qvFindBindingsList(this) || ComponentState().Contains(csDesigning)) return;
  TCustomForm* Form = qvGetParentForm(this);
  FCreatedBindings = Create<TBindingsList>(Form ? static_cast<TComponent*>(Form) : Owner());
}

void TqvRecordViewPanel::UpdateControlFromOverrides(TObject* Sender) {
  // While loading, this is skipped; ApplyStyle reads the style's font attributes later.
  if (!ComponentState().Contains(csLoading)) UpdateFontAttributesFromStyle();
}

// --- life cycle --------------------------------------------------------------------------------
void TqvRecordViewPanel::Loaded() {
  TScrollBox::Loaded();
  if (TBaseLinkingBindSource* Source = FBindSource) {
    // Object bind sources are connected as well, as an assignment outside loading does.
    FConnection->SetSource(Source);
  }
  BindingsListNeeded();
}

void TqvRecordViewPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollBox::Notification(AComponent, Operation);
  // Only removals matter, and none while the panel itself is being destroyed.
  if (ComponentState().Contains(csDestroying) || Operation != TOperation::opRemove) return;
  // A freed link or editor takes its entry with it.
  for (auto It = FBindLinkControls.begin(); It != FBindLinkControls.end();) {
    // A freed link is dropped from every editor entry that points to it.
    if (It->second == AComponent) It = FBindLinkControls.erase(It);
    else ++It;
  }
  // A freed editor that still has an entry is passed to ForgetLink.
  if (auto* Obj = dynamic_cast<TFmxObject*>(AComponent); Obj && FBindLinkControls.count(Obj)) ForgetLink(Obj);

  if (dynamic_cast<TField*>(AComponent)) {
    // At design time, a freed field makes the generated editors go.
    if (ComponentState().Contains(csDesigning)) FreeNonCustomControls(true);
  } else if (FConnection && AComponent && AComponent == GetDataSource()) {
    SetDataSource(nullptr);
  }
  bool Recreate = false;
  // A freed item leaves the list, a refresh pass runs and the walk stops there. A freed custom
  // control is only detached here; it forces a recreate pass at design time only.
  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    if (AComponent == Item) {
      FFields->Remove(Item, true);
      Apply(false);
      break;
    }
    if (Item->CustomControl() && AComponent == Item->CustomControl()) {
      Item->SetCustomControl(nullptr);
      Recreate = true;
    }
  }
  if (Recreate && ComponentState().Contains(csDesigning)) RecreateControls();
}

// Items are renamed only when the panel's name really changed, and only those with the same owner
// as the panel. rfind(x, 0) == 0 is a prefix test. For example, renaming Panel1 to Panel2 gives an
// item named Panel1City on field City a fresh unique name built from City. An item named
// Panel1Extra becomes Panel2Extra.
void TqvRecordViewPanel::SetName(const String& NewName) {
  const String OldName = Name();
  TScrollBox::SetName(NewName);
  if (OldName == Name()) return;
  for (int32_t I = 0; I < FFields->Count(); ++I) {
    TqvRecordViewItem* Item = (*FFields)[I];
    if (Item->Owner() != Owner()) continue;
    try {
      const String& N = Item->Name();
      if (!OldName.empty() && N.rfind(OldName + Item->FieldName(), 0) == 0) {
        Item->SetName(qvCreateUniqueName(this, Item->FieldName(), Item));
      } else if (!OldName.empty() && N.rfind(OldName, 0) == 0) {
        Item->SetName(Name() + N.substr(OldName.size()));
      }
    } catch (const Exception&) {
      // A name that cannot be given leaves the item as it was.
    }
  }
}

void TqvRecordViewPanel::DialogKey(Word& Key, TShiftState Shift) {
  TScrollBox::DialogKey(Key, Shift);
  // Key 9 is Tab. Key is set to 0 only when Tab actually moved the focus; otherwise the key keeps
  // its normal handling.
  if (Key == 9 && qvHaveFocus(this)) {
    if (Tab(!Shift.Contains(TShiftStateItem::ssShift))) Key = 0;
  }
}

void TqvRecordViewPanel::Resize() {
  TScrollBox::Resize();
  // A hidden panel skips layout. RecreateNextTime decides whether a resize recreates the editors
  // or only moves them.
  if (Visible()) Apply(RecreateNextTime);
}

void TqvRecordViewPanel::ApplyStyle() {
  TScrollBox::ApplyStyle();
  UpdateFontAttributesFromStyle();
  // StyleApplied is set before the recreate pass. During loading no pass runs here.
  StyleApplied = true;
  if (!ComponentState().Contains(csLoading)) RecreateControls();
}

// --- setters -----------------------------------------------------------------------------------
void TqvRecordViewPanel::SetOrientation(TqvRecordViewPanelOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  // While loading, an orientation change only moves the controls; otherwise they are made anew.
  Apply(!ComponentState().Contains(csLoading));
}

void TqvRecordViewPanel::SetOptions(TqvRecordViewPanelOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  Apply(true);
}

void TqvRecordViewPanel::SetControlOptions(TqvRecordViewControlOptions Value) {
  if (Value == FControlOptions) return;
  FControlOptions = Value;
  Apply(true);
}

void TqvRecordViewPanel::SetLinesPerMemoControl(int32_t Value) {
  // Values below 1 are ignored.
  if (Value == FLinesPerMemoControl || Value < 1) return;
  FLinesPerMemoControl = Value;
  Apply(true);
}

void TqvRecordViewPanel::SetLabelFont(TFont* Value) {
  // The font is copied, not shared. A refresh pass is enough because labels are only measured and
  // moved.
  FLabelFont->Assign(Value);
  Apply(false);
}

void TqvRecordViewPanel::SetStreamColumns(TCollection* Value) {
  // The panel's own copy, made on the first assignment with the items' class of the source.
  if (!Value) {
    // A nil value empties the copy but keeps its collection.
    if (FStreamColumns) FStreamColumns->Clear();
    return;
  }
  // A source whose item class differs replaces the copy with a new collection of that class before
  // Assign.
  if (!FStreamColumns || FStreamColumns->ItemClass() != Value->ItemClass()) FStreamColumns.Create(Value->ItemClass());
  FStreamColumns->Assign(Value);
}

// --- class information -------------------------------------------------------------------------
QV_REGISTER_CLASS(TqvRecordViewPanel, [](auto& C) {
  // Each Default here matches the value the constructor or the field initializer sets. Properties
  // with a nullptr setter expose sub-objects that are edited in place.
  C.Prop(u"ReadOnly", &TqvRecordViewPanel::ReadOnly, &TqvRecordViewPanel::SetReadOnly).Default(false);
  C.Prop(u"OverrideStyleSettings", &TqvRecordViewPanel::OverrideStyleSettings, nullptr);
  C.Prop(u"DataSource", &TqvRecordViewPanel::GetDataSource, &TqvRecordViewPanel::SetDataSource);
  C.Prop(u"EditSpacing", &TqvRecordViewPanel::EditSpacing, nullptr);
  C.Prop(u"EditMargin", &TqvRecordViewPanel::EditMargin, nullptr);
  C.Prop(u"Orientation", &TqvRecordViewPanel::Orientation, &TqvRecordViewPanel::SetOrientation)
      .Default(TqvRecordViewPanelOrientation::Vertical);
  C.Prop(u"Options", &TqvRecordViewPanel::Options, &TqvRecordViewPanel::SetOptions)
      .Default(TqvRecordViewPanelOptions::FromBits(TqvRecordViewPanel::DefaultOptions));
  C.Prop(u"ControlOptions", &TqvRecordViewPanel::ControlOptions, &TqvRecordViewPanel::SetControlOptions).NoDefault();
  C.Prop(u"ReadOnlyColor", &TqvRecordViewPanel::ReadOnlyColor, &TqvRecordViewPanel::SetReadOnlyColor)
      .Default(static_cast<int64_t>(TqvRecordViewPanel::DefaultReadOnlyColor));
  C.Prop(u"LinesPerMemoControl", &TqvRecordViewPanel::LinesPerMemoControl, &TqvRecordViewPanel::SetLinesPerMemoControl)
      .Default(2);
  C.Prop(u"ImeMode", &TqvRecordViewPanel::ImeMode, &TqvRecordViewPanel::SetImeMode).Default(TImeMode::imDontCare);
  C.Prop(u"OnBeforeCreateControl", &TqvRecordViewPanel::OnBeforeCreateControl);
  C.Prop(u"OnAfterCreateControl", &TqvRecordViewPanel::OnAfterCreateControl);
})

QV_UNIT(
    Unit_qvRecPanel, {&Unit_UI},
    [] {
      // The item class is registered alongside the panel because form files store items as the
      // panel's children.
      RegisterClasses({TqvRecordViewItem::StaticClass(), TqvRecordViewPanel::StaticClass()});
    },
    nullptr)

}  // namespace qv
