// The runtime's core: unit start-up and shut-down, exceptions with the platform's names and
// texts, and sets over enumerations.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Units.h"

using namespace fmx;

namespace units {

// Shared record of each unit's start-up and shut-down text, in call order; each test clears it
// right before the steps it checks, because unit state outlives a single test.
std::vector<std::string> Log;
// When true, Unit_Top's initializer throws before logging anything; the test sets it back to false
// right after the throw so that the next start of Top succeeds.
bool FailTop = false;

// Three units form a chain: Middle lists Base, and Top lists Middle and Base. Starting Top must
// therefore run Base, then Middle, then Top, and Base must run once even though Top reaches it
// twice.
QV_UNIT(
    Unit_Base, {}, [] { Log.push_back("init base"); }, [] { Log.push_back("fini base"); })
QV_UNIT(
    Unit_Middle, {&Unit_Base}, [] { Log.push_back("init middle"); }, [] { Log.push_back("fini middle"); })
QV_UNIT(
    Unit_Top, {&Unit_Middle, &Unit_Base},
    [] {
      // Throwing before the push_back means a failed start leaves no "init top" line in Log.
      if (FailTop) throw EInvalidOperation(u"cannot start");
      Log.push_back("init top");
    },
    [] { Log.push_back("fini top"); })

}  // namespace units

TEST(SystemCore, UnitsStartOnceInDependencyOrderAndStopInReverse) {
  using namespace units;
  // Stopping every unit first means no earlier test or global environment leaves these units
  // started; otherwise InitializeUnit would skip their initializers and Log would come out short.
  FinalizeUnits();
  Log.clear();
  // Starting Top twice and then Middle again adds no lines, because units already started are
  // skipped; InitCount staying at 1 confirms this.
  InitializeUnit(Unit_Top());
  InitializeUnit(Unit_Top());
  InitializeUnit(Unit_Middle());
  EXPECT_EQ(Log, (std::vector<std::string>{"init base", "init middle", "init top"}));
  EXPECT_TRUE(IsUnitInitialized(Unit_Base()));
  EXPECT_EQ(Unit_Top().InitCount, 1);
  Log.clear();
  // Finalization runs in the reverse of start order (top, middle, base) and brings each InitCount
  // back to 0.
  FinalizeUnits();
  EXPECT_EQ(Log, (std::vector<std::string>{"fini top", "fini middle", "fini base"}));
  EXPECT_FALSE(IsUnitInitialized(Unit_Top()));
  EXPECT_EQ(Unit_Base().InitCount, 0);

  // Started again after a reset, the units run their initialization again.
  Log.clear();
  // Middle pulls in only what it lists, so Base and Middle start again and Top stays stopped.
  InitializeUnit(Unit_Middle());
  EXPECT_EQ(Log, (std::vector<std::string>{"init base", "init middle"}));
  FinalizeUnits();
}

TEST(SystemCore, AUnitThatFailsToStartIsNotFinalizedAndCanStartLater) {
  using namespace units;
  FinalizeUnits();
  Log.clear();
  FailTop = true;
  // The EInvalidOperation thrown by Top's initializer passes out of InitializeUnit unchanged.
  EXPECT_THROW(InitializeUnit(Unit_Top()), EInvalidOperation);
  FailTop = false;
  // A unit whose initializer threw is not marked as started, so FinalizeUnits will not run its
  // finalizer.
  EXPECT_FALSE(IsUnitInitialized(Unit_Top()));
  EXPECT_TRUE(IsUnitInitialized(Unit_Middle()));  // what it uses stays started
  // The failed attempt did not count, so this start runs Top's initializer again, and this time it
  // succeeds.
  InitializeUnit(Unit_Top());
  EXPECT_TRUE(IsUnitInitialized(Unit_Top()));
  Log.clear();
  FinalizeUnits();
  // Each unit is finalized once; Top is included because its second start succeeded.
  EXPECT_EQ(Log, (std::vector<std::string>{"fini top", "fini middle", "fini base"}));
}

