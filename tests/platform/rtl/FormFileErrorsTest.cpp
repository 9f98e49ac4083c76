// Malformed form files: each fault gives the right exception naming its line, frees what the
// read created, and never crashes.
#include <gtest/gtest.h>

#include <random>

#include "FormFileClasses.h"
#include "platform/rtl/SysUtils.h"

using namespace fmx;
using namespace formfile;

namespace {

// TBoxFont is registered although it is no component class, so the reader can find it by name and
// the "not a component class" case fails with EReadError rather than EClassNotFound.
void RegisterFormClasses() {
  RegisterClasses({TBox::StaticClass(), TTicker::StaticClass(), TTestForm::StaticClass(), TBoxFont::StaticClass()});
}

String Form(const char* Body) { return S(std::string("object Form1: TTestForm\n") + Body + "end\n"); }

struct TErrorCase {
  const char* Name;
  String Text;
  const char* ExceptionClass;
  const char* Message;
};

// Reads Text as a new root and answers "<class>: <message>" of what it raised ("" when none).
std::string ReadFailure(const String& Text, THandlers& Handlers) {
  try {
    // nullptr asks for a new root, which is freed at once when the read succeeds, so only a
    // failure leaves a trace in the result.
    TComponent* C = ReadComponentFromText(Text, nullptr, Handlers.Hooks());
    C->Free();
    return "";
  } catch (const Exception& E) {
    return std::string(E.ClassName()) + ": " + StringToUtf8(E.Message());
  }
}

}  // namespace

