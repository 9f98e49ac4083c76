// Small component classes for the form-file tests: boxes that keep children, a sub-object, a
// string list and a binary blob streamed through defined properties, a collection, a component
// reference and an event.
#pragma once

#include "platform/rtl/Filer.h"

namespace formfile {

using namespace fmx;

enum class TAlign { alNone, alTop, alClient };
QV_ENUM(TAlign, u"alNone", u"alTop", u"alClient")
enum class TBoxOption { boA, boB, boC };
QV_ENUM(TBoxOption, u"boA", u"boB", u"boC")
using TBoxOptions = TSet<TBoxOption>;
enum class TFontStyle { fsBold, fsItalic };
QV_ENUM(TFontStyle, u"fsBold", u"fsItalic")
using TFontStyles = TSet<TFontStyle>;
enum class TColumnKind { ckText, ckNumber };
QV_ENUM(TColumnKind, u"ckText", u"ckNumber")

extern std::vector<String>* Log;  // Loaded calls, when a test listens

class TBoxFont : public TPersistent {
  QV_CLASS(TBoxFont, TPersistent)
  int Size = 10;
  String Family;
  TFontStyles Style;
};

// A list of strings streamed as the defined property "Strings": Lines.Strings = ('a' 'b').
class TLinesList : public TPersistent {
  QV_CLASS(TLinesList, TPersistent)
  std::vector<String> Items;
  void DefineProperties(TFiler* Filer) override;
};

// Binary data streamed as the defined property "Data": Picture.Data = {0A0B}.
class TBlob : public TPersistent {
  QV_CLASS(TBlob, TPersistent)
  TBytes Bytes;
  void DefineProperties(TFiler* Filer) override;
};

class TColumn : public TCollectionItem {
  QV_CLASS(TColumn, TCollectionItem)
  explicit TColumn(TCollection* C) : TCollectionItem(C) {}
  String Title;
  int Width = 64;
  TColumnKind Kind = TColumnKind::ckText;
  bool WidthStored() const { return Width != 64; }
};

class TBox : public TComponent {
  QV_CLASS(TBox, TComponent)
  explicit TBox(TComponent* AOwner);
  ~TBox() override;
  void BeforeDestruction() override;

  int Width = 0;
  String Caption;
  uint32_t Color = 0xFF000000;
  double Ratio = 0;
  float Scale = 1;
  TAlign Align = TAlign::alNone;
  TBoxOptions Options = {TBoxOption::boA};
  bool Visible = true;
  int64_t Big = 0;
  Variant Value;
  String Secret;  // published, never stored
  TBox* Buddy = nullptr;
  TNotifyEvent OnClick;
  bool FailOnLoad = false;
  TBoxFont* Font;
  TLinesList* Lines;
  TBlob* Picture;
  TCollection* Columns;

  // What the reader showed while it set Caption.
  bool CaptionSetWhileReading = false;
  TComponent* ParentWhenCaptionSet = nullptr;

  const String& GetCaption() const { return Caption; }
  void SetCaption(const String& V);
  void SetBuddy(TBox* V);
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  int GetChildCount() const { return ChildCount(); }
  TBox* Child(int I) const { return FChildren[static_cast<std::size_t>(I)]; }
  TBox* ParentBox() const { return FParent; }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TBox* FParent = nullptr;
  std::vector<TBox*> FChildren;
};

// A component without a parent, such as a timer.
class TTicker : public TComponent {
  QV_CLASS(TTicker, TComponent)
  using TComponent::TComponent;
  int Interval = 1000;
  TNotifyEvent OnTick;
};

// A component that publishes a sub-component of its own, streamed in place: "Timer.Interval = 5".
class TTimed : public TComponent {
  QV_CLASS(TTimed, TComponent)
  explicit TTimed(TComponent* AOwner);
  TTicker* Timer;
};

// The root: boxes plus the owned components without a parent, and a collection streamed as the
// defined property "Extra" (read with ReadValue + ReadCollection, written with WriteCollection).
class TTestForm : public TBox {
  QV_CLASS(TTestForm, TBox)
  explicit TTestForm(TComponent* AOwner);
  ~TTestForm() override;
  TCollection* Extra;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void DefineProperties(TFiler* Filer) override;
};

// Hooks that name event handlers the way a form would: reading records the handler names,
// writing gives them back.
struct THandlers {
  std::map<String, TNotifyEvent> Methods;
  std::map<std::pair<TObject*, String>, String> Assigned;
  TFormFileHooks Hooks();
};

}  // namespace formfile
