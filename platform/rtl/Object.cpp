/*
 * Keeps the class information objects and the registry that finds them by name, and implements
 * TObject's class queries and life cycle. Each StaticClass builds its TClassInfo once through
 * NewClassInfo, which records it in Known. RegisterClass also puts it in Registered, the only map
 * that GetClass and FindClass search. Names compare ignoring case for ASCII letters only, and
 * registry keys are upper-cased the same way. Property and ancestry lookups walk the Parent chain
 * from the class to the root.
 */
#include "platform/rtl/Object.h"

#include <mutex>

#include "platform/rtl/Props.h"

namespace fmx {

namespace {
// Only a to z are shifted, by 32, so non-ASCII letters keep their case and compare as different.
char16_t Up(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
bool SameIdent(const String& a, const String& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Up(a[i]) != Up(b[i])) return false;
  return true;
}
String UpperIdent(const String& s) {
  String r = s;
  for (auto& c : r) c = Up(c);
  return r;
}

struct TRegistry {
  std::recursive_mutex Lock;
  std::map<String, TClass> Registered;  // by upper-cased name
  std::map<String, TClass> Known;       // every class info created
};
TRegistry& Registry() {
  // Never deleted, so it remains valid while other static objects are destroyed.
  static TRegistry* R = new TRegistry();  // lives for the whole process
  return *R;
}
}  // namespace

TClassInfo::~TClassInfo() {
  // Each class info owns the property infos it declares.
  for (TPropInfo* P : OwnProps) delete P;
}

bool TClassInfo::InheritsFrom(TClass C) const {
  for (TClass K = this; K; K = K->Parent)
    if (K == C) return true;
  return false;
}

bool TClassInfo::InheritsFrom(const String& AName) const {
  for (TClass K = this; K; K = K->Parent)
    if (SameIdent(K->Name, AName)) return true;
  return false;
}

bool TClassInfo::ClassNameIs(const String& AName) const { return SameIdent(Name, AName); }

// Starts at the class itself, so a property redeclared in a descendant is found before the
// ancestor's.
const TPropInfo* TClassInfo::FindProp(const String& AName) const {
  for (TClass K = this; K; K = K->Parent)
    for (const TPropInfo* P : K->OwnProps)
      if (SameIdent(P->Name, AName)) return P;
  return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::AllProps() const {
  std::vector<TClass> Chain;
  for (TClass K = this; K; K = K->Parent) Chain.push_back(K);
  std::vector<const TPropInfo*> Result;
  // The chain is walked root first. If a parent declares A and B and the child declares B and C,
  // the result is A, the child's B, then C.
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    for (const TPropInfo* P : (*It)->OwnProps) {
      bool Replaced = false;
      for (auto& Q : Result)
        if (SameIdent(Q->Name, P->Name)) {
          Q = P;  // a redeclared property keeps its first slot with the newest accessors
          Replaced = true;
          break;
        }
      if (!Replaced) Result.push_back(P);
    }
  }
  return Result;
}

TObject* TClassInfo::NewInstance(TObject* Arg) const {
  if (!Factory) throw EAbstractError(FmtS(u"Cannot create an instance of %s", {Name}));
  return Factory(Arg);
}

TClassInfo* NewClassInfo(const String& Name, TClass Parent) {
  auto* Info = new TClassInfo(Name, Parent);
  auto& R = Registry();
  std::lock_guard<std::recursive_mutex> G(R.Lock);
  // A second class info with the same upper-cased name replaces the first in Known.
  R.Known[UpperIdent(Name)] = Info;
  return Info;
}

void RegisterClass(TClass C) {
  if (!C) return;
  auto& R = Registry();
  std::lock_guard<std::recursive_mutex> G(R.Lock);
  // Registering another class under the same name replaces the earlier one.
  R.Registered[UpperIdent(C->Name)] = C;
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass C : Classes) RegisterClass(C);
}

void UnRegisterClass(TClass C) {
  if (!C) return;
  auto& R = Registry();
  std::lock_guard<std::recursive_mutex> G(R.Lock);
  auto It = R.Registered.find(UpperIdent(C->Name));
  // Erases only when the entry is this very class, so a class that took over the name stays
  // registered.
  if (It != R.Registered.end() && It->second == C) R.Registered.erase(It);
}

TClass GetClass(const String& Name) {
  auto& R = Registry();
  std::lock_guard<std::recursive_mutex> G(R.Lock);
  auto It = R.Registered.find(UpperIdent(Name));
  return It == R.Registered.end() ? nullptr : It->second;
}

TClass FindClass(const String& Name) {
  TClass C = GetClass(Name);
  if (!C) throw EClassNotFound(FmtS(SysConst::SClassNotFound, {Name}));
  return C;
}

TClass FindClassInfo(const String& Name) {
  auto& R = Registry();
  std::lock_guard<std::recursive_mutex> G(R.Lock);
  auto It = R.Known.find(UpperIdent(Name));
  return It == R.Known.end() ? nullptr : It->second;
}

// --- TObject -----------------------------------------------------------------------------------
TClass TObject::StaticClass() {
  // A function-local static: created on the first call and initialized once, even with concurrent
  // callers.
  static const TClass Info = NewClassInfo(u"TObject", nullptr);
  return Info;
}

TObject::~TObject() = default;

String TObject::ClassName() const { return ClassType()->Name; }
TClass TObject::ClassParent() const { return ClassType()->Parent; }
bool TObject::InheritsFrom(TClass C) const { return ClassType()->InheritsFrom(C); }
bool TObject::InheritsFrom(const String& Name) const { return ClassType()->InheritsFrom(Name); }
bool TObject::ClassNameIs(const String& Name) const { return ClassType()->ClassNameIs(Name); }

void TObject::Free() {
  // A second Free, for example from inside BeforeDestruction, returns here instead of deleting
  // twice. Free must only be called on objects created with new.
  if (FFreeing) return;
  FFreeing = true;
  BeforeDestruction();
  delete this;
}

void RaiseInvalidCast() { throw EInvalidCast(SysConst::SInvalidCast); }

// --- TInterfacedObject -------------------------------------------------------------------------
TClass TInterfacedObject::StaticClass() {
  static const TClass Info = NewClassInfo(u"TInterfacedObject", TObject::StaticClass());
  return Info;
}

int32_t TInterfacedObject::_Release() {
  int32_t R = --FRefCount;
  // At zero the object is freed. The returned 0 must not be followed by any use of the object.
  if (R == 0) Free();
  return R;
}

}  // namespace fmx
