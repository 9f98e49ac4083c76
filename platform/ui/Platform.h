// Platform services: the registry through which components ask the platform for what a device
// or a person answers (mouse, cursor, device class and display, scrolling behaviour, virtual
// keyboard, locale, pickers, dialogs), keyed by the services' identifiers. The registry starts
// with this platform's own answers (a desktop at scale 1); tests replace single services and
// put the old ones back (TPlatformServicesScope).
#pragma once

#include <map>

#include "platform/rtl/Object.h"
#include "platform/ui/Types.h"
#include "platform/ui/UITypes.h"

namespace fmx {

class TFmxObject;

class TPlatformServices {
 public:
  static TPlatformServices& Current();

  // Raises EListError "Duplicates not allowed" when the identifier has a service already.
  void AddPlatformService(const TGUID& ServiceGUID, const IPtr<IInterface>& Service);
  void RemovePlatformService(const TGUID& ServiceGUID);
  // Replaces (or adds) the service of an identifier.
  void SetPlatformService(const TGUID& ServiceGUID, const IPtr<IInterface>& Service);
  bool SupportsPlatformService(const TGUID& ServiceGUID) const;
  bool SupportsPlatformService(const TGUID& ServiceGUID, IPtr<IInterface>& Service) const;
  // Null when there is none.
  IPtr<IInterface> GetPlatformService(const TGUID& ServiceGUID) const;

  // Typed forms: I names its identifier as I::IID.
  template <class I>
  bool SupportsPlatformService(IPtr<I>& Service) const {
    IPtr<IInterface> S = GetPlatformService(I::IID);
    I* P = S ? dynamic_cast<I*>(S.Get()) : nullptr;
    Service = P;
    return P != nullptr;
  }
  template <class I>
  IPtr<I> GetService() const {
    IPtr<I> S;
    SupportsPlatformService(S);
    return S;
  }

  // Drops every service and registers this platform's defaults again.
  void ResetToDefaults();
  // The whole table (for saving and restoring it).
  const std::map<TGUID, IPtr<IInterface>>& Services() const { return FServices; }
  void RestoreServices(const std::map<TGUID, IPtr<IInterface>>& Saved) { FServices = Saved; }

 private:
  TPlatformServices();
  std::map<TGUID, IPtr<IInterface>> FServices;
};

// Keeps the registry as it is at construction and puts it back at destruction.
class TPlatformServicesScope {
 public:
  TPlatformServicesScope() : FSaved(TPlatformServices::Current().Services()) {}
  ~TPlatformServicesScope() { TPlatformServices::Current().RestoreServices(FSaved); }
  TPlatformServicesScope(const TPlatformServicesScope&) = delete;
  TPlatformServicesScope& operator=(const TPlatformServicesScope&) = delete;

 private:
  std::map<TGUID, IPtr<IInterface>> FSaved;
};

// ---------------------------------------------------------------------------------------------
// Mouse: where the pointer is, in screen coordinates.
class IFMXMouseService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{2370205F-CF27-4DF6-9B1F-5EBC27271D5A}";
  virtual TPointF GetMousePos() = 0;
};

// The framework reports every pointer position it sees here; the default mouse service answers
// the last one.
void NotifyMousePos(const TPointF& ScreenPos);

// Cursor shape.
class IFMXCursorService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{5D359E54-2543-414E-8268-A53292E4FDB4}";
  virtual void SetCursor(TCursor ACursor) = 0;
  virtual TCursor GetCursor() = 0;
};

// ---------------------------------------------------------------------------------------------
// Device class, platform and display.
enum class TDeviceClass {
  Unknown,
  Desktop,
  Phone,
  MediaPlayer,
  Tablet,
  Automotive,
  Industrial,
  Embedded,
  Watch,
  Glasses,
  Elf,
  Dwarf,
  Wizard
};
QV_ENUM(TDeviceClass, u"Unknown", u"Desktop", u"Phone", u"MediaPlayer", u"Tablet", u"Automotive", u"Industrial",
        u"Embedded", u"Watch", u"Glasses", u"Elf", u"Dwarf", u"Wizard")
