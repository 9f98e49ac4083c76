// Form files in the text form format: TFiler with defined properties, TReader and TWriter, and
// the entry points that read and write component trees and copy published properties.
//
//   object Form1: TForm1
//     Caption = 'It'#39's'
//     Font.Size = 12
//     Columns = <
//       item
//         Width = 10
//       end>
//     Lines.Strings = (
//       'a'
//       'b')
//     object Button1: TButton
//       Width = 100.000000000000000000
//     end
//   end
#pragma once

#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variants.h"

namespace fmx {

class TReader;
class TWriter;

// The kind of the next value in a form file.
enum class TValueType {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble
};

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// Event handlers by name. Reading: the handler named MethodName for the event property Prop of
// Instance, as a TValue holding the property's std::function; an empty TValue when there is
// none (the read then fails with "Method <name> not found"). Writing: the name of the handler
// that Instance's event property Prop holds, or the empty string to leave the event out.
using TFindMethodEvent =
    std::function<TValue(TReader* Reader, TObject* Instance, PPropInfo Prop, const String& MethodName)>;
using TGetMethodNameEvent =
    std::function<String(TWriter* Writer, TObject* Instance, PPropInfo Prop, const TValue& Method)>;
// A component reference that the root does not own ("DataModule1.Source1"); null when unknown
// (the reference is then left unset).
using TFindComponentEvent = std::function<TComponent*(TReader* Reader, const String& Name)>;

// What readers and writers share: the root of the tree, the ancestor being compared against,
// and the definition of extra data under invented property names (DefineProperties).
class TFiler : public TObject {
  QV_CLASS(TFiler, TObject)
  // Extra data of an object under the property name Name. Reading calls ReadData when the form
  // file holds Name; writing calls WriteData when HasData is true.
  virtual void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  // Binary data, written as a hex block "{ ... }"; the procedures read from or write to a stream.
  virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                    bool HasData) = 0;

  TComponent* Root() const { return FRoot; }
  virtual void SetRoot(TComponent* Value) { FRoot = Value; }
  TComponent* LookupRoot() const { return FLookupRoot ? FLookupRoot : FRoot; }
  void SetLookupRoot(TComponent* Value) { FLookupRoot = Value; }
  // Writing a descendant: the object whose values count as defaults (null otherwise). Reading:
  // always null.
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* Value) { FAncestor = Value; }
  bool IgnoreChildren = false;

 protected:
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Reads the text form format. Values are read in the order they appear; NextValue peeks.
// Errors raise EParserError (bad text), EClassNotFound (unknown class) or EReadError (a property
// that does not exist or a value it does not take), each naming the line.
class TReader : public TFiler {
  QV_CLASS(TReader, TFiler)
  explicit TReader(const String& Text);
  explicit TReader(TStream* Stream);  // the rest of the stream, as UTF-8
  ~TReader() override;

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Components.
  // Reads "object Name: TClass ... end" as the root: into Root when given (its class name in
  // the text is not checked), else into a new instance created by class name. Then resolves
  // component references and runs Loaded on every component read. A failure frees what the read
  // created (the root too, when it created it) and leaves csLoading off an existing root.
  TComponent* ReadRootComponent(TComponent* ARoot);
  // Reads one nested "object"/"inherited" block: a new component of the named class owned by
  // Owner() (or the existing one of that name for "inherited", or Component when given), placed
  // under Parent() when it has a parent, then its ReadState. Used from ReadState/ReadData within
  // a ReadRootComponent, which runs Loaded and resolves references afterwards.
  TComponent* ReadComponent(TComponent* Component);
  // The body of a component: properties, then child objects, up to and including "end".
  void ReadData(TComponent* Instance);
  // One "Name.Path = value" line into Instance.
  void ReadProperty(TPersistent* Instance);
  // Properties up to the end of the text, "end" or ")"; used for bodies without a header.
  void ReadProperties(TPersistent* Instance);
  // The items of a collection "<item ... end ...>"; the opening '<' may already be consumed by
  // ReadValue. Clears the collection first unless the text holds no item.
  void ReadCollection(TCollection* Collection);

  // Values.
  TValueType NextValue();
  // Consumes the marker of a list or collection ('(' / '<') or a whole scalar value, and answers
  // its kind.
  TValueType ReadValue();
  void SkipValue();
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  String ReadString();
  Char ReadChar();
  int32_t ReadInteger();
  int64_t ReadInt64();
  double ReadFloat();
  double ReadDouble() { return ReadFloat(); }
  float ReadSingle() { return static_cast<float>(ReadFloat()); }
  bool ReadBoolean();
  String ReadIdent();  // identifiers, True/False and nil as written
  Variant ReadVariant();
  TBytes ReadBinary();  // "{ hex }"

  // While a component's body is read: the owner and the parent that its child objects get
  // (its GetChildOwner, else the root; its GetChildParent).
  TComponent* Owner() const { return FOwner; }
  TComponent* Parent() const { return FParent; }
  // The line of the next token (1-based).
  int Line();

  // Reads a body of properties without header into Instance up to the end of the text, then
  // resolves component references and runs Loaded on the components read (on Instance, when it
  // is a component, only if CallLoaded).
  void ReadObjectProperties(TPersistent* Instance, bool CallLoaded = true);

  TFindMethodEvent OnFindMethod;
  TFindComponentEvent OnFindComponent;

