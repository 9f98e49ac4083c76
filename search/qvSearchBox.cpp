/*
 * Implements a search edit box over the data set behind a bind source. Text changes arrive in
 * DoChangeTracking, which, depending on SearchStyle, arms the delay timer, searches at once, or
 * wires the search button. The timer searches only when the text differs from LastSearchValue. The
 * fields to search live in FFields as TqvSearchBoxField components, which the form file stores
 * under "StreamColumns" through DefineProperties. Changing the data source or the search method
 * removes any filter that FilterDialog has applied. The prompt captured at ApplyStyle comes back
 * whenever the text is emptied.
 */
#include "search/qvSearchBox.h"

#include "platform/bind/BindDBScope.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Owned.h"
#include "platform/rtl/StringList.h"
#include "foundation/qvGridSelectColumns.h"
#include "foundation/qvStr.h"
#include "foundation/qvStyles.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS(TqvSearchBox, [](auto& C) {
  C.Prop(u"FilterPropertyOptions", &TqvSearchBox::FilterPropertyOptions, &TqvSearchBox::SetFilterPropertyOptions);
  C.Prop(u"ShowMatchText", &TqvSearchBox::ShowMatchText, &TqvSearchBox::SetShowMatchText).Default(true);
  C.Prop(u"SearchDelay", &TqvSearchBox::SearchDelay, &TqvSearchBox::SetSearchDelay).Default(0);
  C.Prop(u"CaseSensitivity", &TqvSearchBox::CaseSensitivity, &TqvSearchBox::SetCaseSensitivity).Default(qvcsAutoDetect);
  // The fields travel as "StreamColumns"; the list itself is not written.
  C.Prop(u"Fields", &TqvSearchBox::Fields, nullptr).Stored(false);
  C.Prop(u"DataSource", &TqvSearchBox::GetDataSource, &TqvSearchBox::SetDataSource);
  C.Prop(u"SearchStyle", &TqvSearchBox::SearchStyle, &TqvSearchBox::SetSearchStyle).Default(sstSearchWithDelay);
  C.Prop(u"SearchMethod", &TqvSearchBox::SearchMethod, &TqvSearchBox::SetSearchMethod).Default(sstUseFilterProp);
  C.Prop(u"OnAfterPerformSearch", &TqvSearchBox::OnAfterPerformSearch);
  // StreamColumns is only public, not published; its form-file data comes from the DefineProperty
  // in DefineProperties, which reads and writes FFields.
  C.Public(u"StreamColumns", &TqvSearchBox::StreamColumns, &TqvSearchBox::SetStreamColumns);
})

TqvSearchBox::TqvSearchBox(TComponent* AOwner) : TqvEdit(AOwner) {
  // The controller holds the data source, so GetDataSource returns null whenever it is missing.
  FController = Create<TBindNavigatorController>(this);
  FController->SetSubComponent(true);
  SearchTimer = Create<TTimer>(this);
  SearchTimer->SetEnabled(false);
  // The timer stays off until the text changes, and DoChangeTracking sets a new interval before
  // each start, so 250 ms is only a starting value.
  SearchTimer->SetInterval(250);
  SearchTimer->OnTimer = [this](TObject* Sender) { SearchTimerEvent(Sender); };
  FFields.Create();
  FStreamColumns.Create(TqvSearchBoxCollectionItem::StaticClass());
  FFilterPropertyOptions.Create();
  FFilterPropertyOptions->Wildcard = u"%";
  FFilterPropertyOptions->QuoteFieldNames = true;
  FFilterPropertyOptions->UseLike = true;
  FFilterPropertyOptions->KeepOwnFilter = false;
}

void TqvSearchBox::BeforeDestruction() {
  // The fields are owned by the search box as components and by the list: the list frees them
  // first, while the search box is whole.
  FFields.Reset();
  TqvEdit::BeforeDestruction();
}

TqvSearchBox::~TqvSearchBox() = default;

// --- settings ------------------------------------------------------------------------------------

TBaseLinkingBindSource* TqvSearchBox::GetDataSource() const {
  return FController ? FController->DataSource() : nullptr;
}

void TqvSearchBox::SetDataSource(TBaseLinkingBindSource* Value) {
  // Setting the source it already has is ignored, so a filter in place is not removed for nothing.
  if (!FController || Value == FController->DataSource()) return;
  // The filter this box put on the previous data set goes with the old source.
  if (FilterDialog) FilterDialog->RemoveFilter();
  FController->SetDataSource(Value);
}

