// The platform's picker service: date/time and list pickers that a control asks the platform
// for instead of building its own drop-down. The default service of this platform makes pickers
// without a window of their own: they keep their state (shown, date, values) and take a choice
// through Choose, as a person's tap would; tests drive them that way.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/ui/UITypes.h"

namespace fmx {

class TFmxObject;
class TPickerFactoryService;
class TCustomDateTimePicker;
class TCustomListPicker;

enum class TDatePickerShowMode { Date, Time, DateTime };
QV_ENUM(TDatePickerShowMode, u"Date", u"Time", u"DateTime")

using TOnDateChanged = std::function<void(TObject* Sender, TDateTime ADateTime)>;
using TOnValueChanged = std::function<void(TObject* Sender, int AValueIndex)>;

class IFMXPickerService : public virtual IInterface {
 public:
  static constexpr const char* IID = "{9EF5A5F4-1A6E-4B5F-8D3C-6A8E2B1C4D70}";
  virtual TCustomDateTimePicker* CreateDateTimePicker() = 0;
  virtual TCustomListPicker* CreateListPicker() = 0;
  // Hides every picker of the service that is shown.
  virtual void CloseAllPickers() = 0;
};

// A picker belongs to the control it is placed at (Parent, not owned) and to the service that
// made it; the caller frees it.
class TCustomPicker : public TObject {
  QV_CLASS(TCustomPicker, TObject)
  // Raises EArgumentNilException when APickerService is null.
  explicit TCustomPicker(TPickerFactoryService* APickerService);
  ~TCustomPicker() override;

  // Closes the other pickers of the service, then shows this one (OnShow).
  virtual void Show();
  // Hides it when shown (OnHide).
  virtual void Hide();
  virtual bool IsShown() const { return FShown; }

  TFmxObject* Parent = nullptr;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TPickerFactoryService* PickerService() const { return FPickerService; }

 protected:
  virtual void DoShow();
  virtual void DoHide();

 private:
  TPickerFactoryService* FPickerService;
  IPtr<IInterface> FServiceRef;  // keeps the service alive as long as its pickers
  bool FShown = false;
};

class TCustomDateTimePicker : public TCustomPicker {
  QV_CLASS(TCustomDateTimePicker, TCustomPicker)
  using TCustomPicker::TCustomPicker;
  TDateTime Date = 0;
  TDateTime MinDate = 0;  // 0: no limit
  TDateTime MaxDate = 0;  // 0: no limit
  TDatePickerShowMode ShowMode = TDatePickerShowMode::Date;
  TCalDayOfWeek FirstDayOfWeek = TCalDayOfWeek::dowLocaleDefault;
  bool ShowWeekNumbers = false;
  bool TodayDefault = false;
  TOnDateChanged OnDateChanged;

  // A person picks ADateTime: it is kept within MinDate .. MaxDate, becomes Date, OnDateChanged
  // reports it and the picker closes. Only while shown.
  virtual void Choose(TDateTime ADateTime);

 protected:
  virtual void DoDateChanged(TDateTime ADateTime);
};

class TCustomListPicker : public TCustomPicker {
  QV_CLASS(TCustomListPicker, TCustomPicker)
  using TCustomPicker::TCustomPicker;
  std::vector<String> Values;
  int ItemIndex = -1;
  int CountVisibleItems = 0;
  float ItemHeight = 0;
  TOnValueChanged OnValueChanged;

  // A person picks the value at AIndex (ignored outside Values): it becomes ItemIndex,
  // OnValueChanged reports it and the picker closes. Only while shown.
  virtual void Choose(int AIndex);

 protected:
  virtual void DoItemChanged(int AItemIndex);
};

// The factory: keeps a list of the live pickers it made.
class TPickerFactoryService : public TInterfacedObject, public IFMXPickerService {
  QV_CLASS(TPickerFactoryService, TInterfacedObject)
  TCustomDateTimePicker* CreateDateTimePicker() override;
  TCustomListPicker* CreateListPicker() override;
  void CloseAllPickers() override;
  const std::vector<TCustomPicker*>& Pickers() const { return FPickers; }
  // How many pickers were shown so far (tests).
  int ShowCount = 0;

 protected:
  virtual TCustomDateTimePicker* DoCreateDateTimePicker() = 0;
  virtual TCustomListPicker* DoCreateListPicker() = 0;

 private:
  friend class TCustomPicker;
  void DoPickerRemoving(TCustomPicker* APicker);
  std::vector<TCustomPicker*> FPickers;
};

// This platform's service: pickers of the classes above.
class TDefaultPickerService : public TPickerFactoryService {
  QV_CLASS(TDefaultPickerService, TPickerFactoryService)

 protected:
  TCustomDateTimePicker* DoCreateDateTimePicker() override;
  TCustomListPicker* DoCreateListPicker() override;
};

}  // namespace fmx
