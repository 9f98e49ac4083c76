// TReader: reads the text form format token by token into components, properties, collections
// and defined properties.
#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FilerScanner.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

// Registers TReader with the class registry, with no published properties.
QV_REGISTER_CLASS_NOPROPS(TReader)

namespace {

// How deep lists, collections and objects may nest before the text is refused (keeps hostile
// input from exhausting the stack).
constexpr int MaxNesting = 200;

// Only identifier tokens count, compared with SameText, so "END" matches but a quoted 'end' string
// never does.
bool IsKeyword(const TFormToken& T, const char16_t* Word) {
  return T.Kind == TFormToken::tkIdent && SameText(T.Text, Word);
}
bool IsSymbol(const TFormToken& T, Char C) {
  return T.Kind == TFormToken::tkSymbol && T.Text.size() == 1 && T.Text[0] == C;
}
bool IsObjectKeyword(const TFormToken& T) {
  return IsKeyword(T, u"object") || IsKeyword(T, u"inherited") || IsKeyword(T, u"inline");
}

// Watches the components that a read touches, so that a failed read can free what it created
// and clear csLoading on the rest, even when some of them were freed on the way. A freed
// component leaves a null in its list, so positions in the lists stay put.
class TReadTracker {
 public:
  // The watcher reports frees so the lists can be nulled in place. Its callback captures this,
  // which is why FWatcher is declared last: it is destroyed before the maps it writes to.
  TReadTracker() {
    FWatcher.Create()->OnFreed = [this](TComponent* C) { Forget(C); };
  }
  std::vector<TComponent*> Created;  // made by this read
  std::vector<TComponent*> Touched;  // read by this read, in reading order (the Loaded list)

  void Watch(TComponent* C) {
    // A component is listed at most once, even though ReadComponent calls AddLoaded twice for new
    // components, so Loaded runs once per component.
    if (!FTouchedAt.emplace(C, Touched.size()).second) return;
    Touched.push_back(C);
    FWatcher->Watch(C);
  }
  void WatchCreated(TComponent* C) {
    FCreatedAt.emplace(C, Created.size());
    Created.push_back(C);
    FWatcher->Watch(C);
  }
  bool IsCreated(TComponent* C) const { return FCreatedAt.count(C) != 0; }

 private:
  // The bounds check matters because FailRead pops an entry off Created before freeing it. An
  // index at or past the end means the entry is already gone.
  void Forget(TComponent* C) {
    if (auto It = FTouchedAt.find(C); It != FTouchedAt.end()) {
      if (It->second < Touched.size()) Touched[It->second] = nullptr;
      FTouchedAt.erase(It);
    }
    if (auto It = FCreatedAt.find(C); It != FCreatedAt.end()) {
      if (It->second < Created.size()) Created[It->second] = nullptr;  // a failed read pops as it frees
      FCreatedAt.erase(It);
    }
  }
  std::unordered_map<TComponent*, std::size_t> FTouchedAt, FCreatedAt;
  TOwned<TFreeWatcher> FWatcher;  // goes first, withdrawing what it still watches
};

// Splits at every dot. "Font.Size" gives {"Font", "Size"}, a path without dots gives one part, and
// "a..b" gives an empty middle part.
std::vector<String> SplitPath(const String& Path) {
  std::vector<String> R;
  std::size_t Start = 0;
  for (;;) {
    std::size_t Dot = Path.find(u'.', Start);
    R.push_back(Path.substr(Start, Dot == String::npos ? String::npos : Dot - Start));
    if (Dot == String::npos) break;
    Start = Dot + 1;
  }
  return R;
}

bool OrdinalInRange(PTypeInfo T, int64_t V) {
  // Ranges follow the ordinal width. For example, otUByte refuses 256 and otULong takes -1 up to
  // 4294967295. Other ordinal types accept any int64.
  switch (T->OrdType) {
    case TOrdType::otSByte:
      return V >= INT8_MIN && V <= INT8_MAX;
    case TOrdType::otUByte:
      return V >= 0 && V <= UINT8_MAX;
    case TOrdType::otSWord:
      return V >= INT16_MIN && V <= INT16_MAX;
    case TOrdType::otUWord:
      return V >= 0 && V <= UINT16_MAX;
    case TOrdType::otSLong:
      return V >= INT32_MIN && V <= INT32_MAX;
    // Unsigned 32-bit values (colours) may also appear as their signed equivalent.
    case TOrdType::otULong:
      return V >= INT32_MIN && V <= static_cast<int64_t>(UINT32_MAX);
    default:
      return true;
  }
}

}  // namespace

struct TReader::TToken : TFormToken {};

