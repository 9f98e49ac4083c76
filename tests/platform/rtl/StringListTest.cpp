// String lists: text, comma and delimited forms both ways, name=value pairs, sorting and
// duplicates, change events, owned objects, files and streams with encodings, form files.
#include <gtest/gtest.h>

#include "RtlTestSupport.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StringList.h"

using namespace fmx;
using rtltest::U8;

namespace stringlisttest {

// Tests the string list through its text forms, name=value access, sorting, change events, owned
// objects, encodings and form streaming. TCounted raises a shared counter when it is destroyed, so
// a test can tell how many objects a list freed. TNotes owns one TStringList and exposes it
// through a registered "Lines" property. It copies incoming lists into that one with Assign, which
// is the path WritePropertiesToText and ReadPropertiesFromText take. Items flattens a list to a
// vector so whole lists can be compared.
struct TCounted : TObject {
  explicit TCounted(int* ACounter) : Counter(ACounter) {}
  ~TCounted() override { ++*Counter; }
  int* Counter;
};

// A component that publishes a string list, as memos and combo boxes do.
class TNotes : public TComponent {
  QV_CLASS(TNotes, TComponent)
  explicit TNotes(TComponent* AOwner) : TComponent(AOwner), FLines(Create<TStringList>()) {}
  ~TNotes() override { FLines->Free(); }
  TStrings* GetLines() const { return FLines; }
  // Copies the strings into the existing list instead of keeping the pointer, so FLines stays
  // owned here and the caller keeps its own list.
  void SetLines(TStrings* Value) { FLines->Assign(Value); }

 private:
  TStringList* FLines;
};

// Registering Lines with both accessors lets the form writer emit it and the reader restore it.
QV_REGISTER_CLASS(TNotes, [](auto& C) { C.Prop(u"Lines", &TNotes::GetLines, &TNotes::SetLines); })

std::vector<String> Items(const TStrings& L) { return L.ToStringArray(); }

}  // namespace stringlisttest

using namespace stringlisttest;

TEST(StringList, CommaTextBothWays) {
  struct Case {
    std::vector<String> Items;
    const char16_t* Text;
  } Cases[] = {
      {{u"a", u"b", u"c"}, u"a,b,c"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"say \"hi\""}, u"\"say \"\"hi\"\"\""},
      {{u"x,y"}, u"\"x,y\""},
      {{u""}, u"\"\""},
      {{u"a", u"", u"b"}, u"a,,b"},
      {{}, u""},
      {{u"tab\there", u"é"}, u"\"tab\there\",é"},
  };
  // Items holding a blank, quote, comma or tab are quoted, with inner quotes doubled, and a single
  // empty item becomes "" so that it differs from an empty list.
  for (const auto& C : Cases) {
    TStringList L;
    L.AddStrings(C.Items);
    EXPECT_EQ(L.CommaText(), C.Text);
    TStringList Back;
    Back.SetCommaText(C.Text);
    EXPECT_EQ(Items(Back), C.Items) << U8(C.Text);
  }
}

TEST(StringList, DelimitedTextReading) {
  struct Case {
    Char Delimiter;
    bool Strict;
    const char16_t* Text;
    std::vector<String> Want;
  } Cases[] = {
      {u',', false, u"a b,c", {u"a", u"b", u"c"}},  // blanks split too
      {u',', false, u" a , b ", {u"a", u"b"}},
      {u',', false, u"a,", {u"a", u""}},
      {u',', false, u",", {u"", u""}},
      {u',', false, u"\"a,b\",\"c\"\"d\"", {u"a,b", u"c\"d"}},
      {u',', false, u"\"open", {u"open"}},
      {u';', true, u"a b;c ; d", {u"a b", u"c ", u" d"}},
      {u';', true, u"a;;", {u"a", u"", u""}},
      {u'|', true, u"", {}},
  };
  // Non-strict mode also splits at blanks and drops blanks around items, while strict mode splits
  // only at the delimiter and keeps them; in both, a trailing delimiter adds an empty item and an
  // unclosed quote runs to the end.
  for (const auto& C : Cases) {
    TStringList L;
    L.SetDelimiter(C.Delimiter);
    L.SetStrictDelimiter(C.Strict);
    L.SetDelimitedText(C.Text);
    EXPECT_EQ(Items(L), C.Want) << U8(C.Text);
    TStringList Back;
    Back.SetDelimiter(C.Delimiter);
    Back.SetStrictDelimiter(C.Strict);
    // Writing DelimitedText and reading it back must give the same items, so items containing
    // delimiters or quotes must come out quoted.
    Back.SetDelimitedText(L.DelimitedText());
    EXPECT_EQ(Items(Back), C.Want) << "round trip of " << U8(C.Text);
  }
}

