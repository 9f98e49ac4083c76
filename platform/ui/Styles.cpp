/*
 * Registers the style classes and implements the style book and the style manager. A TStyleBook
 * owns one style tree and, when that tree is replaced, asks each form that uses the book to
 * update. TStyleManager keeps one process-wide registry: the active style, a default style read
 * lazily, and style resource texts keyed by upper-cased name. Lookups try the scene's style book
 * first and fall back to the active style, which is the default style until SetStyle installs
 * another. Both setters store the new tree, detach it, notify the forms and only then free the old
 * tree.
 */
#include "platform/ui/Styles.h"

#include <map>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Owned.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UIUnits.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TStyleContainer)
QV_REGISTER_CLASS(TStyleDescription, [](auto& C) {
  C.Prop(u"Author", &TStyleDescription::Author);
  C.Prop(u"AuthorEMail", &TStyleDescription::AuthorEMail);
  C.Prop(u"AuthorURL", &TStyleDescription::AuthorURL);
  C.Prop(u"PlatformTarget", &TStyleDescription::PlatformTarget);
  C.Prop(u"Title", &TStyleDescription::Title);
  C.Prop(u"Version", &TStyleDescription::Version);
  C.Prop(u"MobilePlatform", &TStyleDescription::MobilePlatform).Default(false);
})
QV_REGISTER_CLASS(TStyleBook, [](auto& C) {
  C.Prop(u"UseStyleManager", &TStyleBook::UseStyleManager, &TStyleBook::SetUseStyleManager).Default(false);
  C.Public(u"Style", &TStyleBook::Style, &TStyleBook::SetStyle);
})

// --- TStyleBook --------------------------------------------------------------------------------
TStyleBook::TStyleBook(TComponent* AOwner) : TFmxObject(AOwner) {}

void TStyleBook::BeforeDestruction() {
  TFmxObject::BeforeDestruction();  // forms forget the book through the free notification
  TFmxObject* S = FStyle;
  // The field is cleared before Free, so anything reached while the tree is being destroyed sees
  // an empty book instead of a dangling pointer.
  FStyle = nullptr;
  if (S) S->Free();
}

void TStyleBook::SetStyle(TFmxObject* AStyle) {
  // Setting the current style again must return here, or the tree the book keeps would be freed
  // below.
  if (AStyle == FStyle) return;
  TFmxObject* Old = FStyle;
  FStyle = AStyle;
  // Detaches the root from any parent it had.
  if (FStyle) FStyle->SetParent(nullptr);
  // Forms update while the old tree still exists; it is freed only afterwards.
  NotifyForms();
  if (Old) Old->Free();
}

// ReadStyle throws on bad text before SetStyle runs, so the current style stays in place.
void TStyleBook::LoadFromText(const String& Text) { SetStyle(TStyleManager::ReadStyle(Text)); }

void TStyleBook::LoadFromStream(TStream* Stream) {
  TBytes B = Stream->ReadAllBytes();
  // The bytes are decoded as UTF-8 text.
  LoadFromText(Utf8ToString(std::string_view(reinterpret_cast<const char*>(B.data()), B.size())));
}

void TStyleBook::LoadFromFile(const String& FileName) {
  TOwned<TMemoryStream> Keep;
  auto* S = Keep.Create();
  S->LoadFromFile(FileName);
  // Rewinds so that the read starts at the first byte; the stream is freed when Keep goes out of
  // scope.
  S->SetPosition(0);
  LoadFromStream(S);
}

TFmxObject* TStyleBook::FindStyleResource(const String& AStyleLookup, bool AClone) {
  if (!FStyle || AStyleLookup.empty()) return nullptr;
  TFmxObject* R = FStyle->FindStyleResource(AStyleLookup);
  // With AClone the caller gets a copy made by Clone(nullptr). Without it, the object returned is
  // still inside the book's tree and dies with the next SetStyle.
  if (R && AClone) return R->Clone(nullptr);
  return R;
}

void TStyleBook::NotifyForms() {
  // No forms are told while the book is loading or being destroyed.
  if (!Screen || IsLoading() || IsDestroying()) return;
  auto Forms = Screen->FormList();
  for (TCommonCustomForm* F : Forms)
    if (F->StyleBook() == this) F->UpdateStyleBook();
}

// --- TStyleManager -----------------------------------------------------------------------------
namespace {
struct TStyleRegistry {
  TFmxObject* Active = nullptr;        // set with SetStyle
  TFmxObject* Default = nullptr;       // the built-in style, read on first use
  std::map<String, String> Resources;  // by upper-cased name
};
TStyleRegistry& State() {
  // Allocated once and never deleted, so the registry outlives static destruction. UnInitialize
  // frees the styles but not the registry.
  static TStyleRegistry* S = new TStyleRegistry();
  return *S;
}
}  // namespace