struct TReader::TImpl {
  TFormScanner Scanner;
  bool HasToken = false;
  TToken Token;
  // A reference whose target may not exist yet. Context and Line are kept so that a failing setter
  // can still be named when the reference is resolved after the read.
  struct TFixup {
    TPersistent* Instance;
    PPropInfo Prop;
    String Name;
    String Context;
    int Line;
  };
  std::vector<TFixup> Fixups;
  // The tracker only exists between BeginRead and DropTracker. AddLoaded and CreateComponent check
  // it for null, so a ReadComponent outside a root read watches nothing.
  TOwned<TReadTracker> Tracker;
  // Shared by SkipValue, ReadCollection and ReadData, so the nesting limit of 200 counts every
  // kind of nesting together.
  int Depth = 0;
  String PropName;  // the defined property being looked for
  bool PropFound = false;
  String Context;          // "Button1" or "Grid1.Columns[2]": names errors
  String CollectionName;   // the property path of the collection about to be read
  int ErrorLine = 0;       // the line of the token that a value error is about
  bool Formatted = false;  // the exception in flight already names its line

  explicit TImpl(const String& Text) : Scanner(Text) {}
};

TReader::TReader(const String& Text) { FImpl.Create(Text); }

TReader::TReader(TStream* Stream) : TReader(FormTextFromBytes(Stream->ReadAllBytes())) {}

TReader::~TReader() = default;

void TReader::DropTracker() { FImpl->Tracker.Reset(); }

// --- tokens --------------------------------------------------------------------------------------
TReader::TToken& TReader::Peek() {
  // One token of lookahead. Peek scans lazily and caches the token; Take consumes it, and the next
  // Peek scans again.
  if (!FImpl->HasToken) {
    ScanToken(FImpl->Token);
    FImpl->HasToken = true;
  }
  return FImpl->Token;
}

TReader::TToken TReader::Take() {
  Peek();
  FImpl->HasToken = false;
  return std::move(FImpl->Token);
}

void TReader::ScanToken(TToken& T) {
  try {
    // Scanner errors already name their line. Setting Formatted stops ReadProperty from wrapping
    // them a second time.
    FImpl->Scanner.Next(T);
  } catch (const EParserError&) {
    FImpl->Formatted = true;
    throw;
  }
}

// This is the line of the next token not yet consumed, scanning it if needed.
int TReader::Line() { return Peek().Line; }

void TReader::ParserError(const String& Msg, int ALine) {
  FImpl->Formatted = true;
  throw EParserError(FmtS(u"%s on line %d", {Msg, IntToStr(ALine)}));
}

void TReader::PropError(const String& Path, const String& Msg, int ALine) {
  FImpl->Formatted = true;
  String Name = FImpl->Context.empty() ? Path : FImpl->Context + u"." + Path;
  throw EReadError(FmtS(u"Error reading %s: %s on line %d", {Name, Msg, IntToStr(ALine)}));
}

namespace {
[[noreturn]] void ValueError(int& ErrorLine, const String& Msg, int ALine) {
  // Only the line is recorded. The message gets its property name and line in ReadProperty's
  // handler, so a value error raised outside ReadProperty carries no line.
  ErrorLine = ALine;
  throw EReadError(Msg);
}
}  // namespace

void TReader::NeedSymbol(Char C) {
  TToken T = Take();
  if (!IsSymbol(T, C)) ParserError(FmtS(u"'%s' expected", {String(1, C)}), T.Line);
}

// --- values --------------------------------------------------------------------------------------
TValueType TReader::NextValue() {
  // Peeks without consuming anything. An integer reports the smallest type that holds it: 100 is
  // vaInt8, 300 is vaInt16, 70000 is vaInt32. Float tokens use their suffix: s, c or d.
  const TToken& T = Peek();
  switch (T.Kind) {
    case TFormToken::tkEOF:
      return TValueType::vaNull;
    case TFormToken::tkSymbol:
      if (IsSymbol(T, u'(')) return TValueType::vaList;
      if (IsSymbol(T, u'<')) return TValueType::vaCollection;
      if (IsSymbol(T, u'[')) return TValueType::vaSet;
      return TValueType::vaNull;
    case TFormToken::tkIdent:
      if (IsKeyword(T, u"True")) return TValueType::vaTrue;
      if (IsKeyword(T, u"False")) return TValueType::vaFalse;
      if (IsKeyword(T, u"nil")) return TValueType::vaNil;
      // "end" reports as vaNull, like Null, so value loops stop at the end of a block.
      if (IsKeyword(T, u"Null") || IsKeyword(T, u"end")) return TValueType::vaNull;
      return TValueType::vaIdent;
    case TFormToken::tkString:
      return TValueType::vaString;
    case TFormToken::tkInteger:
      if (T.Int >= INT8_MIN && T.Int <= INT8_MAX) return TValueType::vaInt8;
      if (T.Int >= INT16_MIN && T.Int <= INT16_MAX) return TValueType::vaInt16;
      if (T.Int >= INT32_MIN && T.Int <= INT32_MAX) return TValueType::vaInt32;
      return TValueType::vaInt64;
    case TFormToken::tkFloat:
      switch (T.Suffix) {
        case u's':
          return TValueType::vaSingle;
        case u'c':
          return TValueType::vaCurrency;
        case u'd':
          return TValueType::vaDate;
        default:
          return TValueType::vaExtended;
      }
    case TFormToken::tkBinary:
      return TValueType::vaBinary;
  }
  return TValueType::vaNull;
}