void TqvSearchBox::SetSearchStyle(TqvSearchStyle Value) {
  if (Value == FSearchStyle) return;
  FSearchStyle = Value;
  TEditButton* Button = nullptr;
  const bool Found = ContainsSearchButton(Button);
  if (Value == sstSearchWithButton) {
    if (Found) {
      Button->OnClick = [this](TObject* Sender) { PerformSearchEvent(Sender); };
      // Records that this box set the click handler, so leaving the button style clears only a
      // handler it set itself.
      AssignedSearchEvent = true;
    }
  } else if (Found && AssignedSearchEvent) {
    Button->OnClick = nullptr;
  }
}

void TqvSearchBox::SetSearchMethod(TqvSearchMethod Value) {
  if (Value == FSearchMethod) return;
  FSearchMethod = Value;
  // The next search may use another mechanism, so a filter left by the previous method is taken
  // off first.
  if (FilterDialog) FilterDialog->RemoveFilter();
}

void TqvSearchBox::SetStreamColumns(TCollection* Value) {
  // Search-box items copy field by field (they have no Assign of their own); others by Assign.
  if (Value && Value->ItemClass() == TqvSearchBoxCollectionItem::StaticClass()) {
    FStreamColumns->BeginUpdate();
    FStreamColumns->Clear();
    for (int I = 0; I < Value->Count(); ++I) {
      auto* Src = static_cast<TqvSearchBoxCollectionItem*>(Value->Items(I));
      auto* Dst = static_cast<TqvSearchBoxCollectionItem*>(FStreamColumns->Add());
      Dst->SetFieldName(Src->FieldName());
      Dst->SetFilterMatchType(Src->FilterMatchType());
    }
    FStreamColumns->EndUpdate();
    return;
  }
  FStreamColumns->Assign(Value);
}

// Button is written only when a search button is found; otherwise it keeps the value the caller
// gave.
bool TqvSearchBox::ContainsSearchButton(TEditButton*& Button) {
  for (int I = 0; I < ButtonsCount(); ++I)
    if (auto* B = dynamic_cast<TSearchEditButton*>(Buttons(I))) {
      Button = B;
      return true;
    }
  return false;
}

void TqvSearchBox::Clear() {
  // With LastSearchValue empty, the next timer search runs even for the text searched last time.
  LastSearchValue.clear();
  SetText(String());
}

// --- timing --------------------------------------------------------------------------------------

void TqvSearchBox::DoChangeTracking() {
  // A nested call, made while this method is still running, only runs the base tracking, so it
  // neither restarts the timer nor searches again.
  if (InChangeTracking >= 1) {
    TqvEdit::DoChangeTracking();
    return;
  }
  if (Text().empty() && !OrigPromptText.empty()) SetTextPrompt(OrigPromptText);
  TqvEdit::DoChangeTracking();
  // InChangeTracking stays raised for the rest of this call, so change tracking started from
  // RealignButtonsContainer or PerformSearch takes the early path.
  TRestore Tracking(InChangeTracking, InChangeTracking + 1);
  RealignButtonsContainer();
  switch (FSearchStyle) {
    case sstSearchWithDelay:
      if (SearchTimer) {
        SearchTimer->SetEnabled(false);
        // A delay below 1 picks a default: 500 ms for the filter methods, 250 ms otherwise. A set
        // delay is capped, so 300 gives 300 ms and 5000 gives 1000 ms.
        if (FSearchDelay < 1) {
          const bool FilterMethod = FSearchMethod == sstUseFilterProp || FSearchMethod == sstUseFilterCode ||
                                    FSearchMethod == sstTryRemoteFilter;
          SearchTimer->SetInterval(FilterMethod ? 500 : 250);
        } else {
          SearchTimer->SetInterval(static_cast<uint32_t>(qvMin(FSearchDelay, 1000)));
        }
        SearchTimer->SetEnabled(true);
      }
      break;
    case sstSearchAsYouType:
      PerformSearch();
      break;
    case sstSearchWithButton: {
      TEditButton* Button = nullptr;
      if (ContainsSearchButton(Button)) Button->OnClick = [this](TObject* Sender) { PerformSearchEvent(Sender); };
      break;
    }
  }
}