TEST(SystemCore, ExceptionsCarryThePlatformsNamesChainsAndTexts) {
  struct TCase {
    std::function<void()> Raise;
    const char* Class;
    std::vector<const char*> Ancestors;
    // The expected Message() text; what() must return the same text as UTF-8.
    const char16_t* Message;
  } Cases[] = {
      {[] { Abort(); }, "EAbort", {"Exception"}, u"Operation aborted"},
      {[] { Assert(false); }, "EAssertionFailed", {"Exception"}, u"Assertion failure"},
      {[] { Assert(false, u"Grid too large"); }, "EAssertionFailed", {"Exception"}, u"Grid too large"},
      {[] { StrToInt(u"abc"); }, "EConvertError", {"Exception"}, u"'abc' is not a valid integer value"},
      {[] { throw ERangeError(SysConst::SRangeError); },
       "ERangeError",
       {"EIntError", "EExternal", "Exception"},
       u"Range check error"},
      {[] { throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange); },
       "EArgumentOutOfRangeException",
       {"EArgumentException", "Exception"},
       u"Argument out of range"},
      {[] { throw EReadError(u"x"); }, "EReadError", {"EFilerError", "EStreamError", "Exception"}, u"x"},
      {[] { throw EListError(SysConst::SListIndexError, {u"5"}); },
       "EListError",
       {"Exception"},
       u"List index out of bounds (5)"},
  };
  // Each Raise must throw something derived from Exception; if it returns instead, ADD_FAILURE
  // records the case and the loop goes on to the next one.
  for (const auto& C : Cases) {
    try {
      C.Raise();
      ADD_FAILURE() << "no exception for " << C.Class;
    } catch (const Exception& E) {
      EXPECT_STREQ(E.ClassName(), C.Class);
      // InheritsFrom is true for the class's own name as well as for its ancestors.
      EXPECT_TRUE(E.InheritsFrom(C.Class));
      for (const char* A : C.Ancestors) EXPECT_TRUE(E.InheritsFrom(A)) << C.Class << " from " << A;
      // A negative check: none of these classes claims to descend from EVariantError.
      EXPECT_FALSE(E.InheritsFrom("EVariantError")) << C.Class;
      EXPECT_EQ(E.Message(), C.Message) << C.Class;
      EXPECT_EQ(std::string(E.what()), StringToUtf8(C.Message));
    }
  }
  // The non-ASCII character in this message must come out of what() in its multi-byte UTF-8 form.
  Exception E(u"caf\u00e9");
  EXPECT_STREQ(E.what(), "caf\xC3\xA9");  // UTF-8 for what()
  // SetMessage must also refresh what(), not leave the text built at construction.
  E.SetMessage(u"new");
  EXPECT_STREQ(E.what(), "new");
}

namespace {
// The seven enumerators have ordinals 0 to 6, and these are the bit positions ToBits uses, with
// Mon as bit 0.
enum class TDay { Mon, Tue, Wed, Thu, Fri, Sat, Sun };
using TDays = TSet<TDay>;
}  // namespace

// On sets, + is union, - is difference, * is intersection, and <= and >= test subset and superset.
TEST(SystemCore, SetsCombineCompareAndConvertToBits) {
  const TDays Week{TDay::Mon, TDay::Tue, TDay::Wed, TDay::Thu, TDay::Fri};
  const TDays Odd{TDay::Mon, TDay::Wed, TDay::Fri, TDay::Sun};
  EXPECT_EQ(Week + Odd, (TDays{TDay::Mon, TDay::Tue, TDay::Wed, TDay::Thu, TDay::Fri, TDay::Sun}));
  EXPECT_EQ(Week - Odd, (TDays{TDay::Tue, TDay::Thu}));
  EXPECT_EQ(Week * Odd, (TDays{TDay::Mon, TDay::Wed, TDay::Fri}));
  // + and - also take a single enumerator and apply left to right: add Sat, then remove Mon.
  EXPECT_EQ(Week + TDay::Sat - TDay::Mon, (TDays{TDay::Tue, TDay::Wed, TDay::Thu, TDay::Fri, TDay::Sat}));
  EXPECT_TRUE((TDays{TDay::Tue}) <= Week);
  // Odd is not a subset of Week because Sun is missing from Week.
  EXPECT_FALSE(Odd <= Week);
  // Every set contains the empty set.
  EXPECT_TRUE(Week >= TDays{});
  EXPECT_TRUE(Week.Contains(TDay::Fri));
  EXPECT_FALSE(Week.Contains(TDay::Sun));
  EXPECT_EQ(Week.Count(), 5u);
  EXPECT_TRUE(TDays{}.IsEmpty());
  // Mon, Wed, Fri and Sun are ordinals 0, 2, 4 and 6, so the bits give 1 + 4 + 16 + 64 = 85, which
  // is 0b1010101.
  EXPECT_EQ(Odd.ToBits(), 0b1010101u);
  // FromBits undoes ToBits.
  EXPECT_EQ(TDays::FromBits(Odd.ToBits()), Odd);
  TDays D;
  D += TDay::Sat;
  D += Odd;
  D -= TDays{TDay::Mon};
  // Traced: {Sat} plus Odd gives {Mon, Wed, Fri, Sat, Sun}; removing Mon gives {Wed, Fri, Sat,
  // Sun}; intersecting with Odd drops Sat.
  D *= Odd;
  EXPECT_EQ(D, (TDays{TDay::Wed, TDay::Fri, TDay::Sun}));
}
