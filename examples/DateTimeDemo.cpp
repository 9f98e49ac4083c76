// The date/time edit in the demo: edits in the short and long date formats, a time-only edit, a
// date-time edit in the "c" format and one with its month section selected, painted with the
// built-in style to datetime.png.
#include <filesystem>
#include <iostream>

#include "DemoCaption.h"
#include "DemoRegistry.h"
#include "datetime/qvDateTimePicker.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Platform.h"
#include "platform/ui/PopupPickers.h"

using namespace fmx;

namespace {

// Puts a 150-wide label at x 16, to the left of the edits placed at x 170.
void AddCaption(TFmxObject* Form, float Y, const String& Text) {
  auto* T = Create<TText>(Form);
  T->SetParent(Form);
  T->SetBounds(16, Y, 150, 26);
  T->SetText(Text);
  T->Font()->SetSize(13);
  T->SetColor(0xFF303840);
  T->TextSettings()->SetHorzAlign(TTextAlign::Leading);
}

// Adds the caption, then an edit whose type, format and value are set in that order. An empty
// format is passed for the two date-format edits.
qv::TqvCalendarEdit* AddEdit(TForm* Form, float Y, const String& Caption, qv::TqvDTEditDataType Type,
                             const String& Format, TDateTime Value) {
  AddCaption(Form, Y, Caption);
  auto* E = Create<qv::TqvCalendarEdit>(Form);
  E->SetParent(Form);
  E->SetBounds(170, Y, 250, 26);
  E->SetDataType(Type);
  E->SetDisplayFormat(Format);
  E->SetDateTime(Value);
  return E;
}

bool RenderDateTimeDemo(const std::filesystem::path& OutDir) {
  // The date/time picker unit is initialized before any of its edits are created.
  InitializeUnit(qv::Unit_qvDateTimePicker());
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 440, 300);
  demo::AddCaption(Form, u"Date/time edit: formats and sections", 44, 16, 16);

  // Day + At joins the date and the time of day into one value: 24 Dec 2024, 18:45:30.
  const TDateTime Day = EncodeDate(2024, 12, 24), At = EncodeTime(18, 45, 30, 0);
  AddEdit(Form, 60, u"Short date", qv::qvDTEdtDate, u"", Day);
  auto* Long = AddEdit(Form, 100, u"Long date", qv::qvDTEdtDate, u"", Day);
  // The long date format is switched on after the edit already holds its value.
  Long->SetDateFormat(qv::qvdfLong);
  AddEdit(Form, 140, u"Time only (hh:nn)", qv::qvDTEdtTime, u"hh:nn", At);
  AddEdit(Form, 180, u"Date and time (c)", qv::qvDTEdtDateTime, u"c", Day + At);
  // The month section of a focused edit, chosen by a tap.
  auto* Chosen = AddEdit(Form, 230, u"Month selected", qv::qvDTEdtDateTime, u"dd mmm yyyy hh:nn", Day + At);
  Chosen->SetStyle(qv::qvcbsDropDown);
  Chosen->SetFocus();
  // The style is applied before the tap, whose x is measured from the edit's caret and text
  // widths.
  Chosen->ApplyStyleLookup();
  // The caret x of position 0 plus the width of "24 D" lands inside "Dec" of "24 Dec 2024 18:45".
  // A y of 13 is half the edit's 26-pixel height.
  Chosen->MouseDown(mbLeft, {}, Chosen->GetCaretX(0) + Chosen->CanvasTextWidth(u"24 D"), 13);

  TBitmap Picture;
  Form->PaintTo(&Picture);
  const std::filesystem::path Out = OutDir / "datetime.png";
  Picture.SaveToFile(S(Out.string()));
  // Passes when the tap selected exactly the month text "Dec".
  const bool Ok = Chosen->SelText() == u"Dec";
  std::cout << "rendered the date/time edits -> " << Out.string() << " (selected \"" << StringToUtf8(Chosen->SelText())
            << "\")\n";
  Form->Free();
  return Ok;
}

// A date edit with its drop-down open on the popup date picker: the form and the popup's form
// painted together to datetime-calendar.png.
bool RenderDateTimeCalendarDemo(const std::filesystem::path& OutDir) {
  InitializeUnit(qv::Unit_qvDateTimePicker());
  // The scope holds the services while a popup picker service is registered, so DropDown opens
  // that picker.
  TPlatformServicesScope Services;
  TPlatformServices::Current().SetPlatformService(IFMXPickerService::IID,
                                                  IPtr<IInterface>(Create<TPopupPickerService>()));
  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 320, 280);
  AddCaption(Form, 16, u"Due date");
  auto* E = Create<qv::TqvCalendarEdit>(Form);
  E->SetParent(Form);
  E->SetBounds(100, 16, 200, 26);
  E->SetDateTime(EncodeDate(2024, 12, 24));
  E->SetFocus();
  E->DropDown();
  // The cast yields null for any other picker kind. Ok then needs the picker, its popup and the
  // popup's form.
  auto* Picker = dynamic_cast<TPopupDateTimePicker*>(E->ListPicker());
  bool Ok = Picker && Picker->Popup() && Picker->Popup()->PopupForm();
  TBitmap Picture;
  Form->PaintTo(&Picture);
  if (Ok) {
    TCustomPopupForm* PF = Picker->Popup()->PopupForm();
    TBitmap Calendar;
    PF->PaintTo(&Calendar);
    // The popup form's offset from the main form places the calendar image at the matching spot in
    // Picture.
    const float X = static_cast<float>(PF->Left() - Form->Left()), Y = static_cast<float>(PF->Top() - Form->Top());
    // Drawing happens only between BeginScene and EndScene; if BeginScene fails, the picture is
    // saved without the calendar.
    if (Picture.Canvas()->BeginScene()) {
      Picture.Canvas()->DrawBitmap(&Calendar,
                                   {0, 0, static_cast<float>(Calendar.Width()), static_cast<float>(Calendar.Height())},
                                   {X, Y, X + Calendar.Width(), Y + Calendar.Height()}, 1);
      Picture.Canvas()->EndScene();
    }
  }
  const std::filesystem::path Out = OutDir / "datetime-calendar.png";
  Picture.SaveToFile(S(Out.string()));
  std::cout << "rendered the date edit with its calendar open -> " << Out.string() << "\n";
  // The drop-down is closed before Form is freed, and released objects are freed after it.
  E->CloseUp();
  Form->Free();
  TFmxObject::FreeReleasedObjects();
  return Ok;
}

}  // namespace

QV_DEMO_SCENE("datetime", RenderDateTimeDemo);
QV_DEMO_SCENE("datetimecalendar", RenderDateTimeCalendarDemo);