TEST(FormFileErrors, EachFaultRaisesItsExceptionNamingTheLine) {
  RegisterFormClasses();
  // Each expected message names the line the reader stood on. For "number out of range",
  // 3000000000 is past the int Width's largest value, 2147483647. "failing Loaded" names no line
  // because Loaded runs only once the whole text has been read.
  const TErrorCase Cases[] = {
      {"bad token", Form("  Width = @\n"), "EParserError", "Invalid character '@' on line 2"},
      {"control character", Form("  Width = 1\n  \x01\n"), "EParserError", "Invalid character #1 on line 3"},
      {"unknown root class", S("object Form1: TNoSuchForm\nend\n"), "EClassNotFound",
       "Class TNoSuchForm not found on line 1"},
      {"unknown nested class", Form("  object Panel1: TBox\n  end\n  object X: TNoSuch\n  end\n"), "EClassNotFound",
       "Class TNoSuch not found on line 4"},
      {"not a component class", Form("  object F: TBoxFont\n  end\n"), "EReadError",
       "TBoxFont is not a component class on line 2"},
      {"unknown property", Form("  object Panel1: TBox\n    Width = 3\n    Foo = 1\n  end\n"), "EReadError",
       "Error reading Panel1.Foo: Property Foo does not exist on line 4"},
      {"unknown property path", Form("  Nothing.Size = 1\n"), "EReadError",
       "Error reading Form1.Nothing.Size: Property Nothing.Size does not exist on line 2"},
      {"path through a number", Form("  Width.Size = 1\n"), "EReadError",
       "Error reading Form1.Width.Size: Invalid property path on line 2"},
      {"unterminated string", Form("  Caption = 'abc\n"), "EParserError", "Unterminated string on line 2"},
      {"broken continuation", Form("  Caption = 'a' +\n    3\n"), "EParserError", "String expected on line 3"},
      {"string for a number", Form("  Width = 'wide'\n"), "EReadError",
       "Error reading Form1.Width: Invalid property value on line 2"},
      {"number out of range", Form("  Width = 3000000000\n"), "EReadError",
       "Error reading Form1.Width: Invalid property value on line 2"},
      {"currency past its range", Form("  Value = 1e300c\n"), "EReadError",
       "Error reading Form1.Value: Range check error on line 2"},
      {"currency just past its least", Form("  Value = -922337203685478c\n"), "EReadError",
       "Error reading Form1.Value: Range check error on line 2"},
      {"unknown enumeration", Form("  Align = alSideways\n"), "EReadError",
       "Error reading Form1.Align: Invalid property value on line 2"},
      {"unknown set element", Form("  Options = [boA, boZ]\n"), "EReadError",
       "Error reading Form1.Options: Invalid property element: boZ on line 2"},
      {"read-only property", Form("  ChildCount = 3\n"), "EReadError",
       "Error reading Form1.ChildCount: Property is read-only on line 2"},
      {"missing equals", Form("  Width 3\n"), "EParserError", "'=' expected on line 2"},
      {"missing end", S("object Form1: TTestForm\n  Width = 3\n"), "EParserError", "'end' expected on line 3"},
      {"empty text", S(""), "EParserError", "'object' expected on line 1"},
      {"text after the root", S("object Form1: TTestForm\nend\nend\n"), "EParserError",
       "End of file expected on line 3"},
      {"unclosed list", Form("  Lines.Strings = (\n    'a'\n"), "EReadError",
       "Error reading Form1.Lines.Strings: ')' expected on line 4"},
      {"number in a string list", Form("  Lines.Strings = (\n    'a'\n    12)\n"), "EReadError",
       "Error reading Form1.Lines.Strings: String expected on line 4"},
      {"odd hex digits", Form("  Picture.Data = {0A1}\n"), "EParserError", "Invalid binary value on line 2"},
      {"bad hex digit", Form("  Picture.Data = {0A\n    0G}\n"), "EParserError", "Invalid binary value on line 3"},
      {"unterminated binary", S("object Form1: TTestForm\n  Picture.Data = {0A0B\n"), "EParserError",
       "Unterminated binary value on line 2"},
      {"unknown item property",
       Form("  Columns = <\n    item\n      Title = 'a'\n    end\n    item\n      Bogus = 1\n    end>\n"), "EReadError",
       "Error reading Form1.Columns[1].Bogus: Property Bogus does not exist on line 7"},
      {"unclosed collection", Form("  Columns = <\n    item\n    end\n"), "EParserError", "'>' expected on line 5"},
      {"duplicate name", Form("  object B: TBox\n  end\n  object b: TBox\n  end\n"), "EReadError",
       "A component named b already exists on line 4"},
      {"missing ancestor", Form("  inherited Ghost: TBox\n  end\n"), "EReadError",
       "Ancestor for 'Ghost' not found on line 2"},
      {"reference of the wrong class", Form("  Buddy = Ticker1\n  object Ticker1: TTicker\n  end\n"), "EReadError",
       "Error reading Form1.Buddy: Invalid class typecast on line 2"},
      {"unknown event handler", Form("  OnClick = Missing\n"), "EReadError",
       "Error reading Form1.OnClick: Method Missing not found on line 2"},
      {"failing Loaded", Form("  object Inner: TBox\n    FailOnLoad = True\n  end\n"), "EInvalidOperation",
       "Cannot load Inner"},
  };
  // One set of hooks serves every case; its Methods map stays empty, so the handler name "Missing"
  // has nothing to resolve to.
  THandlers Handlers;
  for (const TErrorCase& C : Cases)
    EXPECT_EQ(ReadFailure(C.Text, Handlers), std::string(C.ExceptionClass) + ": " + C.Message) << C.Name;
}

TEST(FormFileErrors, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  RegisterFormClasses();
  std::string Text = "object Form1: TTestForm\n";
  for (int I = 0; I < 5000; ++I) Text += "object B" + std::to_string(I) + ": TBox\n";
  THandlers Handlers;
  EXPECT_EQ(ReadFailure(S(Text), Handlers), "EParserError: Objects nested too deeply on line 202");
}

TEST(FormFileErrors, FailedReadIntoAnExistingRootFreesWhatItCreatedAndClearsStates) {
  RegisterFormClasses();
  // F is built by code rather than read, with one owned child, Panel1, placed inside it; every
  // failure below must leave that shape as it was.
  auto* F = Create<TTestForm>(nullptr);
  F->SetName(u"Form1");
  auto* Panel = Create<TBox>(F);
  Panel->SetName(u"Panel1");
  Panel->SetParentComponent(F);
  // The first text fails on Foo inside the existing Panel1 after New1 and New2 were created; the
  // second fails in Loaded of New2 once the whole tree exists.
  const char* Failures[] = {
      // fails in the middle of the tree
      "inherited Form1: TTestForm\n  object New1: TBox\n    object New2: TBox\n    end\n  end\n"
      "  inherited Panel1: TBox\n    Foo = 1\n  end\nend\n",
      // fails after the whole tree was read, in Loaded
      "inherited Form1: TTestForm\n  object New1: TBox\n    object New2: TBox\n      FailOnLoad = True\n"
      "    end\n  end\nend\n",
  };
  for (const char* Text : Failures) {
    EXPECT_THROW(ReadComponentFromText(S(Text), F), Exception) << Text;
    // A count of 1 for both means New1 and New2 were freed and unlinked from F, leaving Panel1 as
    // its only owned component and only child.
    EXPECT_EQ(F->ComponentCount(), 1) << Text;
    EXPECT_EQ(F->ChildCount(), 1) << Text;
    // The read puts these flags on the components it enters; they must be gone from the root and
    // from Panel1 once the exception has left the reader.
    EXPECT_FALSE(F->ComponentState().Contains(csLoading));
    EXPECT_FALSE(F->ComponentState().Contains(csReading));
    EXPECT_FALSE(Panel->ComponentState().Contains(csLoading));
  }
  F->Free();
}

