// TWriter: writes components, properties, collections and defined properties in the text form
// format, in a layout that reads back and writes again to the same bytes.
#include <charconv>
#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FilerScanner.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

QV_REGISTER_CLASS_NOPROPS(TFiler)
QV_REGISTER_CLASS_NOPROPS(TWriter)

namespace {
// Strings longer than this are written over several lines joined by '+'.
constexpr std::size_t LineLength = 64;
// Binary data: bytes per hex line.
constexpr std::size_t BytesPerLine = 32;

// Widens each byte to one Char without decoding. FormatFloat passes only the ASCII digits, signs,
// points and letters it builds.
String AsciiToString(const char* First, const char* Last) {
  String R;
  for (const char* P = First; P < Last; ++P) R.push_back(static_cast<Char>(*P));
  return R;
}
}  // namespace

// Floats as the platform writes them: rounded to 16 significant digits and shown with 18
// decimals ("8.000000000000000000"); values of 1E16 and more in scientific notation.
String TWriter::FormatFloat(double V) {
  // Infinity and NaN have no text form, so they raise before anything is built.
  if (!std::isfinite(V)) throw EWriteError(u"Invalid floating point value");
  if (V == 0) return u"0.000000000000000000";
  char Buf[64];
  // Scientific form with 15 digits after the point gives exactly 16 significant digits. For
  // example, 8 gives "8.000000000000000e+00".
  auto [End, Ec] = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::scientific, 15);
  (void)Ec;
  // Buf: [-]d.ddddddddddddddde[+-]xx
  std::string S(Buf, End);
  // The sign is set aside so the digit handling below works on the magnitude only.
  bool Negative = S[0] == '-';
  if (Negative) S.erase(0, 1);
  std::size_t EPos = S.find('e');
  int Exp = std::stoi(S.substr(EPos + 1));
  // Drops the point: for 8 this gives '8' followed by fifteen zeros, and Exp (0 here) tells where
  // the point belongs.
  std::string Digits = S.substr(0, 1) + S.substr(2, EPos - 2);  // 16 significant digits
  // At 1E16 and above the scientific text is kept, with 'E' and a signed exponent. For example,
  // 1.2345E20 gives "1.234500000000000E+20".
  if (Exp >= 16) {
    std::string R = (Negative ? "-" : "") + S.substr(0, EPos) + "E" + (Exp >= 0 ? "+" : "") + std::to_string(Exp);
    return AsciiToString(R.data(), R.data() + R.size());
  }
  std::string IntPart, Frac;
  // For Exp from 0 to 15, the first Exp+1 digits are the integer part and the rest start the
  // fraction.
  if (Exp >= 0) {
    IntPart = Digits.substr(0, static_cast<std::size_t>(Exp) + 1);
    Frac = Digits.substr(static_cast<std::size_t>(Exp) + 1);
  } else {
    // Below 1, the fraction gets -Exp-1 leading zeros. For 0.001 (Exp -3) this gives "00" followed
    // by the 16 digits, 18 characters in all.
    IntPart = "0";
    Frac = std::string(static_cast<std::size_t>(-Exp - 1), '0') + Digits;
  }
  // Only values below 0.1 can pass 18 decimals, and the 19th digit decides rounding half up. For
  // 1.234567890123457e-05 the fraction "00001234567890123457" has '5' as its 19th digit, so it
  // becomes "000012345678901235".
  if (Frac.size() > 18) {
    bool RoundUp = Frac[18] >= '5';
    Frac.resize(18);
    if (RoundUp) {
      // The carry runs over the integer and fraction digits together, turning nines to zeros. If
      // every digit was nine, a leading '1' is added, so IntPart gains a digit while Frac stays at
      // 18.
      std::string All = IntPart + Frac;
      int I = static_cast<int>(All.size()) - 1;
      while (I >= 0) {
        if (All[static_cast<std::size_t>(I)] == '9') {
          All[static_cast<std::size_t>(I)] = '0';
          --I;
        } else {
          ++All[static_cast<std::size_t>(I)];
          break;
        }
      }
      if (I < 0) All.insert(All.begin(), '1');
      IntPart = All.substr(0, All.size() - 18);
      Frac = All.substr(All.size() - 18);
    }
  }
  Frac.resize(18, '0');
  // A tiny negative value whose 18 decimals are all zero, such as -1E-20, loses its sign and
  // prints as 0.000000000000000000.
  bool Zero = IntPart.find_first_not_of('0') == std::string::npos && Frac.find_first_not_of('0') == std::string::npos;
  std::string R = (Negative && !Zero ? "-" : "") + IntPart + "." + Frac;
  return AsciiToString(R.data(), R.data() + R.size());
}