TValueType TReader::ReadValue() {
  TValueType V = NextValue();
  // For a list or a collection only the opening marker is consumed and the caller reads the items.
  // Any other value is skipped whole.
  if (V == TValueType::vaList || V == TValueType::vaCollection) {
    Take();
    return V;
  }
  SkipValue();
  return V;
}

void TReader::SkipValue() {
  // TRestore raises the depth for this call only and puts it back on exit, exceptions included.
  TRestore D(FImpl->Depth, FImpl->Depth + 1);  // counts the nesting of lists, collections and objects
  if (FImpl->Depth > MaxNesting) ParserError(u"Values nested too deeply", Line());
  TToken T = Take();
  switch (T.Kind) {
    case TFormToken::tkString:
    case TFormToken::tkInteger:
    case TFormToken::tkFloat:
    case TFormToken::tkBinary:
    case TFormToken::tkIdent:
      // "end" closes a block and is not a value, so it falls through to the error.
      if (T.Kind == TFormToken::tkIdent && IsKeyword(T, u"end")) break;
      return;
    case TFormToken::tkSymbol:
      if (IsSymbol(T, u'(')) {
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        return;
      }
      if (IsSymbol(T, u'[')) {
        // A set is skipped token by token up to ']'. Reaching the end of the text first is a
        // parser error.
        while (!IsSymbol(Peek(), u']')) {
          if (Peek().Kind == TFormToken::tkEOF) ParserError(u"']' expected", Peek().Line);
          Take();
        }
        Take();
        return;
      }
      if (IsSymbol(T, u'<')) {
        // Follows the same item grammar as ReadCollection: "item", an optional "[n]", "Name =
        // value" lines, then "end".
        while (!EndOfList()) {
          TToken Item = Take();
          if (!IsKeyword(Item, u"item")) ParserError(u"'item' expected", Item.Line);
          if (IsSymbol(Peek(), u'[')) SkipValue();
          while (!IsKeyword(Peek(), u"end")) {
            TToken Name = Take();
            if (Name.Kind != TFormToken::tkIdent) ParserError(u"Identifier expected", Name.Line);
            NeedSymbol(u'=');
            SkipValue();
          }
          Take();
        }
        NeedSymbol(u'>');
        return;
      }
      break;
    case TFormToken::tkEOF:
      break;
  }
  // Reached for any other symbol, such as a stray ')' or ']', and at the end of the text.
  ValueError(FImpl->ErrorLine, SysConst::SInvalidPropertyValue, T.Line);
}

bool TReader::EndOfList() {
  const TToken& T = Peek();
  // '>' and "end" also count as ends, so a list loop stops at the close of a collection or an
  // object instead of consuming it.
  return T.Kind == TFormToken::tkEOF || IsSymbol(T, u')') || IsSymbol(T, u'>') || IsKeyword(T, u"end");
}

void TReader::ReadListBegin() {
  TToken T = Take();
  if (!IsSymbol(T, u'(')) ValueError(FImpl->ErrorLine, u"'(' expected", T.Line);
}

void TReader::ReadListEnd() {
  TToken T = Take();
  if (!IsSymbol(T, u')')) ValueError(FImpl->ErrorLine, u"')' expected", T.Line);
}

String TReader::ReadString() {
  TToken T = Take();
  if (T.Kind != TFormToken::tkString) ValueError(FImpl->ErrorLine, u"String expected", T.Line);
  return std::move(T.Str);
}

Char TReader::ReadChar() {
  TToken T = Take();
  if (T.Kind == TFormToken::tkString && T.Str.size() == 1) return T.Str[0];
  // An integer character code is accepted as well, so 65 reads as 'A'. The code must be between 0
  // and 0xFFFF.
  if (T.Kind == TFormToken::tkInteger && T.Int >= 0 && T.Int <= 0xFFFF) return static_cast<Char>(T.Int);
  ValueError(FImpl->ErrorLine, u"Character expected", T.Line);
}

int64_t TReader::ReadInt64() {
  TToken T = Take();
  if (T.Kind != TFormToken::tkInteger) ValueError(FImpl->ErrorLine, u"Integer expected", T.Line);
  return T.Int;
}

int32_t TReader::ReadInteger() {
  // The line is taken before the token is consumed, so an out-of-range error points at the integer
  // itself.
  int L = Line();
  int64_t V = ReadInt64();
  if (V < INT32_MIN || V > INT32_MAX) ValueError(FImpl->ErrorLine, u"Integer out of range", L);
  return static_cast<int32_t>(V);
}

double TReader::ReadFloat() {
  TToken T = Take();
  if (T.Kind == TFormToken::tkFloat) return T.Float;
  // A plain integer is accepted as a float: 12 reads as 12.0.
  if (T.Kind == TFormToken::tkInteger) return static_cast<double>(T.Int);
  ValueError(FImpl->ErrorLine, u"Number expected", T.Line);
}

bool TReader::ReadBoolean() {
  TToken T = Take();
  if (IsKeyword(T, u"True")) return true;
  if (IsKeyword(T, u"False")) return false;
  ValueError(FImpl->ErrorLine, u"Boolean expected", T.Line);
}

