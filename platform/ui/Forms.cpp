// Forms: life cycle, size and alignment, showing and closing, the scene (scale, invalidation,
// style book, scrolling state) and painting into a bitmap.
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Styles.h"

namespace fmx {

// Width and Height default to 320 and 480, the same values the TFormFactor fields start with.
QV_REGISTER_CLASS(TFormFactor, [](auto& C) {
  C.Prop(u"Width", &TFormFactor::Width).Default(320);
  C.Prop(u"Height", &TFormFactor::Height).Default(480);
})

QV_REGISTER_CLASS(TCommonCustomForm, [](auto& C) {
  C.Prop(u"Caption", &TCommonCustomForm::Caption, &TCommonCustomForm::SetCaption);
  C.Prop(u"Left", &TCommonCustomForm::Left, &TCommonCustomForm::SetLeft).Default(0);
  C.Prop(u"Top", &TCommonCustomForm::Top, &TCommonCustomForm::SetTop).Default(0);
  C.Prop(u"ClientWidth", &TCommonCustomForm::ClientWidth, &TCommonCustomForm::SetClientWidth).Default(640);
  C.Prop(u"ClientHeight", &TCommonCustomForm::ClientHeight, &TCommonCustomForm::SetClientHeight).Default(480);
  // Width and Height read and write the same fields as ClientWidth and ClientHeight, so only the
  // client pair is marked as stored.
  C.Prop(u"Width", &TCommonCustomForm::Width, &TCommonCustomForm::SetWidth).Stored(false);
  C.Prop(u"Height", &TCommonCustomForm::Height, &TCommonCustomForm::SetHeight).Stored(false);
  // Padding, FormFactor and Fill have no setter: their owned objects are edited in place.
  C.Prop(u"Padding", &TCommonCustomForm::Padding, nullptr);
  C.Prop(u"FormFactor", &TCommonCustomForm::FormFactor, nullptr);
  C.Prop(u"Fill", &TCommonCustomForm::Fill, nullptr);
  C.Prop(u"StyleBook", &TCommonCustomForm::StyleBook, &TCommonCustomForm::SetStyleBook);
  C.Prop(u"ActiveControl", &TCommonCustomForm::ActiveControl,
         static_cast<void (TCommonCustomForm::*)(TControl*)>(&TCommonCustomForm::SetActiveControl));
  C.Prop(u"Visible", &TCommonCustomForm::Visible, &TCommonCustomForm::SetVisible).Default(false);
  C.Public(u"ModalResult", &TCommonCustomForm::ModalResult, &TCommonCustomForm::SetModalResult);
})
QV_REGISTER_CLASS_NOPROPS(TCustomForm)
QV_REGISTER_CLASS_NOPROPS(TForm)

TCommonCustomForm::TCommonCustomForm(TComponent* AOwner) : TFmxObject(AOwner) {
  FPadding.Create();
  // Any change to a padding edge realigns the children.
  FPadding->OnChange = [this](TObject*) { Realign(); };
  FFormFactor.Create();
  FFill.Create(TBrushKind::Solid, TAlphaColors::White);
  // The last-size pair starts at the field defaults (640 by 480); Realign hands it to AlignObjects
  // together with the current size.
  FLastWidth = static_cast<float>(FWidth);
  FLastHeight = static_cast<float>(FHeight);
}

TCommonCustomForm::~TCommonCustomForm() = default;

void TCommonCustomForm::AfterConstruction() {
  TFmxObject::AfterConstruction();
  // The form joins the screen's list only once construction is complete, and OnCreate runs after
  // that.
  if (Screen) Screen->AddForm(this);
  if (OnCreate) OnCreate(this);
}

void TCommonCustomForm::BeforeDestruction() {
  // Marking the form as destroying makes Realign, ChangeChildren and AddUpdateRect skip their work
  // during teardown.
  if (!IsDestroying()) Destroying();
  if (OnDestroy) OnDestroy(this);
  if (Screen) Screen->RemoveForm(this);
  // The application must not keep answering a form that is going away as its MainForm.
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  // The style book is dropped without UpdateStyleBook, so no child is restyled during teardown.
  SetStyleBookWithoutUpdate(nullptr);
  TFmxObject::BeforeDestruction();
  // These raw tracking pointers are cleared last, after the base class has torn down the children.
  FFocused = FCaptured = FHovered = FWatched = FDownControl = nullptr;
  FActiveControl = nullptr;
}

void TCommonCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TFmxObject::GetChildren(Proc, Root);
  // Parentless owned components are reported only when this form is the root being written; for
  // any other root only the children are reported.
  if (Root != this) return;
  for (TComponent* C : ComponentList())
    if (!C->HasParent() && !C->ComponentStyle().Contains(csSubComponent)) Proc(C);
}

