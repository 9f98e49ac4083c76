// The manager component: creation, routing per form and application-wide, connecting and
// disconnecting (one form, two managers), validation errors and feedback, the references of
// the invalid-value effect, and the exception handler.
#include "ManagerTestUtil.h"
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Ani.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layouts.h"

using namespace fmx;
using namespace qv;
using namespace managertest;

namespace {

using Manager = ManagerTest;

// The application-wide manager exists as soon as the unit starts, while the registry of per-form
// managers starts out empty.
TEST_F(Manager, ApplicationWideManagerExistsFromUnitStartOwnedByTheApplication) {
  ASSERT_NE(qvGlobalManager, nullptr);
  EXPECT_EQ(qvGlobalManager->Owner(), Application);
  // With no active form, the routing function returns the application-wide manager.
  EXPECT_EQ(qvManager::qvManager(), qvGlobalManager);
  EXPECT_TRUE(TqvManager::ActiveManagers().empty());
  // The class is registered under its own name, so form files can create it.
  EXPECT_EQ(FindClass(u"TqvManager"), TqvManager::StaticClass());
}

// Checks the defaults a manager has straight after construction.
TEST_F(Manager, NewManagerCarriesItsDefaultSettings) {
  auto* M = Create<TqvManager>(nullptr);
  // The manager has no owner, so this frees it at the end of the test.
  TFreeLater L{M};
  EXPECT_FALSE(M->Connected());
  EXPECT_FALSE(M->VersionVellorin().empty());
  // Default epoch of the VellorinControlsManager sub-object.
  EXPECT_EQ(M->VellorinControlsManager()->DefaultEpoch(), 1950);
  EXPECT_EQ(M->ValidationFeedback()->ErrorForeColor(), 0xFF000000u);
  EXPECT_EQ(M->ValidationFeedback()->ErrorBackColor(), 0xFFF5F5DCu);
  // The cancel-changes prompt starts out empty.
  EXPECT_EQ(M->ValidationFeedback()->CancelChangesPrompt(), u"");
  // No invalid-value effect is set by default.
  EXPECT_EQ(M->ValidationFeedback()->IsInvalidEffectAnimation()->Effect(), nullptr);

  // The 42 texts of the filter dialog, published in this order.
  const auto& Texts = TqvFilterDialogIntl::Texts();
  // The text table and the published properties must both have 42 entries before they are compared
  // one by one.
  ASSERT_EQ(Texts.size(), 42u);
  auto Props = GetPropList(M->FilterDialog());
  ASSERT_EQ(Props.size(), 42u);
  // The property names must match the table's names in order; the index is printed when they
  // differ.
  for (std::size_t I = 0; I < Texts.size(); ++I) EXPECT_EQ(Props[I]->Name, Texts[I].Name) << I;
  struct {
    const char16_t* Name;
    const char16_t* Text;
  } Samples[] = {{u"UserMessageNoCriteria", u"You have not selected any search criteria"},
                 {u"BtnClearFilterValueHint", u"Clear the current field's search value"},
                 {u"SearchTypeHint", u"Specify how the Field Value should be compared"},
                 {u"SummaryCaption", u""},
                 {u"ViewSummaryNotText", u"NOT"},
                 {u"AllSearchedTabHint", u"Show all fields or only currently searched fields"}};
  // Reads each sample property by name through RTTI and compares it with its expected default.
  for (const auto& S : Samples) EXPECT_EQ(GetPropValue(M->FilterDialog(), S.Name).AsString(), S.Text);
  int Empty = 0;
  for (PPropInfo P : Props) Empty += GetStrProp(M->FilterDialog(), P).empty();
  // Of the 42 texts, SummaryCaption alone defaults to empty.
  EXPECT_EQ(Empty, 1);  // only the summary caption
}

// Two forms owned by the Application, without managers of their own at first.
class ManagerRouting : public ManagerTest {
 protected:
  TForm* A = nullptr;
  TForm* B = nullptr;
  void SetUp() override {
    ManagerTest::SetUp();
    A = Create<TForm>(Application);
    B = Create<TForm>(Application);
  }
};

// A connected manager owned by a form is routed to only while that form is the active one.
TEST_F(ManagerRouting, ConnectedFormManagerServesItsActiveForm) {
  auto* MA = Create<TqvManager>(A);
  // Connecting a form's manager also connects the application-wide manager.
  MA->SetConnected(true);
  EXPECT_TRUE(qvGlobalManager->Connected());
  // The registry entry is keyed by the owning form.
  EXPECT_EQ(TqvManager::ActiveManagers().at(A), MA);

  EXPECT_EQ(qvManager::qvManager(), qvGlobalManager);  // no active form
  A->Show();
  A->Activate();
  // The active form has a connected manager, so routing returns that manager.
  EXPECT_EQ(qvManager::qvManager(), MA);
  B->Show();
  B->Activate();  // a form without manager of its own
  EXPECT_EQ(qvManager::qvManager(), qvGlobalManager);

  A->Activate();
  // Disconnecting removes the form's entry, so even with A active, routing falls back to the
  // application-wide manager.
  MA->SetConnected(false);
  EXPECT_EQ(qvManager::qvManager(), qvGlobalManager);
  EXPECT_TRUE(qvGlobalManager->Connected());  // disconnecting does not reset it
}

// A manager read from a form file with Connected = True joins the registry once loading is
// complete.
TEST_F(ManagerRouting, ManagerReadFromAFormFileConnectsWhenLoaded) {
  auto* F = Create<TForm>(Application);
  // The manager's properties, including a nested one of the VellorinControlsManager, come from the
  // text.
  ReadComponentFromText(S("object F: TForm\n"
                          "  object Mgr: TqvManager\n"
                          "    Connected = True\n"
                          "    WaitDialogMessage = 'Please wait'\n"
                          "    VellorinControlsManager.DefaultEpoch = 1980\n"
                          "  end\n"
                          "end\n"),
                        F);
  // Looks the manager up by the name it was given in the form file.
  auto* M = dynamic_cast<TqvManager*>(F->FindComponent(u"Mgr"));
  ASSERT_NE(M, nullptr);
  F->Show();
  F->Activate();
  EXPECT_EQ(qvManager::qvManager(), M);
  // The nested setting read from the file is visible through the routed manager.
  EXPECT_EQ(qvManager::qvManager()->VellorinControlsManager()->DefaultEpoch(), 1980);
  EXPECT_TRUE(qvGlobalManager->Connected());
  // The wait-dialog text is shared by every manager.
  EXPECT_EQ(qvGlobalManager->GetWaitDialogMessage(), u"Please wait");
  // The same text is kept as the platform services' default, which ShowWaitDialog uses when the
  // caller passes none.
  EXPECT_EQ(TqvPlatformServices::DefaultWaitDialogMessage, u"Please wait");
}

// Changed settings are written to a form file and come back unchanged when the file is read into
// another form.
TEST_F(ManagerTest, SettingsSurviveAFormFileRoundTrip) {
  // Has no owner, so the TFreeLater frees it at the end.
  auto* Form = Create<TForm>(nullptr);
  TFreeLater L{Form};
  Form->SetName(u"OrdersForm");
  auto* M = Create<TqvManager>(Form);
  M->SetName(u"Mgr");
  M->SetConnected(true);
  M->VellorinControlsManager()->SetDefaultEpoch(1990);
  M->ValidationFeedback()->SetErrorBackColor(0xFFFF0000);
  M->ValidationFeedback()->SetCancelChangesPrompt(u"Discard changes?");
  // Changes a single filter-dialog text, to show that nested texts are written and read back.
  M->FilterDialog()->SetBtnNewSearch(u"Neue Suche");
  String Text = WriteComponentToText(Form);
  EXPECT_NE(Text.find(u"object Mgr: TqvManager"), String::npos);
  EXPECT_NE(Text.find(u"DefaultEpoch = 1990"), String::npos);
  EXPECT_NE(Text.find(u"Connected = True"), String::npos);
  EXPECT_EQ(Text.find(u"ErrorForeColor"), String::npos);   // at its default
  EXPECT_EQ(Text.find(u"VersionVellorin"), String::npos);  // read-only

  // Owned by the Application; reading fills it with a manager that has the same name.
  auto* Copy = Create<TForm>(Application);
  ReadComponentFromText(Text, Copy);
  auto* R = dynamic_cast<TqvManager*>(Copy->FindComponent(u"Mgr"));
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->VellorinControlsManager()->DefaultEpoch(), 1990);
  EXPECT_EQ(R->ValidationFeedback()->ErrorBackColor(), 0xFFFF0000u);
  EXPECT_EQ(R->ValidationFeedback()->CancelChangesPrompt(), u"Discard changes?");
  EXPECT_EQ(R->FilterDialog()->BtnNewSearch(), u"Neue Suche");
  // A text left unchanged reads back as its default.
  EXPECT_EQ(R->FilterDialog()->MatchAnyLabel(), u"Contains");
  EXPECT_TRUE(R->Connected());
  // The copy, read with Connected = True, enters the registry under its new form.
  EXPECT_EQ(TqvManager::ActiveManagers().at(Copy), R);
}

