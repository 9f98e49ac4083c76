// The picker API: the factory's list of live pickers, closing them, the counted reference that
// keeps a factory alive, the copied values, the assertions, and the registration at start-up.
#include <gtest/gtest.h>

#include <vector>

#include "PickersTest.h"
#include "platform/rtl/ClassReg.h"
#include "platform/ui/Platform.h"
#include "platform/ui/UIUnits.h"

namespace pickertest {

using namespace qv;
using fmx::IPtr;

namespace {

// Pickers that record their Hide calls in a log shared with their factory.
struct TLog {
  // Hidden keeps Hide calls in the order they were made. FactoryGone is set by the factory's
  // destructor.
  std::vector<TqvCustomPicker*> Hidden;
  bool FactoryGone = false;
};

// Hide only logs the call; nothing is ever really shown.
class TRecordingListPicker : public TqvCustomListPicker {
 public:
  TRecordingListPicker(TqvPickerFactoryService* F, TLog* L) : TqvCustomListPicker(F), Log(L) {}
  void Hide() override { Log->Hidden.push_back(this); }
  TLog* Log;
};

class TRecordingDateTimePicker : public TqvCustomDateTimePicker {
 public:
  TRecordingDateTimePicker(TqvPickerFactoryService* F, TLog* L) : TqvCustomDateTimePicker(F), Log(L) {}
  void Hide() override { Log->Hidden.push_back(this); }
  TLog* Log;
};

// The factory's CreateListPicker and CreateDateTimePicker return what these overrides make, as the
// logged pointers show.
class TRecordingFactory : public TqvPickerFactoryService {
 public:
  explicit TRecordingFactory(TLog* L) : Log(L) {}
  // The flag lets tests see exactly when the last counted reference to the factory goes.
  ~TRecordingFactory() override { Log->FactoryGone = true; }
  TLog* Log;

