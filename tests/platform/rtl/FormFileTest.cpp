// Form files: a full form read, written back byte for byte and read again; defaults and
// stored-when on write; the reading order (parents, references, Loaded); copying properties.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "FormFileClasses.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;
using namespace formfile;

namespace {

// TTimed is registered for the sub-component test; TBoxFont is not needed here, as none of these
// texts names it as an object's class.
void RegisterFormClasses() {
  RegisterClasses({TBox::StaticClass(), TTicker::StaticClass(), TTestForm::StaticClass(), TTimed::StaticClass()});
}

const String Fixture = S(R"(object Form1: TTestForm
  Tag = 7
  Width = 640
  Caption = 
    'Main form: a caption long enough to be cut over two lines, so it' +
    #39's wrapped'
  Color = clWhite
  Ratio = 1.500000000000000000
  Scale = 0.300000011920929000
  Align = alClient
  Options = [boB, boC]
  Visible = False
  Big = 9007199254740993
  Value = 'hello'
  Font.Size = 12
  Font.Family = 'Sans'
  Font.Style = [fsBold]
  Lines.Strings = (
    'first'
    'it'#39's'
    ''
    'tab'#9'end')
  Picture.Data = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
    2021222324252627}
  Columns = <
    item
      Title = 'Name'
      Width = 120
    end
    item
      Title = 'Price'
      Kind = ckNumber
    end>
  Buddy = Button1
  OnClick = FormClick
  Extra = <
    item
      Title = 'extra'
    end>
  object Panel1: TBox
    Caption = 'Panel'
    Ratio = 0.000000000000000000
    object Button1: TBox
      Width = 100
      Caption = 'OK'
      Ratio = -2.250000000000000000
      Buddy = Panel1
      OnClick = ButtonClick
    end
  end
  object Ticker1: TTicker
    Interval = 250
  end
end
)");

// The shape of a tree: each component with its class, owner and parent.
String Describe(TComponent* Root) {
  // Each owned component adds "Name:Class<Owner", plus "^Parent" for a box that has one, in
  // ComponentList order.
  String R = Root->Name() + u":" + Root->ClassName();
  for (TComponent* C : Root->ComponentList()) {
    auto* B = dynamic_cast<TBox*>(C);
    R += u" " + C->Name() + u":" + C->ClassName() + u"<" + C->Owner()->Name();
    if (B && B->ParentBox()) R += u"^" + B->ParentBox()->Name();
  }
  return R;
}

// The handlers count calls on this instance, so a TFormCheck must outlive every form whose events
// it assigned.
struct TFormCheck {
  int FormClicks = 0;
  int ButtonClicks = 0;
  THandlers Handlers;
  TFormCheck() {
    Handlers.Methods[u"FormClick"] = [this](TObject*) { ++FormClicks; };
    Handlers.Methods[u"ButtonClick"] = [this](TObject*) { ++ButtonClicks; };
  }
};

}  // namespace

