// The pickers in the demo: a form with two edits; the default list picker is open under the
// first (20 values, 8 rows, the current value scrolled into view) and the default calendar
// picker under the second. Popups open in forms of their own, so each open popup's form is
// painted and laid over the main form's picture where it stands on the screen.
#include <filesystem>
#include <iostream>
#include <string>

#include "DemoCaption.h"
#include "DemoRegistry.h"
#include "pickers/qvPickersDefault.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Platform.h"

using namespace fmx;

namespace {

TText* AddLabel(TFmxObject* Parent, const String& Text, float X, float Y, float W) {
  auto* T = Create<TText>(Parent);
  T->SetParent(Parent);
  T->SetBounds(X, Y, W, 20);
  T->SetText(Text);
  T->Font()->SetSize(12);
  T->SetColor(0xFF404850);
  T->TextSettings()->SetHorzAlign(TTextAlign::Leading);
  return T;
}

// Paints Popup's form over Picture, at its place relative to Form.
void LayOver(TBitmap& Picture, TForm* Form, TPopup* Popup) {
  TCustomPopupForm* PF = Popup->PopupForm();
  if (!PF) return;
  TBitmap Part;
  PF->PaintTo(&Part);
  TRectF R = PF->ScreenRect();
  float X = R.Left - static_cast<float>(Form->Left()), Y = R.Top - static_cast<float>(Form->Top());
  TCanvas* C = Picture.Canvas();
  C->BeginScene();
  C->DrawBitmap(&Part, {0, 0, static_cast<float>(Part.Width()), static_cast<float>(Part.Height())},
                {X, Y, X + Part.Width(), Y + Part.Height()}, 1);
  C->EndScene();
}

bool RenderPickersDemo(const std::filesystem::path& OutDir) {
  InitializeUnit(qv::Unit_qvPickers());
  auto Service = TPlatformServices::Current().GetService<qv::IqvFMXPickerService>();
  if (!Service) return false;

  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 520, 320);
  demo::AddCaption(Form, u"Pickers: a list and a calendar from the picker service");

  AddLabel(Form, u"Colour (list picker)", 20, 56, 220);
  auto* ListEdit = Create<TEdit>(Form);
  ListEdit->SetParent(Form);
  ListEdit->SetBounds(20, 78, 220, 30);
  AddLabel(Form, u"Date (calendar picker)", 280, 56, 220);
  auto* DateEdit = Create<TEdit>(Form);
  DateEdit->SetParent(Form);
  DateEdit->SetBounds(280, 78, 200, 30);

  const char* Colours[] = {"Amber", "Azure", "Beige", "Black", "Blue",   "Bronze", "Brown", "Coral", "Cream", "Crimson",
                           "Cyan",  "Gold",  "Green", "Grey",  "Indigo", "Ivory",  "Jade",  "Khaki", "Lemon", "Lilac"};
  auto* Values = Create<TStringList>();
  for (const char* C : Colours) Values->Add(S(C));
  auto* List = Service->CreateListPicker();
  List->SetValues(Values);
  Values->Free();
  List->SetItemIndex(12);
  List->SetCountVisibleItems(8);
  List->SetParent(ListEdit);
  List->OnValueChanged = [ListEdit, List](TObject*, int32_t I) { ListEdit->SetText(List->Values()->Strings(I)); };
  ListEdit->SetText(List->Values()->Strings(12));
  List->Show();

  auto* Calendar = Service->CreateDateTimePicker();
  const TDateTime Day = EncodeDate(2026, 12, 14);
  Calendar->SetDate(Day);
  Calendar->SetFirstDayOfWeek(dowMonday);
  Calendar->SetParent(DateEdit);
  DateEdit->SetText(u"2026-12-14");
  Calendar->Show();

  auto* ListPopup = dynamic_cast<qv::TDefaultListPicker*>(List)->Popup();
  auto* CalendarPopup = dynamic_cast<qv::TqvDefaultDateTimePicker*>(Calendar)->Popup();
  bool Ok = List->IsShown() && Calendar->IsShown() && ListPopup->FirstVisibleItem() <= 12 &&
            ListPopup->LastVisibleItem() >= 12;

  TBitmap Picture;
  Form->PaintTo(&Picture);
  LayOver(Picture, Form, ListPopup);
  LayOver(Picture, Form, CalendarPopup);
  std::filesystem::path Out = OutDir / "pickers.png";
  Picture.SaveToFile(S(Out.string()));
  std::cout << "rendered the pickers -> " << Out.string() << " (rows " << ListPopup->FirstVisibleItem() << " .. "
            << ListPopup->LastVisibleItem() << ")\n";

  List->Free();
  Calendar->Free();
  Form->Free();
  Application->ProcessMessages();
  return Ok;
}

}  // namespace

QV_DEMO_SCENE("pickers", RenderPickersDemo);