// Two managers on one form: the last one connected holds the entry, and removing the other never
// deletes it.
TEST_F(ManagerRouting, SecondManagerOfAFormKeepsItsEntryWhenTheFirstGoes) {
  auto* First = Create<TqvManager>(A);
  auto* Second = Create<TqvManager>(A);
  First->SetConnected(true);
  Second->SetConnected(true);  // replaces the first
  EXPECT_EQ(TqvManager::ActiveManagers().at(A), Second);

  // First does not hold the entry, so disconnecting it leaves Second in place.
  First->SetConnected(false);
  EXPECT_EQ(TqvManager::ActiveManagers().at(A), Second);
  First->SetConnected(true);
  // Connecting Second again after First puts Second back in the entry.
  Second->SetConnected(true);
  // Freeing First must not remove the entry that now belongs to Second.
  First->Free();
  ASSERT_EQ(TqvManager::ActiveManagers().count(A), 1u);
  EXPECT_EQ(TqvManager::ActiveManagers().at(A), Second);

  // Freeing the manager that holds the entry removes it.
  Second->Free();
  EXPECT_EQ(TqvManager::ActiveManagers().count(A), 0u);
}

// Only managers owned by a form are entered in the registry.
TEST_F(ManagerRouting, ManagerWithoutFormIsNeverEntered) {
  auto* Loose = Create<TqvManager>(nullptr);
  TFreeLater L{Loose};
  auto* AppOwned = Create<TqvManager>(Application);
  Loose->SetConnected(true);
  AppOwned->SetConnected(true);
  // Connecting the application-wide manager does not enter it in the registry either.
  qvGlobalManager->SetConnected(true);
  EXPECT_TRUE(TqvManager::ActiveManagers().empty());
  EXPECT_TRUE(qvGlobalManager->Connected());
}