 private:
  struct TToken;
  struct TImpl;
  struct THeader;
  // "object|inherited|inline [Name:] Class [n]" of a component block.
  THeader ReadHeader();
  // A new component of the header's class owned by AOwner, watched as created by this read.
  TComponent* CreateComponent(const THeader& H, TComponent* AOwner);
  [[noreturn]] void LineError(const String& Msg, int ALine);
  TToken& Peek();
  TToken Take();
  void NeedSymbol(Char C);
  [[noreturn]] void ParserError(const String& Msg, int ALine);
  [[noreturn]] void PropError(const String& Path, const String& Msg, int ALine);
  void ReadPropValue(TPersistent* Instance, PPropInfo P, const String& Path, int PropLine);
  void ReadObjectValue(TPersistent* Instance, PPropInfo P, const String& Path, int PropLine);
  TComponent* FindComponentRef(const String& Name);
  void ResolveFixups();
  void CallLoaded();
  void AddLoaded(TComponent* C);
  void BeginRead();
  void FailRead(TComponent* CreatedRoot);
  void DropTracker();  // lets go of the components the read watched
  void ScanToken(TToken& T);

  TOwned<TImpl> FImpl;
  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Writes the text form format: two spaces of indentation per level, floats with 18 decimals,
// strings in quotes with #nnn for other characters and wrapped at 64 characters, binary data in
// hex lines of 32 bytes. Reading the result and writing again gives the same text.
class TWriter : public TFiler {
  QV_CLASS(TWriter, TFiler)
  TWriter() = default;

  void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Components.
  void WriteRootComponent(TComponent* ARoot) { WriteDescendent(ARoot, nullptr); }
  // The root and its tree; with an ancestor, only values that differ from it, and components
  // that the ancestor also has under "inherited".
  void WriteDescendent(TComponent* ARoot, TComponent* AAncestor);
  // One nested component: header, WriteState, "end".
  void WriteComponent(TComponent* Component);
  // The body of a component: its properties, then its children (GetChildren).
  void WriteData(TComponent* Instance);
  // The stored published properties of Instance that differ from their defaults (or from the
  // ancestor), then its defined properties.
  void WriteProperties(TPersistent* Instance);
  void WriteCollection(TCollection* Value);

  // Values.
  void WriteListBegin();
  void WriteListEnd();
  void WriteString(const String& Value);
  void WriteChar(Char Value) { WriteString(String(1, Value)); }
  void WriteInteger(int64_t Value);
  void WriteFloat(double Value);
  void WriteDouble(double Value) { WriteFloat(Value); }
  void WriteSingle(float Value) { WriteFloat(static_cast<double>(Value)); }
  void WriteBoolean(bool Value) { WriteIdent(Value ? u"True" : u"False"); }
  void WriteIdent(const String& Ident);
  void WriteVariant(const Variant& Value);
  void WriteBinary(const TBytes& Data);

  // The text written so far.
  const String& Text() const { return FOut; }

  TGetMethodNameEvent OnGetMethodName;
  // A component reference that was written, with the text that names it.
  std::function<void(const String& Name, TComponent* Component)> OnReference;

 private:
  void BeginValue();
  void NewLine();
  void Indent();
  void WriteProperty(TPersistent* Instance, PPropInfo P, TPersistent* AncestorObj);
  void WritePropName(const String& Name);
  void WriteIdentLine(const String& PropName, const String& Ident);  // "Name = Ident" and a line end
  String ComponentRefName(TComponent* C) const;
  static String FormatFloat(double V);

  String FOut;
  int FNesting = 0;
  std::vector<bool> FListStack;  // open lists: true when an item has been written
  String FPropPath;              // "Font." while writing a sub-object in place
  TComponent* FRootAncestor = nullptr;
  bool FValueWritten = false;
};

// ---------------------------------------------------------------------------------------------
// Entry points.
struct TFormFileHooks {
  TFindMethodEvent OnFindMethod;
  TFindComponentEvent OnFindComponent;
  TGetMethodNameEvent OnGetMethodName;
};

// Reads a component tree: into Root when given, else into a new root created by class name
// (which the caller then owns).
TComponent* ReadComponentFromText(const String& Text, TComponent* Root = nullptr, const TFormFileHooks& Hooks = {});
TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Root = nullptr, const TFormFileHooks& Hooks = {});
TComponent* ReadComponentFromFile(const String& FileName, TComponent* Root = nullptr, const TFormFileHooks& Hooks = {});
template <class T>
T* ReadComponentFromTextAs(const String& Text, const TFormFileHooks& Hooks = {}) {
  TComponent* C = ReadComponentFromText(Text, nullptr, Hooks);
  T* R = dynamic_cast<T*>(C);
  if (!R) {
    C->Free();
    RaiseInvalidCast();
  }
  return R;
}

// Writes a component tree (with an ancestor: only what differs from it).
String WriteComponentToText(TComponent* Root, TComponent* Ancestor = nullptr, const TFormFileHooks& Hooks = {});
void WriteComponentToStream(TStream* Stream, TComponent* Root, TComponent* Ancestor = nullptr,
                            const TFormFileHooks& Hooks = {});
void WriteComponentToFile(const String& FileName, TComponent* Root, TComponent* Ancestor = nullptr,
                          const TFormFileHooks& Hooks = {});

// The properties of one object as form-file lines (no header), and back. Component references
// are named and resolved relative to LookupRoot (default: the object's top owner).
String WritePropertiesToText(TPersistent* Instance, TComponent* LookupRoot = nullptr);
void ReadPropertiesFromText(const String& Text, TPersistent* Instance, TComponent* LookupRoot = nullptr);

// Copies the published properties of Source into Dest (usually a new instance of the same
// class) by writing and reading them: defaults, stored-when and defined properties are
// honoured, sub-objects and collections copied in place, component references and event
// handlers kept as they are. A component Dest is in csLoading during the copy and gets Loaded
// after it when CallLoaded is true.
void CopyPersistentProperties(TPersistent* Source, TPersistent* Dest, bool CallLoaded = true);

}  // namespace fmx
