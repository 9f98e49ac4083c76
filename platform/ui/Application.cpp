// The screen and the application: forms list and active form, idle pass, queued calls,
// exception handling, the modal seam and the unit that creates both objects.
#include <algorithm>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Scheduler.h"

namespace fmx {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

QV_REGISTER_CLASS_NOPROPS(TScreen)
QV_REGISTER_CLASS(TApplication, [](auto& C) { C.Public(u"Title", &TApplication::Title, &TApplication::SetTitle); })

// --- TScreen -----------------------------------------------------------------------------------
TCommonCustomForm* TScreen::Forms(int Index) const {
  // An index outside 0 .. FormCount − 1 raises EListError, naming the bad index.
  if (Index < 0 || Index >= FormCount()) throw EListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
  return FForms[static_cast<std::size_t>(Index)];
}

void TScreen::SetActiveForm(TCommonCustomForm* Value) {
  // FActiveForm is not assigned here. The form's own Activate or Deactivate handles that, and a
  // null value deactivates the current form.
  if (Value) Value->Activate();
  else if (FActiveForm) FActiveForm->Deactivate();
}

IControl* TScreen::FocusControl() const { return FActiveForm ? FActiveForm->Focused() : nullptr; }

void TScreen::AddForm(TCommonCustomForm* F) {
  if (std::find(FForms.begin(), FForms.end(), F) == FForms.end()) FForms.push_back(F);
}

void TScreen::RemoveForm(TCommonCustomForm* F) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), F), FForms.end());
  // Removing the active form leaves no form active, rather than keeping a pointer to the removed
  // one.
  if (FActiveForm == F) FActiveForm = nullptr;
}

// --- TApplication ------------------------------------------------------------------------------
TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::BeforeDestruction() {
  // Objects released earlier are freed before the components are torn down.
  TFmxObject::FreeReleasedObjects();
  TComponent::BeforeDestruction();
  FMainForm = nullptr;
}

bool TApplication::Idle() {
  bool Done = true;
  try {
    TFmxObject::FreeReleasedObjects();
    if (OnIdle) OnIdle(this, Done);
    // The loop runs over a copy, and each handler is checked against the live list before it is
    // called. A handler removed by an earlier one is skipped, and one added during the pass first
    // runs on the next pass.
    auto Handlers = FIdleHandlers;
    for (auto& [Id, Proc] : Handlers) {
      bool Still =
          std::any_of(FIdleHandlers.begin(), FIdleHandlers.end(), [Id = Id](auto& H) { return H.first == Id; });
      if (Still && Proc) Proc();
    }
    TFmxObject::FreeReleasedObjects();
  } catch (...) {
    // An exception ends this pass: any handlers left are skipped, and Done keeps its last value.
    HandleException(this);
  }
  return Done;
}

void TApplication::ProcessMessages() {
  // On real time the timers and animation frames that fell due run with the messages; on the
  // manual clock only advancing the clock runs them.
  if (!TPlatformClock::IsManual()) TClockScheduler::ProcessDue();
  // The loop runs first in, first out. Calls queued while draining run in the same call, and an
  // exception in one call is handled without dropping the rest.
  while (!FQueue.empty()) {
    auto Proc = FQueue.front();
    FQueue.erase(FQueue.begin());
    try {
      if (Proc) Proc();
    } catch (...) {
      HandleException(this);
    }
  }
  TFmxObject::FreeReleasedObjects();
}

void TApplication::Queue(const std::function<void()>& Proc) { FQueue.push_back(Proc); }

int TApplication::AddIdleHandler(const std::function<void()>& Proc) {
  // Ids only increase, so an id that has been removed is never handed out again to another
  // handler.
  int Id = FNextIdleId++;
  FIdleHandlers.push_back({Id, Proc});
  return Id;
}

void TApplication::RemoveIdleHandler(int Id) {
  FIdleHandlers.erase(
      std::remove_if(FIdleHandlers.begin(), FIdleHandlers.end(), [Id](auto& H) { return H.first == Id; }),
      FIdleHandlers.end());
}

void TApplication::HandleException(TObject* Sender) { HandleException(Sender, std::current_exception()); }

void TApplication::HandleException(TObject* Sender, const std::exception_ptr& E) {
  if (!E) return;
  try {
    std::rethrow_exception(E);
  } catch (const EAbort&) {
    // the silent exception
  } catch (const Exception& Ex) {
    if (OnException) OnException(Sender, Ex);
    else ShowException(Ex);
  } catch (const std::exception& Ex) {
    // Standard exceptions are wrapped, with what() read as UTF-8, so that OnException always
    // receives an Exception.
    Exception Wrapped(Utf8ToString(Ex.what()));
    if (OnException) OnException(Sender, Wrapped);
    else ShowException(Wrapped);
  }
}

void TApplication::ShowException(const Exception& E) {
  String Msg = E.Message();
  // A full stop is added only when the last character sorts after '.': "File not found" becomes
  // "File not found.", while text ending in '.', '!' or ')' is left unchanged.
  if (!Msg.empty() && Msg.back() > u'.') Msg += u'.';
  if (auto& Proc = ShowExceptionProc()) Proc(Msg);
}

namespace {
TShowModalHandler& ModalHandler() {
  // The handler lives on the heap and is never deleted, so it stays valid even while static
  // objects are being destroyed at exit.
  static TShowModalHandler* H = new TShowModalHandler();
  return *H;
}
}  // namespace

void TApplication::SetShowModalHandler(const TShowModalHandler& Handler) { ModalHandler() = Handler; }
const TShowModalHandler& TApplication::ShowModalHandler() { return ModalHandler(); }

std::function<void(const String& Message)>& TApplication::ShowExceptionProc() {
  // By default an error dialog with one OK button is shown. Assigning through the returned
  // reference replaces it.
  static auto* P =
      new std::function<void(const String&)>([](const String& Message) { MessageDlg(Message, mtError, {mbOK}, 0); });
  return *P;
}

// --- unit --------------------------------------------------------------------------------------
QV_UNIT(
    Unit_Forms, {},
    [] {
      RegisterClasses({TCommonCustomForm::StaticClass(), TCustomForm::StaticClass(), TForm::StaticClass(),
                       TFormFactor::StaticClass()});
      // Screen is created before Application.
      Screen = Create<TScreen>(nullptr);
      Application = Create<TApplication>(nullptr);
    },
    [] {
      TApplication* A = Application;
      // The global is cleared before Free, so code that runs during teardown sees no application.
      // Objects released during teardown are freed before Screen goes.
      Application = nullptr;
      if (A) {
        A->Free();
      }
      TFmxObject::FreeReleasedObjects();
      TScreen* S = Screen;
      Screen = nullptr;
      if (S) S->Free();
      TApplication::SetShowModalHandler(nullptr);
    })

}  // namespace fmx