// Freeing a form's manager leaves the global pointer alone; freeing the application-wide manager
// sets it to null.
TEST_F(ManagerRouting, FreeingAManagerClearsTheGlobalReferenceOnlyForTheGlobalOne) {
  auto* MA = Create<TqvManager>(A);
  MA->SetConnected(true);
  A->Free();  // frees its manager
  // Clears the pointer, which now points at freed memory.
  A = nullptr;
  EXPECT_NE(qvGlobalManager, nullptr);
  EXPECT_TRUE(TqvManager::ActiveManagers().empty());
  // Freeing the application-wide manager itself clears qvGlobalManager.
  qvGlobalManager->Free();
  EXPECT_EQ(qvGlobalManager, nullptr);
}

// --- validation --------------------------------------------------------------------------------
class ManagerValidation : public ManagerTest {
 protected:
  TqvManager* M = nullptr;
  TPanel* Control = nullptr;
  void SetUp() override {
    ManagerTest::SetUp();
    // Both are owned by the Application, so they last for the whole test.
    M = Create<TqvManager>(Application);
    Control = Create<TPanel>(Application);
  }
};

// Without an OnValidationError handler, each error beeps and then throws: EInvalidOperation
// carrying the message, or EAbort when the message is empty.
TEST_F(ManagerValidation, ErrorWithoutHandlerBeepsAndRaisesOrAbortsSilently) {
  try {
    M->ValidationError(Control, nullptr, u"x");
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"x");
  }
  EXPECT_EQ(BeepCount(), 1);
  // The empty message gives EAbort instead, and still beeps once more.
  EXPECT_THROW(M->ValidationError(Control, nullptr, u""), EAbort);
  EXPECT_EQ(BeepCount(), 2);
}

