// The record view panel's two layout passes over a record of N text fields (N = 20, 200): a
// recreate pass (labels and editors made anew and bound) and a refresh pass run by a resize
// (everything only measured and moved), beside a Qt QFormLayout of N label and line-edit rows on
// the offscreen platform, built anew and resized in the same run. Both sides must show the N
// labels top to bottom in field order, each editor to the right of its label. Reported: CPU time
// per pass on each side, their ratio, and how often a refresh pass set each editor's bounds.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindEditors.h"
#include "platform/bind/BindLinks.h"
#include "platform/bind/BindUnit.h"
#include "checkbox/qvCheckbox.h"
#include "platform/data/MemDataSet.h"
#include "datetime/qvDateTimePicker.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "recpanel/qvRecPanel.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/qvComboEdit.h"
#include "scrollgrid/qvDataGrid.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace {

constexpr int PanelWidth = 360, PanelHeight = 600;

// An edit that counts how often its bounds are set.
class TBenchEdit : public qv::TqvEdit {
  QV_CLASS(TBenchEdit, qv::TqvEdit)
  explicit TBenchEdit(TComponent* AOwner) : qv::TqvEdit(AOwner) {}
  void SetBounds(float X, float Y, float W, float H) override {
    ++Bounds;
    qv::TqvEdit::SetBounds(X, Y, W, H);
  }
  int Bounds = 0;
};

class TBenchPanel : public qv::TqvRecordViewPanel {
  QV_CLASS(TBenchPanel, qv::TqvRecordViewPanel)
  explicit TBenchPanel(TComponent* AOwner) : qv::TqvRecordViewPanel(AOwner) {}
  TStyledControl* CreateDefaultEditControl(TComponent* AOwner) override {
    auto* E = Create<TBenchEdit>(AOwner);
    E->SetImeMode(ImeMode());
    return E;
  }
};

QV_REGISTER_CLASS_NOPROPS(TBenchEdit)
QV_REGISTER_CLASS_NOPROPS(TBenchPanel)

String FieldName(int I) { return u"Field" + IntToStr(I + 1); }

void InitUnits() {
  InitializeUnit(Unit_UI());
  InitializeUnit(Unit_Bind());
  InitializeUnit(qv::Unit_qvCommon());
  InitializeUnit(qv::Unit_qvCheckbox());
  InitializeUnit(qv::Unit_qvDateTimePicker());
  InitializeUnit(qv::Unit_qvEdit());
  InitializeUnit(qv::Unit_qvComboEdit());
  InitializeUnit(qv::Unit_qvMemo());
  InitializeUnit(qv::Unit_qvDataGrid());
  InitializeUnit(qv::Unit_qvLookupComboEdit());
  InitializeUnit(qv::Unit_qvRecPanel());
  RegisterObservableMember({qv::TqvEdit::StaticClass()}, u"BindValue", u"FMX");
}

// A form with a one-record data set of N text fields and the panel showing it.
struct TPanelScene {
  TForm* Form = nullptr;
  TBenchPanel* Panel = nullptr;
  explicit TPanelScene(int N) {
    InitUnits();
    Form = Create<TForm>(nullptr);
    Form->SetBounds(0, 0, PanelWidth, PanelHeight);
    auto* Data = Create<TMemDataSet>(Form);
    for (int I = 0; I < N; ++I) Data->FieldDefs()->Add(FieldName(I), ftString, 20);
    Data->CreateDataSet();
    Data->Append();
    for (int I = 0; I < N; ++I) Data->Fields()->Fields(I)->SetAsString(u"Value " + IntToStr(I + 1));
    Data->Post();
    Data->First();
    auto* Source = Create<TBindSourceDB>(Form);
    Source->SetDataSet(Data);
    Create<TBindingsList>(Form);
    Panel = Create<TBenchPanel>(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 0, PanelWidth, PanelHeight);
    Panel->ApplyStyleLookup();
    Panel->SetDataSource(Source);  // the first pass fills the items
  }
  ~TPanelScene() {
    Form->Free();
    TFmxObject::FreeReleasedObjects();
  }
  // The labels' texts from top to bottom; empty when an editor is not right of its label.
  std::vector<std::string> LabelsTopDown() const {
    std::vector<std::pair<float, std::string>> Rows;
    for (int I = 0; I < Panel->SelectedFields()->Count(); ++I) {
      qv::TqvRecordViewItem* Item = (*Panel->SelectedFields())[I];
      TLabel* L = Item->LabelControl();
      TStyledControl* E = Item->DynamicControl();
      if (!L || !E || E->Position()->X() < L->Position()->X() + L->Width()) return {};
      Rows.emplace_back(L->Position()->Y(), StringToUtf8(L->Text()));
    }
    std::stable_sort(Rows.begin(), Rows.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<std::string> R;
    for (auto& Row : Rows) R.push_back(Row.second);
    return R;
  }
};

QApplication& App() {
  static int Argc = 1;
  static char Name[] = "bench";
  static char* Argv[] = {Name, nullptr};
  static std::unique_ptr<QApplication> A = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(Argc, Argv);
  }();
  return *A;
}