TEST(StringList, TextSplitsAtAnyLineBreakAndJoinsWithTheListsOwn) {
  TStringList L;
  // Reading accepts CRLF, LF and CR alike.
  L.SetText(u"a\r\nb\nc\rd");
  EXPECT_EQ(Items(L), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  // Output joins with the list's LineBreak, "\n" here, and puts one after the last line too.
  EXPECT_EQ(L.Text(), u"a\nb\nc\nd\n");
  L.SetText(u"a\n\nb\n");
  // The final break adds no empty item, but the empty line in the middle stays.
  EXPECT_EQ(Items(L), (std::vector<String>{u"a", u"", u"b"}));
  L.SetLineBreak(u"\r\n");
  EXPECT_EQ(L.Text(), u"a\r\n\r\nb\r\n");
  L.SetTrailingLineBreak(false);
  EXPECT_EQ(L.Text(), u"a\r\n\r\nb");
  L.SetLineBreak(u"<br>");
  // Once LineBreak is "<br>" only that splits, so the "\n" stays inside an item.
  L.SetText(u"x<br>y\nz");
  EXPECT_EQ(Items(L), (std::vector<String>{u"x", u"y\nz"}));
  L.SetText(u"");
  EXPECT_EQ(L.Count(), 0);
  // An empty list gives empty Text, not a lone line break.
  EXPECT_EQ(L.Text(), u"");
}

TEST(StringList, NamesAndValues) {
  TStringList L;
  L.SetText(u"Name=John\nAge=5\nplain\nEmpty=");
  EXPECT_EQ(L.Names(0), u"Name");
  // A line without a separator has an empty name, and its value is empty as well.
  EXPECT_EQ(L.Names(2), u"");
  EXPECT_EQ(L.Values(u"age"), u"5");  // names ignore case
  EXPECT_EQ(L.Values(u"missing"), u"");
  EXPECT_EQ(L.ValueFromIndex(1), u"5");
  EXPECT_EQ(L.ValueFromIndex(2), u"");
  EXPECT_EQ(L.IndexOfName(u"EMPTY"), 3);
  L.SetValues(u"Age", u"6");
  L.SetValues(u"City", u"Paris");
  L.SetValues(u"Name", u"");  // an empty value deletes the pair
  // Age is changed in place, City is appended at the end and Name is removed.
  EXPECT_EQ(Items(L), (std::vector<String>{u"Age=6", u"plain", u"Empty=", u"City=Paris"}));
  L.SetNameValueSeparator(u':');
  // AddPair joins with the current separator, ':' here.
  L.AddPair(u"k", u"v");
  EXPECT_EQ(L.Values(u"k"), u"v");
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates) {
  TStringList L;
  L.SetSorted(true);
  L.Add(u"pear");
  L.Add(u"Apple");
  L.Add(u"banana");
  // The order ignores case by default, so "Apple" comes before "banana".
  EXPECT_EQ(Items(L), (std::vector<String>{u"Apple", u"banana", u"pear"}));
  EXPECT_EQ(L.Add(u"APPLE"), 0);  // dupIgnore: the existing index, nothing added
  EXPECT_EQ(L.Count(), 3);
  int Index;
  EXPECT_TRUE(L.Find(u"BANANA", Index));
  EXPECT_EQ(Index, 1);
  EXPECT_FALSE(L.Find(u"cherry", Index));
  // A failed Find sets Index to the insertion point: "cherry" belongs after "banana" at 1, so 2.
  EXPECT_EQ(Index, 2);
  L.SetDuplicates(dupAccept);
  L.Add(u"pear");
  EXPECT_EQ(L.Count(), 4);
  L.SetDuplicates(dupError);
  try {
    // dupError also compares without case, so "Pear" counts as a duplicate of "pear".
    L.Add(u"Pear");
    FAIL() << "no exception";
  } catch (const EStringListError& E) {
    EXPECT_EQ(E.Message(), u"String list does not allow duplicates");
  }
  try {
    // Insert and Put place a string at a chosen index, which could break the order, so a sorted
    // list refuses both.
    L.Insert(0, u"x");
    FAIL() << "no exception";
  } catch (const EStringListError& E) {
    EXPECT_EQ(E.Message(), u"Operation not allowed on sorted list");
  }
  EXPECT_THROW(L.Put(0, u"x"), EStringListError);
  L.SetCaseSensitive(true);
  L.SetDuplicates(dupIgnore);
  // With case counting, "apple" no longer equals "Apple" and is added.
  L.Add(u"apple");
  EXPECT_EQ(L.IndexOf(u"apple"), 0);  // lower case sorts first when case counts
  EXPECT_EQ(L.IndexOf(u"Apple"), 1);

  TStringList U;
  U.SetCommaText(u"c,a,b");
  // The comparer gets the list and two indexes, and comparing B with A reverses the order.
  U.CustomSort([](TStringList* List, int A, int B) { return CompareStr(List->Get(B), List->Get(A)); });
  EXPECT_EQ(U.CommaText(), u"c,b,a");
}

TEST(StringList, BadIndexesRaiseWithTheIndex) {
  TStringList L;
  L.Add(u"a");
  try {
    L.Get(5);
    FAIL() << "no exception";
  } catch (const EStringListError& E) {
    EXPECT_EQ(E.Message(), u"List index out of bounds (5)");
  }
  EXPECT_THROW(L.Delete(-1), EStringListError);
  // Insert accepts 0 to Count, so 3 fails when Count is 1, and Objects and Exchange need indexes
  // below Count.
  EXPECT_THROW(L.Insert(3, u"x"), EStringListError);
  EXPECT_THROW(L.Objects(1), EStringListError);
  EXPECT_THROW(L.Exchange(0, 1), EStringListError);
}

TEST(StringList, ChangeEventsFireOncePerChangeOrUpdate) {
  TStringList L;
  int Changes = 0, Changings = 0;
  L.OnChange = [&Changes](TObject*) { ++Changes; };
  L.OnChanging = [&Changings](TObject*) { ++Changings; };
  // A plain change fires OnChanging and OnChange once each.
  L.Add(u"a");
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Changings, 1);
  L.BeginUpdate();
  L.BeginUpdate();
  L.Add(u"b");
  L.Delete(0);
  L.EndUpdate();
  // BeginUpdate nests, and only the outermost EndUpdate fires OnChange, once, however many changes
  // happened inside.
  EXPECT_EQ(Changes, 1);
  L.EndUpdate();
  EXPECT_EQ(Changes, 2);
  L.SetCommaText(u"x,y,z");  // one update around the whole text
  EXPECT_EQ(Changes, 3);
  L.Clear();
  // Clear counts as a single change.
  EXPECT_EQ(Changes, 4);
}