TEST_F(ManagerValidation, HandlerSeesTheControlAndMayChangeTheMessageOrSuppressEverything) {
  TObject* SeenSender = nullptr;
  bool Suppress = false;
  // The message is passed by reference and DoDefault by reference, so the handler can change the
  // text or skip the default action.
  M->OnValidationError = [&](TObject* Sender, TComponent* LinkField, String& Msg, bool& DoDefault) {
    SeenSender = Sender;
    EXPECT_EQ(LinkField, nullptr);
    // The new text replaces the one passed in, as the caught exception shows.
    Msg = u"Value too large";
    // With DoDefault false neither the beep nor the exception happens, so the beep count stays at
    // 1.
    if (Suppress) DoDefault = false;
  };
  try {
    M->ValidationError(Control, nullptr, u"x");
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(E.Message(), u"Value too large");
  }
  EXPECT_EQ(SeenSender, Control);
  EXPECT_EQ(BeepCount(), 1);

  Suppress = true;
  EXPECT_NO_THROW(M->ValidationError(Control, nullptr, u"x"));
  EXPECT_EQ(BeepCount(), 1);
}

TEST_F(ManagerValidation, UpdateDisplayPassesEverythingOn) {
  // Without a handler the call does nothing and must not throw.
  EXPECT_NO_THROW(M->ValidationUpdateDisplay(Control, nullptr, true, Control, u"", u""));  // no handler
  auto* Other = Create<TPanel>(Application);
  int Calls = 0;
  // Each argument must arrive at the handler unchanged.
  M->OnValidationUpdateDisplay = [&](TObject* Sender, TComponent* Link, bool Valid, TStyledControl* C,
                                     const String& Msg, const String& FieldName) {
    ++Calls;
    EXPECT_EQ(Sender, Control);
    EXPECT_EQ(Link, nullptr);
    EXPECT_FALSE(Valid);
    EXPECT_EQ(C, Other);
    EXPECT_EQ(Msg, u"bad");
    EXPECT_EQ(FieldName, u"Price");
  };
  M->ValidationUpdateDisplay(Control, nullptr, false, Other, u"bad", u"Price");
  EXPECT_EQ(Calls, 1);
}

// Freed effects and animations are cleared from the invalid-value settings one at a time.
TEST_F(ManagerValidation, FreedEffectOrAnimationIsForgottenOneByOne) {
  // The application-wide manager, and an effect and animation on a form: other owners.
  auto* Form = Create<TForm>(Application);
  auto* Effect = Create<TShadowEffect>(Form);
  auto* Animation = Create<TFloatAnimation>(Form);
  // The settings belong to the application-wide manager, while the effect and the animation are
  // owned by the form.
  auto* EA = qvGlobalManager->ValidationFeedback()->IsInvalidEffectAnimation();
  EA->SetEffect(Effect);
  EA->SetAnimation(Animation);
  // Freeing the animation clears only the animation reference; the effect stays.
  Animation->Free();
  EXPECT_EQ(EA->Animation(), nullptr);
  EXPECT_EQ(EA->Effect(), Effect);
  Effect->Free();
  EXPECT_EQ(EA->Effect(), nullptr);

  // A manager being designed forgets a freed effect too (nothing else would clear the reference),
  // and an effect replaced before it is freed is no longer watched.
  auto* Local = Create<TqvManager>(Form);
  auto* LocalEA = Local->ValidationFeedback()->IsInvalidEffectAnimation();
  auto* Glow = Create<TGlowEffect>(Form);
  auto* Shadow = Create<TShadowEffect>(Form);
  LocalEA->SetEffect(Glow);
  Local->SetDesigning(true, false);
  Glow->Free();
  EXPECT_EQ(LocalEA->Effect(), nullptr);
  LocalEA->SetEffect(Shadow);
  auto* Later = Create<TGlowEffect>(Form);
  // Replacing Shadow with Later means freeing Shadow afterwards must not touch the reference.
  LocalEA->SetEffect(Later);
  Shadow->Free();
  // The cast gives both sides of the comparison the same pointer type.
  EXPECT_EQ(LocalEA->Effect(), static_cast<TEffect*>(Later));
}