void TqvSearchBox::SearchTimerEvent(TObject*) {
  if (!SearchTimer || !SearchTimer->Enabled()) return;
  SearchTimer->SetEnabled(false);
  // Typing a character and deleting it again before the timer fires leaves the text equal to
  // LastSearchValue, so no search runs.
  if (Text() != LastSearchValue) {
    PerformSearch();
    LastSearchValue = Text();
  }
}

void TqvSearchBox::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) {
  // ProcessingKey holds the key code while the base KeyDown runs and gets its earlier value back
  // afterwards.
  TRestore Processing(ProcessingKey, Key);
  TqvEdit::KeyDown(Key, KeyChar, Shift);
}

void TqvSearchBox::AfterSetText() {
  TqvEdit::AfterSetText();
  // An emptied text brings back the prompt the style time knew (a Locate hint may hold it).
  if (Text().empty() && !OrigPromptText.empty()) SetTextPrompt(OrigPromptText);
  SyncPromptVisible();
  RealignButtonsContainer();
}

// Keeps the prompt (the matched value of a Locate search) visible behind the typed text.
void TqvSearchBox::SyncPromptVisible() {
  // Only ever shows the prompt; other methods or empty text leave its visibility as the style set
  // it.
  if (!Text().empty() && FSearchMethod == sstUseLocate && FShowMatchText) SetStyleData(u"prompt.Visible", TValue(true));
}

// --- style ---------------------------------------------------------------------------------------

void TqvSearchBox::ApplyStyle() {
  // The button containers are assigned before the base ApplyStyle, so it works with this style's
  // containers.
  if (auto* B = dynamic_cast<TControl*>(FindStyleResource(u"buttons"))) SetRightButtonsContainer(B);
  if (auto* B = dynamic_cast<TControl*>(FindStyleResource(u"leftbuttons"))) SetLeftButtonsContainer(B);
  TqvEdit::ApplyStyle();
  // Gives the caret the same color as the text font.
  if (TTextSettings* S = GetEffectiveTextSettings()) Caret()->SetColor(S->FontColor());
  // Captured after the base ApplyStyle, this is the style's own prompt; a Locate match may
  // overwrite TextPrompt later, and this copy restores it.
  OrigPromptText = TextPrompt();
  // FixContentBounds clears this flag, so RealignContent runs once per style application.
  NewApplyStyle = true;
}

void TqvSearchBox::FreeStyle() {
  TqvEdit::FreeStyle();
  FMagGlass = nullptr;
  // The buttons belonged to the freed style; FindButtonResources looks them up again in the next
  // style.
  FClearButton = nullptr;
}

String TqvSearchBox::GetDefaultStyleLookupName() {
  // A scene that has a "searchedit" style uses it; otherwise the choice depends on the platform.
  if (qvGetStyle(Scene(), u"searchedit")) return u"searchedit";
  return qvIsMobile() ? u"searchboxstyle" : u"editstyle";
}

void TqvSearchBox::FindButtonResources() {
  if (!FMagGlass) FMagGlass = dynamic_cast<TEditButton*>(FindStyleResource(u"magglass"));
  if (!FClearButton) FClearButton = dynamic_cast<TEditButton*>(FindStyleResource(u"clearbutton"));
}

void TqvSearchBox::RealignButtonsContainer() {
  FindButtonResources();
  if (TControl* L = LeftButtonsContainer(); L && FMagGlass) L->SetWidth(FMagGlass->Width());
  if (TControl* R = RightButtonsContainer(); R && FClearButton)
    R->SetWidth(Text().empty() ? 0.0f : FClearButton->Width());
  TqvEdit::RealignButtonsContainer();
}

void TqvSearchBox::FixContentBounds() {
  if (!NewApplyStyle) return;
  NewApplyStyle = false;
  RealignContent();
}

// --- data set --------------------------------------------------------------------------------------

TDataSet* TqvSearchBox::SearchDataSet() const {
  // Only a TCustomBindSourceDB leads to a data set; any other bind source gives null.
  auto* Src = dynamic_cast<TCustomBindSourceDB*>(GetDataSource());
  return Src && Src->DataSource() ? Src->DataSource()->DataSet() : nullptr;
}

String TqvSearchBox::GetSearchField() {
  // The first chosen field wins. Without one, the current index's field list is split at ";", so
  // an index on "Name;City" gives "Name".
  if (FFields->Count() > 0) return (*FFields)[0]->FieldName();
  TDataSet* DS = SearchDataSet();
  if (!DS) return String();
  TIndexDefs* Defs = nullptr;
  if (!qvGetIndexDefs(DS, Defs) || !Defs) return String();
  const int I = Defs->IndexOf(qvGetIndexName(DS));
  if (I < 0) return String();
  int Pos = 1;
  return strGetToken(Defs->Items(I)->Fields(), u";", Pos);
}

