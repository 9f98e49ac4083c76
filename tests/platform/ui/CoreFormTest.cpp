// Forms and the application: exceptions (EAbort silent), the idle pass and deferred Release,
// closing, the modal seam, the screen's forms, and the scene (scale, invalidation recorder,
// scrolling state, painting into a bitmap).
#include "CoreTestUtil.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"
#include "platform/rtl/ClassReg.h"

using namespace fmx;
using namespace coretest;

namespace coreform {

// Watches a component through its free notification.
class TWatcher : public TComponent {
 public:
  explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  // Registers this watcher for C's free notification, so Notification fires when C is destroyed;
  // tests read Target == nullptr as "C has been freed".
  void Watch(TComponent* C) {
    Target = C;
    C->FreeNotification(this);
  }
  TComponent* Target = nullptr;

 protected:
  // The base call runs first; then only a removal of the watched component clears Target, and
  // other components' removals leave it set.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Target) Target = nullptr;
  }
};

// Application, Screen and the exception proc are process-wide, so SetUp routes shown exception
// messages into Shown and TearDown restores the proc and clears the modal handler and the
// OnException and OnIdle handlers that tests set.
struct CoreForm : ::testing::Test {
  std::vector<String> Shown;
  std::function<void(const String&)> SavedProc;
  void SetUp() override {
    SavedProc = TApplication::ShowExceptionProc();
    // The lambda captures this, so it must not outlive the fixture; TearDown puts SavedProc back.
    TApplication::ShowExceptionProc() = [this](const String& M) { Shown.push_back(M); };
  }
  void TearDown() override {
    TApplication::ShowExceptionProc() = SavedProc;
    TApplication::SetShowModalHandler(nullptr);
    Application->OnException = nullptr;
    Application->OnIdle = nullptr;
  }
};

TEST_F(CoreForm, HandleExceptionSwallowsAbortAndReportsTheRest) {
  std::vector<String> Handled;
  // Throws Ex by value and calls HandleException inside the catch, where the exception is still
  // current.
  auto Raise = [](auto Ex) {
    try {
      throw Ex;
    } catch (...) {
      Application->HandleException(Application);
    }
  };
  Raise(EAbort(u"quiet"));
  Raise(EConvertError(u"'x' is not a valid integer value"));
  Raise(std::runtime_error("out of luck."));
  // EAbort shows nothing; a message without a final period gets one ('x' ... value.), while "out
  // of luck." is shown unchanged.
  EXPECT_EQ(Shown, (std::vector<String>{u"'x' is not a valid integer value.", u"out of luck."}));

  // Once OnException is set it receives the non-abort exceptions instead of ShowExceptionProc,
  // which is why Shown stays at two.
  Application->OnException = [&](TObject* Sender, const Exception& E) {
    EXPECT_EQ(Sender, Application);
    Handled.push_back(E.Message());
  };
  Raise(EAbort(u"quiet"));
  Raise(Exception(u"boom"));
  EXPECT_EQ(Handled, (std::vector<String>{u"boom"}));
  EXPECT_EQ(Shown.size(), 2u);

  // By default the message goes to an error dialog.
  Application->OnException = nullptr;
  // With the saved proc back, the message reaches the default dialog service, whose Log records
  // text and dialog type.
  TApplication::ShowExceptionProc() = SavedProc;
  TDefaultDialogService* Dialogs = DefaultDialogService();
  ASSERT_NE(Dialogs, nullptr);
  Raise(Exception(u"Disk full"));
  ASSERT_FALSE(Dialogs->Log.empty());
  EXPECT_EQ(Dialogs->Log.back().Message, u"Disk full.");
  EXPECT_EQ(Dialogs->Log.back().DlgType, mtError);
}

TEST_F(CoreForm, CreateFormMakesApplicationOwnedFormsAndTheFirstIsMain) {
  TForm* A = nullptr;
  TForm* B = nullptr;
  TCommonCustomForm* SavedMain = Application->MainForm();
  // With no main form, the first form made by CreateForm becomes the main form; the saved one is
  // restored at the end.
  Application->SetMainForm(nullptr);
  Application->CreateForm(A);
  Application->CreateForm(B);
  EXPECT_EQ(A->Owner(), Application);
  EXPECT_EQ(Application->MainForm(), A);
  B->Free();
  A->Free();
  // Freeing the main form resets MainForm to nullptr.
  EXPECT_EQ(Application->MainForm(), nullptr);
  Application->SetMainForm(SavedMain);
}