// --- layout --------------------------------------------------------------------------------------
void TWriter::Indent() { FOut.append(static_cast<std::size_t>(FNesting) * 2, u' '); }

void TWriter::NewLine() {
  FOut.push_back(u'\n');
  Indent();
}

// Values in a list go one per line, one level deeper than the list's property.
void TWriter::BeginValue() {
  // Records that a value was written; DefineProperty reads this to tell whether its callback
  // produced anything.
  FValueWritten = true;
  // The top of FListStack is true only directly inside a list opened by WriteListBegin. The other
  // frames push false, so a value right after "Name = " stays on that line.
  if (!FListStack.empty() && FListStack.back()) NewLine();
}

// FPropPath carries the dotted prefix of a sub-object. For example, Size of a published Font is
// written as "Font.Size = ".
void TWriter::WritePropName(const String& Name) {
  Indent();
  FOut += FPropPath;
  FOut += Name;
  FOut += u" = ";
}

void TWriter::WriteIdentLine(const String& PropName, const String& Ident) {
  WritePropName(PropName);
  WriteIdent(Ident);
  FOut.push_back(u'\n');
}

// --- values --------------------------------------------------------------------------------------
void TWriter::WriteListBegin() {
  // Nesting rises after the '(' so each list value goes on its own line one level deeper. The ')'
  // follows the last value on that value's line.
  BeginValue();
  FOut.push_back(u'(');
  ++FNesting;
  FListStack.push_back(true);
}

void TWriter::WriteListEnd() {
  // Raises when the innermost frame was not pushed by WriteListBegin, so an unmatched end cannot
  // pop a property's or collection's frame.
  if (FListStack.empty() || !FListStack.back()) throw EWriteError(u"WriteListEnd without WriteListBegin");
  FListStack.pop_back();
  --FNesting;
  FOut.push_back(u')');
}

// Printable ASCII goes in quotes; quotes, control and other characters as #nnn. A string longer
// than a line starts on a new line and is cut into lines of at most 64 characters joined by '+'.
void TWriter::WriteString(const String& Value) {
  BeginValue();
  const std::size_t L = Value.size();
  if (L == 0) {
    FOut += u"''";
    return;
  }
  // Plain means printable ASCII other than the single quote; every other character becomes #code.
  // For example, "it's" is written as 'it'#39's'.
  auto Plain = [](Char C) { return C >= u' ' && C != u'\'' && C < 127; };
  ++FNesting;
  if (L > LineLength) NewLine();
  std::size_t I = 0, K = 0;
  while (I < L) {
    bool LineBreak = false;
    if (Plain(Value[I])) {
      std::size_t J = I;
      do {
        ++I;
      } while (I < L && Plain(Value[I]) && I - K < LineLength);
      if (I - K >= LineLength) LineBreak = true;
      FOut.push_back(u'\'');
      FOut.append(Value, J, I - J);
      FOut.push_back(u'\'');
    } else {
      FOut.push_back(u'#');
      FOut += IntToStr(Value[I]);
      ++I;
      if (I - K >= LineLength) LineBreak = true;
    }
    // A break is written only when more characters follow, so no string ends in a dangling '+'. A
    // 100-character plain string starts on a new line with 64 characters, then " +" and a line
    // with the other 36.
    if (LineBreak && I < L) {
      FOut += u" +";
      NewLine();
      K = I;
    }
  }
  --FNesting;
}

void TWriter::WriteInteger(int64_t Value) {
  BeginValue();
  FOut += IntToStr(Value);
}

void TWriter::WriteFloat(double Value) {
  // Formatting happens before BeginValue, so a non-finite value raises with nothing written and
  // FValueWritten unchanged.
  String Text = FormatFloat(Value);
  BeginValue();
  FOut += Text;
}

void TWriter::WriteIdent(const String& Ident) {
  BeginValue();
  FOut += Ident;
}

