// Apply, the vertical and the horizontal layout on the fixed-metric measurer, refresh passes,
// tab order and fonts.
#include "RecPanelTest.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace qv;
using namespace rptest;

namespace {

// Fixture for the layout tests; BoundsOf gives a control's rectangle from its position and size so
// whole layouts can be compared.
class Layout : public TRecPanelTest {
 protected:
  static TRectF BoundsOf(TControl* C) {
    return {C->Position()->X(), C->Position()->Y(), C->Position()->X() + C->Width(), C->Position()->Y() + C->Height()};
  }
};

TEST_F(Layout, ApplyIsSkippedWhileLoadingUpdatingOrBeforeTheStyle) {
  auto* P = Create<TRecordingPanel>(Form);
  P->SetParent(Form);
  P->SetDataSource(Source);
  // The panel has not had its style applied yet, so even a recreating Apply is refused.
  EXPECT_FALSE(P->IsStyleApplied());
  EXPECT_FALSE(P->Apply(true));
  P->ApplyStyleLookup();
  EXPECT_TRUE(P->Apply(true));
  P->SelectedFields()->BeginUpdate();
  EXPECT_FALSE(P->Apply(false));
  P->SelectedFields()->EndUpdate();
  // A loading component refuses passes just as an open update does.
  P->SetComponentState(csLoading, true);
  EXPECT_FALSE(P->Apply(true));
  P->SetComponentState(csLoading, false);
  // With the data closed a pass runs but lays nothing out.
  TStyledControl* Before = (*P->SelectedFields())[0]->DynamicControl();
  Data->Close();
  EXPECT_TRUE(P->Apply(true));
  EXPECT_EQ((*P->SelectedFields())[0]->DynamicControl(), Before);
  Data->Open();
  // A pass started from a creation event does not run inside the running pass.
  std::vector<bool> Nested;
  // Each Apply started from the creation event reports false, because a pass is already running.
  P->OnAfterCreateControl = [&](TObject*, TField*, TControl*) { Nested.push_back(P->Apply(false)); };
  EXPECT_TRUE(P->Apply(true));
  ASSERT_FALSE(Nested.empty());
  for (bool N : Nested) EXPECT_FALSE(N);
  // A handler's exception ends the call but not the layout, and never leaves the pass flagged.
  P->OnAfterCreateControl = [&](TObject*, TField*, TControl*) { throw Exception(u"boom"); };
  EXPECT_THROW(P->Apply(true), Exception);
  EXPECT_FALSE(P->IsInApply());
  for (int I = 0; I < P->SelectedFields()->Count(); ++I)
    EXPECT_TRUE((*P->SelectedFields())[I]->DynamicControl()->Visible());
}

TEST_F(Layout, TheVerticalExampleGivesColumnOffsetAndRoom) {
  auto* P = NewPanel(300, 280);
  TqvRecordViewItem* A = AddItem(P, u"Name", 64, u"ABCDEFGHIJ");  // 10 letters: 60 wide
  TqvRecordViewItem* B = AddItem(P, u"Qty", 500, u"Qty");
  TqvRecordViewItem* C = AddItem(P, u"Note", 64, u"Note");
  C->SetWordWrap(true);
  // Clearing every option means no editor is shortened to the room and widths are not made the
  // same.
  P->SetOptions({});
  // 78 is the left margin 5, plus the 68-wide label column, plus the 5 between label and edit.
  EXPECT_EQ(P->GetEditStartOffset(), 78);
  TLabel* L = A->LabelControl();
  EXPECT_EQ(L->Width(), 68);
  EXPECT_EQ(L->Position()->X(), 5);
  EXPECT_EQ(L->Position()->Y(), 5 + 4);
  EXPECT_EQ(L->TextAlign(), TTextAlign::Trailing);
  EXPECT_EQ(L->ResultingTextSettings()->HorzAlign(), TTextAlign::Trailing);  // not the style's
  TStyledControl* EA = A->DynamicControl();
  EXPECT_EQ(EA->Position()->X(), 78);
  EXPECT_EQ(EA->Width(), 68);
  EXPECT_EQ(B->DynamicControl()->Width(), 504);  // no option: not shortened
  TStyledControl* Memo = C->DynamicControl();
  const float LineH = P->TextHeight(nullptr);
  // The memo width is the room: 300 minus the start 78, minus the right margin 5, minus 4, which
  // gives 213.
  EXPECT_EQ(Memo->Width(), 213);  // multi-line: the room
  // Two lines come from the default LinesPerMemoControl of 2, with 8 added.
  EXPECT_EQ(Memo->Height(), 2 * LineH + 8);
  // Rows are stacked with the vertical BetweenRow of 2 between them.
  EXPECT_EQ(B->DynamicControl()->Position()->Y(), EA->Position()->Y() + EA->Height() + 2);
  // Options by table.
  struct {
    TqvRecordViewPanelOptions Options;
    float A, B;
  } Cases[] = {
      {{TqvRecordViewPanelOption::rvopConsistentEditWidth}, 213, 504},
      {{TqvRecordViewPanelOption::rvopShortenEditBox}, 68, 213},
      {{TqvRecordViewPanelOption::rvopShortenEditBox, TqvRecordViewPanelOption::rvopConsistentEditWidth}, 213, 213}};
  for (auto& Case : Cases) {
    P->SetOptions(Case.Options);
    EXPECT_EQ(A->DynamicControl()->Width(), Case.A);
    EXPECT_EQ(B->DynamicControl()->Width(), Case.B);
  }
  // A refresh keeps the height a memo has then.
  C->DynamicControl()->SetHeight(70);
  P->RefreshControls();
  EXPECT_EQ(C->DynamicControl()->Height(), 70);
}

TEST_F(Layout, CheckboxLabelsDropLessWithCustomControlsAndReadOnlyEditorsAreMarked) {
  auto* P = NewPanel(300, 280);
  TqvRecordViewItem* Done = AddItem(P, u"Done");
  Done->SetControlType(gdctCheckbox);
  TqvRecordViewItem* Name = AddItem(P, u"Name");
  Name->SetReadOnly(true);
  P->RecreateControls();
  // With custom controls, the checkbox row's label drops 1 below the margin instead of 4.
  EXPECT_EQ(Done->LabelControl()->Position()->Y(), 5 + 1);
  auto* E = dynamic_cast<TqvEdit*>(Name->DynamicControl());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->OverrideStyleSettings()->BackColor(), P->ReadOnlyColor());
  EXPECT_FALSE(E->CanFocus());
  EXPECT_FALSE(E->Enabled());
  // 20 is the size of the Name field in the fixture's data set.
  EXPECT_EQ(E->MaxLength(), 20);
  P->SetOptions(P->Options() - TqvRecordViewPanelOptions{TqvRecordViewPanelOption::rvopUseCustomControls});
  // Without custom controls, the checkbox label lines up like any other label, at 5 + 4.
  EXPECT_EQ(Done->LabelControl()->Position()->Y(), 5 + 4);
}

