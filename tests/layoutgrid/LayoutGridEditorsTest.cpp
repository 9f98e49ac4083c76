// The pack's editors on the record panel: the transparency options reach the clones or the live
// controls, a memo edit's text rectangle adds its content memo's padding to its margins, scaled
// like the cell images, and a lookup combo edit is copied as a new combo over the same lookup
// source that shows each record's display text.
#include <map>

#include "LayoutGridTest.h"
#include "platform/bind/BindLinks.h"
#include "bind/qvBindEditors.h"
#include "lookup/qvLookupComboEdit.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

class LayoutGridEditors : public LayoutGridTest {
 protected:
  TProbeGrid* G = nullptr;
  TqvEdit* Edit = nullptr;
  TqvMemoEdit* Memo = nullptr;

  void Build(TqvLayoutGridOptions Extra) {
    NewData(6);
    G = NewGrid(300, 300);
    G->SetOptions(G->Options() - cgoTransparentEditorsForInactiveCell - cgoTransparentEditorsForActiveCell + Extra);
    Edit = Create<TqvEdit>(Form);
    Edit->SetParent(G->RecordPanel());
    Edit->SetBounds(5, 5, 100, 22);
    Memo = Create<TqvMemoEdit>(Form);
    Memo->SetParent(G->RecordPanel());
    Memo->SetBounds(5, 30, 100, 40);
    G->SetBindSource(Source);
    TBitmap B;
    Form->PaintTo(&B);  // builds the clones
  }
  template <class T>
  T* CloneOf() {
    for (TFmxObject* Parent : {static_cast<TFmxObject*>(G), static_cast<TFmxObject*>(G->Content())})
      for (TFmxObject* O : Parent->Children())
        if (auto* K = dynamic_cast<T*>(O); K && !K->Stored()) return K;
    return nullptr;
  }
};

TEST_F(LayoutGridEditors, TransparencyOptionsReachClonesOrLiveEditors) {
  struct TCase {
    TqvLayoutGridOptions Options;
    bool Clones, Live;
  } Cases[] = {
      {{}, false, false},
      {{cgoTransparentEditorsForInactiveCell}, true, false},
      {{cgoTransparentEditorsForActiveCell}, false, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Options.ToBits());
    Form->Free();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
    Build(C.Options);
    auto* KE = CloneOf<TqvEdit>();
    auto* KM = CloneOf<TqvMemoEdit>();
    ASSERT_TRUE(KE && KM);
    EXPECT_EQ(KE->OverrideStyleSettings()->BackColor() == TqvLayoutGrid::TransparentEditorBack, C.Clones);
    EXPECT_EQ(KM->Transparent(), C.Clones);
    EXPECT_EQ(Edit->OverrideStyleSettings()->BackColor() == TqvLayoutGrid::TransparentEditorBack, C.Live);
    EXPECT_EQ(Memo->Transparent(), C.Live);
  }
}

TEST_F(LayoutGridEditors, BoundEditAndMemoClonesShowEachRecordsText) {
  Build(TqvLayoutGridOptions::FromBits(DefaultLayoutGridOptionBits));
  auto* Bindings = Create<TBindingsList>(Form);
  for (TControl* C : {static_cast<TControl*>(Edit), static_cast<TControl*>(Memo)}) {
    auto* L = Create<TLinkControlToField>(Bindings);
    L->SetDataSource(Source);
    L->SetFieldName(u"Name");
    L->SetControl(C);
    L->SetActive(true);
  }
  std::map<std::pair<int, bool>, String> Shown;  // (cell, memo) -> the clone's text
  G->OnCustomDrawControl = [&](TObject*, TqvCustomDrawControlAttributes* A) {
    if (auto* E = dynamic_cast<TqvEdit*>(A->CloneClontrol())) Shown[{A->DataIndex(), false}] = E->Text();
    if (auto* M = dynamic_cast<TqvMemoEdit*>(A->CloneClontrol())) Shown[{A->DataIndex(), true}] = M->Text();
  };
  G->NeedStyleLookup();
  G->ApplyStyleLookup();  // the clones are made again, now bound
  Data->MoveBy(3);
  TBitmap Picture;
  Form->PaintTo(&Picture);
  ASSERT_EQ(G->RelativeActiveRow(), 2);  // records 2, 3 and 4 in view
  for (bool IsMemo : {false, true}) {
    EXPECT_EQ(Shown[std::make_pair(0, IsMemo)], u"Name2") << IsMemo;
    EXPECT_EQ(Shown[std::make_pair(1, IsMemo)], u"Name3") << IsMemo;
  }
  EXPECT_EQ(Edit->Text(), u"Name4");
  EXPECT_EQ(Memo->Text(), u"Name4");
  // A field the data set lacks shows as such.
  EXPECT_EQ(G->GetValue(u"Price", true, nullptr).ToString(), u"Field <Price> Not Found");
}

