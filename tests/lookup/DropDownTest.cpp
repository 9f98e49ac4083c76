// The drop-down: the popup on a desktop device (size, place, clicks, closing), the messages
// when it cannot open, the native picker kind, and the lookup dialog on the phone.
#include "LookupTestUtil.h"
#include "manager/qvManager.h"
#include "pickers/qvPickersDefault.h"

using namespace fmx;
using namespace qv;
using namespace lktest;

namespace {

class DropDown : public TLookupTest {
 protected:
  // The popup's expected height for Rows rows, from the grid's own row metrics (the bare style
  // has no background part and the popup no padding).
  float HeightFor(TqvLookupComboEdit* C, int Rows) {
    TGridDrawInfo DI;
    auto* G = C->DropDownGrid();
    G->CalcDrawInfo(DI);
    return 3.0f + G->RowHeight(0) + 1 +
           static_cast<float>(Rows) * (static_cast<float>(G->DefaultRowHeight()) + DI.Horz.EffectiveLineWidth);
  }
  // Presses and releases on the grid cell of column 0 at record slot Slot.
  void ClickRow(TqvLookupComboEdit* C, int Slot) {
    auto* G = C->DropDownGrid();
    const TRectF R = G->CellRect(0, 1 + Slot);
    const float X = (R.Left + R.Right) / 2, Y = (R.Top + R.Bottom) / 2;
    G->MouseDown(TMouseButton::mbLeft, {}, X, Y);
    if (C->DroppedDown()) G->MouseUp(TMouseButton::mbLeft, {}, X, Y);
  }
};

TEST_F(DropDown, PopupIsSizedForDropDownCountRowsAndOpensBelowTheCombo) {
  auto* C = NewCombo(30, 40);
  int Popups = 0, Before = 0, Closes = 0;
  C->OnPopup = [&](TObject*) { ++Popups; };
  C->OnBeforeDropDown = [&](TObject*) { ++Before; };
  C->OnClosePopup = [&](TObject* S) {
    EXPECT_EQ(S, C);
    ++Closes;
  };
  C->DropDown();
  ASSERT_TRUE(C->DroppedDown());
  ASSERT_TRUE(C->Popup()->IsOpen());
  EXPECT_EQ(Before, 1);
  EXPECT_EQ(Popups, 1);
  // 8 rows though the source holds 5 records.
  EXPECT_FLOAT_EQ(C->Popup()->Height(), HeightFor(C, 8));
  EXPECT_GT(C->DropDownGrid()->DefaultRowHeight(), 1);
  const TRectF P = C->Popup()->PopupForm()->ScreenRect();
  const TPointF ComboTL = C->LocalToScreen(TPointF(0, 0));
  EXPECT_FLOAT_EQ(P.Left, ComboTL.X);
  EXPECT_FLOAT_EQ(P.Top, ComboTL.Y + C->Height() + 11);
  EXPECT_FALSE(C->Caret()->Visible());
  C->DropDown();  // already open: nothing more
  EXPECT_EQ(Before, 2);
  EXPECT_EQ(Popups, 1);
  C->CloseUp();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Closes, 1);
  EXPECT_TRUE(C->Caret()->Visible());
  C->SetDropDownCount(3);
  C->DropDown();
  EXPECT_FLOAT_EQ(C->Popup()->Height(), HeightFor(C, 3));
  C->CloseUp();
}