void TWriter::WriteVariant(const Variant& Value) {
  // Unlisted variant types raise EWriteError. WriteProperty catches that error to leave the whole
  // property out.
  switch (Value.VarType()) {
    case varEmpty:
      WriteIdent(u"nil");
      return;
    case varNull:
      WriteIdent(u"Null");
      return;
    case varBoolean:
      WriteBoolean(Value.AsBoolean());
      return;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
      WriteInteger(Value.AsInt64());
      return;
    case varSingle:
    case varDouble:
      WriteFloat(Value.AsDouble());
      return;
    case varCurrency:
    case varDate:  // the suffix keeps the type: "1.500000000000000000c"
      WriteFloat(Value.AsDouble());
      // The suffix follows the float text directly, on the same line.
      FOut.push_back(Value.VarType() == varCurrency ? u'c' : u'd');
      return;
    case varUString:
    case varString:
    case varOleStr:
      WriteString(Value.AsString());
      return;
    default:
      throw EWriteError(u"Invalid variant type");
  }
}

void TWriter::WriteBinary(const TBytes& Data) {
  static const char16_t Hex[] = u"0123456789ABCDEF";
  BeginValue();
  FOut.push_back(u'{');
  ++FNesting;
  // Each run of up to 32 bytes goes on its own line one level deeper, high nibble first. For
  // example, bytes 0x0A 0xFF give "0AFF". Empty data gives "{}", and otherwise the '}' follows the
  // last hex line.
  for (std::size_t I = 0; I < Data.size(); I += BytesPerLine) {
    NewLine();
    for (std::size_t J = I; J < Data.size() && J < I + BytesPerLine; ++J) {
      FOut.push_back(Hex[Data[J] >> 4]);
      FOut.push_back(Hex[Data[J] & 15]);
    }
  }
  --FNesting;
  FOut.push_back(u'}');
}

void TWriter::WriteCollection(TCollection* Value) {
  BeginValue();
  FOut.push_back(u'<');
  ++FNesting;
  // A false frame keeps values inside items on their property lines.
  FListStack.push_back(false);
  {
    TRestore<String> KeepPath(FPropPath);
    TRestore<TPersistent*> KeepAncestor(FAncestor);
    // Item properties are written with bare names and compared against defaults, not against any
    // ancestor.
    FPropPath.clear();
    FAncestor = nullptr;
    // Each item becomes "item", then its properties one level deeper, then "end". The '>' follows
    // the last "end", and an empty collection gives "<>".
    for (TCollectionItem* Item : Value->ItemList()) {
      NewLine();
      FOut += u"item\n";
      ++FNesting;
      WriteProperties(Item);
      --FNesting;
      Indent();
      FOut += u"end";
    }
  }
  FListStack.pop_back();
  --FNesting;
  FOut.push_back(u'>');
}

// --- defined properties --------------------------------------------------------------------------
void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  // Mark lets the name be taken back if the callback writes no value.
  std::size_t Mark = FOut.size();
  WritePropName(Name);
  // FValueWritten is cleared to see whether this callback writes. It is then ORed with the outer
  // flag, so an enclosing DefineProperty still sees that something was written.
  bool Saved = FValueWritten;
  FValueWritten = false;
  FListStack.push_back(false);
  WriteData(this);
  FListStack.pop_back();
  bool Wrote = FValueWritten;
  FValueWritten = Saved || Wrote;
  if (Wrote) FOut.push_back(u'\n');
  else FOut.resize(Mark);  // the writer wrote nothing: leave the name out too
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  // The stream is filled before the name is written, so a callback that raises leaves no partial
  // line. An empty stream still gives "Name = {}".
  TMemoryStream Stream;
  WriteData(&Stream);
  WritePropName(Name);
  FListStack.push_back(false);
  WriteBinary(Stream.Data());
  FListStack.pop_back();
  FOut.push_back(u'\n');
}