void TqvSearchBox::UpdatePromptTextFromDataSet() {
  const String Name = GetSearchField();
  if (Name.empty()) return;
  try {
    TDataSet* DS = SearchDataSet();
    if (!DS) return;
    // FieldByName raises for a missing field, and the catch below takes it. The text is emptied so
    // the value shows as the prompt.
    const String Value = DS->FieldByName(Name)->AsString();
    SetText(String());
    SetTextPrompt(Value);
  } catch (const Exception&) {
    // A field the data set lacks leaves the prompt as it is.
  }
}

bool TqvSearchBox::ExecuteSelectColumnsDialog(const String&, bool) {
  // Both are freed however the dialog ends, a raising ShowModal included.
  TOwned<TqvGridSelectColumnsForm> Form;
  Form.Adopt(Create<TqvGridSelectColumnsForm>(Application));
  {
    TOwned<TStringList> List;
    List.Create();
    // The current field names go to the form as its starting selection; the list is freed when
    // this block ends, before the form is shown.
    for (TqvSearchBoxField* F : *FFields) List->Add(F->FieldName());
    Form->InitFieldList(GetDataSource(), List);
  }
  const bool Result = Form->ShowModal() == mrOk;
  if (Result) {
    for (int I = 0; I < Form->NodeCount(); ++I) {
      TqvSelectColumnsTreeNode* Node = Form->Node(I);
      // Checked, non-excluded nodes are added to the fields already in FFields; none are removed.
      if (Node && Node->IsChecked() && !Node->Excluded()) {
        // Owned by the search box as a component and held by FFields, as BeforeDestruction
        // expects.
        auto* F = Create<TqvSearchBoxField>(this);
        F->SetFieldName(Node->FieldName());
        FFields->Add(F);
      }
    }
  }
  return Result;
}

// --- form-file data ----------------------------------------------------------------------------------

void TqvSearchBox::DefineProperties(TFiler* Filer) {
  TqvEdit::DefineProperties(Filer);
  Filer->DefineProperty(
      u"StreamColumns", [this](TReader* R) { ReadColumns(R); }, [this](TWriter* W) { WriteColumns(W); }, true);
}

void TqvSearchBox::WriteColumns(TWriter* Writer) {
  // Nothing is written while the box is being destroyed.
  if (IsDestroying()) return;
  // A temporary collection mirrors FFields for writing and is freed when this method returns.
  TOwned<TqvSearchBoxCollection> Coll;
  Coll.Create();
  for (TqvSearchBoxField* F : *FFields) {
    auto* Item = static_cast<TqvSearchBoxCollectionItem*>(Coll->Add());
    Item->SetFieldName(F->FieldName());
    Item->SetFilterMatchType(F->FilterMatchType());
  }
  Writer->WriteCollection(Coll);
}

void TqvSearchBox::ReadColumns(TReader* Reader) {
  // Reading replaces the current fields rather than adding to them.
  FFields->Clear();
  Reader->ReadValue();
  // The collection is created on the first read and reused by later reads.
  if (!StreamColumnsCollection) StreamColumnsCollection.Create();
  StreamColumnsCollection->SearchBox = this;
  Reader->ReadCollection(StreamColumnsCollection);
  for (int I = 0; I < StreamColumnsCollection->Count(); ++I) {
    auto* Item = static_cast<TqvSearchBoxCollectionItem*>(StreamColumnsCollection->Items(I));
    auto* F = Create<TqvSearchBoxField>(this);
    F->SetFieldName(Item->FieldName());
    F->SetFilterMatchType(Item->FilterMatchType());
    FFields->Add(F);
  }
}

namespace {
// Counts how many times the unit initializer has run; qvSearchBoxUnitInitCount reports the count.
int GSearchBoxUnitInits = 0;
}

int qvSearchBoxUnitInitCount() { return GSearchBoxUnitInits; }

// Depends on the qvEdit and qvCommon units, and registers the search box class on initialization;
// there is no finalization step.
QV_UNIT(
    Unit_qvSearchBox, {&Unit_qvEdit, &Unit_qvCommon},
    [] {
      ++GSearchBoxUnitInits;
      RegisterClasses({TqvSearchBox::StaticClass()});
    },
    nullptr)

}  // namespace qv
