/*
 * A shared wait timer is created on the first qvStartWaitTimer call without a timer and lives
 * until the unit's finalization frees it. Class tests compare names along the whole parent-class
 * chain, and the tree walks follow Parent links up to the form, the focused object or the nearest
 * grid. The cursor, device and pixel-density helpers query platform services. When a service is
 * missing they fall back to fixed answers: the arrow cursor, True for mobile, and 96 pixels per
 * inch.
 */
#include "foundation/qvCommon.h"

#include "platform/rtl/ClassReg.h"
#include "foundation/qvStr.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Platform.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

// --- unit ----------------------------------------------------------------------------------------
namespace {

// FreeAndNil in the finalization sets this back to nil, so a later start creates a new timer.
TqvWaitTimer* GWaitTimer = nullptr;

}  // namespace

// The unit has a finalization routine and no initialization routine.
QV_UNIT(Unit_qvCommon, {&Unit_Graphics}, nullptr, [] { FreeAndNil(GWaitTimer); })

// --- wait timer ----------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TqvWaitTimer)
QV_REGISTER_CLASS_NOPROPS(THackMemo)

TqvWaitTimer::TqvWaitTimer() : TTimer(nullptr) {
  // This default handler is replaced by the OnTimer that qvStartWaitTimer installs, and from then
  // on this timer no longer repaints the indicator.
  OnTimer = [this](TObject* Sender) { DoSyncTimer(Sender); };
}

void TqvWaitTimer::SetAniIndicator(TAniIndicator* Value) { FAniIndicator = Value; }

void TqvWaitTimer::SetControl(TStyledControl* Value) { FControl = Value; }

void TqvWaitTimer::DoSyncTimer(TObject* Sender) {
  // Nothing happens on a tick while no indicator is set.
  if (FAniIndicator) FAniIndicator->Repaint();
}

void TqvWaitTimer::Notification(TComponent* AComponent, TOperation Operation) {
  TTimer::Notification(AComponent, Operation);
}

TqvWaitTimer* WaitTimer() { return GWaitTimer; }

void qvStartWaitTimer(const TNotifyEvent& OnTimer, int32_t Interval, TTimer* Timer) {
  if (!Timer) throw EArgumentNilException(u"qvStartWaitTimer needs a timer");
  Timer->OnTimer = OnTimer;
  // A negative interval becomes 0 before the unsigned cast; for example, -5 gives 0 rather than a
  // huge interval.
  Timer->SetInterval(static_cast<uint32_t>(Interval < 0 ? 0 : Interval));
  Timer->SetEnabled(true);
}

void qvStartWaitTimer(const TNotifyEvent& OnTimer, int32_t Interval) {
  // The timer is created once, without an owner, and reused by every later call.
  if (!GWaitTimer) GWaitTimer = Create<TqvWaitTimer>();
  qvStartWaitTimer(OnTimer, Interval, GWaitTimer);
}

void qvEndWaitTimer(TTimer* Timer) {
  // Called with no argument before any shared timer exists, this does nothing.
  if (!Timer) Timer = GWaitTimer;
  if (Timer) Timer->SetEnabled(false);
}

// --- class tests and tree walks ------------------------------------------------------------------
bool qvIsClass(TClass AClass, const String& Name) {
  // The walk goes from the class through its ancestors, so a class derived from TCustomGrid also
  // matches "TCustomGrid". The walk ends at the class whose Parent is nil.
  for (TClass K = AClass; K; K = K->Parent)
    if (qvEqualStr(K->Name, Name)) return true;
  return false;
}

bool qvIsClass(const TObject* Obj, const String& Name) { return Obj && qvIsClass(Obj->ClassType(), Name); }

bool IsInGrid(const TFmxObject* Control) {
  // Only the direct parent is tested, not the ancestors further up.
  return Control && Control->Parent() && qvIsClass(Control->Parent(), u"TCustomGrid");
}

bool qvIsInGrid(const TFmxObject* Control) {
  return Control && (qvIsClass(Control, u"TCustomGrid") || IsInGrid(Control));
}

TCustomForm* qvGetParentForm(TFmxObject* Obj) {
  // The walk starts at Obj itself, so a form returns itself.
  for (TFmxObject* O = Obj; O; O = O->Parent())
    if (auto* F = dynamic_cast<TCustomForm*>(O)) return F;
  return nullptr;
}

bool qvHaveFocus(TFmxObject* Obj) {
  TCustomForm* Form = qvGetParentForm(Obj);
  if (!Form || !Form->Focused()) return false;
  // The walk goes up from the focused object, so focus on any descendant of Obj counts as focus on
  // Obj.
  for (TFmxObject* O = Form->Focused()->GetObject(); O; O = O->Parent())
    if (O == Obj) return true;
  return false;
}

TFmxObject* qvGetFocusObject(TCommonCustomForm* Form) {
  if (!Form || !Form->Focused()) return nullptr;
  return Form->Focused()->GetObject();
}