String TReader::ReadIdent() {
  TToken T = Take();
  // "end" is refused so it can never be taken as a value. True, False and nil are returned as they
  // were written.
  if (T.Kind != TFormToken::tkIdent || IsKeyword(T, u"end"))
    ValueError(FImpl->ErrorLine, u"Identifier expected", T.Line);
  return std::move(T.Text);
}

Variant TReader::ReadVariant() {
  TToken T = Take();
  switch (T.Kind) {
    case TFormToken::tkString:
      return Variant(T.Str);
    case TFormToken::tkInteger:
      // A value that fits in 32 bits gives an int32 Variant; anything larger gives an int64 one.
      if (T.Int >= INT32_MIN && T.Int <= INT32_MAX) return Variant(static_cast<int32_t>(T.Int));
      return Variant(T.Int);
    case TFormToken::tkFloat:
      if (T.Suffix == u'c') return Variant(Currency::FromDouble(T.Float));
      if (T.Suffix == u'd') return Variant::FromDateTime(T.Float);
      return Variant(T.Float);
    case TFormToken::tkIdent:
      if (IsKeyword(T, u"True")) return Variant(true);
      if (IsKeyword(T, u"False")) return Variant(false);
      if (IsKeyword(T, u"Null")) return Variant::Null();
      // nil gives an empty Variant, which is different from Variant::Null for Null.
      if (IsKeyword(T, u"nil")) return Variant();
      break;
    default:
      break;
  }
  ValueError(FImpl->ErrorLine, SysConst::SInvalidPropertyValue, T.Line);
}

TBytes TReader::ReadBinary() {
  TToken T = Take();
  if (T.Kind != TFormToken::tkBinary) ValueError(FImpl->ErrorLine, u"Binary value expected", T.Line);
  return std::move(T.Bytes);
}

// --- defined properties --------------------------------------------------------------------------
void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  // DefineProperties calls this once for every name the object defines. Only the one matching
  // PropName is read, and clearing PropName makes later definitions of the same name skip, so the
  // data is read exactly once.
  if (FImpl->PropName.empty() || !ReadData || !SameText(Name, FImpl->PropName)) return;
  FImpl->PropName.clear();
  FImpl->PropFound = true;
  ReadData(this);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
  if (FImpl->PropName.empty() || !ReadData || !SameText(Name, FImpl->PropName)) return;
  FImpl->PropName.clear();
  FImpl->PropFound = true;
  // The hex block is read from the text first. The callback then gets a memory stream positioned
  // at 0, which is empty when the block was empty.
  TBytes Data = ReadBinary();
  TMemoryStream Stream;
  if (!Data.empty()) Stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  Stream.SetPosition(0);
  ReadData(&Stream);
}

// --- properties ----------------------------------------------------------------------------------
void TReader::ReadProperties(TPersistent* Instance) {
  while (!EndOfList()) ReadProperty(Instance);
}