TEST_F(DropDown, PopupWidthIsTheColumnsCappedAt500OrDropDownWidth) {
  auto* C = NewCombo();
  struct {
    int ColumnWidth;
    int DropDownWidth;
    float Expected;  // -1: the columns' own width, below the cap
  } const Cases[] = {{400, 0, 500}, {400, 200, 200}, {40, 0, -1}};
  for (const auto& K : Cases) {
    for (int I = 0; I < C->DropDownColumns()->GetCount(); ++I)
      C->DropDownColumns()->GetColumn(I)->SetWidth(K.ColumnWidth);
    C->SetDropDownWidth(K.DropDownWidth);
    C->DropDown();
    ASSERT_TRUE(C->Popup()->IsOpen());
    if (K.Expected >= 0) {
      EXPECT_FLOAT_EQ(C->Popup()->Width(), K.Expected) << K.DropDownWidth;
    } else {
      EXPECT_LT(C->Popup()->Width(), 500.0f);
      EXPECT_GE(C->Popup()->Width(), 3.0f * static_cast<float>(K.ColumnWidth) + 4);
    }
    C->CloseUp();
  }
}

TEST_F(DropDown, OneColumnTakesTheGridsClientWidth) {
  auto* C = Add<TqvLookupComboEdit>(10, 10, 200, 22);
  C->DropDownColumns()->Add()->SetFieldName(u"Name");
  C->SetLookupField(u"ID");
  C->SetLookupSource(Source);
  C->DropDown();
  ASSERT_TRUE(C->Popup()->IsOpen());
  // The grid is as wide as the combo when the column is sized.
  EXPECT_EQ(C->DropDownColumns()->GetColumn(0)->Width(), static_cast<int>(C->Width()) - 1);
  C->CloseUp();
}

TEST_F(DropDown, WithoutSourceOrColumnsItWarnsAndStaysClosed) {
  auto* C = Add<TqvLookupComboEdit>(10, 10, 200, 22);
  int Before = 0;
  C->OnBeforeDropDown = [&](TObject*) { ++Before; };
  C->DropDown();
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].Message, u"No LookupSource Found!");
  EXPECT_EQ(Dialogs()[0].DlgType, TMsgDlgType::mtWarning);
  EXPECT_EQ(Dialogs()[0].Buttons, TMsgDlgButtons{TMsgDlgBtn::mbOK});
  EXPECT_EQ(Before, 0);
  EXPECT_FALSE(C->DroppedDown());
  // A source whose fields are all hidden gives the grid no columns.
  for (int I = 0; I < Cities->FieldCount(); ++I) Cities->Fields()->Fields(I)->SetVisible(false);
  C->SetLookupSource(Source);
  ASSERT_EQ(C->DropDownColumns()->GetCount(), 0);
  C->DropDown();
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[1].Message, u"No LookupSource or Columns Found!");
  EXPECT_EQ(Before, 1);
  // Nothing opened: the drop-down state is over and the caret shows, so asking again asks again.
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_FALSE(C->Popup()->IsOpen());
  EXPECT_TRUE(C->Caret()->Visible());
  C->DropDown();
  EXPECT_EQ(Dialogs().size(), 3u);
  // Read-only: nothing at all.
  C->SetReadOnly(true);
  C->DropDown();
  EXPECT_EQ(Dialogs().size(), 3u);
  EXPECT_EQ(Before, 2);
}

TEST_F(DropDown, NativeKindWithThePickerServiceOnlyAnnounces) {
  TPlatformServices::Current().SetPlatformService(IqvFMXPickerService::IID,
                                                  IPtr<IInterface>(Create<qv::TDefaultPickerService>()));
  auto* C = NewCombo();
  C->SetDropDownKind(ddkNative);
  int Before = 0;
  C->OnBeforeDropDown = [&](TObject*) { ++Before; };
  C->DropDown();
  EXPECT_EQ(Before, 1);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_FALSE(C->Popup()->IsOpen());
  C->SetDropDownKind(ddkCustom);
  C->DropDown();
  EXPECT_TRUE(C->Popup()->IsOpen());
  C->CloseUp();
}