TEST_F(Layout, RowsThatDoNotFitNarrowTheEditorsByTheScrollBar) {
  // At 40 high the rows don't fit, so the vertical scroll bar shows and takes its width from the
  // room.
  auto* P = NewPanel(300, 40);
  TqvRecordViewItem* Note = AddItem(P, u"Note");
  Note->SetWordWrap(true);
  TqvRecordViewItem* Name = AddItem(P, u"Name", 400);
  P->RecreateControls();
  const float Bar = P->VScrollBar()->Width();
  // This is the room from the vertical example, less the bar width.
  const float Room = 300 - (P->GetEditStartOffset() + 5) - 4 - Bar;
  EXPECT_EQ(Note->DynamicControl()->Width(), Room);
  EXPECT_EQ(Name->DynamicControl()->Width(), Room);  // shortened by the default options
  P->RefreshControls();
  EXPECT_EQ(Note->DynamicControl()->Width(), Room);
}

// With CountBounds, the panel makes TCountingEdit editors, so SetBounds calls on the Name editor
// can be counted.
TEST_F(Layout, ARefreshPassSetsEachBoundsOnceAndMatchesTheRecreatePass) {
  auto* P = NewPanel(300, 280);
  P->CountBounds = true;
  for (auto* F : {u"Name", u"Qty", u"Note", u"Done"}) AddItem(P, F, 80);
  P->ColumnByName(u"Note")->SetWordWrap(true);
  for (auto Orientation : {TqvRecordViewPanelOrientation::Vertical, TqvRecordViewPanelOrientation::Horizontal}) {
    P->SetOrientation(Orientation);
    P->RecreateControls();
    std::vector<TControl*> Controls;
    for (int I = 0; I < P->SelectedFields()->Count(); ++I) {
      Controls.push_back((*P->SelectedFields())[I]->DynamicControl());
      Controls.push_back((*P->SelectedFields())[I]->LabelControl());
    }
    std::vector<TRectF> Made;
    for (TControl* C : Controls) Made.push_back(BoundsOf(C));
    // Every control is moved away; the refresh must bring each back with one move.
    std::vector<int> Moves(Controls.size(), 0);
    std::vector<TNotifyEvent> Saved;
    for (size_t I = 0; I < Controls.size(); ++I) {
      // The move to (0, 0) happens before the counting handler is installed, so it is not counted.
      Controls[I]->SetBounds(0, 0, Controls[I]->Width(), Controls[I]->Height());
      TPosition* Pos = Controls[I]->Position();
      Saved.push_back(Pos->OnChange);
      // The wrapper counts each position change and then still calls the handler that was there
      // before.
      Pos->OnChange = [Old = Pos->OnChange, &Moves, I](TObject* Sender) {
        ++Moves[I];
        if (Old) Old(Sender);
      };
    }
    auto* Counting = dynamic_cast<TCountingEdit*>(P->ColumnByName(u"Name")->DynamicControl());
    ASSERT_NE(Counting, nullptr);
    // The counter is reset so that only the refresh's calls are counted.
    Counting->Bounds = 0;
    P->RefreshControls();
    // The saved handlers go back before any check, since the wrappers refer to Moves, which lives
    // only for this round.
    for (size_t I = 0; I < Controls.size(); ++I) Controls[I]->Position()->OnChange = Saved[I];
    EXPECT_EQ(Counting->Bounds, 1);
    for (size_t I = 0; I < Controls.size(); ++I) {
      SCOPED_TRACE(StringToUtf8(Controls[I]->ClassName()));
      EXPECT_EQ(Moves[I], 1);
      // The refresh must rebuild exactly the bounds the recreating pass made, in both
      // orientations.
      EXPECT_EQ(BoundsOf(Controls[I]), Made[I]);
    }
  }
}