struct TDeviceInfo {
  using TDeviceClass = fmx::TDeviceClass;
};

enum class TOSPlatform { Windows, OSX, iOS, Android, Linux };
QV_ENUM(TOSPlatform, u"Windows", u"OSX", u"iOS", u"Android", u"Linux")

struct TDeviceDisplayMetrics {
  TSizeF PhysicalScreenSize{1920, 1080};  // device pixels
  TSizeF LogicalScreenSize{1920, 1080};   // logical units
  float AspectRatio = 1;                  // of a pixel
  int PixelsPerInch = 96;
  float ScreenScale = 1;
  float FontScale = 1;
};

// How a device behaves, asked per form (Context).
class IDeviceBehavior : public virtual IInterface {
 public:
  static constexpr const char* IID = "{820055FF-2005-4160-8751-6BCD492C117E}";
  virtual TDeviceClass GetDeviceClass(TObject* Context) = 0;
  virtual TOSPlatform GetOSPlatform(TObject* Context) = 0;
  virtual TDeviceDisplayMetrics GetDisplayMetrics(TObject* Context) = 0;
};

class IFMXDeviceService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{5E6C1DC0-6E2B-4B69-9A4F-2F7D0C3E8A11}";
  virtual String GetModel() = 0;
  virtual TDeviceClass GetDeviceClass() = 0;
};

// The screen: its size in logical units and the scale from logical units to pixels.
class IFMXScreenService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{7C4B8E2A-3D1F-4E6B-8A9C-0B2D4F6E8A10}";
  virtual TPointF GetScreenSize() = 0;
  virtual float GetScreenScale() = 0;
};

// ---------------------------------------------------------------------------------------------
// System information: scrolling behaviours and sizes the platform's controls follow.
enum class TScrollingBehaviour { BoundsAnimation, Animation, TouchTracking, AutoShowing };
QV_ENUM(TScrollingBehaviour, u"BoundsAnimation", u"Animation", u"TouchTracking", u"AutoShowing")
using TScrollingBehaviours = TSet<TScrollingBehaviour, 8>;

class IFMXSystemInformationService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{2E01A60B-E297-4AC0-AA24-C5F52ED0C6F5}";
  virtual TScrollingBehaviours GetScrollingBehaviour() = 0;
  virtual float GetMinScrollThumbSize() = 0;
  virtual int GetCaretWidth() = 0;
  virtual int GetMenuShowDelay() = 0;
};

// ---------------------------------------------------------------------------------------------
// The on-screen keyboard.
enum class TVirtualKeyboardState { AutoShow, Visible, Error, Transient };
QV_ENUM(TVirtualKeyboardState, u"AutoShow", u"Visible", u"Error", u"Transient")
using TVirtualKeyboardStates = TSet<TVirtualKeyboardState, 8>;

class IFMXVirtualKeyboardService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{BB6F6668-C582-42E4-A766-863C1B9139D2}";
  virtual bool ShowVirtualKeyboard(TFmxObject* AControl) = 0;
  virtual bool HideVirtualKeyboard() = 0;
  virtual TVirtualKeyboardStates GetVirtualKeyboardState() = 0;
  virtual void SetTransientState(bool Value) = 0;
};

// ---------------------------------------------------------------------------------------------
// The locale: language and the first day of the week as a digit, '0' Monday .. '6' Sunday.
class IFMXLocaleService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{311A40D4-3D5B-40CC-A201-78465760B25E}";
  virtual String GetCurrentLangID() = 0;
  virtual String GetLocaleFirstDayOfWeek() = 0;
};

// ---------------------------------------------------------------------------------------------
// The caret of a text control, asked of the control itself (not a registry service).
class ICaret : public virtual IInterface {
 public:
  static constexpr const char* IID = "{F4EFFFB8-E83C-421D-B123-C370FB7BCCC7}";
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;
};

