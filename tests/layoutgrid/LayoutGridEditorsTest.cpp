// The pack's editors on the record panel: the transparency options reach the clones or the live
// controls, and a memo edit's text rectangle adds its content memo's padding to its margins,
// scaled like the cell images.
#include "LayoutGridTest.h"
#include "siblings/qvEdit.h"
#include "siblings/qvMemo.h"
#include "ui/Styles.h"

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
  G->ScalePaintBitmap = 2;
  const TRectF R = G->GetControlContentBounds(M);
  EXPECT_EQ(R, TRectF(2 * (2 + 3), 2 * 1, 100, 50 - 2 * 4));
  TStyleManager::SetStyle(nullptr);
}

}  // namespace
