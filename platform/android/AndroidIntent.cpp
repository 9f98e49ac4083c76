// Intents of the stand-in: an action, flags, a type and typed extras.
#include "platform/android/AndroidApi.h"
#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(JIntent)

IPtr<JIntent> JIntent::Init() { return IPtr<JIntent>(Create<JIntent>()); }

// Builds an empty intent, then sets the action through setAction.
IPtr<JIntent> JIntent::Init(const String& AAction) {
  IPtr<JIntent> I = Init();
  I->setAction(AAction);
  return I;
}

void JIntent::putExtra(const String& Name, const String& Value) {
  TExtra E;
  E.Kind = TExtra::TKind::String;
  E.Text = Value;
  // Each putExtra overload replaces any extra of the same name, whatever kind it held.
  FExtras[Name] = std::move(E);
}

void JIntent::putExtra(const String& Name, const std::vector<String>& Value) {
  TExtra E;
  E.Kind = TExtra::TKind::StringArray;
  E.Texts = Value;
  FExtras[Name] = std::move(E);
}

void JIntent::putExtra(const String& Name, const IPtr<JParcelable>& Value) {
  TExtra E;
  E.Kind = TExtra::TKind::Parcelable;
  E.Object = Value;
  FExtras[Name] = std::move(E);
}

const JIntent::TExtra* JIntent::Find(const String& Name, TExtra::TKind Kind) const {
  auto It = FExtras.find(Name);
  // A name stored with another kind counts as missing: after putExtra(n, "x"),
  // getStringArrayExtra(n) gives an empty vector and hasStringArrayExtra(n) gives false.
  return It != FExtras.end() && It->second.Kind == Kind ? &It->second : nullptr;
}

String JIntent::getStringExtra(const String& Name) const {
  const TExtra* E = Find(Name, TExtra::TKind::String);
  return E ? E->Text : String();
}

std::vector<String> JIntent::getStringArrayExtra(const String& Name) const {
  const TExtra* E = Find(Name, TExtra::TKind::StringArray);
  return E ? E->Texts : std::vector<String>();
}

bool JIntent::hasStringArrayExtra(const String& Name) const {
  return Find(Name, TExtra::TKind::StringArray) != nullptr;
}

IPtr<JParcelable> JIntent::getParcelableExtra(const String& Name) const {
  const TExtra* E = Find(Name, TExtra::TKind::Parcelable);
  return E ? E->Object : IPtr<JParcelable>();
}

std::vector<String> JIntent::ExtraNames() const {
  std::vector<String> R;
  // Names come out in FExtras' iteration order.
  for (const auto& [Name, E] : FExtras) R.push_back(Name);
  return R;
}

}  // namespace fmx
