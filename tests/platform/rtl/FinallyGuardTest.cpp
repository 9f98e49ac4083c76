// The scoped finally action: it runs on every way out of the scope, and an error of its own never
// hides the error that ended the scope.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/rtl/FinallyGuard.h"

using namespace fmx;

namespace {

TEST(Finally, RunsOnceWhenTheScopeEndsNormallyOrByAnException) {
  int Runs = 0;
  {
    TFinally Count([&] { ++Runs; });
    EXPECT_EQ(Runs, 0);
  }
  EXPECT_EQ(Runs, 1);
  EXPECT_THROW(
      {
        TFinally Count([&] { ++Runs; });
        throw std::runtime_error("body");
      },
      std::runtime_error);
  EXPECT_EQ(Runs, 2);
}

TEST(Finally, ActionErrorReachesTheCallerOnlyWhenNoOtherErrorIsInFlight) {
  auto Message = [](auto&& Body) -> std::string {
    try {
      Body();
    } catch (const std::exception& E) {
      return E.what();
    }
    return "none";
  };
  // A normal end: the action's own error goes on.
  EXPECT_EQ(Message([] { TFinally Fail([] { throw std::runtime_error("action"); }); }), "action");
  // An error ends the scope: it goes on, the action's error is dropped, and outer actions run.
  bool OuterRan = false;
  EXPECT_EQ(Message([&] {
              TFinally Outer([&] { OuterRan = true; });
              TFinally Fail([] { throw std::runtime_error("action"); });
              throw std::runtime_error("body");
            }),
            "body");
  EXPECT_TRUE(OuterRan);
  // Inside a handler that is still unwinding another error, a scope of its own ends normally.
  EXPECT_EQ(Message([] {
              try {
                throw std::runtime_error("first");
              } catch (...) {
                TFinally Fail([] { throw std::runtime_error("action"); });
              }
            }),
            "action");
}

}  // namespace
