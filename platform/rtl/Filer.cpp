// Component streaming hooks and the entry points that read and write form files.
#include "platform/rtl/Filer.h"

#include <map>

#include "platform/rtl/FilerScanner.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// The body of a component is read by the reader's ReadData: properties, then child objects, up to
// and including "end". Overriding this changes how that component's block is read.
void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }
void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

namespace {
// Only the two reading hooks are copied. OnGetMethodName only matters when writing and is set by
// WriteComponentToText instead.
void ApplyHooks(TReader& R, const TFormFileHooks& Hooks) {
  R.OnFindMethod = Hooks.OnFindMethod;
  R.OnFindComponent = Hooks.OnFindComponent;
}

void WriteUtf8(TStream* Stream, const String& Text) {
  // The text goes out as UTF-8 bytes, and no preamble is written here.
  std::string Bytes = StringToUtf8(Text);
  Stream->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

// The component at the top of the ownership chain of an object: the root that component
// references are named against.
TComponent* TopOwner(TPersistent* Obj) {
  TComponent* Top = nullptr;
  // Walks GetOwner until it reaches the first TComponent, then climbs that component's Owner chain
  // to the top. For example, an object whose GetOwner is Button1, where Form1 owns Button1, gives
  // Form1. The answer is null when no object in the chain is a component.
  for (TPersistent* P = Obj; P; P = P->GetOwner())
    if (auto* C = dynamic_cast<TComponent*>(P)) {
      Top = C;
      while (Top->Owner()) Top = Top->Owner();
      break;
    }
  return Top;
}
}  // namespace

TComponent* ReadComponentFromText(const String& Text, TComponent* Root, const TFormFileHooks& Hooks) {
  TReader R(Text);
  ApplyHooks(R, Hooks);
  // If the read fails, ReadRootComponent frees what it created, so a failed call leaves no new
  // root behind.
  return R.ReadRootComponent(Root);
}

TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Root, const TFormFileHooks& Hooks) {
  // All of the stream's remaining bytes are decoded to text before parsing starts.
  return ReadComponentFromText(FormTextFromBytes(Stream->ReadAllBytes()), Root, Hooks);
}

TComponent* ReadComponentFromFile(const String& FileName, TComponent* Root, const TFormFileHooks& Hooks) {
  TMemoryStream Stream;
  // The whole file is loaded into memory and then read as a stream.
  Stream.LoadFromFile(FileName);
  return ReadComponentFromStream(&Stream, Root, Hooks);
}

String WriteComponentToText(TComponent* Root, TComponent* Ancestor, const TFormFileHooks& Hooks) {
  TWriter W;
  W.OnGetMethodName = Hooks.OnGetMethodName;
  // When Ancestor is null this is the same as WriteRootComponent.
  W.WriteDescendent(Root, Ancestor);
  return W.Text();
}

void WriteComponentToStream(TStream* Stream, TComponent* Root, TComponent* Ancestor, const TFormFileHooks& Hooks) {
  WriteUtf8(Stream, WriteComponentToText(Root, Ancestor, Hooks));
}

void WriteComponentToFile(const String& FileName, TComponent* Root, TComponent* Ancestor, const TFormFileHooks& Hooks) {
  TMemoryStream Stream;
  WriteComponentToStream(&Stream, Root, Ancestor, Hooks);
  // The file is saved only after the whole text has been built, so an exception while writing
  // never reaches SaveToFile.
  Stream.SaveToFile(FileName);
}

String WritePropertiesToText(TPersistent* Instance, TComponent* LookupRoot) {
  TWriter W;
  // An explicit LookupRoot wins. Otherwise references are named relative to the top owner, the
  // same rule ReadPropertiesFromText uses.
  W.SetRoot(LookupRoot ? LookupRoot : TopOwner(Instance));
  W.WriteProperties(Instance);
  return W.Text();
}

void ReadPropertiesFromText(const String& Text, TPersistent* Instance, TComponent* LookupRoot) {
  TReader R(Text);
  R.SetRoot(LookupRoot ? LookupRoot : TopOwner(Instance));
  R.ReadObjectProperties(Instance);
}

void CopyPersistentProperties(TPersistent* Source, TPersistent* Dest, bool CallLoaded) {
  // The writer and the reader share one root, so names written relative to it resolve back to the
  // same components.
  TComponent* LookupRoot = TopOwner(Source);
  // References and event handlers travel by name through the text; these tables give the
  // reader back exactly what the writer saw.
  std::map<String, TComponent*> References;
  std::map<String, TValue> Methods;
  TWriter W;
  W.SetRoot(LookupRoot);
  W.OnReference = [&](const String& Name, TComponent* C) { References.emplace(Name, C); };
  W.OnGetMethodName = [&](TWriter*, TObject*, PPropInfo, const TValue& Method) {
    // Names are made from the table's size before the insert: Handler1, Handler2 and so on. Every
    // handler the writer meets therefore gets its own name, even when two events hold the same
    // handler.
    String Name = u"Handler" + IntToStr(static_cast<int64_t>(Methods.size()) + 1);
    Methods.emplace(Name, Method);
    return Name;
  };
  W.WriteProperties(Source);

  TReader R(W.Text());
  R.SetRoot(LookupRoot);
  // This is only consulted after FindComponentRef fails to find the name under the lookup root. It
  // hands back the component the writer recorded, which may lie outside the root's tree.
  R.OnFindComponent = [&](TReader*, const String& Name) -> TComponent* {
    auto It = References.find(Name);
    return It == References.end() ? nullptr : It->second;
  };
  R.OnFindMethod = [&](TReader*, TObject*, PPropInfo, const String& Name) {
    auto It = Methods.find(Name);
    // This gives back the TValue the writer saw, so Dest ends up with the same handler as Source.
    return It == Methods.end() ? TValue() : It->second;
  };
  R.ReadObjectProperties(Dest, CallLoaded);
}

}  // namespace fmx
