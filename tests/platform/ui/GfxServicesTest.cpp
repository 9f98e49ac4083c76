// Platform services: the registry, this platform's default answers, test replacements that are
// put back, message dialogs answered and recorded, and the picker service.
#include <gtest/gtest.h>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/Platform.h"

using namespace fmx;

namespace {
template <class I>
IPtr<I> Service() {
  IPtr<I> S;
  TPlatformServices::Current().SupportsPlatformService(S);
  return S;
}
}  // namespace

TEST(GfxServices, DefaultsAreThisPlatformsAnswers) {
  // The scope saves the registry and restores it on exit, so ResetToDefaults and the dialog log
  // written here do not carry into other tests.
  TPlatformServicesScope Keep;
  TPlatformServices::Current().ResetToDefaults();
  auto Device = Service<IDeviceBehavior>();
  ASSERT_TRUE(Device);
  EXPECT_EQ(Device->GetDeviceClass(nullptr), TDeviceClass::Phone);  // the product runs on phones
  EXPECT_EQ(Device->GetDisplayMetrics(nullptr).ScreenScale, 1);
  EXPECT_EQ(Device->GetDisplayMetrics(nullptr).PixelsPerInch, 96);
  EXPECT_EQ(Service<IFMXScreenService>()->GetScreenScale(), 1);
  auto Info = Service<IFMXSystemInformationService>();
  EXPECT_TRUE(Info->GetScrollingBehaviour().Contains(TScrollingBehaviour::TouchTracking));
  EXPECT_EQ(Service<IFMXLocaleService>()->GetLocaleFirstDayOfWeek(), u"6");
  auto Keyboard = Service<IFMXVirtualKeyboardService>();  // a phone shows its on-screen keyboard
  EXPECT_TRUE(Keyboard->ShowVirtualKeyboard(nullptr));
  EXPECT_TRUE(Keyboard->GetVirtualKeyboardState().Contains(TVirtualKeyboardState::Visible));
  EXPECT_TRUE(Keyboard->HideVirtualKeyboard());
  EXPECT_FALSE(Keyboard->GetVirtualKeyboardState().Contains(TVirtualKeyboardState::Visible));

  NotifyMousePos({12, 34});  // the framework reports the pointer; the mouse service answers it
  EXPECT_EQ(Service<IFMXMouseService>()->GetMousePos(), TPointF(12, 34));
  auto Cursor = Service<IFMXCursorService>();
  Cursor->SetCursor(crHourGlass);
  EXPECT_EQ(Cursor->GetCursor(), crHourGlass);

  // a dialog nobody answers takes its default button
  EXPECT_EQ(MessageDlg(u"Delete record?", mtConfirmation, mbOKCancel, 0), mrOk);
  // An explicit default button (mbNo) is the answer when nobody answers; without one, the first
  // button of the set answers (mrOk, mrYes below).
  EXPECT_EQ(MessageDlg(u"Go on?", mtConfirmation, mbYesNo, 0, mbNo), mrNo);
  ShowMessage(u"Done");
  // ShowMessage goes through the same service, so it is the third record, with OK as its only
  // button.
  ASSERT_EQ(DefaultDialogService()->Log.size(), 3u);
  EXPECT_EQ(DefaultDialogService()->Log[0].Message, u"Delete record?");
  EXPECT_EQ(DefaultDialogService()->Log[2].Buttons, TMsgDlgButtons{mbOK});
}

TEST(GfxServices, TestsReplaceServicesAndTheScopePutsThemBack) {
  // Taken outside the scope so that, after the block, the restored registry can be compared with
  // it.
  IPtr<IInterface> Before = TPlatformServices::Current().GetPlatformService(IDeviceBehavior::IID);
  {
    TPlatformServicesScope Keep;
    auto* Tablet = Create<TDefaultDeviceBehavior>();
    Tablet->DeviceClass = TDeviceClass::Tablet;
    // A screen scale of 2 doubles the 96 pixels per inch the default reports at scale 1, which
    // gives the 192 checked below.
    Tablet->SetScreenScale(2);
    TPlatformServices::Current().SetPlatformService(IDeviceBehavior::IID, IPtr<IInterface>(Tablet));
    auto* Mouse = Create<TDefaultMouseService>();
    // A fixed mouse keeps the position set here and ignores NotifyMousePos, so (5, 6) survives the
    // report of (100, 100).
    Mouse->Fixed = true;
    Mouse->MousePos = {5, 6};
    TPlatformServices::Current().SetPlatformService(IFMXMouseService::IID, IPtr<IInterface>(Mouse));
    auto* Dialogs = Create<TDefaultDialogService>();
    // Queued answers are taken in order, one per dialog: mrCancel first, then mrNo.
    Dialogs->Answers = {mrCancel, mrNo};
    TPlatformServices::Current().SetPlatformService(IFMXDialogService::IID, IPtr<IInterface>(Dialogs));

    EXPECT_EQ(Service<IDeviceBehavior>()->GetDeviceClass(nullptr), TDeviceClass::Tablet);
    EXPECT_EQ(Service<IDeviceBehavior>()->GetDisplayMetrics(nullptr).PixelsPerInch, 192);
    NotifyMousePos({100, 100});
    EXPECT_EQ(Service<IFMXMouseService>()->GetMousePos(), TPointF(5, 6));
    EXPECT_EQ(MessageDlg(u"Delete record?", mtConfirmation, mbOKCancel, 0), mrCancel);
    EXPECT_EQ(MessageDlg(u"Save?", mtConfirmation, mbYesNoCancel, 0), mrNo);
    // With both queued answers used, the third dialog is decided by Responder from its record.
    Dialogs->Responder = [](const TMessageDialogRecord& D) { return D.DlgType == mtError ? mrAbort : mrOk; };
    EXPECT_EQ(MessageDlg(u"Failed", mtError, mbAbortRetryIgnore, 0), mrAbort);
    ASSERT_EQ(Dialogs->Log.size(), 3u);
    EXPECT_EQ(Dialogs->Log[1].Result, mrNo);
    // No default button was passed for Yes/No/Cancel, so the record holds the first one, mbYes.
    EXPECT_EQ(Dialogs->Log[1].DefaultButton, mbYes);
    // an answer the dialog has no button for is a mistake of the test
    Dialogs->Answers = {mrYes};
    EXPECT_THROW(MessageDlg(u"Sure?", mtWarning, mbOKCancel, 0), EInvalidOperation);
  }
  EXPECT_EQ(TPlatformServices::Current().GetPlatformService(IDeviceBehavior::IID), Before);
}

