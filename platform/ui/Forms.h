// Forms, the screen and the application. A form is the root of its control tree (focus,
// capture, hover) and its scene (scale, invalidation, style book, painting into a bitmap); it
// routes mouse, keys and gestures to the control under the point or in focus. The application
// owns application-wide components, runs the idle pass and handles exceptions.
//
// Sources: Forms.cpp (form, scene, painting), FormsInput.cpp (routing and focus), Application.cpp
// (screen, application, modal seam).
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Controls.h"

namespace fmx {

class TBitmap;
class TBrush;
class TStyleBook;
class TCommonCustomForm;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
QV_ENUM(TCloseAction, u"caNone", u"caHide", u"caFree", u"caMinimize")
inline constexpr auto caNone = TCloseAction::caNone;
inline constexpr auto caHide = TCloseAction::caHide;
inline constexpr auto caFree = TCloseAction::caFree;
inline constexpr auto caMinimize = TCloseAction::caMinimize;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TFormMouseEvent = TMouseEvent;

// The design size of a form, as form files carry it.
class TFormFactor : public TPersistent {
  QV_CLASS(TFormFactor, TPersistent)
  TFormFactor() = default;
  int Width = 320;
  int Height = 480;
};

// ---------------------------------------------------------------------------------------------
class TCommonCustomForm : public TFmxObject, public virtual IRoot, public virtual IScene {
  QV_CLASS(TCommonCustomForm, TFmxObject)
  explicit TCommonCustomForm(TComponent* AOwner);
  IRoot* AsRoot() const override { return const_cast<TCommonCustomForm*>(this); }
  IScene* AsScene() const override { return const_cast<TCommonCustomForm*>(this); }
  ~TCommonCustomForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Loaded() override;
  // The form's children, then (when the form is the root being written) the components it owns
  // that have no parent: data sources, bindings lists, managers and the like.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // --- size and place (the client area is the whole form) -----------------------------------
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  int Left() const { return FLeft; }
  void SetLeft(int Value) { FLeft = Value; }
  int Top() const { return FTop; }
  void SetTop(int Value) { FTop = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  int ClientWidth() const { return FWidth; }
  void SetClientWidth(int Value) { SetWidth(Value); }
  int ClientHeight() const { return FHeight; }
  void SetClientHeight(int Value) { SetHeight(Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRectF ClientRect() const { return {0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)}; }
  TBounds* Padding() const { return FPadding; }
  TFormFactor* FormFactor() const { return FFormFactor; }
  TPointF ClientToScreen(const TPointF& P) const { return {P.X + FLeft, P.Y + FTop}; }
  TPointF ScreenToClient(const TPointF& P) const { return {P.X - FLeft, P.Y - FTop}; }
  // The child controls of the form, in child order.
  std::vector<TControl*> Controls() const;

  // --- alignment ----------------------------------------------------------------------------
  void Realign();
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return FUpdating > 0; }

  // --- showing and closing ------------------------------------------------------------------
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show();
  void Hide();
  bool Active() const { return FActive; }
  // Makes this the screen's active form (OnActivate; the previous one gets OnDeactivate).
  void Activate();
  void Deactivate();
  // Asks OnCloseQuery, then OnClose decides: hide (default), free (deferred Release) or nothing.
  // A modal form only sets ModalResult to mrCancel when it is still unset.
  void Close();
  virtual bool CloseQuery();
  // Shows the form modally: the modal seam plays the user's part and gives the result.
  TModalResult ShowModal();
  // The asynchronous form used on mobile platforms: the result is handed to AProc.
  void ShowModal(const std::function<void(TModalResult)>& AProc);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool IsModal() const { return FModal; }

  // --- focus --------------------------------------------------------------------------------
  // The focused control: the old one gets DoExit, then the new one DoEnter. An exception from
  // DoExit keeps the focus where it was.
  IControl* Focused() { return FFocused; }
  void SetFocused(IControl* Value) override;
  TControl* ActiveControl() const;
  void SetActiveControl(TControl* Value);
  // Moves the focus to the next (or previous) control that can take it, in tab order.
  void TabNext(bool GoForward = true);
  // The controls that Tab visits, in order.
  std::vector<TControl*> GetTabOrderList() const;

  // --- input, in client coordinates ---------------------------------------------------------
  // The control under X, Y receives the press (in its local coordinates) after taking the
  // focus (itself or the nearest parent that can).
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
  virtual void MouseMove(TShiftState Shift, float X, float Y);
  // The control under the point (or the captured one) receives the release and, with DoClick,
  // MouseClick.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, bool DoClick = true);
  virtual void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled);
  virtual void MouseLeave();
  // OnKeyDown first, then the focused control, then DialogKey through the controls, then Tab.
  virtual void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift);
  virtual void KeyUp(Word& Key, Char& KeyChar, TShiftState Shift);
  // Delivers a gesture (Location in client coordinates) to the control under it and up its
  // parents until one handles it.
  virtual void Gesture(const TGestureEventInfo& EventInfo, bool& Handled);
  // A click: MouseDown and MouseUp at one point.
  void Click(float X, float Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
  TPointF MousePos() const { return FMousePos; }
  IControl* ObjectAtPoint(const TPointF& AScreenPoint);

  // --- style --------------------------------------------------------------------------------
  TStyleBook* StyleBook() const { return FStyleBook; }
  void SetStyleBook(TStyleBook* Value) override;
  void SetStyleBookWithoutUpdate(TStyleBook* Value);
  // The form's style changed: every styled control frees and re-applies its style.
  void UpdateStyleBook();

  // --- scene --------------------------------------------------------------------------------
  void SetSceneScale(float Value);
  // The update rectangles recorded since the last ClearUpdateRects (absolute coordinates); past
  // 4096 of them the record folds into one rectangle covering them all.
  const std::vector<TRectF>& UpdateRects() const { return FUpdateRects; }
  void ClearUpdateRects() { FUpdateRects.clear(); }
  void Invalidate();
  // The control that last reported scrolling, and whether scrolling is active.
  TControl* ScrollingControl() const { return FScrollingControl; }
  bool ScrollingActive() const { return FScrollingActive; }
  // Paints the whole form (background fill, then the controls) into ABitmap, sized to the
  // client area times the scene scale.
  void PaintTo(TBitmap* ABitmap);
  // Paints the form into its own back buffer and answers it.
  TBitmap* PaintToBuffer();
  TBrush* Fill() const { return FFill; }

  // --- IRoot --------------------------------------------------------------------------------
  TFmxObject* GetObject() override { return this; }
  IControl* GetActiveControl() override;
  void SetActiveControl(IControl* AControl) override;
  IControl* GetCaptured() override { return FCaptured; }
  void SetCaptured(IControl* Value) override { FCaptured = Value; }
  IControl* GetFocused() override { return FFocused; }
  IControl* GetHovered() override { return FHovered; }
  void SetHovered(IControl* Value) override;
  void ObjectLeavingRoot(TFmxObject* AObject) override;

  // --- IScene -------------------------------------------------------------------------------
  TCanvas* GetCanvas() override;
  float GetSceneScale() override { return FSceneScale; }
  void AddUpdateRect(const TRectF& R) override;
  int GetUpdateRectsCount() override { return static_cast<int>(FUpdateRects.size()); }
  TRectF GetUpdateRect(int Index) override;
  TStyleBook* GetStyleBook() override { return FStyleBook; }
  TPointF LocalToScreen(const TPointF& P) override { return ClientToScreen(P); }
  TPointF ScreenToLocal(const TPointF& P) override { return ScreenToClient(P); }
  void ChangeScrollingState(TControl* AControl, bool Active) override;
  void DisableUpdating() override { ++FDisableUpdating; }
  void EnableUpdating() override;

  // --- events -------------------------------------------------------------------------------
  TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate, OnResize;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TKeyEvent OnKeyDown, OnKeyUp;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TGestureEvent OnGesture;
  TOnPaintEvent OnPaint;

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Resize();
  // Paints the controls on ACanvas (the form's background already filled).
  virtual void PaintRects(TCanvas* ACanvas);
  void ChangeChildren() override;
  void DoAddObject(TFmxObject* AObject) override;
  void DoRemoveObject(TFmxObject* AObject) override;

  int FUpdating = 0;
  bool FDisableAlign = false;
  float FLastWidth = 0, FLastHeight = 0;

 private:
  void FocusOnPress(IControl* Obj);
  void CollectTabOrder(TFmxObject* Parent, std::vector<TControl*>& Out) const;
  void DispatchDialogKey(Word& Key, TShiftState Shift);
  bool IsWatchedAlive(IControl* C) const;

  String FCaption;
  int FLeft = 0, FTop = 0, FWidth = 640, FHeight = 480;
  TOwned<TBounds> FPadding;
  TOwned<TFormFactor> FFormFactor;
  TOwned<TBrush> FFill;
  bool FVisible = false;
  bool FActive = false;
  bool FModal = false;
  TModalResult FModalResult = mrNone;
  IControl* FFocused = nullptr;
  IControl* FCaptured = nullptr;
  IControl* FHovered = nullptr;
  IControl* FWatched = nullptr;
  IControl* FDownControl = nullptr;  // the control that took the last press
  TComponentRef<TControl> FActiveControl{this};
  TComponentRef<TStyleBook> FStyleBook{this};
  TPointF FMousePos;
  float FSceneScale = 1;
  std::vector<TRectF> FUpdateRects;
  int FDisableUpdating = 0;
  TControl* FScrollingControl = nullptr;
  bool FScrollingActive = false;
  TOwned<TBitmap> FBuffer;
  friend class TApplication;
};

// A form that paints its controls with the canvas (the framework's ordinary form).
class TCustomForm : public TCommonCustomForm {
  QV_CLASS(TCustomForm, TCommonCustomForm)
  explicit TCustomForm(TComponent* AOwner) : TCommonCustomForm(AOwner) {}
};

class TForm : public TCustomForm {
  QV_CLASS(TForm, TCustomForm)
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// The forms of the application and the active one.
class TScreen : public TComponent {
  QV_CLASS(TScreen, TComponent)
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCommonCustomForm* Forms(int Index) const;
  const std::vector<TCommonCustomForm*>& FormList() const { return FForms; }
  TCommonCustomForm* ActiveForm() const { return FActiveForm; }
  void SetActiveForm(TCommonCustomForm* Value);
  // The focused control of the active form.
  IControl* FocusControl() const;
  // The screen size in logical units.
  TSizeF Size() const { return FSize; }
  void SetSize(const TSizeF& Value) { FSize = Value; }