TEST(FormFile, FixtureReadsWritesBackByteForByteAndReadsAgain) {
  RegisterFormClasses();
  TFormCheck Check;
  // The hooks let the reader turn the names FormClick and ButtonClick into the two counting
  // handlers.
  auto* F = dynamic_cast<TTestForm*>(ReadComponentFromText(Fixture, nullptr, Check.Handlers.Hooks()));
  ASSERT_NE(F, nullptr);
  auto* Panel = dynamic_cast<TBox*>(F->FindComponent(u"Panel1"));
  auto* Button = dynamic_cast<TBox*>(F->FindComponent(u"Button1"));
  auto* Ticker = dynamic_cast<TTicker*>(F->FindComponent(u"Ticker1"));
  ASSERT_TRUE(Panel && Button && Ticker);

  // Values of every kind.
  EXPECT_EQ(F->Tag(), 7);
  EXPECT_EQ(F->Width, 640);
  EXPECT_EQ(F->Caption, u"Main form: a caption long enough to be cut over two lines, so it's wrapped");
  // The identifier clWhite in the text becomes 0xFFFFFFFF, and the byte-for-byte write below turns
  // that value back into clWhite.
  EXPECT_EQ(F->Color, 0xFFFFFFFFu);
  EXPECT_EQ(F->Ratio, 1.5);
  EXPECT_EQ(F->Scale, 0.3f);
  EXPECT_EQ(F->Align, TAlign::alClient);
  EXPECT_EQ(F->Options, (TBoxOptions{TBoxOption::boB, TBoxOption::boC}));
  EXPECT_FALSE(F->Visible);
  EXPECT_EQ(F->Big, 9007199254740993LL);
  EXPECT_EQ(F->Value.AsString(), u"hello");
  EXPECT_EQ(F->Font->Size, 12);
  EXPECT_EQ(F->Font->Style, TFontStyles{TFontStyle::fsBold});
  EXPECT_EQ(F->Lines->Items, (std::vector<String>{u"first", u"it's", u"", u"tab\tend"}));
  // 32 bytes on the first hex line plus 8 on the second give 40; the data counts up from 00, so
  // byte 39 is 0x27, that is 39.
  ASSERT_EQ(F->Picture->Bytes.size(), 40u);
  EXPECT_EQ(F->Picture->Bytes[39], 39);
  ASSERT_EQ(F->Columns->Count(), 2);
  auto* Col0 = dynamic_cast<TColumn*>(F->Columns->Items(0));
  auto* Col1 = dynamic_cast<TColumn*>(F->Columns->Items(1));
  EXPECT_EQ(Col0->Width, 120);
  // The second item has no Width line, so it keeps the default 64, which WidthStored also leaves
  // out on write.
  EXPECT_EQ(Col1->Width, 64);
  EXPECT_EQ(Col1->Kind, TColumnKind::ckNumber);
  ASSERT_EQ(F->Extra->Count(), 1);
  EXPECT_EQ(dynamic_cast<TColumn*>(F->Extra->Items(0))->Title, u"extra");
  EXPECT_EQ(Ticker->Interval, 250);
  EXPECT_EQ(Button->Ratio, -2.25);

  // Tree: everything owned by the root, boxes under their enclosing box; references both ways.
  EXPECT_EQ(Describe(F), u"Form1:TTestForm Panel1:TBox<Form1^Form1 Button1:TBox<Form1^Panel1 Ticker1:TTicker<Form1");
  EXPECT_EQ(F->Buddy, Button);  // a reference to a component read later
  EXPECT_EQ(Button->Buddy, Panel);
  F->OnClick(F);
  Button->OnClick(Button);
  EXPECT_EQ(Check.FormClicks, 1);
  EXPECT_EQ(Check.ButtonClicks, 1);

  // Written back byte for byte.
  String Written = WriteComponentToText(F, nullptr, Check.Handlers.Hooks());
  EXPECT_EQ(StringToUtf8(Written), StringToUtf8(Fixture));

  // Through a file, read again to the same tree and the same text.
  auto Path = std::filesystem::temp_directory_path() / "qv_formfile_fixture.fmx";
  WriteComponentToFile(S(Path.string()), F, nullptr, Check.Handlers.Hooks());
  auto* G = dynamic_cast<TTestForm*>(ReadComponentFromFile(S(Path.string()), nullptr, Check.Handlers.Hooks()));
  // The file is removed before the checks, so a failing assertion does not leave it behind.
  std::filesystem::remove(Path);
  ASSERT_NE(G, nullptr);
  // Equal descriptions mean the same names, classes, owners and parents in the same order.
  EXPECT_EQ(Describe(G), Describe(F));
  EXPECT_EQ(G->Buddy, G->FindComponent(u"Button1"));
  EXPECT_EQ(StringToUtf8(WriteComponentToText(G, nullptr, Check.Handlers.Hooks())), StringToUtf8(Fixture));
  G->Free();

  // Windows line ends and a byte-order mark read the same.
  std::string Crlf = "\xEF\xBB\xBF";
  // Each newline becomes CRLF after a UTF-8 byte-order mark; writing the result back must still
  // give the LF-only Fixture.
  for (char Ch : StringToUtf8(Fixture)) Crlf += Ch == '\n' ? std::string("\r\n") : std::string(1, Ch);
  TBytesStream Stream(TBytes(Crlf.begin(), Crlf.end()));
  TComponent* H = ReadComponentFromStream(&Stream, nullptr, Check.Handlers.Hooks());
  EXPECT_EQ(StringToUtf8(WriteComponentToText(H, nullptr, Check.Handlers.Hooks())), StringToUtf8(Fixture));
  H->Free();
  F->Free();
}

