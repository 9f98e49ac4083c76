// Styles: trees of style objects in the text style format (the form-file format), held by a
// style book on a form or by the style manager as the active style. A styled control looks its
// style up by name: the form's style book first, then the active style. Style resources built
// into the library or the application are registered by name and loaded on demand.
//
//   object TStyleContainer
//     object TLayout
//       StyleName = 'panelstyle'
//       object TRectangle
//         StyleName = 'background'
//         Align = Contents
//       end
//     end
//   end
#pragma once

#include "platform/rtl/Streams.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Layouts.h"

namespace fmx {

// The root of a style: its children are the named styles.
class TStyleContainer : public TLayout {
  QV_CLASS(TStyleContainer, TLayout)
  explicit TStyleContainer(TComponent* AOwner) : TLayout(AOwner) {}
};

// A style on a form (TCommonCustomForm::StyleBook). Changing its style tells the forms that use
// it, whose styled controls then free and re-apply their styles.
class TStyleBook : public TFmxObject {
  QV_CLASS(TStyleBook, TFmxObject)
  explicit TStyleBook(TComponent* AOwner);
  void BeforeDestruction() override;

  // The root of the style (owned), or null while empty.
  TFmxObject* Style() const { return FStyle; }
  // Takes ownership of AStyle (null empties the book) and notifies the forms.
  void SetStyle(TFmxObject* AStyle);
  // Reads a style in the text style format (EParserError / EClassNotFound / EReadError on bad text).
  void LoadFromText(const String& Text);
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  void Clear() { SetStyle(nullptr); }
  // Whether controls that the book lacks fall back to the active style (always, here).
  bool UseStyleManager() const { return FUseStyleManager; }
  void SetUseStyleManager(bool Value) { FUseStyleManager = Value; }
  TFmxObject* FindStyleResource(const String& AStyleLookup, bool AClone = false) override;

 private:
  void NotifyForms();
  TFmxObject* FStyle = nullptr;
  bool FUseStyleManager = false;
};

// The description a style carries as a child of its root: who made it and which platforms it is
// for (PlatformTarget lists them in brackets, such as "[ANDROID][METROPOLISUI]").
class TStyleDescription : public TFmxObject {
  QV_CLASS(TStyleDescription, TFmxObject)
  explicit TStyleDescription(TComponent* AOwner) : TFmxObject(AOwner) {}
  String Author;
  String AuthorEMail;
  String AuthorURL;
  String PlatformTarget;
  String Title;
  String Version;
  bool MobilePlatform = false;
};

using HINST = NativeInt;
inline constexpr HINST HInstance = 0;
inline constexpr int RT_RCDATA = 10;

// The active style and the registry of style resources.
class TStyleManager {
 public:
  // The active style: the one set with SetStyle, else the default style (read on first use).
  static TFmxObject* ActiveStyle();
  // The style that controls on Scene use first: the scene's style book style, else the active
  // style.
  static TFmxObject* ActiveStyleForScene(IScene* Scene);
  // Replaces the active style (taking ownership; null goes back to the default) and tells every
  // form.
  static void SetStyle(TFmxObject* AStyle);
  static bool SetStyleFromText(const String& Text);
  // A new style tree read from the named resource (the caller owns it), or null when there is no
  // such resource.
  static TFmxObject* LoadFromResource(HINST Instance, const String& ResourceName, int ResourceType = RT_RCDATA);
  static TFmxObject* LoadFromResource(const String& ResourceName) { return LoadFromResource(HInstance, ResourceName); }
  // Registers the text of a style resource under a name (units that link a resource do this at
  // initialization); a second registration replaces the first.
  static void RegisterResource(const String& ResourceName, const String& Text);
  static void UnregisterResource(const String& ResourceName);
  static bool HasResource(const String& ResourceName);
  // Finds a style by name for a scene: its style book, then the active style.
  static TFmxObject* FindStyleResource(IScene* Scene, const String& AStyleLookup);
  // The description among the children of a style root, or null.
  static TStyleDescription* FindStyleDescriptor(TFmxObject* AStyle);
  // The description of the style a control is styled from: its form's style book, else the
  // active style; null when that style has none.
  static TStyleDescription* GetStyleDescriptionForControl(TControl* AObject);
  // The text of the built-in default style.
  static const String& DefaultStyleText();
  // Reads a style tree from text (its root may be any TFmxObject class).
  static TFmxObject* ReadStyle(const String& Text);
  // Frees the active style (unit finalization).
  static void UnInitialize();
  // Tells every form that the style changed.
  static void NotifyStyleChanged();
};

TUnit& Unit_Styles();

}  // namespace fmx
