/*
 * Implements the process-wide registry of platform services and this platform's default services.
 * The registry is a single map from identifier to interface reference, filled with the defaults on
 * first use and again by ResetToDefaults. The default mouse service reads the position that
 * NotifyMousePos stores in a shared static. The other defaults keep their answers in public
 * fields, and some count or record the calls they get.
 */
#include "platform/ui/Platform.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Pickers.h"

namespace fmx {

namespace {
TPointF& LastMousePos() {
  // Shared by NotifyMousePos and TDefaultMouseService; it starts at the origin.
  static TPointF P;
  return P;
}
}  // namespace

void NotifyMousePos(const TPointF& ScreenPos) { LastMousePos() = ScreenPos; }

// --- the registry --------------------------------------------------------------------------------
TPlatformServices& TPlatformServices::Current() {
  static TPlatformServices S;
  return S;
}

TPlatformServices::TPlatformServices() { ResetToDefaults(); }

void TPlatformServices::AddPlatformService(const TGUID& ServiceGUID, const IPtr<IInterface>& Service) {
  // Only the key is checked, so even an entry holding a null reference blocks adding.
  if (FServices.count(ServiceGUID)) throw EListError(u"Duplicates not allowed");
  FServices[ServiceGUID] = Service;
}

void TPlatformServices::RemovePlatformService(const TGUID& ServiceGUID) { FServices.erase(ServiceGUID); }

void TPlatformServices::SetPlatformService(const TGUID& ServiceGUID, const IPtr<IInterface>& Service) {
  // A null service removes the entry, so this call never stores a null.
  if (Service) FServices[ServiceGUID] = Service;
  else FServices.erase(ServiceGUID);
}

bool TPlatformServices::SupportsPlatformService(const TGUID& ServiceGUID) const {
  auto It = FServices.find(ServiceGUID);
  // An entry holding a null reference counts as unsupported.
  return It != FServices.end() && It->second;
}

bool TPlatformServices::SupportsPlatformService(const TGUID& ServiceGUID, IPtr<IInterface>& Service) const {
  Service = GetPlatformService(ServiceGUID);
  return static_cast<bool>(Service);
}

IPtr<IInterface> TPlatformServices::GetPlatformService(const TGUID& ServiceGUID) const {
  auto It = FServices.find(ServiceGUID);
  return It == FServices.end() ? IPtr<IInterface>() : It->second;
}

void TPlatformServices::ResetToDefaults() {
  FServices.clear();
  // The last reported pointer position goes back to the origin along with the services.
  NotifyMousePos({});
  FServices[IFMXMouseService::IID] = IPtr<IInterface>(Create<TDefaultMouseService>());
  FServices[IFMXCursorService::IID] = IPtr<IInterface>(Create<TDefaultCursorService>());
  // One device object answers three interfaces, so a test that changes its fields sees the change
  // through all three identifiers.
  IPtr<IInterface> Device(Create<TDefaultDeviceBehavior>());
  FServices[IDeviceBehavior::IID] = Device;
  FServices[IFMXDeviceService::IID] = Device;
  FServices[IFMXScreenService::IID] = Device;
  FServices[IFMXSystemInformationService::IID] = IPtr<IInterface>(Create<TDefaultSystemInformationService>());
  FServices[IFMXVirtualKeyboardService::IID] = IPtr<IInterface>(Create<TDefaultVirtualKeyboardService>());
  FServices[IFMXLocaleService::IID] = IPtr<IInterface>(Create<TDefaultLocaleService>());
  FServices[IFMXPickerService::IID] = IPtr<IInterface>(Create<TDefaultPickerService>());
  FServices[IFMXDialogService::IID] = IPtr<IInterface>(Create<TDefaultDialogService>());
}

// --- default services ----------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TDefaultMouseService)
QV_REGISTER_CLASS_NOPROPS(TDefaultCursorService)
QV_REGISTER_CLASS_NOPROPS(TDefaultDeviceBehavior)
QV_REGISTER_CLASS_NOPROPS(TDefaultSystemInformationService)
QV_REGISTER_CLASS_NOPROPS(TDefaultVirtualKeyboardService)
QV_REGISTER_CLASS_NOPROPS(TDefaultLocaleService)

TPointF TDefaultMouseService::GetMousePos() { return Fixed ? MousePos : LastMousePos(); }

void TDefaultCursorService::SetCursor(TCursor ACursor) {
  Cursor = ACursor;
  History.push_back(ACursor);
}

void TDefaultDeviceBehavior::SetScreenScale(float Scale) {
  // Scale must be positive. Physical size and pixels per inch follow from it, rounded to the
  // nearest: with the default 1920 x 1080 units, scale 1.5 gives 2880 x 1620 pixels and 144 ppi.
  if (Scale <= 0) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  Metrics.ScreenScale = Scale;
  Metrics.PhysicalScreenSize = {Metrics.LogicalScreenSize.cx * Scale, Metrics.LogicalScreenSize.cy * Scale};
  Metrics.PixelsPerInch = static_cast<int>(96 * Scale + 0.5f);
}

bool TDefaultVirtualKeyboardService::ShowVirtualKeyboard(TFmxObject*) {
  // The call is counted even when no keyboard is available and showing fails.
  ++ShowCount;
  if (!Available) return false;
  State.Include(TVirtualKeyboardState::Visible);
  return true;
}

bool TDefaultVirtualKeyboardService::HideVirtualKeyboard() {
  ++HideCount;
  // The result tells whether the keyboard was visible before this call.
  bool WasVisible = State.Contains(TVirtualKeyboardState::Visible);
  State.Exclude(TVirtualKeyboardState::Visible);
  return WasVisible;
}

void TDefaultVirtualKeyboardService::SetTransientState(bool Value) {
  if (Value) State.Include(TVirtualKeyboardState::Transient);
  else State.Exclude(TVirtualKeyboardState::Transient);
}

}  // namespace fmx