// Every truncation of a valid form and a series of random corruptions either read or raise an
// exception of the platform; the sanitizer build checks that nothing leaks or crashes.
TEST(FormFileErrors, TruncatedAndCorruptedTextNeverCrashes) {
  RegisterFormClasses();
  // Good uses each construct the reader parses: #-codes and a + continuation, a float, sets, a
  // dotted path, a string list, hex data, two collections, a forward reference, an event and
  // nested objects.
  const std::string Good =
      "object Form1: TTestForm\n  Tag = 7\n  Caption = 'a'#39'b' +\n    'c'\n  Ratio = 1.500000000000000000\n"
      "  Options = [boB, boC]\n  Font.Style = [fsBold]\n  Lines.Strings = (\n    'x'\n    'y')\n"
      "  Picture.Data = {\n    0A0B0C}\n  Columns = <\n    item\n      Title = 'Name'\n    end>\n"
      "  Buddy = Button1\n  OnClick = FormClick\n  Extra = <\n    item\n      Width = 3\n    end>\n"
      "  object Panel1: TBox\n    object Button1: TBox\n      Buddy = Panel1\n    end\n  end\n"
      "  object Ticker1: TTicker\n    Interval = 250\n  end\nend\n";
  THandlers Handlers;
  // FormClick must resolve, or even the whole text would fail on its OnClick line.
  Handlers.Methods[u"FormClick"] = [](TObject*) {};
  ASSERT_EQ(ReadFailure(S(Good), Handlers), "");
  int Failures = 0;
  // Len runs from 0 (the empty text) to size - 2, so the longest prefix tried ends in "en", cut
  // before the final "d" and newline; each one must fail.
  for (std::size_t Len = 0; Len < Good.size() - 1; ++Len)
    if (!ReadFailure(S(Good.substr(0, Len)), Handlers).empty()) ++Failures;
  EXPECT_EQ(Failures, static_cast<int>(Good.size()) - 1);  // only the whole text ends the root

  // A fixed seed makes the 2000 rounds the same on every run, so a crash found here can be
  // replayed.
  std::mt19937 Rng(12345);
  // Junk mixes the text's own punctuation, digits, letters and whitespace with a control byte and
  // 0xFF, a byte no UTF-8 text contains; sizeof Junk - 1 keeps the terminating null out of the
  // draw.
  const char Junk[] = "'#{}()<>[]=:,+-$.0123456789abcxyz \n\x01\xff";
  for (int Round = 0; Round < 2000; ++Round) {
    std::string Text = Good;
    // One to three edits per round, each a replacement, a deletion of 1 to 8 characters, or an
    // insertion at a random position.
    int Edits = 1 + static_cast<int>(Rng() % 3);
    for (int E = 0; E < Edits; ++E) {
      std::size_t Pos = Rng() % Text.size();
      switch (Rng() % 3) {
        case 0:
          Text[Pos] = Junk[Rng() % (sizeof Junk - 1)];
          break;
        case 1:
          Text.erase(Pos, 1 + Rng() % 8);
          break;
        default:
          Text.insert(Pos, 1, Junk[Rng() % (sizeof Junk - 1)]);
          break;
      }
      // A deletion can empty the text, and the next Pos takes Rng() % Text.size(), which must not
      // divide by zero, so a one-character text replaces it.
      if (Text.empty()) Text = "x";
    }
    ReadFailure(S(Text), Handlers);  // must return, whatever it says
  }
}