TEST_F(CoreForm, IdlePassFreesReleasedObjectsAndRunsHandlers) {
  auto* W = Create<TWatcher>(nullptr);
  TFreeLater GuardW{W};
  auto* F = Create<TForm>(nullptr);
  auto* L = Create<TLayout>(F);
  L->SetParent(F);
  W->Watch(L);
  // Release only marks L; it is freed in the next idle pass, so the watcher still sees it.
  L->Release();
  EXPECT_EQ(W->Target, L);  // still there until the application is idle
  int Runs = 0;
  Application->OnIdle = [&](TObject*, bool& Done) {
    ++Runs;
    Done = false;
  };
  // This handler throws on every run; the idle pass reports it through ShowExceptionProc and still
  // frees L and runs OnIdle.
  int Id = Application->AddIdleHandler([&] { throw Exception(u"handler failed"); });
  EXPECT_FALSE(Application->Idle());
  // Removing the handler by its Id keeps it from throwing in later idle passes.
  Application->RemoveIdleHandler(Id);
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(W->Target, nullptr);
  EXPECT_EQ(F->ChildrenCount(), 0);
  EXPECT_EQ(Shown, (std::vector<String>{u"handler failed."}));

  // A form that closes with caFree goes at the next ProcessMessages; queued calls run there.
  W->Watch(F);
  // With caFree, Close hides the form at once and frees it at the next ProcessMessages, so F has
  // no guard here.
  F->OnClose = [](TObject*, TCloseAction& A) { A = caFree; };
  F->Show();
  F->Close();
  EXPECT_FALSE(F->Visible());
  EXPECT_EQ(W->Target, F);
  bool Ran = false;
  Application->Queue([&] { Ran = true; });
  Application->ProcessMessages();
  EXPECT_TRUE(Ran);
  EXPECT_EQ(W->Target, nullptr);
}

TEST_F(CoreForm, CloseAsksAndHidesAndScreenTracksTheActiveForm) {
  auto* A = Create<TForm>(nullptr);
  TFreeLater GuardA{A};
  auto* B = Create<TForm>(nullptr);
  TFreeLater GuardB{B};
  int Count = Screen->FormCount();
  A->Show();
  EXPECT_EQ(Screen->ActiveForm(), A);
  B->Show();
  EXPECT_EQ(Screen->ActiveForm(), B);
  EXPECT_FALSE(A->Active());
  bool Allow = false;
  // While CanClose is false the close is vetoed and B stays visible.
  B->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = Allow; };
  B->Close();
  EXPECT_TRUE(B->Visible());
  Allow = true;
  B->Close();
  EXPECT_FALSE(B->Visible());
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
  // B is freed by hand, so its guard is cleared to avoid a second Free.
  GuardB.Obj = nullptr;
  B->Free();
  // A stays shown and counted; only B's entry leaves the screen's list.
  EXPECT_EQ(Screen->FormCount(), Count - 1);
}

TEST_F(CoreForm, ShowModalGoesThroughTheSeam) {
  auto* F = Create<TForm>(nullptr);
  TFreeLater Guard{F};
  auto* Ok = Create<TLayout>(F);
  Ok->SetParent(F);
  Ok->SetHitTest(true);
  Ok->SetBounds(10, 10, 50, 20);
  Ok->OnClick = [F](TObject*) { F->SetModalResult(mrOk); };

  // The scripted user clicks the OK control while the form is shown modally.
  TApplication::SetShowModalHandler([](TCommonCustomForm* Form) {
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(Form->IsModal());
    // (20, 20) lies inside Ok's bounds (10..60, 10..30), so the click sets mrOk; ShowModal returns
    // that even though the handler returns mrNone.
    Form->Click(20, 20);
    return mrNone;
  });
  EXPECT_EQ(F->ShowModal(), mrOk);
  EXPECT_FALSE(F->Visible());

  TApplication::SetShowModalHandler([](TCommonCustomForm*) { return mrYes; });
  TModalResult Got = mrNone;
  // The callback form of ShowModal passes the handler's result to the callback.
  F->ShowModal([&](TModalResult R) { Got = R; });
  EXPECT_EQ(Got, mrYes);

  // Without a script nobody answers: the form's own result, else Cancel.
  TApplication::SetShowModalHandler(nullptr);
  EXPECT_EQ(F->ShowModal(), mrCancel);
  // Setting a result in OnShow answers the modal call without any handler.
  F->OnShow = [F](TObject*) { F->SetModalResult(mrRetry); };
  EXPECT_EQ(F->ShowModal(), mrRetry);
}