// The manager's exception handler shows a validation exception as an error dialog and puts back
// the handler carried in the exception.
TEST_F(ManagerValidation, ExceptionHandlerShowsAValidationErrorAndPutsThePreviousHandlerBack) {
  int PreviousCalls = 0;
  // Counts calls, so the test can see whether this handler is in place again.
  TExceptionEvent Previous = [&](TObject*, const Exception&) { ++PreviousCalls; };
  // Routes the Application's exceptions to the manager's handler; M is captured by value.
  Application->OnException = [M = M](TObject* S, const Exception& E) { M->KestovaExceptionHandler(S, E); };
  try {
    // First argument false, so no cancel prompt; the last argument is the handler to restore
    // afterwards.
    throw EqvValidationException(false, u"Date required", Control, Previous);
  } catch (...) {
    // HandleException passes the exception in flight to the Application's OnException.
    Application->HandleException(Control);
  }
  auto Log = DialogLog();
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].Message, u"Date required");
  EXPECT_EQ(Log[0].DlgType, TMsgDlgType::mtError);
  // The previous handler is in place again.
  try {
    // A later error of another kind now reaches Previous, which shows it was put back as
    // OnException.
    throw EConvertError(u"later");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  EXPECT_EQ(PreviousCalls, 1);
}

// With the cancel flag set, the error asks whether to cancel the changes; only Yes brings back the
// field's stored value.
TEST_F(ManagerValidation, ValidationErrorThatMayCancelTheChangesAsksFirst) {
  // An edit bound to the Name field of a record "Ann", showing a typed "A#n".
  auto* Form = Create<TForm>(Application);
  auto* DS = Create<TMemDataSet>(Form);
  DS->FieldDefs()->Add(u"Name", ftString, 20);
  DS->CreateDataSet();
  DS->AppendRecord({u"Ann"});
  auto* Source = Create<TBindSourceDB>(Form);
  Source->SetDataSet(DS);
  auto* List = Create<TBindingsList>(Form);
  auto* Edit = Create<TEdit>(Form);
  Edit->SetParent(Form);
  auto* Link = Create<TLinkControlToField>(List);
  Link->SetDataSource(Source);
  Link->SetFieldName(u"Name");
  Link->SetControl(Edit);
  Link->SetActive(true);
  ASSERT_EQ(Edit->Text(), u"Ann");
  Form->Show();
  Form->Activate();

  struct TCase {
    TModalResult Answer;  // mrNone: nobody answers
    const char16_t* Shown;
  } const Cases[] = {{mrNo, u"A#n"}, {mrNone, u"A#n"}, {mrYes, u"Ann"}};
  for (const TCase& C : Cases) {
    Edit->SetText(u"A#n");
    // Queues the answer for the next dialog; with mrNone nothing is queued, so the dialog gets no
    // answer.
    if (C.Answer != mrNone) DefaultDialogService()->Answers.push_back(C.Answer);
    // First argument true, so the confirmation prompt is added to the message.
    M->KestovaExceptionHandler(nullptr, EqvValidationException(true, u"Letters only", Edit, nullptr));
    auto Log = DialogLog();
    ASSERT_FALSE(Log.empty());
    // The message, then a blank line, then the prompt.
    EXPECT_EQ(Log.back().Message, u"Letters only\n\nCancel changes?");
    EXPECT_EQ(Log.back().DlgType, TMsgDlgType::mtConfirmation);
    // No is the default button, so a dialog with no answer keeps the typed text.
    EXPECT_EQ(Log.back().DefaultButton, TMsgDlgBtn::mbNo);
    EXPECT_EQ(Edit->Text(), C.Shown) << C.Answer;
    // Whatever the answer, the edit has the focus again.
    EXPECT_TRUE(Edit->IsFocused());
  }
}

// Other exceptions are not shown as dialogs; the manager hands their messages to the Application's
// show-exception procedure.
TEST_F(ManagerValidation, ExceptionHandlerPassesOtherErrorsToShowException) {
  std::vector<String> Shown;
  // Saved and put back after the call, so the capture only lasts for this one call.
  auto Saved = TApplication::ShowExceptionProc();
  TApplication::ShowExceptionProc() = [&](const String& Msg) { Shown.push_back(Msg); };
  M->KestovaExceptionHandler(nullptr, EConvertError(u"Not a number"));
  TApplication::ShowExceptionProc() = Saved;
  // The message arrives with a full stop added.
  EXPECT_EQ(Shown, std::vector<String>{u"Not a number."});
  EXPECT_TRUE(DialogLog().empty());
}

}  // namespace
