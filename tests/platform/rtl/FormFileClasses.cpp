// The component classes of the form-file tests.
#include "FormFileClasses.h"

#include <algorithm>

#include "platform/rtl/ClassReg.h"

namespace formfile {

// Null unless a test points it at a vector; TBox::Loaded then appends "Name>BuddyName", or
// "Name>-" when there is no buddy.
std::vector<String>* Log = nullptr;

namespace {
// Names offered for Color values through Idents; values outside this list have no name.
const std::vector<std::pair<String, int64_t>> ColorIdents = {
    {u"clBlack", 0xFF000000}, {u"clRed", 0xFFFF0000}, {u"clWhite", 0xFFFFFFFF}};
}

QV_REGISTER_CLASS(TBoxFont, [](auto& C) {
  C.Prop(u"Size", &TBoxFont::Size).Default(10);
  C.Prop(u"Family", &TBoxFont::Family);
  C.Prop(u"Style", &TBoxFont::Style).Default(TFontStyles{});
})

QV_REGISTER_CLASS_NOPROPS(TLinesList)

void TLinesList::DefineProperties(TFiler* Filer) {
  // Items are stored as a list of strings named Strings. The reader clears Items first, so loading
  // replaces any items already present, and the last argument requests writing only when Items is
  // non-empty.
  Filer->DefineProperty(
      u"Strings",
      [this](TReader* R) {
        Items.clear();
        R->ReadListBegin();
        while (!R->EndOfList()) Items.push_back(R->ReadString());
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        for (const String& S : Items) W->WriteString(S);
        W->WriteListEnd();
      },
      !Items.empty());
}

QV_REGISTER_CLASS_NOPROPS(TBlob)

void TBlob::DefineProperties(TFiler* Filer) {
  // The bytes are stored as a binary property named Data. Reading takes the whole stream, and
  // writing is requested only when Bytes is non-empty.
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* S) { Bytes = S->ReadAllBytes(); },
      [this](TStream* S) { S->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size())); }, !Bytes.empty());
}

QV_REGISTER_CLASS(TColumn, [](auto& C) {
  C.Prop(u"Title", &TColumn::Title);
  // Whether Width is written is decided by TColumn::WidthStored, not by a default.
  C.Prop(u"Width", &TColumn::Width).Stored(&TColumn::WidthStored);
  C.Prop(u"Kind", &TColumn::Kind).Default(TColumnKind::ckText);
})

QV_REGISTER_CLASS(TBox, [](auto& C) {
  C.Prop(u"Width", &TBox::Width).Default(0);
  // A getter and setter pair, so loading goes through SetCaption, which records how it was called.
  C.Prop(u"Caption", &TBox::GetCaption, &TBox::SetCaption);
  C.Prop(u"Color", &TBox::Color).Default(0xFF000000u).Idents(&ColorIdents);
  C.Prop(u"Ratio", &TBox::Ratio);
  C.Prop(u"Scale", &TBox::Scale).Default(1.0);
  C.Prop(u"Align", &TBox::Align).Default(TAlign::alNone);
  C.Prop(u"Options", &TBox::Options).Default(TBoxOptions{TBoxOption::boA});
  C.Prop(u"Visible", &TBox::Visible).Default(true);
  C.Prop(u"Big", &TBox::Big).Default(0);
  C.Prop(u"Value", &TBox::Value);
  // Stored(false) means this property is never written.
  C.Prop(u"Secret", &TBox::Secret).Stored(false);
  // A null setter makes these properties read-only at the property level; the four objects behind
  // Font to Columns are created in the constructor.
  C.Prop(u"ChildCount", &TBox::GetChildCount, nullptr);
  C.Prop(u"Font", &TBox::Font, nullptr);
  C.Prop(u"Lines", &TBox::Lines, nullptr);
  C.Prop(u"Picture", &TBox::Picture, nullptr);
  C.Prop(u"Columns", &TBox::Columns, nullptr);
  C.Prop(u"Buddy", &TBox::Buddy, &TBox::SetBuddy);
  C.Prop(u"OnClick", &TBox::OnClick);
  C.Prop(u"FailOnLoad", &TBox::FailOnLoad).Default(false);
})

TBox::TBox(TComponent* AOwner)
    : TComponent(AOwner),
      Font(Create<TBoxFont>()),
      Lines(Create<TLinesList>()),
      Picture(Create<TBlob>()),
      Columns(Create<TCollection>(TColumn::StaticClass())) {}

// Frees the four owned objects in the reverse order of their creation.
TBox::~TBox() {
  Columns->Free();
  Picture->Free();
  Lines->Free();
  Font->Free();
}