// ---------------------------------------------------------------------------------------------
// The services this platform registers, with their state public so that a test can make one in
// the state it needs and install it (SetPlatformService). Each records what it is asked to do.
class TDefaultMouseService : public TInterfacedObject, public IFMXMouseService {
  QV_CLASS(TDefaultMouseService, TInterfacedObject)
  // Without Fixed the service answers the last position the framework reported.
  bool Fixed = false;
  TPointF MousePos;
  TPointF GetMousePos() override;
};

class TDefaultCursorService : public TInterfacedObject, public IFMXCursorService {
  QV_CLASS(TDefaultCursorService, TInterfacedObject)
  TCursor Cursor = crDefault;
  std::vector<TCursor> History;  // every cursor set, in order
  void SetCursor(TCursor ACursor) override;
  TCursor GetCursor() override { return Cursor; }
};

class TDefaultDeviceBehavior : public TInterfacedObject,
                               public IDeviceBehavior,
                               public IFMXDeviceService,
                               public IFMXScreenService {
  QV_CLASS(TDefaultDeviceBehavior, TInterfacedObject)
  // The product runs on Android phones; tests install other classes.
  TDeviceClass DeviceClass = TDeviceClass::Phone;
  TOSPlatform OSPlatform = TOSPlatform::Android;
  TDeviceDisplayMetrics Metrics;
  String Model = u"Phone";
  // Sets the scale and the sizes that follow from it.
  void SetScreenScale(float Scale);
  TDeviceClass GetDeviceClass(TObject* Context) override { return DeviceClass; }
  TOSPlatform GetOSPlatform(TObject* Context) override { return OSPlatform; }
  TDeviceDisplayMetrics GetDisplayMetrics(TObject* Context) override { return Metrics; }
  String GetModel() override { return Model; }
  TDeviceClass GetDeviceClass() override { return DeviceClass; }
  TPointF GetScreenSize() override { return {Metrics.LogicalScreenSize.cx, Metrics.LogicalScreenSize.cy}; }
  float GetScreenScale() override { return Metrics.ScreenScale; }
};

class TDefaultSystemInformationService : public TInterfacedObject, public IFMXSystemInformationService {
  QV_CLASS(TDefaultSystemInformationService, TInterfacedObject)
  // A phone scrolls with animation, bounces at the bounds, tracks touches and shows its bars
  // while scrolling.
  TScrollingBehaviours ScrollingBehaviours{TScrollingBehaviour::BoundsAnimation, TScrollingBehaviour::Animation,
                                           TScrollingBehaviour::TouchTracking, TScrollingBehaviour::AutoShowing};
  float MinScrollThumbSize = 15;
  int CaretWidth = 1;
  int MenuShowDelay = 150;
  TScrollingBehaviours GetScrollingBehaviour() override { return ScrollingBehaviours; }
  float GetMinScrollThumbSize() override { return MinScrollThumbSize; }
  int GetCaretWidth() override { return CaretWidth; }
  int GetMenuShowDelay() override { return MenuShowDelay; }
};

class TDefaultVirtualKeyboardService : public TInterfacedObject, public IFMXVirtualKeyboardService {
  QV_CLASS(TDefaultVirtualKeyboardService, TInterfacedObject)
  TVirtualKeyboardStates State;
  int ShowCount = 0;
  int HideCount = 0;
  // The product's phones have an on-screen keyboard; a test of a device without one clears it
  // (showing then fails).
  bool Available = true;
  bool ShowVirtualKeyboard(TFmxObject* AControl) override;
  bool HideVirtualKeyboard() override;
  TVirtualKeyboardStates GetVirtualKeyboardState() override { return State; }
  void SetTransientState(bool Value) override;
};

class TDefaultLocaleService : public TInterfacedObject, public IFMXLocaleService {
  QV_CLASS(TDefaultLocaleService, TInterfacedObject)
  String LangID = u"en";
  String FirstDayOfWeek = u"6";  // Sunday, as in the default (US English) format settings
  String GetCurrentLangID() override { return LangID; }
  String GetLocaleFirstDayOfWeek() override { return FirstDayOfWeek; }
};

}  // namespace fmx
