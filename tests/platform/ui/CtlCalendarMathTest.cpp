// Calendar date arithmetic: day numbers, month grids and ISO week numbers.
#include <gtest/gtest.h>

#include "platform/ui/CalendarMath.h"

using namespace fmx;
using namespace fmx::CalendarMath;

TEST(CalendarMath, DayNumbersMatchThePlatformEpoch) {
  EXPECT_EQ(EncodeDay(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDay(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDay(2025, 1, 1), 45658);
  int Y, M, D;
  DecodeDay(45658, Y, M, D);
  EXPECT_EQ((std::tuple{Y, M, D}), (std::tuple{2025, 1, 1}));
  DecodeDay(-1, Y, M, D);
  EXPECT_EQ((std::tuple{Y, M, D}), (std::tuple{1899, 12, 29}));
  EXPECT_THROW(EncodeDay(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDay(0, 1, 1), EConvertError);
  int32_t R = 0;
  EXPECT_TRUE(TryEncodeDay(2024, 2, 29, R));
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

TEST(CalendarMath, WeekdaysAndIsoWeeks) {
  EXPECT_EQ(WeekdayMonday0(0), 5);                       // 30 Dec 1899 was a Saturday
  EXPECT_EQ(WeekdayMonday0(EncodeDay(2024, 3, 5)), 1);   // a Tuesday
  EXPECT_EQ(IsoWeekOfYear(EncodeDay(2021, 1, 3)), 53);   // belongs to the last week of 2020
  EXPECT_EQ(IsoWeekOfYear(EncodeDay(2024, 12, 30)), 1);  // already week 1 of 2025
  EXPECT_EQ(IsoWeekOfYear(EncodeDay(2024, 6, 15)), 24);
}

TEST(CalendarMath, GridStartsOnTheChosenWeekday) {
  // 1 Mar 2024 was a Friday.
  EXPECT_EQ(FirstGridDay(2024, 3, 0), EncodeDay(2024, 2, 26));  // Monday before
  EXPECT_EQ(FirstGridDay(2024, 3, 6), EncodeDay(2024, 2, 25));  // Sunday before
  EXPECT_EQ(FirstGridDay(2024, 3, 4), EncodeDay(2024, 3, 1));   // starts on the 1st itself
}

TEST(CalendarMath, AddMonthsKeepsOrClampsTheDay) {
  EXPECT_EQ(AddMonths(EncodeDay(2024, 1, 31), 1), EncodeDay(2024, 2, 29));
  EXPECT_EQ(AddMonths(EncodeDay(2024, 3, 15), -3), EncodeDay(2023, 12, 15));
  EXPECT_EQ(AddMonths(EncodeDay(2024, 12, 31), 14), EncodeDay(2026, 2, 28));
}
