// The check box and the switch in the demo: checked, unchecked and read-only boxes, a box and a
// switch that show a Y/N value, switches on and off, and a box in a data grid cell over a Y/N
// field; the style animations run to their end on real time before the form is painted.
#include <filesystem>
#include <iostream>

#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "checkbox/qvCheckbox.h"
#include "platform/data/MemDataSet.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Scheduler.h"

using namespace fmx;

namespace {

void AddText(TFmxObject* Parent, const String& Text, float X, float Y, float W, float Size, TAlphaColor Color) {
  auto* T = Create<TText>(Parent);
  T->SetParent(Parent);
  T->SetBounds(X, Y, W, 24);
  T->SetText(Text);
  T->Font()->SetSize(Size);
  T->SetColor(Color);
  T->TextSettings()->SetHorzAlign(TTextAlign::Leading);
}

qv::TqvCheckbox* AddBox(TForm* Form, const String& Text, float Y) {
  auto* C = Create<qv::TqvCheckbox>(Form);
  C->SetParent(Form);
  C->SetBounds(24, Y, 190, 22);
  C->SetText(Text);
  return C;
}

qv::TqvSwitch* AddSwitch(TForm* Form, const String& Text, float Y) {
  auto* S = Create<qv::TqvSwitch>(Form);
  S->SetParent(Form);
  S->SetBounds(250, Y, 56, 28);
  AddText(Form, Text, 316, Y + 2, 150, 13, 0xFF303840);
  return S;
}

bool RenderCheckboxDemo(const std::filesystem::path& OutDir) {
  InitializeUnit(qv::Unit_qvCheckbox());
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 480, 400);
  auto* Header = Create<TRectangle>(Form);
  Header->SetParent(Form);
  Header->SetAlign(TAlignLayout::Top);
  Header->SetHeight(44);
  Header->Fill()->SetColor(TAlphaColors::Steelblue);
  Header->Stroke()->SetKind(TBrushKind::None);
  AddText(Header, u"Check boxes and switches with display values", 12, 10, 460, 15, TAlphaColors::White);

  AddBox(Form, u"Checked", 64)->SetIsChecked(true);
  AddBox(Form, u"Unchecked", 96);
  auto* ReadOnly = AddBox(Form, u"Read-only (checked)", 128);
  ReadOnly->SetIsChecked(true);
  ReadOnly->SetReadOnly(true);
  Word Key = 0;
  Char Space = u' ';
  ReadOnly->KeyDown(Key, Space, {});  // a space on a read-only box changes nothing
  auto* Paid = AddBox(Form, u"Paid: field holds Y", 160);
  Paid->SetValueChecked(u"Y");
  Paid->SetValueUnchecked(u"N");
  Paid->SetBindValue(Variant(u"Y"));
  auto* Unpaid = AddBox(Form, u"Paid: field holds N", 192);
  Unpaid->SetValueChecked(u"Y");
  Unpaid->SetValueUnchecked(u"N");
  Unpaid->SetBindValue(Variant(u"N"));

  AddSwitch(Form, u"On", 62)->SetIsChecked(true);
  AddSwitch(Form, u"Off", 98);
  auto* Shipped = AddSwitch(Form, u"Shipped: field holds Y", 134);
  Shipped->SetValueChecked(u"Y");
  Shipped->SetValueUnchecked(u"N");
  Shipped->SetBindValue(Variant(u"Y"));
  auto* Tapped = AddSwitch(Form, u"Tapped on", 170);
  Tapped->MouseDown(mbLeft, {ssLeft}, 10, 10);
  Tapped->MouseUp(mbLeft, {}, 10, 10);

  // A data grid over a Y/N field, with a check box in the current record's cell of that field.
  AddText(Form, u"In a data grid cell (Paid holds Y or N):", 24, 222, 400, 13, 0xFF303840);
  auto* Data = Create<TMemDataSet>(Form);
  Data->FieldDefs()->Add(u"Customer", ftString, 20);
  Data->FieldDefs()->Add(u"Paid", ftString, 1);
  Data->CreateDataSet();
  Data->AppendRecord({Variant(u"Ann"), Variant(u"Y")});
  Data->AppendRecord({Variant(u"Bob"), Variant(u"N")});
  Data->AppendRecord({Variant(u"Cid"), Variant(u"Y")});
  Data->First();
  Data->FieldByName(u"Paid")->SetDisplayWidth(8);
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Data);
  auto* Grid = Create<qv::TqvDataGrid>(Form);
  Grid->SetParent(Form);
  Grid->SetBounds(24, 248, 300, 110);
  Grid->SetDataSource(Source);
  Grid->ApplyStyleLookup();
  // The Paid column's own control, shown over the current record's cell of that column.
  auto* InCell = Create<qv::TqvCheckbox>(Form);
  Grid->ColumnByName(u"Paid")->SetCustomControl(InCell);
  Word Right = vkRight;  // from the Customer cell into the Paid cell
  Char None = 0;
  Grid->KeyDown(Right, None, {});
  InCell->SetValueChecked(u"Y");
  InCell->SetValueUnchecked(u"N");
  InCell->SetBindValue(Data->FieldByName(u"Paid")->AsVariant());

  TBitmap Picture;
  Form->PaintTo(&Picture);
  TClockScheduler::RunUntil([] { return TAnimator::RunningCount() == 0; }, 2000);
  Form->PaintTo(&Picture);
  std::filesystem::path Out = OutDir / "checkbox.png";
  Picture.SaveToFile(S(Out.string()));
  bool Ok = Paid->IsChecked() && !Unpaid->IsChecked() && ReadOnly->IsChecked() && Tapped->IsChecked() &&
            Shipped->GetBindValue() == Variant(u"Y") && InCell->IsChecked() && InCell->ParentGrid() == Grid;
  std::cout << "rendered the check boxes and switches -> " << Out.string() << "\n";
  Form->Free();
  return Ok;
}

}  // namespace

QV_DEMO_SCENE("checkbox", RenderCheckboxDemo);