TEST_F(LayoutGridEditors, ABackColourFromCustomDrawingColoursItsOwnCellOnly) {
  Build({});
  auto* KE = CloneOf<TqvEdit>();
  ASSERT_NE(KE, nullptr);
  G->OnCustomDrawControl = [KE](TObject*, TqvCustomDrawControlAttributes* A) {
    if (A->CloneClontrol() == KE && A->DataIndex() == 1) A->SetBackColor(0xFFFF0000);
  };
  G->Invalidate();
  TBitmap Picture;
  Form->PaintTo(&Picture);
  auto RedPixels = [&](int Cell) {
    TBitmap* B = G->GetPaintBitmap(Cell)->bitmap;
    int Red = 0;
    for (int Y = 0; Y < B->Height(); ++Y)
      for (int X = 0; X < B->Width(); ++X) {
        TAlphaColor P = B->GetPixel(X, Y);
        if (((P >> 16) & 0xFF) > 180 && ((P >> 8) & 0xFF) < 80 && (P & 0xFF) < 80) ++Red;
      }
    return Red;
  };
  EXPECT_GT(RedPixels(1), 500);  // most of the 100 x 22 edit
  EXPECT_EQ(RedPixels(2), 0);
  EXPECT_EQ(KE->OverrideStyleSettings()->BackColor(), 0u);
}

TEST_F(LayoutGridEditors, MemoContentBoundsAddThePaddingScaled) {
  TStyleManager::SetStyleFromText(
      S("object TStyleContainer\n"
        "  object TLayout\n"
        "    StyleName = 'memostyle'\n"
        "    object TLayout\n"
        "      StyleName = 'content'\n"
        "      Align = Client\n"
        "      Margins.Left = 2.000000000000000000\n"
        "      Margins.Top = 1.000000000000000000\n"
        "      Padding.Left = 3.000000000000000000\n"
        "      Padding.Bottom = 4.000000000000000000\n"
        "    end\n"
        "  end\n"
        "end\n"));
  G = NewGrid(300, 300);
  auto* M = Create<TqvMemoEdit>(Form);
  M->SetParent(Form);
  M->SetBounds(0, 0, 100, 50);
  M->ApplyStyleLookup();
  Peer(G).ScalePaintBitmap() = 2;
  const TRectF R = G->GetControlContentBounds(M);
  EXPECT_EQ(R, TRectF(2 * (2 + 3), 2 * 1, 100, 50 - 2 * 4));
  TStyleManager::SetStyle(nullptr);
}

// Orders with a city key, and a lookup combo on the panel that shows the city's name.
class LayoutGridLookup : public LayoutGridTest {
 protected:
  TProbeGrid* G = nullptr;
  TMemDataSet* Cities = nullptr;
  TqvLookupComboEdit* Combo = nullptr;
  std::map<int, String> Shown;  // cell -> the lookup clone's text when it was painted

  void SetUp() override {
    LayoutGridTest::SetUp();
    InitializeUnit(Unit_qvBindEditors());  // registers the combo's "LookupValue"
  }
  // With KeyFirst the cities' key comes before the name, and the live combo gets a designed
  // column for the name.
  void Build(TqvLayoutGridOptions Options, bool KeyFirst = false) {
    Cities = Create<TMemDataSet>(Form);
    if (KeyFirst) Cities->FieldDefs()->Add(u"ID", ftInteger);
    Cities->FieldDefs()->Add(u"Name", ftString, 20);
    if (!KeyFirst) Cities->FieldDefs()->Add(u"ID", ftInteger);
    Cities->CreateDataSet();
    const std::pair<const char16_t*, int> Rows[] = {
        {u"Cardiff", 3}, {u"Aberdeen", 1}, {u"Bristol", 2}, {u"Aberystwyth", 4}, {u"Dundee", 5}};
    for (auto& [N, I] : Rows) {
      if (KeyFirst) Cities->AppendRecord({Variant(I), Variant(String(N))});
      else Cities->AppendRecord({Variant(String(N)), Variant(I)});
    }
    Cities->First();
    auto* CitySource = Create<TBindSourceDB>(Form);
    CitySource->SetDataSet(Cities);
    Data = Create<TMemDataSet>(Form);
    Data->FieldDefs()->Add(u"Id", ftInteger);
    Data->FieldDefs()->Add(u"CityID", ftInteger);
    Data->CreateDataSet();
    for (int City : {3, 1, 2, 5, 4}) Data->AppendRecord({Variant(Data->RecordCount() + 1), Variant(City)});
    Data->First();
    Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);