TEST_F(CoreForm, SceneRecordsInvalidationAndScrollingState) {
  auto* F = Create<TForm>(nullptr);
  TFreeLater Guard{F};
  auto* P = Create<TLayout>(F);
  P->SetParent(F);
  P->SetBounds(10, 20, 100, 50);
  auto* C = Create<TLayout>(F);
  C->SetParent(P);
  C->SetBounds(5, 5, 10, 10);
  // Cleared first so only the rectangles recorded below are counted.
  F->ClearUpdateRects();

  // Update rects are in form coordinates: P at (10, 20) plus C at (5, 5), size 10, gives (15, 25,
  // 25, 35); the local {1, 2, 3, 4} below becomes (16, 27, 18, 29).
  C->Repaint();
  C->InvalidateRect({1, 2, 3, 4});
  ASSERT_EQ(F->GetUpdateRectsCount(), 2);
  EXPECT_TRUE(SameRect(F->GetUpdateRect(0), {15, 25, 25, 35}));
  EXPECT_TRUE(SameRect(F->GetUpdateRect(1), {16, 27, 18, 29}));
  F->ClearUpdateRects();
  C->SetBounds(6, 5, 10, 10);  // the old and the new place
  ASSERT_EQ(F->UpdateRects().size(), 2u);
  EXPECT_TRUE(SameRect(F->UpdateRects()[0], {15, 25, 25, 35}));
  EXPECT_TRUE(SameRect(F->UpdateRects()[1], {16, 25, 26, 35}));
  F->ClearUpdateRects();
  P->SetVisible(false);
  C->Repaint();  // hidden with its parent: nothing to paint
  // The one rect comes from hiding P; C's Repaint adds none.
  EXPECT_EQ(F->UpdateRects().size(), 1u);
  F->ClearUpdateRects();
  // While updating is disabled Invalidate records nothing.
  F->DisableUpdating();
  F->Invalidate();
  EXPECT_TRUE(F->UpdateRects().empty());
  F->EnableUpdating();

  F->ChangeScrollingState(C, true);
  EXPECT_EQ(F->ScrollingControl(), C);
  EXPECT_TRUE(F->ScrollingActive());
  F->ChangeScrollingState(nullptr, false);
  EXPECT_FALSE(F->ScrollingActive());
  EXPECT_THROW(F->SetSceneScale(0), EArgumentOutOfRangeException);
}

// A red square 20 x 10 at (5, 5) on a white form of 40 x 30, painted at each scene scale.
TEST_F(CoreForm, FormPaintsIntoABitmapAtTheSceneScale) {
  for (float Scale : {1.0f, 1.5f, 2.0f, 3.0f}) {
    auto* F = Create<TForm>(nullptr);
    TFreeLater Guard{F};
    F->SetBounds(0, 0, 40, 30);
    F->SetSceneScale(Scale);
    auto* R = Create<TRectangle>(F);
    R->SetParent(F);
    R->SetBounds(5, 5, 20, 10);
    R->Fill()->SetColor(TAlphaColors::Red);
    R->Stroke()->SetKind(TBrushKind::None);
    TBitmap B;
    F->PaintTo(&B);
    // The bitmap is the form size times the scale, rounded up: at 1.5 it is 60 x 45.
    ASSERT_EQ(B.Width(), static_cast<int>(std::ceil(40 * Scale)));
    ASSERT_EQ(B.Height(), static_cast<int>(std::ceil(30 * Scale)));
    TBitmapData D;
    ASSERT_TRUE(B.Map(TMapAccess::Read, D));
    // Maps form coordinates to pixels by scaling and truncating: (15, 10) at 1.5 is pixel (22,
    // 15).
    auto At = [&](float X, float Y) { return D.GetPixel(static_cast<int>(X * Scale), static_cast<int>(Y * Scale)); };
    EXPECT_EQ(At(15, 10), TAlphaColors::Red) << Scale;
    EXPECT_EQ(At(2, 2), TAlphaColors::White) << Scale;
    // x = 26 lies just past the rectangle's right edge at 25, and y = 16 below its bottom edge at
    // 15.
    EXPECT_EQ(At(26, 10), TAlphaColors::White) << Scale;
    EXPECT_EQ(At(15, 16), TAlphaColors::White) << Scale;
    B.Unmap(D);
  }
}

