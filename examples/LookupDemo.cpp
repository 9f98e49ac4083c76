// The lookup combo edit in the demo: an order's city picked from a cities lookup source. The
// combo holds Bristol's key, has "Bris" typed into it (completed to "Bristol") and its drop-down
// grid open under it on Bristol's row; the form and the popup's form are painted together to lookup.png.
#include <filesystem>
#include <iostream>

#include "DemoCaption.h"
#include "DemoRegistry.h"
#include "platform/bind/BindDBScope.h"
#include "platform/data/MemDataSet.h"
#include "lookup/qvLookupComboEdit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Platform.h"

using namespace fmx;

namespace {

// Returns true only when the combo's text became "Bristol" and the drop-down opened with a popup
// form; the picture is saved either way.
bool RenderLookupDemo(const std::filesystem::path& OutDir) {
  InitializeUnit(qv::Unit_qvLookupComboEdit());
  // The drop-down grid shows on desktop devices (phones take the lookup dialog).
  TPlatformServicesScope Services;
  auto* Device = Create<TDefaultDeviceBehavior>();
  Device->DeviceClass = TDeviceClass::Desktop;
  TPlatformServices::Current().SetPlatformService(IDeviceBehavior::IID, IPtr<IInterface>(Device));

  auto* Form = Create<TForm>(nullptr);
  Form->SetBounds(0, 0, 420, 330);
  demo::AddCaption(Form, u"Lookup combo: typed \"Bris\", drop-down open");
  auto* Label = Create<TText>(Form);
  Label->SetParent(Form);
  Label->SetBounds(16, 62, 60, 24);
  Label->SetText(u"City");
  Label->TextSettings()->SetHorzAlign(TTextAlign::Leading);

  auto* Cities = Create<TMemDataSet>(Form);
  Cities->FieldDefs()->Add(u"City", ftString, 24);
  Cities->FieldDefs()->Add(u"ID", ftInteger);
  Cities->FieldDefs()->Add(u"Population", ftInteger);
  Cities->CreateDataSet();
  // IDs follow this order (Cardiff 1, Aberdeen 2, Bristol 3, …), so key 3 is Bristol; among the B
  // names only Bristol starts with "Bris", while Brighton drops out at the fourth letter.
  const std::pair<const char16_t*, int> Rows[] = {{u"Cardiff", 362000},    {u"Aberdeen", 198000}, {u"Bristol", 472000},
                                                  {u"Aberystwyth", 19000}, {u"Dundee", 148000},   {u"Bath", 94000},
                                                  {u"Brighton", 277000},   {u"Belfast", 345000}};
  int Id = 1;
  for (auto& [Name, Pop] : Rows) Cities->AppendRecord({Variant(String(Name)), Variant(Id++), Variant(Pop)});
  Cities->First();
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(Cities);

  auto* Combo = Create<qv::TqvLookupComboEdit>(Form);
  Combo->SetParent(Form);
  Combo->SetBounds(80, 60, 220, 26);
  Combo->DropDownColumns()->Add()->SetFieldName(u"City");
  Combo->DropDownColumns()->Add()->SetFieldName(u"Population");
  Combo->DropDownColumns()->GetColumn(0)->SetWidth(120);
  Combo->DropDownColumns()->GetColumn(1)->SetWidth(90);
  // With this format a population of 472000 shows as 472,000.
  Combo->DropDownColumns()->GetColumn(1)->SetDisplayFormat(u"#,##0");
  Combo->SetLookupField(u"ID");
  Combo->SetLookupSource(Source);
  Combo->SetDropDownCount(6);
  Combo->SetLookupValue(u"3");  // Bristol: the drop-down opens on its row
  // Clearing the text after setting the key makes the typed keys build the text from nothing while
  // the key still picks Bristol's row.
  Combo->SetText(String());
  Combo->SetFocus();
  // Each character is fed to KeyDown with key code 0, as a typed character rather than a control
  // key.
  for (Char C : String(u"Bris")) {
    Word K = 0;
    Char Ch = C;
    Combo->KeyDown(K, Ch, {});
  }
  Combo->DropDown();
  TPopup* P = Combo->Popup();
  const bool Ok = Combo->Text() == u"Bristol" && P && P->IsOpen() && P->PopupForm();
  TBitmap Picture;
  Form->PaintTo(&Picture);
  // PopupForm was checked in Ok, so PF is non-null here; when Ok fails the main form is saved
  // without the drop-down.
  if (Ok) {
    TCustomPopupForm* PF = P->PopupForm();
    TBitmap Drop;
    PF->PaintTo(&Drop);
    // The popup form is a window of its own, so its place relative to the main form comes from the
    // two forms' screen positions.
    const float X = static_cast<float>(PF->Left() - Form->Left()), Y = static_cast<float>(PF->Top() - Form->Top());
    // Nothing is drawn unless BeginScene succeeds; the drop-down is copied at its own size, at
    // full opacity.
    if (Picture.Canvas()->BeginScene()) {
      Picture.Canvas()->DrawBitmap(&Drop, {0, 0, static_cast<float>(Drop.Width()), static_cast<float>(Drop.Height())},
                                   {X, Y, X + Drop.Width(), Y + Drop.Height()}, 1);
      Picture.Canvas()->EndScene();
    }
  }
  const std::filesystem::path Out = OutDir / "lookup.png";
  Picture.SaveToFile(S(Out.string()));
  std::cout << "rendered the lookup combo with its drop-down open -> " << Out.string() << " (text "
            << StringToUtf8(Combo->Text()) << ")\n";
  // The popup is closed before the form is freed, and FreeReleasedObjects runs last so that
  // objects released during the scene are disposed before it returns.
  Combo->CloseUp();
  Form->Free();
  TFmxObject::FreeReleasedObjects();
  return Ok;
}

}  // namespace

// Registers this scene under "lookup".
QV_DEMO_SCENE("lookup", RenderLookupDemo);