TEST_F(Layout, RefusedItemsStayAwayUntilTheNextRecreatePass) {
  auto* P = NewPanel(300, 280);
  TqvRecordViewItem* A = AddItem(P, u"Name");
  TqvRecordViewItem* B = AddItem(P, u"Qty");
  // Refusing the Name field gives it no editor and no label, and a refresh does not bring them
  // back.
  P->OnBeforeCreateControl = [&](TObject*, TField* F, bool& Accept) { Accept = F->FieldName() != u"Name"; };
  P->RecreateControls();
  P->RefreshControls();
  EXPECT_EQ(A->DynamicControl(), nullptr);
  EXPECT_EQ(A->LabelControl(), nullptr);
  // B moves up to the top margin because the refused item takes no row.
  EXPECT_EQ(B->DynamicControl()->Position()->Y(), 5);  // the refused item takes no row
  P->OnBeforeCreateControl = nullptr;
  P->RecreateControls();
  EXPECT_NE(A->DynamicControl(), nullptr);
}

// Horizontal flow: each editor is its width plus 4 wide, the next one starts after the 5 between
// edits, and a row wraps when the next editor would pass the panel width.
TEST_F(Layout, TheHorizontalExampleFlowsAndWraps) {
  auto* P = NewPanel(300, 280);
  TqvRecordViewItem* Items[3];
  for (int I = 0; I < 3; ++I) Items[I] = AddItem(P, I == 1 ? u"Qty" : u"Name", 100, u"T");
  P->SetOrientation(TqvRecordViewPanelOrientation::Horizontal);
  TStyledControl* E0 = Items[0]->DynamicControl();
  EXPECT_EQ(E0->Width(), 104);
  EXPECT_EQ(E0->Position()->X(), 5);
  // The label is indented by the horizontal LabelIndent of 1 past the margin.
  EXPECT_EQ(Items[0]->LabelControl()->Position()->X(), 6);
  const float LabelH = Items[0]->LabelControl()->Height();
  EXPECT_EQ(E0->Position()->Y(), 5 + 1 + LabelH);
  // 109 is the first editor's 104 plus the 5 between edits in a row.
  EXPECT_EQ(Items[1]->DynamicControl()->Position()->X(), 5 + 109);
  EXPECT_EQ(Items[1]->DynamicControl()->Position()->Y(), E0->Position()->Y());
  // A third editor would start at 5 + 2 × 109 = 223 and end at 327, past 300, so it starts a new
  // row.
  EXPECT_EQ(Items[2]->DynamicControl()->Position()->X(), 5);  // a new row
  EXPECT_EQ(Items[2]->LabelControl()->Position()->Y(), 5 + 1 + E0->Height() + 2 + LabelH);
}