// --- properties ----------------------------------------------------------------------------------
String TWriter::ComponentRefName(TComponent* C) const {
  TComponent* LR = LookupRoot();
  if (C->Name().empty()) return String();
  // The lookup root and the components it owns are named bare; others are named "Owner.Name" when
  // their owner is named. An empty answer means the reference is left out.
  if (C == LR || C->Owner() == LR) return C->Name();
  if (C->Owner() && !C->Owner()->Name().empty()) return C->Owner()->Name() + u"." + C->Name();
  return String();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  TPersistent* Anc = FAncestor;
  FListStack.push_back(false);
  for (PPropInfo P : Instance->ClassType()->AllProps()) {
    if (!P->Published || !P->IsStored(Instance)) continue;
    // The ancestor counts for a property only if it inherits the property's declaring class;
    // otherwise the value is compared against its default.
    WriteProperty(Instance, P, Anc && Anc->InheritsFrom(P->Owner) ? Anc : nullptr);
  }
  // Defined properties follow the published ones, under the same list frame.
  Instance->DefineProperties(this);
  FListStack.pop_back();
}

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo P, TPersistent* Anc) {
  const TTypeKind Kind = P->Kind();
  if (Kind == TTypeKind::tkClass) {
    TObject* Obj = P->Getter(Instance).AsObject();
    TObject* AncObj = Anc ? P->Getter(Anc).AsObject() : nullptr;
    if (!Obj) return;
    auto* Comp = dynamic_cast<TComponent*>(Obj);
    // A component that is not a sub-component is written as a reference by name, and only through
    // a writable property.
    if (Comp && !Comp->ComponentStyle().Contains(csSubComponent)) {
      if (!P->Setter) return;
      String Name = ComponentRefName(Comp);
      if (Name.empty()) return;
      // When the ancestor refers to a component of the same name, the reference is inherited and
      // left out.
      if (auto* AncComp = dynamic_cast<TComponent*>(AncObj); AncComp && ComponentRefName(AncComp) == Name) return;
      WriteIdentLine(P->Name, Name);
      if (OnReference) OnReference(Name, Comp);
      return;
    }
    if (auto* Coll = dynamic_cast<TCollection*>(Obj)) {
      // An empty collection is left out (reading "<>" would not clear one anyway).
      auto* AncColl = dynamic_cast<TCollection*>(AncObj);
      // An empty collection is still written, as "<>", when the ancestor's collection has items.
      if (Coll->Count() == 0 && (!AncColl || AncColl->Count() == 0)) return;
      WritePropName(P->Name);
      WriteCollection(Coll);
      FOut.push_back(u'\n');
      return;
    }
    if (auto* Sub = dynamic_cast<TPersistent*>(Obj)) {
      // Sub-objects (and sub-components) are written in place: "Font.Size = 12".
      TRestore<String> KeepPath(FPropPath);
      TRestore<TPersistent*> KeepAncestor(FAncestor);
      // Nested sub-objects stack their prefixes ("A.B."). Each compares against the ancestor's
      // matching sub-object, or against defaults when the ancestor has none.
      FPropPath += P->Name + u".";
      FAncestor = dynamic_cast<TPersistent*>(AncObj);
      WriteProperties(Sub);
    }
    return;
  }
  if (!P->Setter) return;  // read-only values cannot be read back
  TValue V = P->Getter(Instance);
  if (Kind == TTypeKind::tkMethod) {
    if (V.IsEmpty() || !OnGetMethodName) return;
    String Name = OnGetMethodName(this, Instance, P, V);
    if (Name.empty()) return;
    // A handler whose name equals the ancestor's handler name is inherited and left out.
    if (Anc && OnGetMethodName(this, Anc, P, P->Getter(Anc)) == Name) return;
    WriteIdentLine(P->Name, Name);
    return;
  }
  if (Kind == TTypeKind::tkInterface) {
    // Only interfaces implemented by a component are written, as a reference, with no ancestor
    // comparison.
    auto* Comp = dynamic_cast<TComponent*>(V.AsInterface().Get());
    if (!Comp) return;
    String Name = ComponentRefName(Comp);
    if (Name.empty()) return;
    WriteIdentLine(P->Name, Name);
    if (OnReference) OnReference(Name, Comp);
    return;
  }
  // With an ancestor, a value equal to the ancestor's is skipped even if it differs from the
  // default. Without one, default values are skipped.
  if (Anc) {
    if (V == P->Getter(Anc)) return;
  } else if (P->IsDefaultValue(Instance)) {
    return;
  }
  PTypeInfo Type = P->PropType;
  switch (Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
      int64_t I = V.AsOrdinal();
      // A value with a registered identifier is written as that identifier instead of a number.
      for (auto& [Name, Value] : Type->IntIdents)
        if (Value == I) {
          WriteIdentLine(P->Name, Name);
          return;
        }
      WritePropName(P->Name);
      WriteInteger(I);
      break;
    }
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
      WritePropName(P->Name);
      WriteString(String(1, static_cast<Char>(V.AsOrdinal())));
      break;
    case TTypeKind::tkEnumeration:
      WritePropName(P->Name);
      WriteIdent(GetEnumName(Type, V.AsOrdinal()));
      break;
    case TTypeKind::tkSet: {
      uint64_t Bits = static_cast<uint64_t>(V.AsOrdinal());
      WritePropName(P->Name);
      BeginValue();
      FOut.push_back(u'[');
      bool First = true;
      for (int I = 0; I < 64; ++I)
        if (Bits & (uint64_t(1) << I)) {
          if (!First) FOut += u", ";
          FOut += GetEnumName(Type->ElemType, I);
          First = false;
        }
      FOut.push_back(u']');
      break;
    }
    case TTypeKind::tkFloat: {
      // Formatting happens first, so a non-finite value raises before the property name is
      // written.
      String Text = FormatFloat(V.AsExtended());
      WritePropName(P->Name);
      BeginValue();
      FOut += Text;
      break;
    }
    case TTypeKind::tkUString:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      WritePropName(P->Name);
      WriteString(V.AsString());
      break;
    case TTypeKind::tkVariant: {
      Variant Var = V.AsVariant();
      if (Var.IsEmpty()) return;
      // Mark lets the name be removed again if the variant cannot be written.
      std::size_t Mark = FOut.size();
      WritePropName(P->Name);
      try {
        WriteVariant(Var);
      } catch (const EWriteError&) {
        FOut.resize(Mark);  // variants the text cannot hold (arrays, interfaces) are left out
        return;
      }
      break;
    }
    default:
      return;  // records and other kinds have no form in the text
  }
  FOut.push_back(u'\n');
}