TFmxObject* TStyleManager::ReadStyle(const String& Text) {
  TComponent* C = ReadComponentFromText(Text);
  auto* F = dynamic_cast<TFmxObject*>(C);
  if (!F) {
    // A root that is not a TFmxObject is freed before the exception, so nothing leaks. Errors from
    // reading the text propagate unchanged.
    if (C) C->Free();
    throw EInvalidCast(u"A style must be a tree of UI objects");
  }
  return F;
}

TFmxObject* TStyleManager::ActiveStyle() {
  TStyleRegistry& S = State();
  if (S.Active) return S.Active;
  // The default style is parsed once and cached until UnInitialize.
  if (!S.Default) S.Default = ReadStyle(DefaultStyleText());
  return S.Default;
}

TFmxObject* TStyleManager::ActiveStyleForScene(IScene* Scene) {
  if (Scene)
    if (TStyleBook* B = Scene->GetStyleBook(); B && B->Style()) return B->Style();
  return ActiveStyle();
}

void TStyleManager::SetStyle(TFmxObject* AStyle) {
  TStyleRegistry& S = State();
  if (AStyle == S.Active) return;
  TFmxObject* Old = S.Active;
  S.Active = AStyle;
  if (AStyle) AStyle->SetParent(nullptr);
  // Every form is told, including those whose style book overrides the active style.
  NotifyStyleChanged();
  if (Old) Old->Free();
}

bool TStyleManager::SetStyleFromText(const String& Text) {
  SetStyle(ReadStyle(Text));
  // Always true; failures arrive as exceptions from ReadStyle.
  return true;
}

void TStyleManager::NotifyStyleChanged() {
  if (!Screen) return;
  auto Forms = Screen->FormList();
  for (TCommonCustomForm* F : Forms) F->UpdateStyleBook();
}

TFmxObject* TStyleManager::LoadFromResource(HINST, const String& ResourceName, int ResourceType) {
  // Only RT_RCDATA is served; the instance argument is not used.
  if (ResourceType != RT_RCDATA) return nullptr;
  auto& R = State().Resources;
  auto It = R.find(UpperCase(ResourceName));
  if (It == R.end()) return nullptr;
  // Each call parses the text again and returns a fresh tree.
  return ReadStyle(It->second);
}

void TStyleManager::RegisterResource(const String& ResourceName, const String& Text) {
  State().Resources[UpperCase(ResourceName)] = Text;
}

// Erasing a name that was never registered does nothing.
void TStyleManager::UnregisterResource(const String& ResourceName) { State().Resources.erase(UpperCase(ResourceName)); }

bool TStyleManager::HasResource(const String& ResourceName) {
  return State().Resources.count(UpperCase(ResourceName)) > 0;
}

TFmxObject* TStyleManager::FindStyleResource(IScene* Scene, const String& AStyleLookup) {
  if (AStyleLookup.empty()) return nullptr;
  if (Scene)
    if (TStyleBook* B = Scene->GetStyleBook())
      if (TFmxObject* O = B->FindStyleResource(AStyleLookup)) return O;
  TFmxObject* A = ActiveStyle();
  return A ? A->FindStyleResource(AStyleLookup) : nullptr;
}

TStyleDescription* TStyleManager::FindStyleDescriptor(TFmxObject* AStyle) {
  if (!AStyle) return nullptr;
  // Only direct children of the root are searched, and the first description found wins.
  for (TFmxObject* Child : AStyle->Children())
    if (auto* D = dynamic_cast<TStyleDescription*>(Child)) return D;
  return nullptr;
}

TStyleDescription* TStyleManager::GetStyleDescriptionForControl(TControl* AObject) {
  if (!AObject) return nullptr;
  return FindStyleDescriptor(ActiveStyleForScene(AObject->Scene()));
}

void TStyleManager::UnInitialize() {
  TStyleRegistry& S = State();
  TFmxObject* A = S.Active;
  TFmxObject* D = S.Default;
  // Both pointers are cleared before the trees are freed. Registered resource texts stay.
  S.Active = S.Default = nullptr;
  if (A) A->Free();
  if (D) D->Free();
}

// The default style is made of the concrete controls' classes too, so their unit comes first.
QV_UNIT(
    Unit_Styles, {&Unit_Layouts, &Unit_Objects, &Unit_StdControls},
    [] {
      RegisterClasses({TStyleBook::StaticClass(), TStyleContainer::StaticClass(), TStyleDescription::StaticClass()});
    },
    [] { TStyleManager::UnInitialize(); })

}  // namespace fmx