TEST(StringList, ObjectsTravelWithTheirStringsAndOwnedOnesAreFreed) {
  int Freed = 0;
  // The true argument makes the list own its objects, as the freeing below shows.
  auto* L = Create<TStringList>(true);
  auto* A = new TCounted(&Freed);
  auto* B = new TCounted(&Freed);
  L->AddObject(u"a", A);
  L->AddObject(u"b", B);
  L->AddObject(u"c", new TCounted(&Freed));
  // Move(0, 2) takes "a" from the front to the last index, and its object goes with it.
  L->Move(0, 2);
  EXPECT_EQ(L->CommaText(), u"b,c,a");
  EXPECT_EQ(L->Objects(2), A);
  EXPECT_EQ(L->IndexOfObject(B), 0);
  EXPECT_EQ(Freed, 0);
  L->Delete(0);
  // Deleting an item frees its object.
  EXPECT_EQ(Freed, 1);
  L->Free();
  // Free releases the two still held, so 1 + 2 = 3.
  EXPECT_EQ(Freed, 3);
}

TEST(StringList, AssignCopiesStringsAndTextSettings) {
  TStringList Src;
  Src.SetDelimiter(u';');
  Src.SetStrictDelimiter(true);
  // CommaText splits on commas whatever Delimiter is set to.
  Src.SetCommaText(u"one,two");
  TStringList Dst;
  Dst.Add(u"old");
  // Assign replaces "old" and also copies the delimiter settings, so Dst's DelimitedText uses ';'.
  Dst.Assign(&Src);
  EXPECT_EQ(Items(Dst), (std::vector<String>{u"one", u"two"}));
  EXPECT_EQ(Dst.DelimitedText(), u"one;two");
  EXPECT_TRUE(Dst.Equals(&Src));
  auto* Owner = Create<TComponent>(nullptr);
  try {
    Dst.Assign(Owner);
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    // The message names both the source class and the target class.
    EXPECT_EQ(E.Message(), u"Cannot assign a TComponent to a TStringList");
  }
  Owner->Free();
}

