// Bindings of a control and names generated for components made at design time.
#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindLinks.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/SysUtils.h"

namespace qv {

using namespace fmx;

// --- bindings ------------------------------------------------------------------------------------
namespace {
// Walks the components Root owns in ComponentList order and returns the first bindings list. A
// null root, or a root that owns none, gives null.
TBindingsList* FirstBindingsList(const TComponent* Root) {
  if (!Root) return nullptr;
  for (TComponent* C : Root->ComponentList())
    if (auto* L = dynamic_cast<TBindingsList*>(C)) return L;
  return nullptr;
}
}  // namespace

// The form that contains Obj is searched first. Only when that form owns no bindings list is Obj's
// owner tried: the owner itself if it is a form, otherwise the parent form of the owner. A control
// with no parent form gets null, even when its owner holds a list.
TBindingsList* qvFindBindingsList(TFmxObject* Obj) {
  TCustomForm* Form = qvGetParentForm(Obj);
  if (!Form) return nullptr;
  if (TBindingsList* L = FirstBindingsList(Form)) return L;
  TComponent* Owner = Obj->Owner();
  if (auto* OwnerForm = dynamic_cast<TCustomForm*>(Owner)) return FirstBindingsList(OwnerForm);
  if (auto* OwnerObj = dynamic_cast<TFmxObject*>(Owner)) return FirstBindingsList(qvGetParentForm(OwnerObj));
  return nullptr;
}

void qvFreeOldBinding(TFmxObject* Control) {
  TBindingsList* List = qvFindBindingsList(Control);
  if (!List) return;
  // Only the binding that FindBindComp returns for this control is freed; the other bindings in
  // the list stay.
  if (TContainedBindComponent* Binding = List->FindBindComp(Control)) Binding->Free();
}

// Both outputs are cleared first, so every false return leaves them empty and null. Buttons never
// report a binding. The result is true only when one of the three link kinds names a source
// member. DataSet can still be null when the link's source is not a TCustomBindSourceDB or has no
// data source.
bool qvGetBinding(TFmxObject* Control, String& FieldName, TDataSet*& DataSet) {
  FieldName.clear();
  DataSet = nullptr;
  if (!Control || Is<TButton>(Control)) return false;
  TBindingsList* List = qvFindBindingsList(Control);
  if (!List) return false;
  TContainedBindComponent* Binding = List->FindBindComp(Control);
  if (Is<TLinkPropertyToField>(Binding) || Is<TLinkControlToField>(Binding) || Is<TLinkFillControlToField>(Binding)) {
    auto* Link = static_cast<TLinkControlDelegate*>(Binding);
    FieldName = Link->GetSourceMember();
    auto* Source = dynamic_cast<TCustomBindSourceDB*>(Link->DataSource());
    if (Source && Source->DataSource()) DataSet = Source->DataSource()->DataSet();
  }
  return !FieldName.empty();
}

// --- generated names -----------------------------------------------------------------------------
namespace {
String IdentChars(const String& S) {
  String R;
  for (Char C : S)
    if (IsLetterOrDigit(C) || C == u'_') R += C;
  return R;
}
}  // namespace

// Worked example: component "Edit1" with field "1st name!". IdentChars gives "1stname", which
// starts with a digit, so it becomes "Field1stname" and the name is "Edit1Field1stname". Number 3
// gives "Edit1Field1stname3"; Number 1 adds no suffix.
String GenerateName(const TComponent* Component, const String& FieldName, int32_t Number) {
  String Field = IdentChars(FieldName);
  if (Field.empty() || !(IsLetter(Field[0]) || Field[0] == u'_')) Field = IdentChars(u"Field" + Field);
  String Name = (Component ? Component->Name() : String()) + Field;
  if (Number >= 2) Name += IntToStr(Number);
  return Name;
}

String qvCreateUniqueName(const TComponent* Component, const String& FieldName, const TComponent* NewComponent) {
  // Names are generated only at design time; at run time the result is empty.
  if (!Component || !Component->IsDesigning()) return String();
  if (!NewComponent || !NewComponent->Owner())
    throw EArgumentException(u"qvCreateUniqueName needs a new component with an owner");
  String Base;
  for (Char C : FieldName)
    if (C != u' ') Base += C;
  const TComponent* Owner = NewComponent->Owner();
  // Tries Name, Name2, Name3 and so on until no other component of NewComponent's owner has the
  // name, compared case-insensitively. NewComponent itself is skipped, so its own current name can
  // be chosen. The break at MaxInt ends the loop before ++N overflows; if every name is taken, the
  // result is empty.
  for (int32_t N = 1; N > 0 && N <= MaxInt; ++N) {
    const String Name = GenerateName(Component, Base, N);
    bool Taken = false;
    for (const TComponent* C : Owner->ComponentList())
      if (C != NewComponent && AnsiSameText(C->Name(), Name)) {
        Taken = true;
        break;
      }
    if (!Taken) return Name;
    if (N == MaxInt) break;
  }
  return String();
}

}  // namespace qv