TEST(FormFile, ReadingSetsStatesParentsFirstAndRunsLoadedAfterTheWholeTree) {
  RegisterFormClasses();
  std::vector<String> L;
  // Log makes Loaded record its calls, each entry read as Name>Buddy's name with "-" for none,
  // since Panel1 has no Buddy. It is reset right after the read so no later test writes into the
  // dead local L.
  Log = &L;
  TFormCheck Check;
  auto* F = dynamic_cast<TTestForm*>(ReadComponentFromText(Fixture, nullptr, Check.Handlers.Hooks()));
  Log = nullptr;
  ASSERT_NE(F, nullptr);
  // Loaded in reading order, once every reference is resolved (Form1 sees the later Button1).
  EXPECT_EQ(L, (std::vector<String>{u"Form1>Button1", u"Panel1>-", u"Button1>Panel1"}));
  auto* Button = dynamic_cast<TBox*>(F->FindComponent(u"Button1"));
  // The Caption setter records these during the read: that the reader was active, and for Button1
  // that Panel1 was already its parent.
  EXPECT_TRUE(F->CaptionSetWhileReading);
  EXPECT_TRUE(Button->CaptionSetWhileReading);
  EXPECT_EQ(Button->ParentWhenCaptionSet, F->FindComponent(u"Panel1"));  // placed before its properties
  // No component may keep csLoading or csReading once the read has returned.
  for (TComponent* C : F->ComponentList()) {
    EXPECT_FALSE(C->ComponentState().Contains(csLoading)) << StringToUtf8(C->Name());
    EXPECT_FALSE(C->ComponentState().Contains(csReading)) << StringToUtf8(C->Name());
  }
  EXPECT_FALSE(F->IsLoading());
  F->Free();
}

TEST(FormFile, InheritedReadsIntoExistingComponentsOfTheRoot) {
  RegisterFormClasses();
  // F is created without a name; the text's "inherited Main" renames it, and "inherited Panel1"
  // binds to the existing Panel1 instead of creating one.
  auto* F = Create<TTestForm>(nullptr);
  auto* Panel = Create<TBox>(F);
  Panel->SetName(u"Panel1");
  Panel->SetParentComponent(F);
  Panel->Width = 5;
  ReadComponentFromText(S(R"(inherited Main: TTestForm
  Width = 10
  inherited Panel1: TBox
    Caption = 'again'
    object Inner: TBox
    end
  end
end
)"),
                        F);
  EXPECT_EQ(F->Name(), u"Main");
  EXPECT_EQ(F->Width, 10);
  // Two owned components: Panel1 and Inner, which the root owns though Inner is placed in Panel1.
  EXPECT_EQ(F->ComponentCount(), 2);
  EXPECT_EQ(Panel->Caption, u"again");
  EXPECT_EQ(Panel->Width, 5);  // not in the text: kept
  ASSERT_EQ(Panel->ChildCount(), 1);
  EXPECT_EQ(Panel->Child(0)->Name(), u"Inner");
  F->Free();
}