TEST(StringList, SaveToStreamWritesThePreambleThenTheText) {
  struct Case {
    TEncoding* Enc;
    bool BOM;
    std::vector<uint8_t> Want;
  } Cases[] = {
      {TEncoding::Unicode(), true, {0xFF, 0xFE, 'a', 0, 0xE9, 0, '\n', 0}},
      {TEncoding::BigEndianUnicode(), true, {0xFE, 0xFF, 0, 'a', 0, 0xE9, 0, '\n'}},
      {TEncoding::UTF8(), true, {0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9, '\n'}},
      {TEncoding::UTF8(), false, {'a', 0xC3, 0xA9, '\n'}},
      {TEncoding::ASCII(), true, {'a', '?', '\n'}},
      {TEncoding::ANSI(), true, {'a', 0xE9, '\n'}},
      {nullptr, true, {'a', 0xC3, 0xA9, '\n'}},  // the default: UTF-8 without a preamble
  };
  for (const auto& C : Cases) {
    TStringList L;
    L.Add(u"aé");
    // WriteBOM decides whether the encoding's preamble goes first. ASCII and ANSI have none, so
    // true changes nothing for them, and a null encoding means UTF-8 without a preamble even with
    // WriteBOM set.
    L.SetWriteBOM(C.BOM);
    TMemoryStream M;
    L.SaveToStream(&M, C.Enc);
    EXPECT_EQ(M.Data(), C.Want) << (C.Enc ? U8(C.Enc->EncodingName()) : "default");
  }
}