void TCommonCustomForm::Loaded() {
  TFmxObject::Loaded();
  Realign();
}

std::vector<TControl*> TCommonCustomForm::Controls() const {
  std::vector<TControl*> R;
  for (TFmxObject* O : Children())
    if (auto* C = dynamic_cast<TControl*>(O)) R.push_back(C);
  return R;
}

// --- size and alignment ------------------------------------------------------------------------
void TCommonCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Negative sizes clamp to zero.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // Sized is computed before the fields change: a move without a size change updates Left and Top
  // only, with no Resize, Realign or Invalidate.
  bool Sized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (!Sized) return;
  // While loading, the last-size pair follows the streamed size, so the Realign in Loaded starts
  // from the loaded size rather than the constructor's.
  if (IsLoading()) {
    FLastWidth = static_cast<float>(FWidth);
    FLastHeight = static_cast<float>(FHeight);
  }
  // The order is OnResize, then realignment, then invalidation of the whole client area.
  Resize();
  Realign();
  Invalidate();
}

void TCommonCustomForm::Resize() {
  if (OnResize) OnResize(this);
}

void TCommonCustomForm::Realign() {
  // Alignment is deferred while updating, loading or destroying; EndUpdate and Loaded call Realign
  // again when those end.
  if (FDisableAlign || FUpdating > 0 || IsLoading() || IsDestroying()) return;
  AlignObjects(this, FPadding, static_cast<float>(FWidth), static_cast<float>(FHeight), FLastWidth, FLastHeight,
               FDisableAlign);
}

void TCommonCustomForm::BeginUpdate() {
  // Update levels nest, and each child control receives one BeginUpdate per level.
  ++FUpdating;
  for (TControl* C : Controls()) C->BeginUpdate();
}

void TCommonCustomForm::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (FUpdating == 0) return;
  for (TControl* C : Controls()) C->EndUpdate();
  // Only the outermost EndUpdate realigns and repaints: after two BeginUpdate calls, the first
  // EndUpdate leaves FUpdating at 1 and does neither.
  if (--FUpdating == 0) {
    Realign();
    Invalidate();
  }
}

void TCommonCustomForm::ChangeChildren() {
  TFmxObject::ChangeChildren();
  if (!IsDestroying()) Realign();
}

void TCommonCustomForm::DoAddObject(TFmxObject* AObject) {
  TFmxObject::DoAddObject(AObject);
  // A control added during an update gets one BeginUpdate per open level: with FUpdating at 2 it
  // gets two, which the two pending EndUpdate calls later balance.
  if (auto* C = dynamic_cast<TControl*>(AObject))
    for (int I = 0; I < FUpdating; ++I) C->BeginUpdate();
}

void TCommonCustomForm::DoRemoveObject(TFmxObject* AObject) {
  TFmxObject::DoRemoveObject(AObject);
  // A removed control is released from the form's open levels, stopping early once it no longer
  // reports updating.
  if (auto* C = dynamic_cast<TControl*>(AObject))
    for (int I = 0; I < FUpdating && C->IsUpdating(); ++I) C->EndUpdate();
}

// --- showing and closing -----------------------------------------------------------------------
void TCommonCustomForm::SetVisible(bool Value) {
  // During loading the flag is only recorded: no OnShow, activation or focus happens.
  if (IsLoading()) {
    FVisible = Value;
    return;
  }
  if (Value) Show();
  else Hide();
}

void TCommonCustomForm::Show() {
  // A visible but inactive form still goes on to activation, without a second OnShow.
  if (FVisible && FActive) return;
  bool WasVisible = FVisible;
  FVisible = true;
  Realign();
  // OnShow fires only on the transition from hidden to visible.
  if (!WasVisible) DoShow();
  Activate();
  // The remembered ActiveControl takes the focus only when nothing is focused yet.
  if (!FFocused && FActiveControl) FActiveControl->SetFocus();
  Invalidate();
}