void TReader::ReadProperty(TPersistent* Instance) {
  TToken T = Take();
  if (T.Kind == TFormToken::tkEOF) ParserError(u"Unexpected end of file", T.Line);
  if (T.Kind != TFormToken::tkIdent || IsObjectKeyword(T) || IsKeyword(T, u"end"))
    ParserError(u"Identifier expected", T.Line);
  const String Path = std::move(T.Text);
  const int PropLine = T.Line;
  NeedSymbol(u'=');
  // Resetting ErrorLine stops a line left over from an earlier value from naming this property's
  // error.
  FImpl->ErrorLine = 0;
  try {
    std::vector<String> Parts = SplitPath(Path);
    TPersistent* Obj = Instance;
    // Every part but the last must be a published class property holding a TPersistent.
    // "Font.Size" reads Size into the object that Font returns, in place.
    for (std::size_t I = 0; I + 1 < Parts.size(); ++I) {
      PPropInfo P = GetPropInfo(Obj, Parts[I]);
      if (!P || !P->Published) throw EReadError(FmtS(SysConst::SUnknownProperty, {Path}));
      if (P->Kind() != TTypeKind::tkClass) throw EReadError(u"Invalid property path");
      auto* Sub = dynamic_cast<TPersistent*>(P->Getter(Obj).AsObject());
      if (!Sub) throw EReadError(u"Invalid property path");
      // A subcomponent reached through a path gets csLoading and joins the Loaded list, the same
      // as components that were read.
      if (auto* SC = dynamic_cast<TComponent*>(Sub); SC && SC->ComponentStyle().Contains(csSubComponent)) AddLoaded(SC);
      Obj = Sub;
    }
    PPropInfo P = GetPropInfo(Obj, Parts.back());
    if (P && P->Published) {
      ReadPropValue(Obj, P, Path, PropLine);
      return;
    }
    bool Found;
    {
      // Saving and restoring these lets a defined property's ReadData read nested properties that
      // run their own DefineProperties lookup.
      TRestore<String> KeepName(FImpl->PropName);
      TRestore<bool> KeepFound(FImpl->PropFound);
      FImpl->PropName = Parts.back();
      FImpl->PropFound = false;
      Obj->DefineProperties(this);
      Found = FImpl->PropFound;
    }
    if (!Found) throw EReadError(FmtS(SysConst::SUnknownProperty, {Path}));
  } catch (const EAbort&) {
    throw;  // the silent exception stays silent
  } catch (const Exception& E) {
    // An exception that already names its line passes through unchanged. Any other is wrapped with
    // the property path, using the value's line when ValueError recorded one and the name's line
    // otherwise.
    if (FImpl->Formatted) throw;
    PropError(Path, E.Message(), FImpl->ErrorLine ? FImpl->ErrorLine : PropLine);
  }
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo P, const String& Path, int PropLine) {
  PTypeInfo Type = P->PropType;
  if (P->Kind() == TTypeKind::tkClass) {
    ReadObjectValue(Instance, P, Path, PropLine);
    return;
  }
  const TToken& T = Peek();
  const int ValueLine = T.Line;
  // A read-only property is refused before its value is consumed, with the error pointing at the
  // value's line.
  if (!P->Setter) {
    FImpl->ErrorLine = ValueLine;
    throw EReadError(u"Property is read-only");
  }
  auto Invalid = [&]() { ValueError(FImpl->ErrorLine, SysConst::SInvalidPropertyValue, ValueLine); };
  TValue V;
  switch (P->Kind()) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      // For integers, an identifier is looked up first in IntIdents and then through IdentToInt.
      // If neither knows it, the value is invalid.
      if (T.Kind == TFormToken::tkIdent) {
        String Name = ReadIdent();
        bool Found = false;
        for (auto& [IdName, IdValue] : Type->IntIdents)
          if (SameText(IdName, Name)) {
            V = TValue::FromOrdinal(Type, IdValue);
            Found = true;
            break;
          }
        if (int64_t R; !Found && Type->IdentToInt && Type->IdentToInt(Name, R)) {
          V = TValue::FromOrdinal(Type, R);
          Found = true;
        }
        if (!Found) Invalid();
      } else if (T.Kind == TFormToken::tkInteger) {
        int64_t I = ReadInt64();
        // The number must fit the ordinal type. For example, 300 is refused for otUByte.
        if (!OrdinalInRange(Type, I)) Invalid();
        V = TValue::FromOrdinal(Type, I);
      } else {
        Invalid();
      }
      break;
    }
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
      V = TValue::FromOrdinal(Type, ReadChar());
      break;
    case TTypeKind::tkEnumeration: {
      if (T.Kind != TFormToken::tkIdent) Invalid();
      int E = GetEnumValue(Type, ReadIdent());
      if (E < 0) Invalid();
      V = TValue::FromOrdinal(Type, E);
      break;
    }
    case TTypeKind::tkSet: {
      if (!IsSymbol(T, u'[')) Invalid();
      Take();
      uint64_t Bits = 0;
      PTypeInfo Elem = Type->ElemType;
      bool First = true;
      // Each element sets its ordinal's bit: "[a, c]" with ordinals 0 and 2 gives 5. Ordinals of
      // 64 or more are refused because the bits are kept in a uint64.
      while (!IsSymbol(Peek(), u']')) {
        if (!First) {  // elements are separated by commas: "[a, b]"
          if (!IsSymbol(Peek(), u',')) ValueError(FImpl->ErrorLine, u"',' expected", Peek().Line);
          Take();
        }
        First = false;
        TToken E = Take();
        if (E.Kind != TFormToken::tkIdent) ValueError(FImpl->ErrorLine, SysConst::SInvalidPropertyValue, E.Line);
        int Ord = GetEnumValue(Elem, E.Text);
        if (Ord < 0 || Ord >= 64) ValueError(FImpl->ErrorLine, FmtS(u"Invalid property element: %s", {E.Text}), E.Line);
        Bits |= uint64_t(1) << Ord;
      }
      Take();
      V = TValue::FromOrdinal(Type, static_cast<int64_t>(Bits));
      break;
    }
    case TTypeKind::tkFloat: {
      if (T.Kind != TFormToken::tkFloat && T.Kind != TFormToken::tkInteger) Invalid();
      // A value the property cannot hold is refused here rather than turned into infinity
      // (which could not be written back).
      double F = ReadFloat();
      // A finite value beyond FLT_MAX, such as 1e39, is refused for a single. Currency values are
      // limited to a magnitude of 922337203685477.
      if (Type->FloatType == TFloatType::ftSingle && std::isfinite(F) && std::fabs(F) > FLT_MAX) Invalid();
      if (Type->FloatType == TFloatType::ftCurr && std::fabs(F) > 922337203685477.0) Invalid();
      V = TValue::FromFloat(Type, F);
      break;
    }
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      if (T.Kind != TFormToken::tkString) Invalid();
      V = TValue(ReadString());
      break;
    case TTypeKind::tkVariant:
      V = TValue::From<Variant>(ReadVariant());
      break;
    case TTypeKind::tkMethod: {
      if (T.Kind != TFormToken::tkIdent) Invalid();
      String Name = ReadIdent();
      // After nil, V stays empty, and passing an empty TValue to the setter clears the event.
      if (SameText(Name, u"nil")) break;  // an empty TValue clears the event
      // Returning here skips the setter, so the event keeps whatever it held before.
      if (!OnFindMethod) return;          // nobody names handlers: the event stays unassigned
      V = OnFindMethod(this, Instance, P, Name);
      if (V.IsEmpty()) ValueError(FImpl->ErrorLine, FmtS(u"Method %s not found", {Name}), ValueLine);
      break;
    }
    case TTypeKind::tkInterface: {
      if (T.Kind != TFormToken::tkIdent) Invalid();
      String Name = ReadIdent();
      if (SameText(Name, u"nil")) break;
      // Interface references are deferred like component references and are resolved by name after
      // the whole tree has been read.
      FImpl->Fixups.push_back(
          {Instance, P, Name, FImpl->Context.empty() ? Path : FImpl->Context + u"." + Path, ValueLine});
      return;
    }
    default:
      Invalid();
  }
  P->Setter(Instance, V);
}