TEST(GfxServices, RegistryAddsRemovesAndRefusesDuplicates) {
  TPlatformServicesScope Keep;
  auto& P = TPlatformServices::Current();
  const TGUID Id = "{00000000-1111-2222-3333-444444444444}";
  EXPECT_FALSE(P.SupportsPlatformService(Id));
  P.AddPlatformService(Id, IPtr<IInterface>(Create<TDefaultLocaleService>()));
  EXPECT_TRUE(P.SupportsPlatformService(Id));
  // A second Add for the same id throws EListError and leaves the first entry in place.
  EXPECT_THROW(P.AddPlatformService(Id, IPtr<IInterface>(Create<TDefaultLocaleService>())), EListError);
  P.RemovePlatformService(Id);
  EXPECT_FALSE(P.SupportsPlatformService(Id));
  // After this, MessageDlg falls back to the default button and DefaultDialogService finds no
  // service, returning nullptr.
  P.RemovePlatformService(IFMXDialogService::IID);
  // without a dialog service the default button still answers
  EXPECT_EQ(MessageDlg(u"x", mtWarning, mbYesNo, 0), mrYes);
  EXPECT_EQ(DefaultDialogService(), nullptr);
}

TEST(GfxPickers, DateTimePickerShowsTakesAChoiceAndCloses) {
  auto Pickers = Service<IFMXPickerService>();
  ASSERT_TRUE(Pickers);
  TCustomDateTimePicker* A = Pickers->CreateDateTimePicker();
  TCustomDateTimePicker* B = Pickers->CreateDateTimePicker();
  std::vector<std::string> Log;
  A->OnShow = [&](TObject*) { Log.push_back("show"); };
  A->OnHide = [&](TObject*) { Log.push_back("hide"); };
  A->OnDateChanged = [&](TObject* Sender, TDateTime D) {
    EXPECT_EQ(Sender, A);
    Log.push_back("date " + std::to_string(static_cast<int>(D)));
  };
  // Dates here are TDateTime day numbers; Choose clamps to these limits.
  A->MinDate = 45000;
  A->MaxDate = 45100;
  // A picker that is not shown ignores Choose, so no event fires.
  A->Choose(45050);  // not shown: nothing happens
  EXPECT_TRUE(Log.empty());
  A->Show();
  EXPECT_TRUE(A->IsShown());
  B->Show();  // showing one closes the others
  EXPECT_FALSE(A->IsShown());
  A->Show();
  // 46000 is clamped to MaxDate 45100; choosing raises OnDateChanged and then closes the picker,
  // which adds "hide".
  A->Choose(46000);  // kept within the limits
  EXPECT_EQ(A->Date, 45100);
  EXPECT_FALSE(A->IsShown());
  EXPECT_EQ(Log, (std::vector<std::string>{"show", "hide", "show", "date 45100", "hide"}));
  B->Show();
  Pickers->CloseAllPickers();
  EXPECT_FALSE(B->IsShown());
  A->Free();
  B->Free();
}

TEST(GfxPickers, ListPickerAndTheFactoryList) {
  auto Pickers = Service<IFMXPickerService>();
  // The service is expected to be a TPickerFactoryService; its Pickers() list lets the test see
  // each created picker and its removal on Free.
  auto* Factory = dynamic_cast<TPickerFactoryService*>(Pickers.Get());
  ASSERT_NE(Factory, nullptr);
  // Other pickers may already be listed, so counts are compared with this starting size.
  size_t Live = Factory->Pickers().size();
  TCustomListPicker* L = Pickers->CreateListPicker();
  EXPECT_EQ(Factory->Pickers().size(), Live + 1);
  L->Values = {u"red", u"green", u"blue"};
  int Chosen = -1;
  L->OnValueChanged = [&](TObject*, int I) { Chosen = I; };
  L->Show();
  // Index 7 is out of range for three values: it is ignored, and the picker stays shown.
  L->Choose(7);  // no such value
  EXPECT_TRUE(L->IsShown());
  L->Choose(2);
  EXPECT_EQ(Chosen, 2);
  EXPECT_EQ(L->ItemIndex, 2);
  L->Free();  // a freed picker leaves the factory's list
  EXPECT_EQ(Factory->Pickers().size(), Live);
  // A date-time picker constructed with a null argument throws EArgumentNilException.
  EXPECT_THROW(TCustomDateTimePicker(nullptr), EArgumentNilException);
}