 private:
  friend class TCommonCustomForm;
  void AddForm(TCommonCustomForm* F);
  void RemoveForm(TCommonCustomForm* F);
  std::vector<TCommonCustomForm*> FForms;
  TCommonCustomForm* FActiveForm = nullptr;
  TSizeF FSize{1280, 800};
};

// What a modal form's user does: receives the shown form, may set its controls or click, and
// answers the modal result (mrNone: take the form's ModalResult as it stands).
using TShowModalHandler = std::function<TModalResult(TCommonCustomForm* Form)>;

class TApplication : public TComponent {
  QV_CLASS(TApplication, TComponent)
  explicit TApplication(TComponent* AOwner);
  void BeforeDestruction() override;

  // Creates a form owned by the application; the first becomes MainForm.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = Create<T>(this);
    if (!FMainForm) FMainForm = Reference;
  }
  TCommonCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCommonCustomForm* Value) { FMainForm = Value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }

  // One idle pass: released objects are freed, OnIdle and the idle handlers run (exceptions go
  // to HandleException). Answers Done as the handlers left it.
  bool Idle();
  // Runs queued calls and frees released objects.
  void ProcessMessages();
  // Queues a call for the next ProcessMessages or idle pass.
  void Queue(const std::function<void()>& Proc);
  // Handlers that run in every idle pass (actions, timers of other units); the result removes
  // them again.
  int AddIdleHandler(const std::function<void()>& Proc);
  void RemoveIdleHandler(int Id);