void TReader::ReadObjectValue(TPersistent* Instance, PPropInfo P, const String& Path, int PropLine) {
  const TToken& T = Peek();
  const int ValueLine = T.Line;
  // A collection is read into the object the getter returns, so this branch needs no setter,
  // unlike references and nil.
  if (IsSymbol(T, u'<')) {
    auto* Coll = dynamic_cast<TCollection*>(P->Getter(Instance).AsObject());
    if (!Coll) ValueError(FImpl->ErrorLine, SysConst::SInvalidPropertyValue, ValueLine);
    Take();
    // The property path is handed to ReadCollection so that error messages can name the items it
    // reads.
    FImpl->CollectionName = Path;
    ReadCollection(Coll);
    return;
  }
  if (T.Kind != TFormToken::tkIdent) ValueError(FImpl->ErrorLine, SysConst::SInvalidPropertyValue, ValueLine);
  if (!P->Setter) {
    FImpl->ErrorLine = ValueLine;
    throw EReadError(u"Property is read-only");
  }
  String Name = ReadIdent();
  if (SameText(Name, u"nil")) {
    P->Setter(Instance, TValue(static_cast<TObject*>(nullptr)));
    return;
  }
  // A component reference: resolved once the whole tree is read.
  FImpl->Fixups.push_back({Instance, P, Name, FImpl->Context.empty() ? Path : FImpl->Context + u"." + Path, ValueLine});
}

void TReader::ReadCollection(TCollection* Collection) {
  if (IsSymbol(Peek(), u'<')) Take();
  TRestore D(FImpl->Depth, FImpl->Depth + 1);  // counts the nesting of lists, collections and objects
  if (FImpl->Depth > MaxNesting) ParserError(u"Collections nested too deeply", Line());
  // For example, Context "Grid1" and path "Columns" give item names "Grid1.Columns[0]",
  // "Grid1.Columns[1]" and so on.
  String Base = FImpl->CollectionName.empty() ? Collection->ClassName() : FImpl->CollectionName;
  if (!FImpl->Context.empty()) Base = FImpl->Context + u"." + Base;
  FImpl->CollectionName.clear();
  TRestore<String> KeepContext(FImpl->Context);
  TUpdateGuard Update(Collection);
  // An empty "<>" keeps the existing items. Any other content replaces them.
  if (!EndOfList()) Collection->Clear();
  int Index = 0;
  while (!EndOfList()) {
    TToken Item = Take();
    if (!IsKeyword(Item, u"item")) ParserError(u"'item' expected", Item.Line);
    // The index is checked to be an integer and then discarded. Items are added in the order of
    // the text.
    if (IsSymbol(Peek(), u'[')) {  // an item position, written by some versions; not used
      Take();
      ReadInt64();
      NeedSymbol(u']');
    }
    TCollectionItem* NewItem = Collection->Add();
    FImpl->Context = Base + u"[" + IntToStr(Index) + u"]";
    while (!IsKeyword(Peek(), u"end")) ReadProperty(NewItem);
    Take();
    ++Index;
  }
  NeedSymbol(u'>');
}

// --- components ----------------------------------------------------------------------------------
void TReader::AddLoaded(TComponent* C) {
  // Sets csLoading and, during a tracked read, adds the component to the Loaded list.
  C->SetComponentState(csLoading, true);
  if (FImpl->Tracker) FImpl->Tracker->Watch(C);
}

void TReader::ReadData(TComponent* Instance) {
  TRestore D(FImpl->Depth, FImpl->Depth + 1);  // counts the nesting of lists, collections and objects
  if (FImpl->Depth > MaxNesting) ParserError(u"Objects nested too deeply", Line());
  // Properties come first, stopping at "end" or at the first child block. A property written after
  // a child object is then a parser error in the loop below.
  for (;;) {
    const TToken& T = Peek();
    if (T.Kind == TFormToken::tkEOF) ParserError(u"'end' expected", T.Line);
    if (IsKeyword(T, u"end") || IsObjectKeyword(T)) break;
    ReadProperty(Instance);
  }
  {
    TRestore<TComponent*> KeepOwner(FOwner);
    TRestore<TComponent*> KeepParent(FParent);
    FOwner = Instance->GetChildOwner();
    // When GetChildOwner is null, the children belong to the root. TRestore puts back the outer
    // owner and parent afterwards.
    if (!FOwner) FOwner = Root();
    FParent = Instance->GetChildParent();
    for (;;) {
      const TToken& T = Peek();
      if (IsKeyword(T, u"end")) break;
      if (!IsObjectKeyword(T)) ParserError(u"'end' expected", T.Line);
      ReadComponent(nullptr);
    }
  }
  Take();  // end
}