TEST_F(Layout, NewLineItemsAndTheMaximizedMemo) {
  auto* P = NewPanel(300, 280);
  TqvRecordViewItem* Break1 = AddItem(P, u"Name");
  // A NewLine item placed first only advances the rows and gets no editor.
  Break1->SetItemType(TqvRecordViewItemType::NewLine);
  TqvRecordViewItem* A = AddItem(P, u"Name", 60);
  TqvRecordViewItem* Memo = AddItem(P, u"Note", 50);
  Memo->SetWordWrap(true);
  P->SetOrientation(TqvRecordViewPanelOrientation::Horizontal);
  EXPECT_EQ(A->LabelControl()->Position()->Y(), 5 + 1 + 2);  // one advance with nothing above
  TStyledControl* M = Memo->DynamicControl();
  EXPECT_EQ(M->Position()->X(), 5);                                     // the left margin
  // 286 is 300 minus both margins of 5 and 4 more, the whole room.
  EXPECT_EQ(M->Width(), 286);                                           // the room
  EXPECT_GT(M->Position()->Y(), A->DynamicControl()->Position()->Y());  // a row of its own
  EXPECT_EQ(Break1->DynamicControl(), nullptr);
}

TEST_F(Layout, RowBreaksAddTheirAdvancesAndItemsWithoutAFieldTakeNoCell) {
  auto* P = NewPanel(300, 280);
  AddItem(P, u"Nope");  // no such field: skipped everywhere, the memo scan included
  TqvRecordViewItem* A = AddItem(P, u"Name", 60);
  // Two NewLine items in a row: the second one finds an empty row.
  for (int I = 0; I < 2; ++I) AddItem(P, u"Name")->SetItemType(TqvRecordViewItemType::NewLine);
  TqvRecordViewItem* B = AddItem(P, u"Qty", 60);
  P->SetOrientation(TqvRecordViewPanelOrientation::Horizontal);
  const float LabelH = A->LabelControl()->Height();
  const float EditH = A->DynamicControl()->Height();
  // The first break adds the row; the second only the gaps and the last label.
  EXPECT_EQ(B->LabelControl()->Position()->Y(), 5 + (1 + EditH + 2 + LabelH) + (1 + 2 + LabelH));
  EXPECT_EQ(B->DynamicControl()->Position()->X(), 5);
  EXPECT_EQ((*P->SelectedFields())[0]->LabelControl(), nullptr);
  EXPECT_EQ((*P->SelectedFields())[0]->DynamicControl(), nullptr);
}