// Before destruction goes on, this detaches from the parent's child list and clears each child's
// parent pointer, so no box keeps a pointer to this one; the children are not freed here.
void TBox::BeforeDestruction() {
  if (FParent) {
    auto& L = FParent->FChildren;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    FParent = nullptr;
  }
  for (TBox* C : FChildren) C->FParent = nullptr;
  FChildren.clear();
  TComponent::BeforeDestruction();
}

void TBox::SetCaption(const String& V) {
  Caption = V;
  // True only while the component state holds csReading and IsLoading agrees. Together with
  // ParentWhenCaptionSet, this lets a test see whether Caption was set before or after the parent.
  CaptionSetWhileReading = ComponentState().Contains(csReading) && IsLoading();
  ParentWhenCaptionSet = FParent;
}

// Free notification moves from the old buddy to the new one, so Notification can clear Buddy when
// the buddy is freed; setting the same buddy again does nothing.
void TBox::SetBuddy(TBox* V) {
  if (Buddy == V) return;
  if (Buddy) Buddy->RemoveFreeNotification(this);
  Buddy = V;
  if (Buddy) Buddy->FreeNotification(this);
}

void TBox::SetParentComponent(TComponent* Value) {
  // A component that is not a TBox becomes a null parent.
  auto* P = dynamic_cast<TBox*>(Value);
  if (FParent == P) return;
  if (FParent) {
    auto& L = FParent->FChildren;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
  }
  FParent = P;
  if (P) P->FChildren.push_back(this);
}

void TBox::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TBox* C : FChildren) Proc(C);
}

// The base Loaded runs first and then the log entry, so an entry appears even for a box whose
// FailOnLoad makes it raise.
void TBox::Loaded() {
  TComponent::Loaded();
  if (Log) Log->push_back(Name() + u">" + (Buddy ? Buddy->Name() : String(u"-")));
  if (FailOnLoad) throw EInvalidOperation(u"Cannot load " + Name());
}

void TBox::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == Buddy) Buddy = nullptr;
}

QV_REGISTER_CLASS(TTicker, [](auto& C) {
  C.Prop(u"Interval", &TTicker::Interval).Default(1000);
  C.Prop(u"OnTick", &TTicker::OnTick);
})

QV_REGISTER_CLASS(TTimed, [](auto& C) { C.Prop(u"Timer", &TTimed::Timer, nullptr); })

TTimed::TTimed(TComponent* AOwner) : TComponent(AOwner), Timer(Create<TTicker>(this)) {
  // The ticker is named and marked as a subcomponent of its owner.
  Timer->SetName(u"Timer");
  Timer->SetSubComponent(true);
}

QV_REGISTER_CLASS_NOPROPS(TTestForm)

TTestForm::TTestForm(TComponent* AOwner) : TBox(AOwner), Extra(Create<TCollection>(TColumn::StaticClass())) {}

TTestForm::~TTestForm() { Extra->Free(); }

// Parented boxes come first, then owned components that have no parent.
void TTestForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TBox::GetChildren(Proc, Root);
  for (TComponent* C : ComponentList())
    if (!C->HasParent()) Proc(C);
}

void TTestForm::DefineProperties(TFiler* Filer) {
  TBox::DefineProperties(Filer);
  Filer->DefineProperty(
      u"Extra",
      [this](TReader* R) {
        // One value is read with ReadValue before ReadCollection fills Extra; the property is
        // written only when Extra has items.
        R->ReadValue();
        R->ReadCollection(Extra);
      },
      [this](TWriter* W) { W->WriteCollection(Extra); }, Extra->Count() > 0);
}

TFormFileHooks THandlers::Hooks() {
  TFormFileHooks H;
  // Looks the name up in Methods. An unknown name gives an empty TValue, and a found one is
  // remembered per instance and property name.
  H.OnFindMethod = [this](TReader*, TObject* Instance, PPropInfo Prop, const String& Name) {
    auto It = Methods.find(Name);
    if (It == Methods.end()) return TValue();
    Assigned[{Instance, Prop->Name}] = Name;
    return TValue::From<TNotifyEvent>(It->second);
  };
  // Gives back the name remembered at load for this instance and property, or an empty string.
  // Both hooks capture this, so the THandlers object must outlive them.
  H.OnGetMethodName = [this](TWriter*, TObject* Instance, PPropInfo Prop, const TValue&) {
    auto It = Assigned.find({Instance, Prop->Name});
    return It == Assigned.end() ? String() : It->second;
  };
  return H;
}

}  // namespace formfile