// The Qt peer: a form layout of N rows with right-aligned labels.
struct TQtForm {
  std::unique_ptr<QWidget> Widget;
  QFormLayout* Layout = nullptr;
  explicit TQtForm(int N) {
    App();
    Widget = std::make_unique<QWidget>();
    Layout = new QFormLayout(Widget.get());
    Layout->setLabelAlignment(Qt::AlignRight);
    for (int I = 0; I < N; ++I)
      Layout->addRow(new QLabel(QString::fromStdString(StringToUtf8(FieldName(I)))),
                     new QLineEdit(QStringLiteral("Value %1").arg(I + 1)));
    Widget->resize(PanelWidth, PanelHeight);
    Widget->show();
    Layout->activate();
  }
  void Resize(int W) {
    Widget->resize(W, Widget->height());
    Layout->setGeometry(Widget->rect());
  }
  std::vector<std::string> LabelsTopDown() const {
    std::vector<std::pair<int, std::string>> Rows;
    for (int I = 0; I < Layout->rowCount(); ++I) {
      auto* L = qobject_cast<QLabel*>(Layout->itemAt(I, QFormLayout::LabelRole)->widget());
      QWidget* E = Layout->itemAt(I, QFormLayout::FieldRole)->widget();
      if (!L || !E || E->geometry().left() < L->geometry().right()) return {};
      Rows.emplace_back(L->geometry().top(), L->text().toStdString());
    }
    std::stable_sort(Rows.begin(), Rows.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<std::string> R;
    for (auto& Row : Rows) R.push_back(Row.second);
    return R;
  }
};

// Both sides are timed in process CPU time: the machine is shared, and wall time would count
// other programs' work.
double CpuMicros() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e6 + static_cast<double>(T.tv_nsec) / 1e3;
}

template <class F>
double MicrosPer(int Times, F&& Fn) {
  const double Start = CpuMicros();
  for (int I = 0; I < Times; ++I) Fn(I);
  return (CpuMicros() - Start) / Times;
}

void Compare(benchmark::State& State, const TPanelScene& Scene, const TQtForm& Qt, int N) {
  const std::vector<std::string> Ours = Scene.LabelsTopDown(), Theirs = Qt.LabelsTopDown();
  if (static_cast<int>(Ours.size()) != N || Ours != Theirs)
    State.SkipWithError("the panel and the Qt form layout show different rows");
}

// One iteration is one recreate pass; the Qt peer builds its form anew as often.
void BM_RecreatePass(benchmark::State& State) {
  const int N = static_cast<int>(State.range(0));
  TPanelScene Scene(N);
  const double Start = CpuMicros();
  for (auto _ : State) Scene.Panel->RecreateControls();
  const double Ours = (CpuMicros() - Start) / static_cast<double>(State.iterations());
  std::unique_ptr<TQtForm> Last;
  const double Theirs =
      MicrosPer(static_cast<int>(State.iterations()), [&](int) { Last = std::make_unique<TQtForm>(N); });
  Compare(State, Scene, *Last, N);
  State.counters["panel us/pass"] = Ours;
  State.counters["qt us/build"] = Theirs;
  State.counters["panel/qt"] = Ours / Theirs;
  State.SetComplexityN(N);
}

// One iteration is one resize of the panel, which runs a refresh pass; the Qt peer is resized
// between the same two widths as often.
void BM_RefreshPassOnResize(benchmark::State& State) {
  const int N = static_cast<int>(State.range(0));
  TPanelScene Scene(N);
  std::vector<TBenchEdit*> Edits;
  for (int I = 0; I < Scene.Panel->SelectedFields()->Count(); ++I)
    Edits.push_back(dynamic_cast<TBenchEdit*>((*Scene.Panel->SelectedFields())[I]->DynamicControl()));
  for (TBenchEdit* E : Edits) E->Bounds = 0;
  int Step = 0;
  const double Start = CpuMicros();
  for (auto _ : State) Scene.Panel->SetWidth(PanelWidth + ((++Step & 1) ? 40 : 0));
  const double Passes = static_cast<double>(State.iterations());
  const double Ours = (CpuMicros() - Start) / Passes;
  long Bounds = 0;
  for (TBenchEdit* E : Edits) Bounds += E ? E->Bounds : 0;
  TQtForm Qt(N);
  int QtStep = 0;
  const double Theirs =
      MicrosPer(static_cast<int>(State.iterations()), [&](int) { Qt.Resize(PanelWidth + ((++QtStep & 1) ? 40 : 0)); });
  Compare(State, Scene, Qt, N);
  State.counters["panel us/pass"] = Ours;
  State.counters["qt us/resize"] = Theirs;
  State.counters["panel/qt"] = Ours / Theirs;
  State.counters["bounds/editor/pass"] = Edits.empty() ? 0 : Bounds / (Passes * static_cast<double>(Edits.size()));
  State.SetComplexityN(N);
}

BENCHMARK(BM_RecreatePass)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_RefreshPassOnResize)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