TEST_F(Layout, LabelsBeneathAfterBothPasses) {
  auto* P = NewPanel(300, 280);
  TqvRecordViewItem* A = AddItem(P, u"Name");
  P->SetOptions(P->Options() + TqvRecordViewPanelOptions{TqvRecordViewPanelOption::rvopLabelsBeneathControl});
  P->SetOrientation(TqvRecordViewPanelOrientation::Horizontal);
  // The first round checks the recreating pass; the refresh at its end lets the second round check
  // the refresh pass.
  for (int Pass = 0; Pass < 2; ++Pass) {
    TStyledControl* E = A->DynamicControl();
    EXPECT_EQ(E->Position()->Y(), 5);
    EXPECT_EQ(A->LabelControl()->Position()->Y(), 5 + E->Height() + 1 - 1);
    P->RefreshControls();
  }
}

TEST_F(Layout, TabWalksTheEditorsInReadingOrderSkippingReadOnlyOnes) {
  // At 60 high, D lies below the viewport, so tabbing to it has to scroll.
  auto* P = NewPanel(300, 60);
  TqvRecordViewItem* A = AddItem(P, u"Name");
  TqvRecordViewItem* B = AddItem(P, u"Qty");
  B->SetReadOnly(true);
  TqvRecordViewItem* C = AddItem(P, u"Day");
  TqvRecordViewItem* D = AddItem(P, u"Note");
  P->RecreateControls();
  EXPECT_TRUE(P->Tab(true));
  EXPECT_TRUE(A->DynamicControl()->IsFocused());
  EXPECT_TRUE(P->Tab(true));
  EXPECT_TRUE(C->DynamicControl()->IsFocused());
  EXPECT_TRUE(P->Tab(true));
  EXPECT_TRUE(D->DynamicControl()->IsFocused());
  EXPECT_GT(P->VScrollBar()->Value(), 0);  // scrolled to show it
  EXPECT_FALSE(P->Tab(true));              // the last one
  EXPECT_TRUE(D->DynamicControl()->IsFocused());
  EXPECT_TRUE(P->Tab(false));
  EXPECT_TRUE(C->DynamicControl()->IsFocused());
  EXPECT_TRUE(P->Tab(false));
  EXPECT_TRUE(A->DynamicControl()->IsFocused());
  // Tabbing back up scrolls so A's top sits at the viewport's top.
  EXPECT_EQ(P->VScrollBar()->Value(), A->DynamicControl()->Position()->Y());
  EXPECT_FALSE(P->Tab(false));
  // The Tab key inside the panel is consumed exactly when the focus moved.
  Word Key = 9;
  // Tab from A, where the focus now is, skips read-only B and lands on C.
  P->DialogKey(Key, {});
  EXPECT_EQ(Key, 0);
  EXPECT_TRUE(C->DynamicControl()->IsFocused());
}

TEST_F(Layout, TabFollowsReadingOrderAndScrollsJustEnough) {
  auto* P = NewPanel(300, 100, false);
  // Builds an editor placed directly on the panel, at the given spot and 60 by 22.
  auto Edit = [&](float X, float Y) {
    auto* E = Create<TqvEdit>(Form);
    E->SetParent(P);
    E->SetBounds(X, Y, 60, 22);
    return E;
  };
  TqvEdit* Right = Edit(100, 10);
  TqvEdit* Left = Edit(10, 10);
  TqvEdit* Higher = Edit(200, 9.5f);  // half a unit higher: first, though further right
  TqvEdit* Closed = Edit(10, 50);
  Closed->SetCanFocus(false);  // as the layout leaves a read-only editor
  TqvEdit* Low = Edit(10, 200);
  // With no focus, the first forward Tab goes to the first editor in reading order.
  Form->SetFocused(nullptr);
  struct {
    bool Forward;
    TqvEdit* Focused;
    bool Moved;
  } Steps[] = {{true, Higher, true}, {true, Left, true},    {true, Right, true},
               {true, Low, true},    {true, Low, false},    {false, Right, true},
               {false, Left, true},  {false, Higher, true}, {false, Higher, false}};
  for (const auto& Step : Steps) {
    EXPECT_EQ(P->Tab(Step.Forward), Step.Moved);
    EXPECT_TRUE(Step.Focused->IsFocused());
    EXPECT_FALSE(Closed->IsFocused());
    if (Step.Focused == Low && Step.Moved) {  // the bottom edge meets the viewport's
      EXPECT_EQ(P->VScrollBar()->Value(), 200 + 22 - P->ViewportRect().Height());
    }
    if (Step.Focused == Right && !Step.Forward) {  // up to its top
      EXPECT_EQ(P->VScrollBar()->Value(), 10);
    }
  }
  // Keys other than Tab, and Tab while the focus is outside the panel, are left alone.
  Word Enter = 13;
  P->DialogKey(Enter, {});
  EXPECT_EQ(Enter, 13);
  auto* Outside = Create<TqvEdit>(Form);
  Outside->SetParent(Form);
  Outside->SetBounds(320, 10, 60, 22);
  Outside->SetFocus();
  Word Key = 9;
  P->DialogKey(Key, {});
  EXPECT_EQ(Key, 9);
  EXPECT_TRUE(Outside->IsFocused());
  // Outside a form there is no focus to move.
  P->SetParent(nullptr);
  EXPECT_FALSE(P->Tab(true));
}