TEST(FormFile, DefaultsStoredWhenAndReadOnlyValuesAreLeftOut) {
  auto* B = Create<TBox>(nullptr);
  B->SetName(u"B");
  // Only Ratio (no declared default) is written for a new box.
  EXPECT_EQ(WriteComponentToText(B), S("object B: TBox\n  Ratio = 0.000000000000000000\nend\n"));

  B->Secret = u"never stored";
  B->Font->Family = u"Mono";
  B->Lines->Items = {u"x"};
  auto* Col = dynamic_cast<TColumn*>(B->Columns->Add());
  Col->Width = 64;  // stored-when says no
  Col->Kind = TColumnKind::ckNumber;
  B->Color = 0xFF123456;  // no identifier: written as a number
  B->Options = {};
  B->OnClick = [](TObject*) {};  // nobody names it: left out
  // Color 0xFF123456 is 4279383126 in decimal. Options = [] is written because it differs from the
  // default {boA}. Secret, the column's Width and the unnamed OnClick are absent.
  EXPECT_EQ(WriteComponentToText(B), S(R"(object B: TBox
  Color = 4279383126
  Ratio = 0.000000000000000000
  Options = []
  Font.Family = 'Mono'
  Lines.Strings = (
    'x')
  Columns = <
    item
      Kind = ckNumber
    end>
end
)"));
  B->Free();
}

TEST(FormFile, SubComponentsAreStreamedInPlaceAndLoaded) {
  RegisterFormClasses();
  const String Text = S(R"(object Form1: TTestForm
  Ratio = 0.000000000000000000
  object Timed1: TTimed
    Timer.Interval = 5
  end
end
)");
  // No hooks are passed, as this text names no event handler.
  auto* F = ReadComponentFromText(Text);
  auto* Timed = dynamic_cast<TTimed*>(F->FindComponent(u"Timed1"));
  ASSERT_NE(Timed, nullptr);
  EXPECT_EQ(Timed->Timer->Interval, 5);
  EXPECT_EQ(Timed->ComponentCount(), 1);    // the sub-component was not created again
  EXPECT_FALSE(Timed->Timer->IsLoading());  // Loaded reached it too
  // Writing back gives the same text, with Timer.Interval in place rather than a nested object.
  EXPECT_EQ(WriteComponentToText(F), Text);
  F->Free();
}

TEST(FormFile, UnassignedAndClearedEventsAreEmptyValues) {
  auto* B = Create<TBox>(nullptr);
  PPropInfo P = GetPropInfo(B, u"OnClick");
  // A fresh box has no OnClick, which counts as the property's default.
  EXPECT_TRUE(P->IsDefaultValue(B));
  B->OnClick = [](TObject*) {};
  EXPECT_FALSE(P->IsDefaultValue(B));
  // nil in the text clears the handler assigned just before.
  ReadPropertiesFromText(u"OnClick = nil", B);
  EXPECT_FALSE(B->OnClick);
  B->Free();
}

TEST(FormFile, CopyPersistentPropertiesKeepsReferencesEventsAndDefinedData) {
  RegisterFormClasses();
  TFormCheck Check;
  auto* F = dynamic_cast<TTestForm*>(ReadComponentFromText(Fixture, nullptr, Check.Handlers.Hooks()));
  ASSERT_NE(F, nullptr);
  auto* Button = dynamic_cast<TBox*>(F->FindComponent(u"Button1"));
  // Copy is owned by F, so freeing F at the end frees it too.
  auto* Copy = Create<TTestForm>(F);
  std::vector<String> L;
  Log = &L;
  // The Log catches Loaded calls made while copying: there is one, on the copy, whose empty name
  // stands before ">Button1".
  CopyPersistentProperties(F, Copy);
  Log = nullptr;

  EXPECT_EQ(Copy->Name(), u"");  // names are not properties
  EXPECT_EQ(Copy->Caption, F->Caption);
  EXPECT_EQ(Copy->Scale, F->Scale);
  EXPECT_EQ(Copy->Font->Family, u"Sans");
  EXPECT_EQ(Copy->Lines->Items, F->Lines->Items);
  EXPECT_EQ(Copy->Picture->Bytes, F->Picture->Bytes);
  ASSERT_EQ(Copy->Columns->Count(), 2);
  EXPECT_EQ(dynamic_cast<TColumn*>(Copy->Columns->Items(0))->Width, 120);
  // The copy points at F's own Button1, not at a new component.
  EXPECT_EQ(Copy->Buddy, Button);
  ASSERT_TRUE(Copy->OnClick);
  Copy->OnClick(Copy);
  EXPECT_EQ(Check.FormClicks, 1);
  EXPECT_EQ(L, (std::vector<String>{u">Button1"}));  // Loaded once, on the copy
  EXPECT_FALSE(Copy->IsLoading());

  // A reference owned elsewhere ("Owner.Name") and one to an unowned component survive too.
  auto* Other = Create<TTestForm>(nullptr);
  Other->SetName(u"Other");
  auto* Far = Create<TBox>(Other);
  Far->SetName(u"Far");
  auto* Loose = Create<TBox>(nullptr);
  auto* Src = Create<TBox>(nullptr);
  auto* Dst = Create<TBox>(nullptr);
  Src->SetBuddy(Far);
  // Dst gets the same Far, found again through its owner's name.
  CopyPersistentProperties(Src, Dst, false);
  EXPECT_EQ(Dst->Buddy, Far);
  Src->SetBuddy(Loose);  // no name: cannot be written, so not copied
  // Dst is cleared first, so a null Buddy afterwards shows that nothing was copied.
  Dst->SetBuddy(nullptr);
  CopyPersistentProperties(Src, Dst, false);
  EXPECT_EQ(Dst->Buddy, nullptr);
  // Far is freed with its owner Other, and Copy with F.
  for (TObject* O : std::initializer_list<TObject*>{Src, Dst, Loose, Other, F}) O->Free();
}

TEST(FormFile, FloatsAndStringsUseOneLayoutThatReadsBackToItself) {
  // Plain values get 18 decimals, with digits past about 16 significant ones zeroed (2/3 gives
  // 0.666666666666666600); 1.5e20 and -1e300 switch to a mantissa and an exponent.
  struct TCase {
    double Value;
    const char* Text;
  } Cases[] = {
      {8, "8.000000000000000000"},
      {0.1, "0.100000000000000000"},
      {-2.5, "-2.500000000000000000"},
      {static_cast<double>(0.3f), "0.300000011920929000"},
      {1234.5678, "1234.567800000000000000"},
      {0.000123456789, "0.000123456789000000"},
      {1.23456789012345678e-15, "0.000000000000001235"},
      {0.99999999999999988898, "0.999999999999999900"},
      {2.0 / 3.0, "0.666666666666666600"},
      {9999999999999998, "9999999999999998.000000000000000000"},
      {1.5e20, "1.500000000000000E+20"},
      {-1e300, "-1.000000000000000E+300"},
  };
  // Each value must be written in its layout, then read into a second box that writes the very
  // same line again.
  for (const auto& C : Cases) {
    auto* B = Create<TBox>(nullptr);
    B->Ratio = C.Value;
    String Text = WritePropertiesToText(B);
    String Expected = u"Ratio = " + S(C.Text) + u"\n";
    EXPECT_EQ(StringToUtf8(Text), StringToUtf8(Expected)) << C.Text;
    auto* Back = Create<TBox>(nullptr);
    ReadPropertiesFromText(Text, Back);
    EXPECT_EQ(StringToUtf8(WritePropertiesToText(Back)), StringToUtf8(Text)) << C.Text;
    Back->Free();
    B->Free();
  }

  // Strings: quotes and controls as codes, non-ASCII as codes, surrogates kept, lines cut at 64
  // characters; every one reads back.
  const String Strings[] = {
      u"it's", u"line1\r\nline2", u"caf\u00e9 \U0001F600", String(150, u'x'), String(70, u'\''), u"",
  };
  // The cases cover a quote, CRLF, an accented letter with a character outside the Basic
  // Multilingual Plane, 150 characters to force line cuts, 70 quotes, and the empty string.
  for (const String& Value : Strings) {
    auto* B = Create<TBox>(nullptr);
    B->SetCaption(Value);
    String Text = WritePropertiesToText(B);
    auto* Back = Create<TBox>(nullptr);
    ReadPropertiesFromText(Text, Back);
    EXPECT_EQ(Back->Caption, Value) << StringToUtf8(Text);
    // Every character of the written text must be below 127, so anything else must have become a
    // #code.
    for (Char Ch : Text) EXPECT_LT(Ch, 127) << StringToUtf8(Text);  // the text itself is ASCII
    Back->Free();
    B->Free();
  }
  auto* B = Create<TBox>(nullptr);
  B->SetCaption(u"caf\u00e9");
  // The accented letter is code 233, so it leaves the quotes as #233; Ratio follows because it has
  // no declared default.
  EXPECT_EQ(WritePropertiesToText(B), u"Caption = 'caf'#233\nRatio = 0.000000000000000000\n");
  // The reader joins 'a''b' with its doubled quote, #13#10, a + continuation and the hex code
  // #$41, which is 'A'. Ratio = 3 reads an integer into the double.
  ReadPropertiesFromText(S("Caption = 'a''b'#13#10'c' +\n  'd'#$41\nRatio = 3"), B);
  EXPECT_EQ(B->Caption, u"a'b\r\ncdA");
  EXPECT_EQ(B->Ratio, 3.0);
  B->Free();
}

TEST(FormFile, VariantValuesKeepTheirTypeThroughTheText) {
  struct TCase {
    Variant Value;
    const char* Text;  // the written line, "" when the value is not written
  } Cases[] = {
      {Variant(42), "Value = 42"},
      {Variant(int64_t(1) << 40), "Value = 1099511627776"},
      {Variant(true), "Value = True"},
      {Variant(1.5), "Value = 1.500000000000000000"},
      {Variant(Currency::FromDouble(2.25)), "Value = 2.250000000000000000c"},
      {Variant::FromDateTime(45356.5), "Value = 45356.500000000000000000d"},
      {Variant(u"it's"), "Value = 'it'#39's'"},
      {Null(), "Value = Null"},
      {Variant(), ""},
      {VarArrayOf({1, 2}), ""},  // no form in the text: left out
  };
  // A written value is read back and must keep both its variant type and its value; an empty
  // Variant and an array produce no line and are not compared.
  for (const auto& C : Cases) {
    auto* B = Create<TBox>(nullptr);
    B->Value = C.Value;
    const String Text = WritePropertiesToText(B);
    // C.Text[0] is zero only for an empty C string, which marks the cases with no written line.
    const String Line = C.Text[0] ? S(C.Text) + u"\n" : String();
    EXPECT_EQ(StringToUtf8(Text), StringToUtf8(u"Ratio = 0.000000000000000000\n" + Line)) << C.Text;
    auto* Back = Create<TBox>(nullptr);
    ReadPropertiesFromText(Text, Back);
    if (C.Text[0]) {
      EXPECT_EQ(Back->Value.VarType(), C.Value.VarType()) << C.Text;
      EXPECT_TRUE(Back->Value == C.Value) << C.Text;
    }
    Back->Free();
    B->Free();
  }
}

TEST(FormFile, DescendentWritesOnlyWhatDiffersFromTheAncestor) {
  RegisterFormClasses();
  // Build makes the same form on each call except for Panel1's Width, so Ancestor and Derived
  // differ only in that, in Added and in Font.Size.
  auto Build = [](int Width) {
    auto* F = Create<TTestForm>(nullptr);
    F->SetName(u"Form1");
    F->Width = 300;
    F->Ratio = 2;
    auto* P = Create<TBox>(F);
    P->SetName(u"Panel1");
    P->SetParentComponent(F);
    P->Width = Width;
    P->SetCaption(u"same");
    return F;
  };
  auto* Ancestor = Build(10);
  auto* Derived = Build(20);
  auto* Added = Create<TBox>(Derived);
  Added->SetName(u"Added");
  Added->SetParentComponent(Derived);
  Derived->Font->Size = 14;
  // Passing Ancestor writes "inherited" headers and only values that differ: Width = 300, Ratio
  // and the shared Caption are left out. Added, which the ancestor lacks, gets a full object with
  // its Ratio.
  String Text = WriteComponentToText(Derived, Ancestor);
  EXPECT_EQ(StringToUtf8(Text), R"(inherited Form1: TTestForm
  Font.Size = 14
  inherited Panel1: TBox
    Width = 20
  end
  object Added: TBox
    Ratio = 0.000000000000000000
  end
end
)");
  // Read over a fresh copy of the ancestor, it gives the descendant again.
  auto* Again = Build(10);
  // Reading the text into a fresh Build(10) must give Derived again, which the two plain writes
  // compare.
  ReadComponentFromText(Text, Again);
  EXPECT_EQ(WriteComponentToText(Again), WriteComponentToText(Derived));
  for (TObject* O : std::initializer_list<TObject*>{Ancestor, Derived, Again}) O->Free();
}
