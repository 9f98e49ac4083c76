// TStyledControl: style lookup (style book, then active style), application on first use and on
// style change, parts by name, trigger animations.
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"

namespace fmx {

// StyleLookup is registered through Prop and the other two through Public. ResourceLink has no
// setter.
QV_REGISTER_CLASS(TStyledControl, [](auto& C) {
  C.Prop(u"StyleLookup", &TStyledControl::StyleLookup, &TStyledControl::SetStyleLookup);
  C.Public(u"AdjustType", &TStyledControl::AdjustType, &TStyledControl::SetAdjustType);
  C.Public(u"ResourceLink", &TStyledControl::ResourceLink, nullptr);
})

TStyledControl::TStyledControl(TComponent* AOwner) : TControl(AOwner) {}

// FreeStyle runs while the style parts still exist, before the base teardown.
void TStyledControl::BeforeDestruction() {
  if (!IsDestroying()) Destroying();
  // The parts go with the style: descendants forget them first.
  if (FResourceLink) FreeResourceLink();
  TControl::BeforeDestruction();
}

// Drops one leading T or t and appends "style", so TButton gives "Buttonstyle".
String TStyledControl::GenerateStyleName(const String& AClassName) {
  String N = AClassName;
  if (!N.empty() && (N[0] == u'T' || N[0] == u't')) N.erase(0, 1);
  return N + u"style";
}

String TStyledControl::GetDefaultStyleLookupName() { return GenerateStyleName(ClassName()); }

String TStyledControl::GetParentClassStyleLookupName() {
  TClass P = ClassType()->Parent;
  return P ? GenerateStyleName(P->Name) : String();
}

// Applies at once only if a style is already applied and the control is not loading. Otherwise the
// flag defers it to the next ApplyStyleLookup call (PrepareForPaint or Painting).
void TStyledControl::SetStyleLookup(const String& Value) {
  if (FStyleLookup == Value) return;
  FStyleLookup = Value;
  NeedStyleLookup();
  if (!IsLoading() && FStyleState == TStyleState::Applied) ApplyStyleLookup();
}

TControl* TStyledControl::ResourceControl() const { return dynamic_cast<TControl*>(FResourceLink); }

void TStyledControl::NeedStyleLookup() { FIsNeedStyleLookup = true; }

// For each name the book is tried before the active style, and the first hit wins. A name earlier
// in the list can therefore come from the active style ahead of a later name in the book.
TFmxObject* TStyledControl::LookupStyleObject(const std::vector<String>& Names) {
  // Name by name: the form's style book, then the active style.
  IScene* S = Scene();
  TStyleBook* Book = S ? S->GetStyleBook() : nullptr;
  TFmxObject* Active = nullptr;
  for (const String& N : Names) {
    if (Book)
      if (TFmxObject* O = Book->FindStyleResource(N)) return O;
    if (!Active) Active = TStyleManager::ActiveStyle();
    if (Active)
      if (TFmxObject* O = Active->FindStyleResource(N)) return O;
  }
  return nullptr;
}

// Names are tried in this order: StyleLookup if set, then this class's name, then each ancestor up
// to but not including TStyledControl. A clone is returned, so the template itself is never
// inserted.
TFmxObject* TStyledControl::GetStyleObject() {
  std::vector<String> Names;
  if (!FStyleLookup.empty()) Names.push_back(FStyleLookup);
  Names.push_back(GetDefaultStyleLookupName());
  // Then the names of the ancestors' classes, up to the styled control.
  for (TClass C = ClassType()->Parent; C && C != TStyledControl::StaticClass(); C = C->Parent)
    Names.push_back(GenerateStyleName(C->Name));
  TFmxObject* Template = LookupStyleObject(Names);
  return Template ? Template->Clone(nullptr) : nullptr;
}

void TStyledControl::FreeResourceLink() {
  FStyleState = TStyleState::Freeing;
  FreeStyle();
  TFmxObject* Link = FResourceLink;
  // The link is cleared before the object is freed.
  FResourceLink = nullptr;
  if (Link) Link->Free();
  FStyleState = TStyleState::Unapplied;
}

void TStyledControl::ApplyStyleLookup() {
  // Runs once per NeedStyleLookup. The Applying state stops calls made during application from
  // starting it again.
  if (!FIsNeedStyleLookup || IsDestroying() || FStyleState == TStyleState::Applying) return;
  FIsNeedStyleLookup = false;
  if (FResourceLink) FreeResourceLink();
  FStyleState = TStyleState::Applying;
  // Remembered so that ParentChanged can notice a move to another scene.
  FStyleScene = Scene();
  TFmxObject* Obj = nullptr;
  try {
    Obj = GetStyleObject();
    if (Obj) {
      Obj->SetStored(false);
      if (auto* C = dynamic_cast<TControl*>(Obj)) {
        // The template's size is kept for AdjustType below.
        FAdjustSizeValue = {C->Width(), C->Height()};
        C->SetVisible(true);
        C->SetLocked(true);
        C->SetHitTest(false);
        // Contents makes the alignment pass stretch the style over the whole control, ignoring
        // padding.
        C->SetAlign(TAlignLayout::Contents);
      }
      FResourceLink = Obj;
      // Inserted as the first child.
      InsertObject(0, Obj);
      switch (FAdjustType) {
        case TAdjustType::FixedSize:
          SetSize(FAdjustSizeValue.cx, FAdjustSizeValue.cy);
          break;
        case TAdjustType::FixedWidth:
          SetWidth(FAdjustSizeValue.cx);
          break;
        case TAdjustType::FixedHeight:
          SetHeight(FAdjustSizeValue.cy);
          break;
        default:
          break;
      }
      ApplyStyle();
      FStyleState = TStyleState::Applied;
      Realign();
    } else {
      // With no template the state is still Applied, so the lookup is not repeated until requested
      // again.
      FStyleState = TStyleState::Applied;
    }
  } catch (...) {
    // The need flag is already cleared, so after a failure the lookup is not retried until
    // requested again.
    FStyleState = TStyleState::Error;
    throw;
  }
  DoApplyStyleLookup();
  Repaint();
}

void TStyledControl::StyleChanged() {
  // A style counts as applied if its link still exists, even when the state says otherwise.
  bool WasApplied = FStyleState == TStyleState::Applied || FResourceLink;
  NeedStyleLookup();
  if (WasApplied && !IsLoading()) ApplyStyleLookup();
}

void TStyledControl::ApplyStyle() {}
void TStyledControl::FreeStyle() {}

void TStyledControl::DoApplyStyleLookup() {
  if (OnApplyStyleLookup) OnApplyStyleLookup(this);
}

TFmxObject* TStyledControl::FindStyleResource(const String& AStyleLookup, bool AClone) {
  if (!FResourceLink || AStyleLookup.empty()) return nullptr;
  // The style root matches by its own name, case-insensitively, before its descendants are
  // searched.
  TFmxObject* R = SameText(FResourceLink->StyleName(), AStyleLookup) ? FResourceLink
                                                                     : FResourceLink->FindStyleResource(AStyleLookup);
  if (R && AClone) return R->Clone(nullptr);
  return R;
}

namespace {
// "part.Prop.Sub": the part named by the first segment, then properties along the rest.
bool ResolveStylePath(TStyledControl* Ctl, const String& Path, TObject*& Obj, String& Prop) {
  // For example, "text.Font.Size" takes part "text", follows class-typed property Font, then needs
  // Size on that object. A path without a dot, or any missing segment, fails.
  auto Dot = Path.find(u'.');
  if (Dot == String::npos) return false;
  Obj = Ctl->FindStyleResource(Path.substr(0, Dot));
  String Rest = Path.substr(Dot + 1);
  while (Obj) {
    auto D = Rest.find(u'.');
    if (D == String::npos) {
      Prop = Rest;
      return GetPropInfo(Obj, Prop) != nullptr;
    }
    PPropInfo P = GetPropInfo(Obj, Rest.substr(0, D));
    if (!P || P->Kind() != TTypeKind::tkClass) return false;
    Obj = P->Getter(Obj).AsObject();
    Rest = Rest.substr(D + 1);
  }
  return false;
}
}  // namespace

TValue TStyledControl::GetStylesData(const String& Index) {
  TObject* Obj = nullptr;
  String Prop;
  // An unresolved path gives an empty TValue; SetStylesData ignores it.
  if (!ResolveStylePath(this, Index, Obj, Prop)) return TValue();
  return GetPropValue(Obj, Prop);
}

void TStyledControl::SetStylesData(const String& Index, const TValue& Value) {
  TObject* Obj = nullptr;
  String Prop;
  if (ResolveStylePath(this, Index, Obj, Prop)) SetPropValue(Obj, Prop, Value);
}

void TStyledControl::StartTriggerAnimation(TFmxObject* AInstance, const String& ATrigger) {
  // The applied style is one of the children, so the base walk reaches its animations.
  TControl::StartTriggerAnimation(AInstance, ATrigger);
}

void TStyledControl::StartTriggerAnimationWait(TFmxObject* AInstance, const String& ATrigger) {
  TControl::StartTriggerAnimationWait(AInstance, ATrigger);
}

void TStyledControl::ApplyTriggerEffect(TFmxObject* AInstance, const String& ATrigger) {
  TControl::ApplyTriggerEffect(AInstance, ATrigger);
}

void TStyledControl::SetAdjustType(TAdjustType Value) { FAdjustType = Value; }
void TStyledControl::SetAdjustSizeValue(const TSizeF& Value) { FAdjustSizeValue = Value; }

void TStyledControl::PrepareForPaint() {
  // Applies any pending style before the children prepare.
  ApplyStyleLookup();
  TControl::PrepareForPaint();
}

void TStyledControl::Painting() {
  TControl::Painting();
  ApplyStyleLookup();
}

void TStyledControl::Loaded() {
  TControl::Loaded();
  // SetStyleLookup does not apply while loading, so a lookup set then is flagged here.
  if (!FStyleLookup.empty()) NeedStyleLookup();
}

void TStyledControl::ParentChanged() {
  TControl::ParentChanged();
  // Another form may have another style book: look the style up again at next use.
  if (!IsDestroying() && FStyleState == TStyleState::Applied && Scene() != FStyleScene) NeedStyleLookup();
}

void TStyledControl::DoEnter() {
  TControl::DoEnter();
  // Entering and leaving fire the same trigger name, as the mouse handlers below do with
  // IsMouseOver.
  StartTriggerAnimation(this, u"IsFocused");
  ApplyTriggerEffect(this, u"IsFocused");
}

void TStyledControl::DoExit() {
  TControl::DoExit();
  StartTriggerAnimation(this, u"IsFocused");
  ApplyTriggerEffect(this, u"IsFocused");
}

void TStyledControl::DoMouseEnter() {
  TControl::DoMouseEnter();
  StartTriggerAnimation(this, u"IsMouseOver");
  ApplyTriggerEffect(this, u"IsMouseOver");
}

void TStyledControl::DoMouseLeave() {
  TControl::DoMouseLeave();
  StartTriggerAnimation(this, u"IsMouseOver");
  ApplyTriggerEffect(this, u"IsMouseOver");
}

}  // namespace fmx