// A style whose "editstyle" carries the editor font and colour.
const char* const kEditStyle = R"(object TStyleContainer
  object TLayout
    StyleName = 'scrollboxstyle'
  end
  object TLayout
    StyleName = 'editstyle'
    object TFontObject
      StyleName = 'font'
      Font.Family = 'Serif'
      Font.Size = 17.000000000000000000
    end
    object TBrushObject
      StyleName = 'foreground'
      Brush.Color = claRed
    end
  end
end
)";

TEST_F(Layout, TheEditorFontComesFromTheEditStyleUnderTheDataOverrides) {
  // This style's "editstyle" gives the font Serif, size 17, in red, which the panel picks up as
  // its editor font and colour.
  TStyleManager::SetStyleFromText(S(kEditStyle));
  auto* P = NewPanel(300, 280);
  EXPECT_EQ(P->Font()->Family(), u"Serif");
  EXPECT_EQ(P->Font()->Size(), 17);
  EXPECT_EQ(P->FontColor(), TAlphaColors::Red);
  // Each data override replaces only its own property; the others keep coming from the style.
  TqvOverrideStyleSettings* D = P->OverrideStyleSettings()->Data();
  D->SetFontSize(20);
  EXPECT_EQ(P->Font()->Size(), 20);
  EXPECT_EQ(P->Font()->Family(), u"Serif");  // not overridden: the style's
  D->SetFontStyle({TFontStyle::fsBold});
  EXPECT_EQ(P->Font()->Style(), TFontStyles{TFontStyle::fsBold});
  D->SetFontFamily(u"Mono");
  EXPECT_EQ(P->Font()->Family(), u"Mono");
  D->SetFontStyle({});
  EXPECT_TRUE(P->Font()->Style().Empty());  // the style is always the override's
  // The plain edits take the data overrides as they are made.
  TqvRecordViewItem* Name = AddItem(P, u"Name");
  P->RecreateControls();
  auto* E = dynamic_cast<TqvEdit*>(Name->DynamicControl());
  ASSERT_NE(E, nullptr);
  // Editors made by the recreating pass copy the panel's data overrides into their own settings.
  EXPECT_EQ(E->OverrideStyleSettings()->FontSize(), 20);
  EXPECT_EQ(E->OverrideStyleSettings()->FontFamily(), u"Mono");
}

// The fixture's own style has no "editstyle", so only the data overrides change the font.
TEST_F(Layout, DataOverridesWinOverTheStyleFont) {
  auto* P = NewPanel(300, 280);
  P->OverrideStyleSettings()->Data()->SetFontSize(20);
  EXPECT_EQ(P->Font()->Size(), 20);
  P->OverrideStyleSettings()->Data()->SetFontFamily(u"Mono");
  EXPECT_EQ(P->Font()->Family(), u"Mono");
  EXPECT_EQ(P->FontColor(), 0xFF000000u);  // no "editstyle": the colour stays
}

}  // namespace