TEST_F(DropDown, ClickTakesTheRowFormattedAndCloses) {
  auto* C = Add<TqvLookupComboEdit>(10, 10, 200, 22);
  C->DropDownColumns()->Add()->SetFieldName(u"Pop");
  C->DropDownColumns()->GetColumn(0)->SetDisplayFormat(u"#,##0.0");
  C->DropDownColumns()->Add()->SetFieldName(u"Name");
  C->SetLookupField(u"ID");
  C->SetSortByDisplay(false);
  C->SetLookupSource(Source);
  Cities->First();
  C->DropDown();
  ASSERT_TRUE(C->Popup()->IsOpen());
  ClickRow(C, 2);  // Bristol, ID 2, Pop 2001
  EXPECT_FALSE(C->Popup()->IsOpen());
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), u"2,001.0");
  EXPECT_EQ(C->LookupValue(), u"2");
  // The same row chosen by Enter shows the plain value.
  C->SetFocus();
  C->DropDown();
  Key(C, vkReturn);
  EXPECT_EQ(C->Text(), u"2001");
  EXPECT_EQ(C->LookupValue(), u"2");
}

TEST_F(DropDown, NullFirstColumnIsShownPlainAndNeverRaises) {
  auto* C = Add<TqvLookupComboEdit>(10, 10, 200, 22);
  C->DropDownColumns()->Add()->SetFieldName(u"Pop");
  C->DropDownColumns()->GetColumn(0)->SetDisplayFormat(u"0.0");
  C->SetLookupField(u"ID");
  C->SetSortByDisplay(false);
  C->SetLookupSource(Source);
  Cities->First();
  Cities->Edit();
  Cities->FieldByName(u"Pop")->Clear();
  Cities->Post();
  C->DropDown();
  EXPECT_NO_THROW(ClickRow(C, 0));
  EXPECT_EQ(C->Text(), u"");
  EXPECT_EQ(C->LookupValue(), u"3");
}

TEST_F(DropDown, ReleaseOutsideOrRightArrowClosesWithoutChoosing) {
  auto* C = NewCombo();
  C->SetLookupValue(u"5");
  C->DropDown();
  ASSERT_TRUE(C->Popup()->IsOpen());
  C->DropDownGrid()->MouseUp(TMouseButton::mbLeft, {}, -5, -5);
  EXPECT_FALSE(C->Popup()->IsOpen());
  EXPECT_EQ(C->Text(), u"Dundee");
  EXPECT_EQ(C->LookupValue(), u"5");
  C->DropDown();
  Word K = vkRight;
  Char Ch = 0;
  C->DropDownGrid()->KeyDown(K, Ch, {});
  EXPECT_FALSE(C->Popup()->IsOpen());
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->LookupValue(), u"5");
}

TEST_F(DropDown, ClicksOfAReadOnlyComboOnlyClose) {
  auto* C = NewCombo();
  C->SetLookupValue(u"5");
  C->DropDown();
  C->SetReadOnly(true);
  ClickRow(C, 0);
  EXPECT_FALSE(C->Popup()->IsOpen());
  EXPECT_EQ(C->LookupValue(), u"5");
}

// The phone: every drop-down is the lookup dialog.
class LookupDialog : public TLookupTest {
 protected:
  void SetUp() override {
    TLookupTest::SetUp();
    SetDevice(TDeviceClass::Phone);
  }
  // The user picks the record named Name in the dialog's grid and answers Result.
  void Script(const String& Name, TModalResult Result) {
    TApplication::SetShowModalHandler([this, Name, Result](TCommonCustomForm* F) {
      ++Shown;
      auto* D = dynamic_cast<TqvLookupDialogForm*>(F);
      EXPECT_NE(D, nullptr);
      if (!D) return mrCancel;
      WaitShown = TqvPlatformServices::ActivityDialog != nullptr;
      FormSeen = Combo->LookupForm() == D;
      EXPECT_EQ(D->Grid()->GetDataSource(), Source);
      ColumnsSeen = D->Grid()->GetColumnCount();
      Cities->Locate(u"Name", Variant(Name), {});
      return Result;
    });
  }
  TqvLookupComboEdit* Combo = nullptr;
  int Shown = 0;
  int ColumnsSeen = 0;
  bool WaitShown = false, FormSeen = false;
};