TEST(StringList, LoadingDetectsThePreambleAndSavingKeepsTheEncoding) {
  rtltest::TScratchDir Dir;
  const String Text = u"Grüße\n𝄞 clef\n";
  for (TEncoding* E : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()}) {
    TStringList Out;
    Out.SetText(Text);
    Out.SaveToFile(Dir.File(u"a.txt"), E);
    TStringList In;
    In.LoadFromFile(Dir.File(u"a.txt"));
    EXPECT_EQ(In.Text(), Text) << U8(E->EncodingName());
    // LoadFromFile records the encoding that the preamble showed.
    EXPECT_EQ(In.Encoding(), E);
    In.SaveToFile(Dir.File(u"b.txt"));  // saved again in the encoding it came in
    EXPECT_EQ(TFile::ReadAllBytes(Dir.File(u"b.txt")), TFile::ReadAllBytes(Dir.File(u"a.txt")));
  }
  // Without a preamble the given encoding decides, else the default (UTF-8).
  TFile::WriteAllBytes(Dir.File(u"c.txt"), {'a', 0xE9, '\n'});
  TStringList In;
  // The file has no preamble, so the ANSI encoding passed in decides.
  In.LoadFromFile(Dir.File(u"c.txt"), TEncoding::ANSI());
  EXPECT_EQ(In[0], u"aé");
  TStringStream S(u"line1\nline2");
  S.SetPosition(6);  // loading starts at the position
  In.LoadFromStream(&S);
  // "line1\n" is 6 bytes, so only "line2" is loaded.
  EXPECT_EQ(In.CommaText(), u"line2");

  // An encoding the caller made and frees again: the list keeps a copy of its own.
  TEncoding* Own = TEncoding::GetEncoding(1252);
  TStringList Latin;
  Latin.SetDefaultEncoding(Own);
  Latin.LoadFromFile(Dir.File(u"c.txt"), Own);
  // The list's own copy outlives Own, so decoding, Encoding() and saving still use code page 1252
  // afterwards.
  TEncoding::FreeEncoding(Own);
  EXPECT_EQ(Latin[0], u"aé");
  ASSERT_NE(Latin.Encoding(), nullptr);
  EXPECT_EQ(Latin.Encoding()->CodePage(), 1252);
  TMemoryStream M;
  Latin.SaveToStream(&M);
  // Saving without an encoding reuses the list's own, which gives back the file's bytes.
  EXPECT_EQ(M.Data(), (TBytes{'a', 0xE9, '\n'}));
}

TEST(StringList, LoadingAMissingFileRaisesNamingIt) {
  rtltest::TScratchDir Dir;
  TStringList L;
  L.Add(u"keep");
  const String Name = Dir.File(u"missing.txt");
  try {
    L.LoadFromFile(Name);
    FAIL() << "no exception";
  } catch (const EFOpenError& E) {
    EXPECT_EQ(E.Message(), u"Cannot open file \"" + Name + u"\". No such file or directory");
  }
  // The failed load leaves the earlier contents in place.
  EXPECT_EQ(L.CommaText(), u"keep");
  // A missing folder makes creating the file fail.
  EXPECT_THROW(L.SaveToFile(Dir.File(u"no/such/dir.txt")), EFCreateError);
}

TEST(StringList, FormFilesCarryTheLinesAsStrings) {
  auto* Notes = Create<TNotes>(nullptr);
  Notes->GetLines()->SetText(u"first\nit's\n");
  const String Text = WritePropertiesToText(Notes);
  // The lines are stored as a Strings list property, each in quotes.
  EXPECT_NE(Text.find(u"Lines.Strings = ("), String::npos) << U8(Text);
  EXPECT_NE(Text.find(u"'first'"), String::npos) << U8(Text);
  auto* Copy = Create<TNotes>(nullptr);
  Copy->GetLines()->Add(u"replaced");
  // Reading replaces "replaced" through SetLines, and the apostrophe in "it's" survives the round
  // trip.
  ReadPropertiesFromText(Text, Copy);
  EXPECT_EQ(Items(*Copy->GetLines()), (std::vector<String>{u"first", u"it's"}));
  Notes->GetLines()->Clear();
  EXPECT_EQ(WritePropertiesToText(Notes).find(u"Lines"), String::npos);  // an empty list is not written
  Notes->Free();
  Copy->Free();
}