TEST_F(CoreForm, PaintToDrawsAHiddenControlIntoAnyRectangle) {
  auto* R = Create<TRectangle>(nullptr);
  TFreeLater Guard{R};
  R->SetSize(10, 10);
  R->Fill()->SetColor(TAlphaColors::Blue);
  R->Stroke()->SetKind(TBrushKind::None);
  R->SetVisible(false);
  auto* Child = Create<TRectangle>(nullptr);
  Child->SetParent(R);
  Child->SetBounds(5, 5, 5, 5);
  Child->Fill()->SetColor(TAlphaColors::Lime);
  Child->Stroke()->SetKind(TBrushKind::None);
  TBitmap B(40, 40);
  B.Clear(TAlphaColors::White);
  // The 10 x 10 control is scaled by 2 into the 20 x 20 target, so the child at (5, 5) covers (30,
  // 30)..(40, 40): (35, 35) is lime, (25, 25) blue, (10, 10) untouched white.
  R->PaintTo(B.Canvas(), {20, 20, 40, 40});  // twice its size, at (20, 20)
  TBitmapData D;
  ASSERT_TRUE(B.Map(TMapAccess::Read, D));
  EXPECT_EQ(D.GetPixel(10, 10), TAlphaColors::White);
  EXPECT_EQ(D.GetPixel(25, 25), TAlphaColors::Blue);
  EXPECT_EQ(D.GetPixel(35, 35), TAlphaColors::Lime);
  B.Unmap(D);
}

}  // namespace coreform

namespace coreform {

TEST_F(CoreForm, AControlsEffectIsPaintedWithIt) {
  auto* F = Create<TForm>(nullptr);
  TFreeLater Guard{F};
  F->SetBounds(0, 0, 60, 40);
  auto* R = Create<TRectangle>(F);
  R->SetParent(F);
  R->SetBounds(10, 10, 20, 20);
  R->Fill()->SetColor(TAlphaColors::Red);
  R->Stroke()->SetKind(TBrushKind::None);
  auto Right = [&] {  // a pixel just right of the rectangle
    TBitmap B;
    F->PaintTo(&B);
    TBitmapData D;
    EXPECT_TRUE(B.Map(TMapAccess::Read, D));
    // x = 33 lies 3 pixels past the rectangle's right edge at 30; a shadow shifted 6 to the right
    // covers it.
    TAlphaColor C = D.GetPixel(33, 20), Inside = D.GetPixel(20, 20);
    B.Unmap(D);
    EXPECT_EQ(Inside, TAlphaColors::Red);
    return C;
  };
  EXPECT_EQ(Right(), TAlphaColors::White);
  auto* Shadow = Create<TShadowEffect>(F);
  Shadow->SetParent(R);
  Shadow->SetDirection(0);
  Shadow->SetDistance(6);
  // Softness 0 and opacity 1 give a hard, opaque shadow, so the tested pixel is clearly not white.
  Shadow->SetSoftness(0);
  Shadow->SetOpacity(1);
  Shadow->SetShadowColor(TAlphaColors::Black);
  EXPECT_NE(Right(), TAlphaColors::White);  // the shadow falls to the right
  // A disabled effect is not painted, and the pixel is white again.
  Shadow->SetEnabled(false);
  EXPECT_EQ(Right(), TAlphaColors::White);
}

}  // namespace coreform

namespace coreform {

// A component without a parent, as data sources and bindings lists are.
class TNonVisual : public TComponent {
  QV_CLASS(TNonVisual, TComponent)
  explicit TNonVisual(TComponent* AOwner) : TComponent(AOwner) {}
  int Level = 0;
};
// Level is published with default 0, so a form file writes it only when it differs from 0.
QV_REGISTER_CLASS(TNonVisual, [](auto& C) { C.Prop(u"Level", &TNonVisual::Level).Default(0); })

TEST_F(CoreForm, FormFileKeepsTheNonVisualComponentsItOwns) {
  // The reader finds classes by name, so TNonVisual must be registered before reading.
  RegisterClass(coreform::TNonVisual::StaticClass());
  auto* Form = Create<TForm>(nullptr);
  Form->SetName(u"Form1");
  auto* Panel = Create<TPanel>(Form);
  Panel->SetName(u"Panel1");
  Panel->SetParent(Form);
  auto* Source = Create<coreform::TNonVisual>(Form);
  Source->SetName(u"Source1");
  Source->Level = 3;
  // Owned components without a parent, like Source1, are written with the form alongside its
  // parented children.
  String Text = WriteComponentToText(Form);
  Form->Free();

  auto* Read = Create<TForm>(nullptr);
  ReadComponentFromText(Text, Read);
  auto* Again = dynamic_cast<coreform::TNonVisual*>(Read->FindComponent(u"Source1"));
  ASSERT_NE(Again, nullptr) << StringToUtf8(Text);
  EXPECT_EQ(Again->Level, 3);
  EXPECT_NE(Read->FindComponent(u"Panel1"), nullptr);
  // Reading and writing again gives the same text, so nothing is lost or added on the round trip.
  EXPECT_EQ(WriteComponentToText(Read), Text);
  Read->Free();
}

}  // namespace coreform