 protected:
  TqvCustomDateTimePicker* DoCreateDateTimePicker() override {
    return fmx::Create<TRecordingDateTimePicker>(this, Log);
  }
  TqvCustomListPicker* DoCreateListPicker() override { return fmx::Create<TRecordingListPicker>(this, Log); }
};

// The IPtr holds the counted reference that keeps the factory alive.
IPtr<IqvFMXPickerService> MakeFactory(TLog& Log) {
  return IPtr<IqvFMXPickerService>(fmx::Create<TRecordingFactory>(&Log));
}

}  // namespace

// A factory with no pickers hides nothing. After that, every live picker is hidden in creation
// order, whatever its kind.
TEST(PickerFactory, CloseAllPickersHidesEachLivePickerOnceInCreationOrder) {
  TLog Log;
  IPtr<IqvFMXPickerService> F = MakeFactory(Log);
  F->CloseAllPickers();
  EXPECT_TRUE(Log.Hidden.empty());

  TqvCustomPicker* A = F->CreateListPicker();
  TqvCustomPicker* B = F->CreateDateTimePicker();
  TqvCustomPicker* C = F->CreateListPicker();
  F->CloseAllPickers();
  EXPECT_EQ(Log.Hidden, (std::vector<TqvCustomPicker*>{A, B, C}));

  // A freed picker leaves the list: the next close does not reach it.
  B->Free();
  Log.Hidden.clear();
  F->CloseAllPickers();
  EXPECT_EQ(Log.Hidden, (std::vector<TqvCustomPicker*>{A, C}));
  A->Free();
  C->Free();
  EXPECT_TRUE(dynamic_cast<TqvPickerFactoryService*>(F.Get())->Pickers().empty());
}

// The recording date-time picker keeps the base Show. That Show closes every picker of the
// factory, B itself included, and leaves them unshown.
TEST(PickerFactory, BaseShowClosesTheFactorysPickersAndIsNeverShown) {
  TLog Log;
  IPtr<IqvFMXPickerService> F = MakeFactory(Log);
  TqvCustomListPicker* A = F->CreateListPicker();
  TqvCustomDateTimePicker* B = F->CreateDateTimePicker();
  B->Show();
  EXPECT_EQ(Log.Hidden, (std::vector<TqvCustomPicker*>{A, B}));
  EXPECT_FALSE(A->IsShown());
  A->Free();
  B->Free();
}

// Dropping the test's reference does not free the factory. Each picker holds one, so the factory
// goes only when the last picker is freed.
TEST(PickerFactory, PickersKeepTheirFactoryAlive) {
  TLog Log;
  IPtr<IqvFMXPickerService> F = MakeFactory(Log);
  TqvCustomPicker* A = F->CreateListPicker();
  TqvCustomPicker* B = F->CreateDateTimePicker();
  F = nullptr;
  EXPECT_FALSE(Log.FactoryGone);
  A->Free();
  EXPECT_FALSE(Log.FactoryGone);
  B->Free();
  EXPECT_TRUE(Log.FactoryGone);
}

// A new list picker starts with no values and index 0. Changing Mine afterwards must not reach the
// picker's copy.
TEST(PickerFactory, ListPickerValuesAreACopyAndStartEmpty) {
  TLog Log;
  IPtr<IqvFMXPickerService> F = MakeFactory(Log);
  TqvCustomListPicker* P = F->CreateListPicker();
  EXPECT_EQ(P->Values()->Count(), 0);
  EXPECT_EQ(P->ItemIndex(), 0);
  fmx::TStringList* Mine = MakeValues(3);
  P->SetValues(Mine);
  Mine->Strings(0);
  Mine->Clear();
  Mine->Add(u"changed");
  ASSERT_EQ(P->Values()->Count(), 3);
  EXPECT_EQ(P->Values()->Strings(0), u"Value 0");
  // The index is stored unchecked.
  P->SetItemIndex(17);
  EXPECT_EQ(P->ItemIndex(), 17);
  Mine->Free();
  P->Free();
}

TEST(PickerFactory, AssertionTexts) {
  try {
    // A picker made without a factory fails its assertion in the constructor.
    fmx::Create<TRecordingListPicker>(nullptr, nullptr);
    FAIL() << "a picker without a factory was made";
  } catch (const fmx::EAssertionFailed& E) {
    EXPECT_EQ(E.Message(), u"APickerService can not be a nil");
  }
  auto* Popup = fmx::Create<TqvPopupListPicker>(nullptr);
  fmx::TStringList* Five = MakeValues(5);
  struct {
    std::function<void()> Call;
    const char16_t* Message;
  } Cases[] = {
      {[&] { Popup->SetValues(nullptr, 0); }, u"Can not set values. Values is null"},
      {[&] { Popup->SetValues(Five, 5); }, u"Item index must to be less then Values Count"},
      {[&] { Popup->SetItemHeight(0); }, u"Item height must to be great then 0"},
      {[&] { Popup->SetItemHeight(-3); }, u"Item height must to be great then 0"},
  };
  // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases.
  for (auto& C : Cases) {
    try {
      C.Call();
      ADD_FAILURE() << "no assertion for " << fmx::StringToUtf8(C.Message);
    } catch (const fmx::EAssertionFailed& E) {
      EXPECT_EQ(E.Message(), String(C.Message));
    }
  }
  // A negative index is taken and selects nothing.
  Popup->SetValues(Five, -1);
  EXPECT_EQ(Popup->ItemIndex(), -1);
  EXPECT_EQ(Popup->ListBox()->Count(), 5);
  Five->Free();
  Popup->Free();
}

// --- registration ------------------------------------------------------------------------------
namespace {
// The service is looked up each time, so the result follows the current registration.
IPtr<IqvFMXPickerService> RegisteredService() {
  return fmx::TPlatformServices::Current().GetService<IqvFMXPickerService>();
}
}  // namespace

TEST(PickerRegistration, StartUpRegistersTheDefaultFactory) {
  IPtr<IqvFMXPickerService> S = RegisteredService();
  ASSERT_TRUE(S);
  EXPECT_TRUE(dynamic_cast<TDefaultPickerService*>(S.Get()));
  // The registered service is the same object that PickerService returns.
  EXPECT_EQ(dynamic_cast<TqvPickerFactoryService*>(S.Get()), PickerService());
  TqvCustomListPicker* L = S->CreateListPicker();
  TqvCustomDateTimePicker* D = S->CreateDateTimePicker();
  EXPECT_TRUE(dynamic_cast<TDefaultListPicker*>(L));
  EXPECT_TRUE(dynamic_cast<TqvDefaultDateTimePicker*>(D));
  L->Free();
  D->Free();
}

TEST(PickerRegistration, RestartRegistersAgainAndReleasesTheOldFactory) {
  IPtr<IqvFMXPickerService> Before = RegisteredService();
  ASSERT_TRUE(Before);
  // Finalizing the units unregisters the service and clears PickerService.
  fmx::FinalizeUnits();
  EXPECT_FALSE(RegisteredService());
  EXPECT_EQ(PickerService(), nullptr);
  // Only this test still holds the old factory.
  EXPECT_EQ(dynamic_cast<fmx::TInterfacedObject*>(Before.Get())->RefCount(), 1);
  // The units are initialized again, UI first and then the pickers, which registers a new factory.
  ASSERT_NO_THROW({
    fmx::InitializeUnit(fmx::Unit_UI());
    fmx::InitializeUnit(Unit_qvPickers());
  });
  IPtr<IqvFMXPickerService> After = RegisteredService();
  ASSERT_TRUE(After);
  EXPECT_NE(After.Get(), Before.Get());
}

// A second registration throws EListError and leaves the first one in place.
TEST(PickerRegistration, UnregisterTakesTheServiceOutAndASecondRegistrationIsRefused) {
  TqvPickerFactoryService* Registered = PickerService();
  ASSERT_TRUE(Registered);
  try {
    RegisterPickersService();
    FAIL() << "a second factory was registered";
  } catch (const fmx::EListError& E) {
    EXPECT_EQ(E.Message(), u"Duplicates not allowed");
  }
  EXPECT_EQ(PickerService(), Registered);
  UnregisterPickersService();
  EXPECT_FALSE(RegisteredService());
  EXPECT_EQ(PickerService(), nullptr);
  // Registering again leaves a service for the tests that run after this one.
  RegisterPickersService();
  EXPECT_TRUE(RegisteredService());
}

}  // namespace pickertest
