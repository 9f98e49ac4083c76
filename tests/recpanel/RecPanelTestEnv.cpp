// Starts the UI framework, the binding framework and the editor units once for every test of
// this program; builds the fixture's data.
#include "RecPanelTest.h"
#include "platform/bind/BindUnit.h"
#include "bind/qvBindEditors.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/rtl/ClassReg.h"
#include "foundation/qvComboEdit.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Styles.h"
#include "platform/ui/UIUnits.h"

namespace rptest {
QV_REGISTER_CLASS_NOPROPS(TRecordingPanel)
QV_REGISTER_CLASS_NOPROPS(TCountingEdit)

using namespace fmx;
using namespace qv;

TStyledControl* TRecordingPanel::CreateDefaultEditControl(TComponent* AOwner) {
  if (!CountBounds) return TqvRecordViewPanel::CreateDefaultEditControl(AOwner);
  return Create<TCountingEdit>(AOwner);
}

// A scroll box style (so the panel's style applies), a label style with a text part (so labels
// measure themselves) and the edit style the panel takes its editor font and colour from.
const char* const kPanelStyle = R"(object TStyleContainer
  object TLayout
    StyleName = 'scrollboxstyle'
  end
  object TLayout
    StyleName = 'labelstyle'
    object TText
      StyleName = 'text'
      Align = Client
    end
  end
end
)";

void TRecPanelTest::SetUp() {
  ctltest::TCtlTest::SetUp();
  TStyleManager::SetStyleFromText(S(kPanelStyle));
  // The binding editors register the editors' bound members.
  InitializeUnit(qv::Unit_qvBindEditors());
  Data = Create<TMemDataSet>(Form);
  Data->SetName(u"Data");
  Data->FieldDefs()->Add(u"Name", ftString, 20);
  Data->FieldDefs()->Add(u"Qty", ftInteger);
  Data->FieldDefs()->Add(u"Day", ftDate);
  Data->FieldDefs()->Add(u"Done", ftBoolean);
  Data->FieldDefs()->Add(u"Note", ftMemo);
  Data->CreateDataSet();
  Data->AppendRecord({Variant(String(u"Apple")), Variant(3), Variant::FromDateTime(EncodeDate(2024, 1, 2)),
                      Variant(true), Variant(String(u"first"))});
  Data->AppendRecord({Variant(String(u"Pear")), Variant(7), Variant::FromDateTime(EncodeDate(2025, 2, 3)),
                      Variant(false), Variant(String(u"second"))});
  Data->First();
  Source = Create<TBindSourceDB>(Form);
  Source->SetName(u"Source");
  Source->SetDataSet(Data);
  Bindings = Create<TBindingsList>(Form);
}

void TRecPanelTest::TearDown() { ctltest::TCtlTest::TearDown(); }

TRecordingPanel* TRecPanelTest::NewPanel(float W, float H, bool WithSource) {
  auto* P = Create<TRecordingPanel>(Form);
  P->SetName(u"Panel");
  P->SetParent(Form);
  P->SetBounds(0, 0, W, H);
  P->ApplyStyleLookup();
  if (WithSource) P->SetDataSource(Source);
  // The first passes filled the empty list from the data set; the tests choose their own items.
  P->SelectedFields()->Clear();
  P->Calls.clear();
  P->Passes.clear();
  return P;
}

TqvRecordViewItem* TRecPanelTest::AddItem(TqvRecordViewPanel* P, const String& Field, int32_t Width,
                                          const String& Title) {
  auto* Item = Create<TqvRecordViewItem>(P);
  Item->SetFieldName(Field);
  Item->SetTitle(Title.empty() ? Field : Title);
  Item->SetWidth(Width);
  P->SelectedFields()->Add(Item);
  return Item;
}

}  // namespace rptest

namespace {
class TRecPanelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(fmx::Unit_Bind());
    fmx::InitializeUnit(qv::Unit_qvCommon());
    fmx::InitializeUnit(qv::Unit_qvCheckbox());
    fmx::InitializeUnit(qv::Unit_qvDateTimePicker());
    fmx::InitializeUnit(qv::Unit_qvEdit());
    fmx::InitializeUnit(qv::Unit_qvComboEdit());
    fmx::InitializeUnit(qv::Unit_qvMemo());
    fmx::InitializeUnit(qv::Unit_qvDataGrid());
    fmx::InitializeUnit(qv::Unit_qvLookupComboEdit());
    fmx::InitializeUnit(qv::Unit_qvRecPanel());
    fmx::RegisterClasses({rptest::TRecordingPanel::StaticClass(), fmx::TMemDataSet::StaticClass()});
  }
  void TearDown() override { fmx::FinalizeUnits(); }
};
const auto* const GRecPanelEnvironment = ::testing::AddGlobalTestEnvironment(new TRecPanelEnvironment());
}  // namespace