struct TReader::THeader {
  bool Inherited = false;
  String Name;
  String ClassName;
  int Line = 0;
};

void TReader::LineError(const String& Msg, int ALine) {
  FImpl->Formatted = true;
  throw EReadError(FmtS(u"%s on line %d", {Msg, IntToStr(ALine)}));
}

// Accepts "object Button1: TButton" and "object TButton", where the name is left empty. The
// optional "[n]" after the class is read and dropped.
TReader::THeader TReader::ReadHeader() {
  TToken T = Take();
  if (!IsObjectKeyword(T)) ParserError(u"'object' expected", T.Line);
  THeader H;
  H.Line = T.Line;
  H.Inherited = IsKeyword(T, u"inherited");
  TToken A = Take();
  if (A.Kind != TFormToken::tkIdent) ParserError(u"Identifier expected", A.Line);
  if (IsSymbol(Peek(), u':')) {
    Take();
    TToken C = Take();
    if (C.Kind != TFormToken::tkIdent) ParserError(u"Identifier expected", C.Line);
    H.Name = std::move(A.Text);
    H.ClassName = std::move(C.Text);
  } else {
    H.ClassName = std::move(A.Text);
  }
  if (IsSymbol(Peek(), u'[')) {  // a child position; the order of the text is used instead
    Take();
    TToken N = Take();
    if (N.Kind != TFormToken::tkInteger) ParserError(u"Integer expected", N.Line);
    NeedSymbol(u']');
  }
  return H;
}

TComponent* TReader::CreateComponent(const THeader& H, TComponent* AOwner) {
  // The class is found by name in the registry. A class that is not a component is refused before
  // an instance is made, and an instance that turns out not to be a TComponent is freed before the
  // error.
  TClass C = GetClass(H.ClassName);
  if (!C) {
    FImpl->Formatted = true;
    throw EClassNotFound(FmtS(u"Class %s not found on line %d", {H.ClassName, IntToStr(H.Line)}));
  }
  if (!C->InheritsFrom(TComponent::StaticClass()))
    LineError(FmtS(u"%s is not a component class", {H.ClassName}), H.Line);
  TObject* Obj = nullptr;
  try {
    Obj = C->NewInstance(AOwner);
  } catch (const Exception& E) {
    LineError(E.Message(), H.Line);
  }
  auto* Result = dynamic_cast<TComponent*>(Obj);
  if (!Result) {
    FreeObject(Obj);
    LineError(FmtS(u"%s is not a component class", {H.ClassName}), H.Line);
  }
  // Registering the component as created lets FailRead free it if anything later in the read
  // fails, including SetName.
  if (FImpl->Tracker) FImpl->Tracker->WatchCreated(Result);
  return Result;
}

TComponent* TReader::ReadComponent(TComponent* Component) {
  const THeader H = ReadHeader();
  TComponent* Result = Component;
  // An "inherited" block reuses the component of that name that the current owner already has. If
  // there is none, the read fails.
  if (!Result && H.Inherited) {
    Result = FOwner ? FOwner->FindComponent(H.Name) : nullptr;
    if (!Result) LineError(FmtS(u"Ancestor for '%s' not found", {H.Name}), H.Line);
  }
  if (!Result) {
    Result = CreateComponent(H, FOwner);
    // csLoading is set before SetName so the component is already loading while it is named.
    AddLoaded(Result);
    try {
      if (!H.Name.empty()) Result->SetName(H.Name);
    } catch (const Exception& E) {
      LineError(E.Message(), H.Line);
    }
  }
  AddLoaded(Result);
  Result->SetComponentState(csReading, true);
  try {
    // The component is only reparented when it takes a parent and differs from the current one.
    if (Result->HasParent() && FParent && Result->GetParentComponent() != FParent) Result->SetParentComponent(FParent);
  } catch (const Exception& E) {
    if (FImpl->Formatted) throw;
    LineError(E.Message(), H.Line);
  }
  {
    TRestore<String> KeepContext(FImpl->Context);
    FImpl->Context = H.Name.empty() ? H.ClassName : H.Name;
    Result->ReadState(this);
  }
  Result->SetComponentState(csReading, false);
  return Result;
}