    G = NewGrid(300, 300);
    G->SetOptions(Options);
    Combo = Create<TqvLookupComboEdit>(Form);
    Combo->SetParent(G->RecordPanel());
    Combo->SetBounds(5, 5, 150, 22);
    Combo->SetLookupField(u"ID");
    if (KeyFirst) Combo->DropDownColumns()->Add()->SetFieldName(u"Name");
    Combo->SetLookupSource(CitySource);
    Combo->SetShowMatchText(true);
    auto* L = Create<TLinkControlToField>(Create<TBindingsList>(Form));
    L->SetDataSource(Source);
    L->SetFieldName(u"CityID");
    L->SetControl(Combo);
    L->SetActive(true);
    G->SetBindSource(Source);
    G->OnCustomDrawControl = [this](TObject*, TqvCustomDrawControlAttributes* A) {
      if (auto* K = dynamic_cast<TqvLookupComboEdit*>(A->CloneClontrol())) Shown[A->DataIndex()] = K->Text();
    };
  }
  TqvLookupComboEdit* Clone() {
    TqvLookupComboEdit* Found = nullptr;
    for (const auto& P : Peer(G).CloneControls()->ToArray())
      if (P.Value == Combo) {
        EXPECT_EQ(Found, nullptr);
        Found = dynamic_cast<TqvLookupComboEdit*>(P.Key);
      }
    return Found;
  }
  void Paint() {
    Shown.clear();
    TBitmap B;
    Form->PaintTo(&B);
  }
};

TEST_F(LayoutGridLookup, TheCloneIsANewComboOverTheSameSourceShowingEachRecordsCity) {
  Build(TqvLayoutGridOptions::FromBits(DefaultLayoutGridOptionBits));
  Paint();
  TqvLookupComboEdit* K = Clone();
  ASSERT_NE(K, nullptr);
  EXPECT_NE(K, Combo);
  EXPECT_NE(K->DropDownGrid(), nullptr);
  EXPECT_NE(K->DropDownGrid(), Combo->DropDownGrid());
  EXPECT_EQ(K->LookupSource(), Combo->LookupSource());
  EXPECT_EQ(K->LookupField(), u"ID");
  EXPECT_TRUE(K->ShowMatchText());
  EXPECT_EQ(K->DropDownColumns()->GetCount(), 2);  // made again from the source's fields
  EXPECT_TRUE(K->Transparent());
  EXPECT_FALSE(K->Visible());
  EXPECT_FALSE(K->Stored());
  EXPECT_EQ(K->Owner(), G);
  // The live combo shows the current order's city, each other cell its own record's city; the
  // lookup source is left on its record.
  EXPECT_EQ(Combo->Text(), u"Cardiff");
  EXPECT_EQ(Shown[1], u"Aberdeen");
  EXPECT_EQ(Shown[2], u"Bristol");
  EXPECT_EQ(Cities->FieldByName(u"Name")->AsString(), u"Cardiff");
  Data->Last();
  Paint();
  EXPECT_EQ(Combo->Text(), u"Aberystwyth");
  ASSERT_EQ(G->RelativeActiveRow(), 2);  // orders 3, 4 and 5 in view
  EXPECT_EQ(Shown[0], u"Bristol");
  EXPECT_EQ(Shown[1], u"Dundee");
  // A restyle makes a new clone and frees the old one.
  G->NeedStyleLookup();
  G->ApplyStyleLookup();
  Paint();
  int Combos = 0;
  for (int i = 0; i < G->ComponentCount(); ++i)
    if (Is<TqvLookupComboEdit>(G->Components(i))) ++Combos;
  EXPECT_EQ(Combos, 1);
}

TEST_F(LayoutGridLookup, TheCloneFollowsTheLiveCombosDesignedColumns) {
  Build(TqvLayoutGridOptions::FromBits(DefaultLayoutGridOptionBits), true);
  Paint();
  TqvLookupComboEdit* K = Clone();
  ASSERT_NE(K, nullptr);
  ASSERT_EQ(K->DropDownColumns()->GetCount(), 1);
  EXPECT_EQ(K->DropDownColumns()->GetColumn(0)->FieldName(), u"Name");
  EXPECT_EQ(Combo->Text(), u"Cardiff");
  EXPECT_EQ(Shown[1], u"Aberdeen");
  EXPECT_EQ(Shown[2], u"Bristol");
}

}  // namespace

// A cell's value comes from the binding's conversion: a NULL is no value, never a 0.
TEST_F(LayoutGridEditors, ANullFieldGivesNoValue) {
  NewData(3);
  G = NewGrid(300, 300);
  G->SetBindSource(Source);
  Data->Append();
  Data->FieldByName(u"Name")->SetAsString(u"no id");
  Data->Post();
  ASSERT_TRUE(Data->FieldByName(u"Id")->IsNull());
  EXPECT_TRUE(G->GetValue(u"Id", false, nullptr).IsEmpty());
  EXPECT_EQ(G->GetValue(u"Id", true, nullptr).ToString(), u"");
  EXPECT_EQ(G->GetValue(u"Name", false, nullptr).ToString(), u"no id");
}