TEST_F(LookupDialog, OkTakesTheRowAndTheDialogOpensAgain) {
  Combo = NewCombo();
  Combo->SetLookupValue(u"3");
  int Closes = 0;
  Combo->OnClosePopup = [&](TObject*) { ++Closes; };
  EXPECT_TRUE(Combo->UseDialog());
  Script(u"Bristol", mrOk);
  Combo->DropDown();
  EXPECT_EQ(Shown, 1);
  EXPECT_TRUE(FormSeen);
  EXPECT_EQ(ColumnsSeen, 3);
  EXPECT_FALSE(WaitShown);
  EXPECT_FALSE(Combo->Popup()->IsOpen());
  EXPECT_EQ(Combo->Text(), u"Bristol");
  EXPECT_EQ(Combo->LookupValue(), u"2");
  EXPECT_EQ(Combo->LookupForm(), nullptr);
  // The dialog ends the drop-down: the next one opens again.
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Closes, 1);
  Script(u"Dundee", mrCancel);
  Combo->DropDown();
  EXPECT_EQ(Shown, 2);
  EXPECT_EQ(Combo->LookupValue(), u"2");
  EXPECT_EQ(Combo->Text(), u"Bristol");
  EXPECT_EQ(Closes, 2);
}

TEST_F(LookupDialog, WaitDialogShowsWhileTheFormIsMadeAndCloseEventDecides) {
  Combo = NewCombo();
  Combo->LookupOptions()->SetShowWaitDialog(true);
  bool Accepted = false;
  Combo->OnCloseDialog = [&](TObject* Sender, TqvLookupDialogForm* Form, bool Ok, bool& Apply) {
    EXPECT_EQ(Sender, Combo);
    EXPECT_NE(Form, nullptr);
    Accepted = Ok;
    Apply = false;  // the application keeps the old choice
  };
  Combo->SetLookupValue(u"1");
  Script(u"Cardiff", mrOk);
  Combo->DropDown();
  EXPECT_EQ(Shown, 1);
  EXPECT_TRUE(WaitShown);
  EXPECT_TRUE(Accepted);
  EXPECT_EQ(Combo->LookupValue(), u"1");
  EXPECT_EQ(Combo->Text(), u"Aberdeen");
  Application->Idle();  // the wait dialog goes at the next idle pass
  EXPECT_EQ(TqvPlatformServices::ActivityDialog, nullptr);
}

TEST_F(LookupDialog, DesktopUsesTheDialogWhenOptionsAskForIt) {
  SetDevice(TDeviceClass::Desktop);
  Combo = NewCombo();
  EXPECT_FALSE(Combo->UseDialog());
  Combo->LookupOptions()->SetAlwaysUseDialog(true);
  EXPECT_TRUE(Combo->UseDialog());
  Script(u"Dundee", mrOk);
  Combo->DropDown();
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Combo->LookupValue(), u"5");
}

}  // namespace

namespace {

TEST_F(DropDown, OpensSortedOnTheValuesRow) {
  auto* C = NewCombo();
  C->SetLookupValue(u"2");
  C->SetText(String());
  C->SetFocus();
  Type(C, u"Bri");
  Cities->Last();
  C->DropDown();
  ASSERT_TRUE(C->Popup()->IsOpen());
  EXPECT_EQ(CurrentName(), u"Bristol");
  auto* G = C->DropDownGrid();
  // Sorted by name: Aberdeen, Aberystwyth, Bristol, ... and the highlighted row is Bristol's.
  EXPECT_EQ(G->GetValue(u"Name", 0).ToString(), u"Aberdeen");
  EXPECT_EQ(G->GetSelectedDataRow(), 2);
  EXPECT_EQ(G->GetValue(u"Name", G->GetSelectedDataRow()).ToString(), u"Bristol");
  C->CloseUp();
}

}  // namespace
