// The picker API: date/time and list pickers that a control asks the platform for instead of
// building its own drop-down, made by a factory offered through the platform-services registry
// under IqvFMXPickerService. Also the small picker types the date/time edit and the lookup combo
// edit use.
#pragma once

#include <cstdint>
#include <functional>

#include "rtl/Object.h"
#include "rtl/TypInfo.h"
#include "ui/UITypes.h"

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

}  // namespace qv
