// The record view panel in the demo: one order with a text, a number, a date, a Boolean, a memo
// and a lookup field (the city, picked from a cities source), laid out vertically and then
// horizontally, each painted to a PNG (recpanel_vertical.png, recpanel_horizontal.png).
#include <filesystem>
#include <iostream>

#include "DemoCaption.h"
#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindEditors.h"
#include "platform/bind/BindLinks.h"
#include "platform/bind/BindUnit.h"
#include "bind/qvBindEditors.h"
#include "checkbox/qvCheckbox.h"
#include "platform/data/MemDataSet.h"
#include "datetime/qvDateTimePicker.h"
#include "foundation/qvCommon.h"
#include "lookup/qvLookupComboEdit.h"
#include "recpanel/qvRecPanel.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/qvComboEdit.h"
#include "scrollgrid/qvDataGrid.h"
#include "foundation/qvEdit.h"
#include "foundation/qvMemo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Scheduler.h"

using namespace fmx;

namespace {

// Initializes the binding and every editor unit the panel can create, before any control of the
// scene exists; the bind-editors unit comes last.
void InitUnits() {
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
  InitializeUnit(qv::Unit_qvBindEditors());  // the editors' bound members
}

// A 40-high caption bar with a 15-point font and the default 12 left margin.
TText* Caption(TForm* Form, const String& Text) { return demo::AddCaption(Form, Text, 40, 15); }

// Saves the form's picture to Out; true when the picture has a non-zero width.
bool Paint(TForm* Form, const std::filesystem::path& Out) {
  TBitmap Picture;
  // The first paint applies the editors' styles; their trigger animations (the check mark
  // fading in) run to their end before the picture is taken.
  Form->PaintTo(&Picture);
  TClockScheduler::RunUntil([] { return TAnimator::RunningCount() == 0; }, 2000);
  // This second paint replaces the first in the same bitmap, so the saved image shows the
  // animations at their end.
  Form->PaintTo(&Picture);
  Picture.SaveToFile(S(Out.string()));
  return Picture.Width() > 0;
}

bool RenderRecPanelDemo(const std::filesystem::path& OutDir) {
  InitUnits();
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 440, 330);
  TText* Title = Caption(Form, u"Record view panel: vertical");

  auto* Cities = Create<TMemDataSet>(Form);
  Cities->FieldDefs()->Add(u"City", ftString, 24);
  Cities->FieldDefs()->Add(u"ID", ftInteger);
  Cities->CreateDataSet();
  int Id = 1;
  // IDs run Cardiff 1, Aberdeen 2, Bristol 3, Dundee 4, Bath 5; the order's City value 3 is
  // therefore shown as Bristol, which Shown checks.
  for (const char16_t* Name : {u"Cardiff", u"Aberdeen", u"Bristol", u"Dundee", u"Bath"})
    Cities->AppendRecord({Variant(String(Name)), Variant(Id++)});
  Cities->First();
  auto* CitySource = Create<TBindSourceDB>(Form);
  CitySource->SetDataSet(Cities);

  auto* Orders = Create<TMemDataSet>(Form);
  Orders->FieldDefs()->Add(u"Customer", ftString, 30);
  Orders->FieldDefs()->Add(u"Quantity", ftInteger);
  Orders->FieldDefs()->Add(u"Ordered", ftDate);
  Orders->FieldDefs()->Add(u"Paid", ftBoolean);
  Orders->FieldDefs()->Add(u"Note", ftMemo);
  Orders->FieldDefs()->Add(u"City", ftInteger);
  Orders->CreateDataSet();
  // The values follow the field definitions in order; this single record is the one the panel
  // shows.
  Orders->AppendRecord({Variant(String(u"Harbour Tools Ltd")), Variant(12),
                        Variant::FromDateTime(EncodeDate(2026, 3, 14)), Variant(true),
                        Variant(String(u"Deliver to the side gate; ring before noon.")), Variant(3)});
  Orders->First();
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Orders);
  Create<TBindingsList>(Form);

  auto* Panel = Create<qv::TqvRecordViewPanel>(Form);
  Panel->SetParent(Form);
  Panel->SetAlign(TAlignLayout::Client);
  Panel->ApplyStyleLookup();
  Panel->SetDataSource(Source);  // the first pass fills one item per field
  // ColumnByName gives null for a missing field; the two items used below are checked, and the
  // scene frees the form and fails when either is missing.
  qv::TqvRecordViewItem* City = Panel->ColumnByName(u"City");
  qv::TqvRecordViewItem* Customer = Panel->ColumnByName(u"Customer");
  if (!City || !Customer) {
    Form->Free();
    return false;
  }
  Customer->SetWidth(180);
  Panel->ColumnByName(u"Quantity")->SetWidth(60);
  // Turns the City item from its default integer editor into a lookup combo on the cities source,
  // keyed by ID; RecreateControls below rebuilds the controls so the new type, source and widths
  // take effect.
  City->SetControlType(qv::gdctLookupCombo);
  City->ControlAttributes()->LookupCombo()->SetLookupSource(CitySource);
  City->ControlAttributes()->LookupCombo()->SetLookupField(u"ID");
  City->SetWidth(150);
  Panel->RecreateControls();

  // True only when each dynamic control has the expected type and shows the record: the customer's
  // name, the city resolved from key 3 to Bristol, and Paid checked.
  auto Shown = [&] {
    auto* Name = dynamic_cast<qv::TqvEdit*>(Customer->DynamicControl());
    auto* Lookup = dynamic_cast<qv::TqvLookupComboEdit*>(City->DynamicControl());
    auto* Paid = dynamic_cast<qv::TqvCheckbox*>(Panel->ColumnByName(u"Paid")->DynamicControl());
    return Name && Lookup && Paid && Name->Text() == u"Harbour Tools Ltd" && Lookup->Text() == u"Bristol" &&
           Paid->IsChecked();
  };
  bool Ok = Shown();
  const std::filesystem::path Vertical = OutDir / "recpanel_vertical.png";
  // Paint comes before && Ok, so the picture is saved even when the check above failed.
  Ok = Paint(Form, Vertical) && Ok;

  Title->SetText(u"Record view panel: horizontal");
  // Shown runs again after the switch, reading each item's control anew through DynamicControl.
  Panel->SetOrientation(qv::TqvRecordViewPanelOrientation::Horizontal);
  Ok = Shown() && Ok;
  const std::filesystem::path Horizontal = OutDir / "recpanel_horizontal.png";
  Ok = Paint(Form, Horizontal) && Ok;
  std::cout << "rendered the record view panel -> " << Vertical.string() << ", " << Horizontal.string() << " ("
            << Panel->SelectedFields()->Count() << " items" << (Ok ? "" : ", record not shown") << ")\n";
  Form->Free();
  // After the form is freed, FreeReleasedObjects disposes of any objects whose release was
  // deferred.
  TFmxObject::FreeReleasedObjects();
  return Ok;
}

}  // namespace

// Registers this scene under "recpanel".
QV_DEMO_SCENE("recpanel", RenderRecPanelDemo);