void TCommonCustomForm::Hide() {
  if (!FVisible) return;
  // OnHide runs while Visible still answers true.
  DoHide();
  FVisible = false;
  Deactivate();
}

void TCommonCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCommonCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCommonCustomForm::Activate() {
  if (FActive) return;
  // The previous active form is deactivated first, so its OnDeactivate fires before this form's
  // OnActivate.
  if (Screen && Screen->FActiveForm && Screen->FActiveForm != this) Screen->FActiveForm->Deactivate();
  FActive = true;
  if (Screen) Screen->FActiveForm = this;
  if (OnActivate) OnActivate(this);
}

void TCommonCustomForm::Deactivate() {
  if (!FActive) return;
  FActive = false;
  if (Screen && Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
  if (OnDeactivate) OnDeactivate(this);
}

bool TCommonCustomForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
  return CanClose;
}

void TCommonCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCommonCustomForm::Close() {
  // A modal close only records the result; ShowModal does the OnClose and hiding once the handler
  // returns.
  if (FModal) {
    if (FModalResult == mrNone) FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  DoClose(Action);
  switch (Action) {
    case caNone:
      return;
    case caHide:
    // caMinimize is treated the same as caHide.
    case caMinimize:
      Hide();
      break;
    case caFree:
      Hide();
      Release();
      break;
  }
  // Closing the main form terminates the application; caNone and a refused CloseQuery return
  // earlier and never reach this point.
  if (Application && Application->MainForm() == this) Application->Terminate();
}

TModalResult TCommonCustomForm::ShowModal() {
  FModalResult = mrNone;
  TRestore End(FModal, true);
  Show();
  TModalResult R = mrNone;
  if (const auto& Handler = TApplication::ShowModalHandler()) R = Handler(this);
  // The fallbacks run in order: if the handler answers mrNone and OnShow set mrOk, the result is
  // mrOk; if nothing set a result, it is mrCancel.
  if (R == mrNone) R = FModalResult;
  if (R == mrNone) R = mrCancel;
  FModalResult = R;
  // FModal is cleared before OnClose runs, so IsModal answers false inside the close handlers.
  FModal = false;
  TCloseAction Action = caHide;
  // The modal path skips CloseQuery; OnClose can keep the form shown with caNone, but the result
  // is still returned.
  DoClose(Action);
  if (Action != caNone) Hide();
  if (Action == caFree) Release();
  return R;
}

void TCommonCustomForm::ShowModal(const std::function<void(TModalResult)>& AProc) {
  // This runs synchronously: AProc is called before this overload returns.
  TModalResult R = ShowModal();
  if (AProc) AProc(R);
}

// --- style -------------------------------------------------------------------------------------
void TCommonCustomForm::SetStyleBookWithoutUpdate(TStyleBook* Value) { FStyleBook = Value; }

void TCommonCustomForm::SetStyleBook(TStyleBook* Value) {
  if (FStyleBook == Value) return;
  SetStyleBookWithoutUpdate(Value);
  // While loading, the new style book is only stored and no control is restyled.
  if (!IsLoading()) UpdateStyleBook();
}

namespace {
void NotifyStyleChanged(TFmxObject* Obj) {
  if (auto* S = dynamic_cast<TStyledControl*>(Obj)) S->StyleChanged();
  // The children are copied because StyleChanged may add or remove children; ContainsObject skips
  // any that left during the walk.
  auto Kids = Obj->Children();
  for (TFmxObject* K : Kids)
    if (Obj->ContainsObject(K)) NotifyStyleChanged(K);
}
}  // namespace

void TCommonCustomForm::UpdateStyleBook() {
  auto Kids = Children();
  for (TFmxObject* K : Kids)
    if (ContainsObject(K)) NotifyStyleChanged(K);
  Invalidate();
}

// --- scene -------------------------------------------------------------------------------------
void TCommonCustomForm::SetSceneScale(float Value) {
  // Written as a negated test so that NaN is rejected as well as zero and negative values.
  if (!(Value > 0)) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  // Setting the same scale again does not invalidate the form.
  if (FSceneScale == Value) return;
  FSceneScale = Value;
  Invalidate();
}

void TCommonCustomForm::AddUpdateRect(const TRectF& R) {
  // Rectangles are dropped while updating is disabled, while destroying, and when they are empty.
  if (FDisableUpdating > 0 || IsDestroying() || R.IsEmpty()) return;
  // Nobody may read the record for a long time: past a bound it shrinks to one rectangle that
  // covers everything recorded.
  constexpr std::size_t MaxRects = 4096;
  // With 4096 rectangles already recorded, the next call replaces them all with their union
  // together with R; later calls append again after that single rectangle.
  if (FUpdateRects.size() >= MaxRects) {
    TRectF All = R;
    for (const TRectF& U : FUpdateRects) All = TRectF::Union(All, U);
    FUpdateRects.assign(1, All);
    return;
  }
  FUpdateRects.push_back(R);
}

TRectF TCommonCustomForm::GetUpdateRect(int Index) {
  if (Index < 0 || Index >= GetUpdateRectsCount())
    throw EListError(FmtS(SysConst::SListIndexError, {IntToString(Index)}));
  return FUpdateRects[static_cast<std::size_t>(Index)];
}

void TCommonCustomForm::EnableUpdating() {
  // Counting stops at zero, so an extra EnableUpdating does not make a later DisableUpdating
  // ineffective.
  if (FDisableUpdating > 0) --FDisableUpdating;
}

void TCommonCustomForm::Invalidate() { AddUpdateRect(ClientRect()); }

void TCommonCustomForm::ChangeScrollingState(TControl* AControl, bool Active) {
  // The last reporter wins, whatever the value of Active.
  FScrollingControl = AControl;
  FScrollingActive = Active;
}

TCanvas* TCommonCustomForm::GetCanvas() {
  // The back buffer is created on first use.
  if (!FBuffer) FBuffer.Create();
  // The size is rounded up: a width of 641 at scale 1.5 gives 961.5, so the buffer is 962 wide.
  int W = static_cast<int>(std::ceil(FWidth * FSceneScale)), H = static_cast<int>(std::ceil(FHeight * FSceneScale));
  if (FBuffer->Width() != W || FBuffer->Height() != H) FBuffer->SetSize(W, H);
  FBuffer->SetBitmapScale(FSceneScale);
  return FBuffer->Canvas();
}

void TCommonCustomForm::PaintRects(TCanvas* ACanvas) {
  // Controls paint in child order, so later children paint over earlier ones; invisible ones are
  // skipped.
  for (TControl* C : Controls())
    if (C->Visible()) C->PaintInternal(ACanvas);
}

void TCommonCustomForm::PaintTo(TBitmap* ABitmap) {
  if (!ABitmap) return;
  // Controls are prepared before the bitmap is sized and the scene begins, and are still prepared
  // when painting stops at the canvas check below.
  for (TControl* C : Controls())
    if (C->Visible()) C->PrepareForPaint();
  int W = static_cast<int>(std::ceil(FWidth * FSceneScale)), H = static_cast<int>(std::ceil(FHeight * FSceneScale));
  if (ABitmap->Width() != W || ABitmap->Height() != H) ABitmap->SetSize(W, H);
  ABitmap->SetBitmapScale(FSceneScale);
  TCanvas* Canvas = ABitmap->Canvas();
  if (!Canvas || !Canvas->BeginScene()) return;
  // EndScene runs on every exit, including an exception thrown from PaintRects or OnPaint.
  TScopeExit EndScene([Canvas] { Canvas->EndScene(); });
  // Drawing happens in client units; the matrix scales them up to bitmap pixels.
  Canvas->SetMatrix(TMatrix::CreateScaling(FSceneScale, FSceneScale));
  Canvas->Clear(0);
  Canvas->FillRect(ClientRect(), 1, FFill);
  PaintRects(Canvas);
  // OnPaint draws last, over the controls.
  if (OnPaint) OnPaint(this, Canvas, ClientRect());
}

TBitmap* TCommonCustomForm::PaintToBuffer() {
  // GetCanvas creates and sizes the buffer, so PaintTo never receives a null bitmap here; the
  // answer stays owned by the form.
  GetCanvas();
  PaintTo(FBuffer);
  return FBuffer;
}

}  // namespace fmx
