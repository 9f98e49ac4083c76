// The picker API: date/time and list pickers that a control asks the platform for instead of
// building its own drop-down, made by a factory offered through the platform-services registry
// under IqvFMXPickerService. Also the small picker types the date/time edit and the lookup combo
// edit use.
#pragma once

#include <cstdint>
#include <functional>

#include <vector>

#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Units.h"
#include "platform/ui/UITypes.h"

namespace fmx {
class TControl;
}

namespace qv {

using fmx::String;
using fmx::TCalDayOfWeek;
using fmx::TDateTime;
using fmx::TObject;

// What a date/time picker shows.
enum class TqvPickerShowMode : uint8_t { qvpsmDate, qvpsmTime, qvpsmDateTime };
QV_ENUM(TqvPickerShowMode, u"qvpsmDate", u"qvpsmTime", u"qvpsmDateTime")
inline constexpr auto qvpsmDate = TqvPickerShowMode::qvpsmDate;
inline constexpr auto qvpsmTime = TqvPickerShowMode::qvpsmTime;
inline constexpr auto qvpsmDateTime = TqvPickerShowMode::qvpsmDateTime;

// The calendar settings a date/time edit hands to its picker.
struct TqvCalendarViewOptions {
  TqvPickerShowMode ShowMode = TqvPickerShowMode::qvpsmDate;
  TCalDayOfWeek FirstDayOfWeek = TCalDayOfWeek::dowMonday;
  bool WeekNumbers = false;
  bool TodayDefault = false;
  bool operator==(const TqvCalendarViewOptions&) const = default;
};

// Whether a combo opens its own drop-down (ddkCustom) or the platform's picker (ddkNative).
enum class TqvDropDownKind : uint8_t { ddkCustom, ddkNative };
QV_ENUM(TqvDropDownKind, u"ddkCustom", u"ddkNative")
inline constexpr auto ddkCustom = TqvDropDownKind::ddkCustom;
inline constexpr auto ddkNative = TqvDropDownKind::ddkNative;

// Events of the pickers (sender first).
using TqvOnDateChanged = std::function<void(TObject* Sender, TDateTime ADateTime)>;
using TqvOnValueChanged = std::function<void(TObject* Sender, int32_t AValueIndex)>;
using TOnValueChanged = std::function<void(TObject* Sender, int32_t AValueIndex)>;
using TqvOnClosePicker = std::function<void(TObject* Sender)>;

// The unit: its start-up registers the default picker factory (RegisterPickersService).
fmx::TUnit& Unit_qvPickers();

class TqvPickerFactoryService;
class TqvCustomDateTimePicker;
class TqvCustomListPicker;

// The picker service a control asks the platform for.
class IqvFMXPickerService : public virtual fmx::IInterface {
 public:
  static constexpr const char* IID = "{3B5AC20B-119F-4195-9E63-6A676480DA0D}";
  // A new picker; the caller owns it.
  virtual TqvCustomDateTimePicker* CreateDateTimePicker() = 0;
  virtual TqvCustomListPicker* CreateListPicker() = 0;
  // Hides every live picker of the factory.
  virtual void CloseAllPickers() = 0;
};

// A picker: made by a factory, placed at its Parent control (not owned). A client sets Parent and
// the values, assigns the events, calls Show; Hide or the user's choice closes it. The picker
// holds a counted reference to its factory, so the factory lives at least as long as its pickers.
class TqvCustomPicker : public TObject {
  QV_CLASS(TqvCustomPicker, TObject)
  // Raises EAssertionFailed "APickerService can not be a nil" without a factory.
  explicit TqvCustomPicker(TqvPickerFactoryService* APickerService);
  // Leaves the factory's list of live pickers.
  ~TqvCustomPicker() override;

  // Closes every picker of the factory; pickers that show something replace it.
  virtual void Show();
  virtual void Hide() = 0;
  virtual bool IsShown() { return false; }

  // Null again once the control is freed.
  fmx::TControl* Parent() const { return FParent; }
  void SetParent(fmx::TControl* Value);
  fmx::TNotifyEvent OnShow;
  fmx::TNotifyEvent OnHide;
  TqvPickerFactoryService* PickerService() const { return FPickerService; }

 private:
  TqvPickerFactoryService* FPickerService;
  fmx::IPtr<fmx::IInterface> FServiceRef;
  fmx::TControl* FParent = nullptr;
  // Hears of the parent control being freed (made with the first parent).
  fmx::TOwned<fmx::TFreeWatcher> FParentWatch;
};

class TqvCustomDateTimePicker : public TqvCustomPicker {
  QV_CLASS(TqvCustomDateTimePicker, TqvCustomPicker)
  using TqvCustomPicker::TqvCustomPicker;

  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime Value) { FDate = Value; }
  TCalDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TCalDayOfWeek Value) { FFirstDayOfWeek = Value; }
  bool ShowWeekNumbers() const { return FShowWeekNumbers; }
  void SetShowWeekNumbers(bool Value) { FShowWeekNumbers = Value; }
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool Value) { FTodayDefault = Value; }
  TqvOnDateChanged OnDateChanged;

 private:
  TDateTime FDate = 0;
  TCalDayOfWeek FFirstDayOfWeek = TCalDayOfWeek::dowMonday;
  bool FShowWeekNumbers = false;
  bool FTodayDefault = false;
};

class TqvCustomListPicker : public TqvCustomPicker {
  QV_CLASS(TqvCustomListPicker, TqvCustomPicker)
  explicit TqvCustomListPicker(TqvPickerFactoryService* APickerService);

  // The values shown (owned); SetValues copies the caller's list.
  fmx::TStrings* Values() const { return FValues.Get(); }
  virtual void SetValues(fmx::TStrings* AValues);
  int32_t ItemIndex() const { return FItemIndex; }
  // Stores the index unchecked.
  virtual void SetItemIndex(int32_t AIndex);
  float ItemHeight() const { return FItemHeight; }
  void SetItemHeight(float Value) { FItemHeight = Value; }
  // Rows shown at once; 0: the popup's default.
  int32_t CountVisibleItems() const { return FCountVisibleItems; }
  void SetCountVisibleItems(int32_t Value) { FCountVisibleItems = Value; }
  TOnValueChanged OnValueChanged;

 private:
  fmx::TOwned<fmx::TStrings> FValues;
  int32_t FCountVisibleItems = 0;
  int32_t FItemIndex = 0;
  float FItemHeight = 0;
};

// The factory base: makes pickers through the two abstract hooks and keeps the live ones in a
// list (the pickers are not owned; each takes itself out when freed).
class TqvPickerFactoryService : public fmx::TInterfacedObject, public IqvFMXPickerService {
  QV_CLASS(TqvPickerFactoryService, fmx::TInterfacedObject)
  TqvCustomDateTimePicker* CreateDateTimePicker() override;
  TqvCustomListPicker* CreateListPicker() override;
  // Hide on every live picker, in the order they were made.
  void CloseAllPickers() override;
  const std::vector<TqvCustomPicker*>& Pickers() const { return FPickers; }

 protected:
  friend class TqvCustomPicker;
  virtual TqvCustomDateTimePicker* DoCreateDateTimePicker() = 0;
  virtual TqvCustomListPicker* DoCreateListPicker() = 0;
  // Takes the first occurrence of APicker out of the list; nothing for null.
  virtual void DoPickerRemoving(TqvCustomPicker* APicker);

 private:
  std::vector<TqvCustomPicker*> FPickers;
};

}  // namespace qv