// --- components ----------------------------------------------------------------------------------
void TWriter::WriteData(TComponent* Instance) {
  WriteProperties(Instance);
  if (IgnoreChildren) return;
  // Children are written after all of this component's properties, each as a nested block through
  // WriteComponent.
  Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, Root());
}

namespace {
// Sets csWriting on a component for the time it is written.
class TWritingState {
 public:
  // Records whether csWriting was already set, so a nested write of the same component does not
  // clear the flag early.
  explicit TWritingState(TComponent* C) : FC(C), FWasWriting(C->ComponentState().Contains(csWriting)) {
    FC->SetComponentState(csWriting, true);
  }
  ~TWritingState() {
    if (!FWasWriting) FC->SetComponentState(csWriting, false);
  }
  TWritingState(const TWritingState&) = delete;
  TWritingState& operator=(const TWritingState&) = delete;

 private:
  TComponent* FC;
  bool FWasWriting;
};
}  // namespace

void TWriter::WriteComponent(TComponent* Component) {
  if (Component->ComponentStyle().Contains(csSubComponent) && Component != Root())
    return;  // written in place by the object that publishes it
  // The root compares against the ancestor set by WriteDescendent. Any other named component
  // compares against the root ancestor's component of that name, if there is one.
  TComponent* AncComp = nullptr;
  if (Component == Root()) AncComp = dynamic_cast<TComponent*>(FAncestor);
  else if (FRootAncestor && !Component->Name().empty()) AncComp = FRootAncestor->FindComponent(Component->Name());
  // The guards put back csWriting, the path, the ancestor and the list frames however WriteState
  // ends, including by an exception.
  TWritingState Writing(Component);
  TRestore<String> KeepPath(FPropPath);
  TRestore<TPersistent*> KeepAncestor(FAncestor);
  TRestore<std::vector<bool>> KeepLists(FListStack);
  FPropPath.clear();
  FAncestor = AncComp;
  FListStack.push_back(false);
  Indent();
  // "inherited" marks a component that has an ancestor. An unnamed component gets "object"
  // followed directly by its class name.
  FOut += AncComp ? u"inherited " : u"object ";
  if (!Component->Name().empty()) FOut += Component->Name() + u": ";
  FOut += Component->ClassName();
  FOut.push_back(u'\n');
  ++FNesting;
  Component->WriteState(this);
  --FNesting;
  Indent();
  FOut += u"end\n";
}

void TWriter::WriteDescendent(TComponent* ARoot, TComponent* AAncestor) {
  // FAncestor must be set before WriteComponent, which reads it for the root. A null AAncestor
  // gives a plain "object" block compared against defaults.
  SetRoot(ARoot);
  FRootAncestor = AAncestor;
  FAncestor = AAncestor;
  WriteComponent(ARoot);
}

}  // namespace fmx