namespace {
TStyledControl* ParentOfClass(TFmxObject* Obj, std::initializer_list<const char16_t*> Names) {
  // Obj itself is skipped. Parents that are not styled controls are passed through, and the first
  // parent matching any listed name wins.
  for (TFmxObject* O = Obj ? Obj->Parent() : nullptr; O; O = O->Parent()) {
    auto* Styled = dynamic_cast<TStyledControl*>(O);
    if (!Styled) continue;
    for (const char16_t* N : Names)
      if (qvIsClass(O, N)) return Styled;
  }
  return nullptr;
}
}  // namespace

TStyledControl* qvParentGrid(TFmxObject* Obj) { return ParentOfClass(Obj, {u"TqvDataGrid", u"TqvLayoutGrid"}); }
TStyledControl* qvParentDataGrid(TFmxObject* Obj) { return ParentOfClass(Obj, {u"TqvDataGrid"}); }
TStyledControl* qvParentLayoutGrid(TFmxObject* Obj) { return ParentOfClass(Obj, {u"TqvLayoutGrid"}); }

bool qvVellorinControl(const TObject* Control) {
  return qvIsClass(Control, u"TqvCustomEdit") || qvIsClass(Control, u"TqvSwitch") ||
         qvIsClass(Control, u"TqvCheckbox") || qvIsClass(Control, u"TqvImageControl");
}

TTextSettings* qvGetEffectiveTextSettings(TFmxObject* Obj) {
  // The tests run in order: button, then edit, then memo.
  if (auto* B = dynamic_cast<TButton*>(Obj)) return B->ResultingTextSettings();
  if (auto* E = dynamic_cast<TCustomEdit*>(Obj)) return E->ResultingTextSettings();
  if (auto* M = dynamic_cast<TMemo*>(Obj)) return M->ResultingTextSettings();
  return nullptr;
}

bool qvIsAndroid() { return true; }

bool qvIsMobile() {
  auto& Services = TPlatformServices::Current();
  IPtr<IDeviceBehavior> Behavior;
  // The device-behaviour service is asked first and the device service second. The answer is True
  // when neither service is available.
  if (Services.SupportsPlatformService(Behavior)) return Behavior->GetDeviceClass(nullptr) != TDeviceClass::Desktop;
  IPtr<IFMXDeviceService> Device;
  if (Services.SupportsPlatformService(Device)) return Device->GetDeviceClass() != TDeviceClass::Desktop;
  return true;
}

bool qvUseDelayedValidation() { return true; }

void qvUpdateWindow(TFmxObject* Obj) {}

IControl* qvAdvanceTabFocus(bool Forward, TFmxObject* Root, TFmxObject* Current, int32_t Index) { return nullptr; }

// --- cursor --------------------------------------------------------------------------------------
void qvSetCursor(TCursor Cursor, TFmxObject* Obj) {
  auto& Services = TPlatformServices::Current();
  IPtr<IFMXCursorService> CursorService;
  // The cursor is set even without Obj. The mouse move is sent only when Obj has a form and a
  // mouse service exists.
  if (Services.SupportsPlatformService(CursorService)) CursorService->SetCursor(Cursor);
  if (!Obj) return;
  IPtr<IFMXMouseService> Mouse;
  TCustomForm* Form = qvGetParentForm(Obj);
  if (!Form || !Services.SupportsPlatformService(Mouse)) return;
  // The pointer's screen position becomes form client coordinates, and the move carries no shift
  // keys.
  const TPointF P = Form->ScreenToClient(Mouse->GetMousePos());
  Form->MouseMove(TShiftState{}, P.X, P.Y);
}

TCursor qvGetCursor() {
  IPtr<IFMXCursorService> CursorService;
  if (!TPlatformServices::Current().SupportsPlatformService(CursorService)) return crArrow;
  TCursor C = CursorService->GetCursor();
  // crDefault is reported as crArrow.
  return C == crDefault ? crArrow : C;
}

// --- style overrides -----------------------------------------------------------------------------
TStyledSettings qvOverrideSettingsToStyledSettings(const TqvOverrideStyleSettings* Settings) {
  TStyledSettings R;
  if (!Settings) return R;
  // Each empty or zero value leaves that setting to the style. For example, an empty family, size
  // 12, colour 0 and an empty style give Family, FontColor and Style.
  if (Settings->FontFamily().empty()) R += TStyledSetting::Family;
  if (Settings->FontSize() == 0) R += TStyledSetting::Size;
  if (Settings->FontColor() == 0) R += TStyledSetting::FontColor;
  if (Settings->FontStyle().Empty()) R += TStyledSetting::Style;
  return R;
}

// --- device --------------------------------------------------------------------------------------
int32_t qvGetDevicePixelsPerInch(TCommonCustomForm* Form) {
  // Forms being designed always get 96 without the service being asked.
  if (Form && Form->IsDesigning()) return 96;
  IPtr<IDeviceBehavior> Behavior;
  if (!TPlatformServices::Current().SupportsPlatformService(Behavior)) return 96;
  return Behavior->GetDisplayMetrics(Form).PixelsPerInch;
}

}  // namespace qv