TComponent* TReader::FindComponentRef(const String& Name) {
  // Tries the lookup root's own name, then a component it owns, then a dotted path such as
  // "Panel1.Button1" through nested FindComponent calls, and finally OnFindComponent.
  TComponent* LR = LookupRoot();
  if (LR) {
    if (!LR->Name().empty() && SameText(LR->Name(), Name)) return LR;
    if (TComponent* C = LR->FindComponent(Name)) return C;
    std::vector<String> Parts = SplitPath(Name);
    if (Parts.size() > 1) {
      TComponent* C = LR->FindComponent(Parts[0]);
      for (std::size_t I = 1; C && I < Parts.size(); ++I) C = C->FindComponent(Parts[I]);
      if (C) return C;
    }
  }
  return OnFindComponent ? OnFindComponent(this, Name) : nullptr;
}

void TReader::ResolveFixups() {
  // The list is moved out first, so it is empty afterwards whatever happens. A setter that throws
  // stops the remaining fixups.
  auto Fixups = std::move(FImpl->Fixups);
  FImpl->Fixups.clear();
  for (auto& F : Fixups) {
    TComponent* C = FindComponentRef(F.Name);
    if (!C) continue;  // a reference to something outside the tree stays unset
    try {
      F.Prop->Setter(F.Instance, TValue(static_cast<TObject*>(C)));
    } catch (const Exception& E) {
      FImpl->Formatted = true;
      throw EReadError(FmtS(u"Error reading %s: %s on line %d", {F.Context, E.Message(), IntToStr(F.Line)}));
    }
  }
}

void TReader::CallLoaded() {
  if (!FImpl->Tracker) return;
  // Loaded may free components of the list: they turn to nulls in place.
  auto& L = FImpl->Tracker->Touched;
  // The loop runs by index in reading order because Loaded may free components, which turns their
  // entries to null.
  for (std::size_t I = 0; I < L.size(); ++I)
    if (TComponent* C = L[I]) C->Loaded();
}

void TReader::BeginRead() {
  DropTracker();
  // Each read starts with a fresh tracker and no fixups, so nothing left from an earlier failed
  // read carries over.
  FImpl->Tracker.Create();
  FImpl->Fixups.clear();
  FImpl->Formatted = false;
}

void TReader::FailRead(TComponent* CreatedRoot) {
  TReadTracker* Tr = FImpl->Tracker;
  FImpl->Fixups.clear();
  if (!Tr) return;
  // Flags are cleared on every surviving component first. Then the created root is freed together
  // with what it owns, and the other created components are freed newest first. Components that
  // are already freed have become nulls, so none is freed twice.
  for (TComponent* C : Tr->Touched) {
    if (!C) continue;
    C->SetComponentState(csLoading, false);
    C->SetComponentState(csReading, false);
  }
  if (CreatedRoot && Tr->IsCreated(CreatedRoot)) CreatedRoot->Free();  // frees what it owns
  while (!Tr->Created.empty()) {
    TComponent* C = Tr->Created.back();
    Tr->Created.pop_back();
    if (C) C->Free();
  }
  DropTracker();
}

TComponent* TReader::ReadRootComponent(TComponent* ARoot) {
  BeginRead();
  TComponent* Created = nullptr;
  try {
    const THeader H = ReadHeader();
    TComponent* R = ARoot;
    if (!R) R = Created = CreateComponent(H, nullptr);
    SetRoot(R);
    AddLoaded(R);
    R->SetComponentState(csReading, true);
    try {
      if (!H.Name.empty()) R->SetName(H.Name);
    } catch (const Exception& E) {
      LineError(E.Message(), H.Line);
    }
    FOwner = R;
    FParent = nullptr;
    FImpl->Context = H.Name.empty() ? H.ClassName : H.Name;
    R->ReadState(this);
    FImpl->Context.clear();
    R->SetComponentState(csReading, false);
    // Text after the root's "end" is refused.
    if (Peek().Kind != TFormToken::tkEOF) ParserError(u"End of file expected", Peek().Line);
    // References are resolved only after the whole tree has been read, so forward references work.
    // Loaded runs after that, so components see their references already set.
    ResolveFixups();
    CallLoaded();
    DropTracker();
    return R;
  } catch (...) {
    FImpl->Context.clear();
    FailRead(Created);
    throw;
  }
}

void TReader::ReadObjectProperties(TPersistent* Instance, bool CallLoadedToo) {
  BeginRead();
  auto* IC = dynamic_cast<TComponent*>(Instance);
  try {
    if (IC) {
      AddLoaded(IC);
      IC->SetComponentState(csReading, true);
    }
    FImpl->Context = IC && !IC->Name().empty() ? IC->Name() : Instance->ClassName();
    while (Peek().Kind != TFormToken::tkEOF) ReadProperty(Instance);
    FImpl->Context.clear();
    if (IC) IC->SetComponentState(csReading, false);
    ResolveFixups();
    if (CallLoadedToo) {
      CallLoaded();
    } else {
      // Without Loaded, csLoading is still cleared on every component that was touched, so none is
      // left in the loading state.
      for (TComponent* C : FImpl->Tracker->Touched)
        if (C) C->SetComponentState(csLoading, false);
    }
    DropTracker();
  } catch (...) {
    FImpl->Context.clear();
    FailRead(nullptr);
    throw;
  }
}

}  // namespace fmx