  // Call inside a catch block: EAbort is swallowed, anything else goes to OnException or, when
  // that is unassigned, to ShowException.
  void HandleException(TObject* Sender);
  void HandleException(TObject* Sender, const std::exception_ptr& E);
  virtual void ShowException(const Exception& E);
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  TIdleEvent OnIdle;
  TExceptionEvent OnException;

  // The modal seam: tests script what the user does with a modal form. The default takes the
  // form's ModalResult as OnShow left it, mrCancel when unset (no user to answer).
  static void SetShowModalHandler(const TShowModalHandler& Handler);
  static const TShowModalHandler& ShowModalHandler();
  // Where ShowException puts messages: by default an error message dialog (through the dialog
  // service). Tests replace it to record.
  static std::function<void(const String& Message)>& ShowExceptionProc();

 private:
  TCommonCustomForm* FMainForm = nullptr;
  String FTitle;
  bool FTerminated = false;
  std::vector<std::function<void()>> FQueue;
  std::vector<std::pair<int, std::function<void()>>> FIdleHandlers;
  int FNextIdleId = 1;
  friend class TCommonCustomForm;
};

// The process-wide objects, created at unit initialization.
extern TApplication* Application;
extern TScreen* Screen;

TUnit& Unit_Forms();

}  // namespace fmx
