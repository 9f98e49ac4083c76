// Encodings (round trips with and without preamble, exact bytes, malformed input) and streams
// (file modes and their errors, string streams).
#include <gtest/gtest.h>

#include <cstring>

#include "RtlTestSupport.h"
#include "platform/rtl/Streams.h"

using namespace fmx;
using rtltest::U8;

namespace {
// Latin letters, the euro sign, a character outside the Basic Multilingual Plane (a surrogate
// pair), Japanese, and the characters UTF-7 treats specially.
const String Sample = u"Grüße € 𝄞 日本 a+b-c ~\\!";
}  // namespace

// Checks the encoding objects and three kinds of stream. Text goes to bytes with GetBytes and back
// with GetString, and GetBufferEncoding looks for a preamble and returns how many bytes to skip.
// File streams are opened in their own blocks, so each block's end closes the file before the next
// mode reopens it. Failures raise EFileStreamError subclasses whose message names the file and the
// system's reason. Memory, bytes and string streams are checked for how seeking, resizing and
// copying move their position and change their contents.
TEST(Encoding, UnicodeEncodingsRoundTripWithAndWithoutPreamble) {
  struct Case {
    TEncoding* E;
    TBytes Preamble;
  } Cases[] = {
      {TEncoding::UTF8(), {0xEF, 0xBB, 0xBF}},
      {TEncoding::Unicode(), {0xFF, 0xFE}},
      {TEncoding::BigEndianUnicode(), {0xFE, 0xFF}},
      {TEncoding::UTF7(), {}},
      {TEncoding::Default(), {}},
  };
  for (const auto& C : Cases) {
    const std::string Name = U8(C.E->EncodingName());
    EXPECT_EQ(C.E->GetPreamble(), C.Preamble) << Name;
    TBytes Bytes = C.E->GetBytes(Sample);
    EXPECT_EQ(C.E->GetString(Bytes), Sample) << Name;
    // With the preamble in front, detection finds the encoding (over a different default) and
    // skips it; without one, the default given is taken.
    TBytes WithBOM = C.E->GetPreamble();
    WithBOM.insert(WithBOM.end(), Bytes.begin(), Bytes.end());
    TEncoding* Found = nullptr;
    // Encodings with a preamble get UTF-7 as the fallback, so a match can only come from
    // recognising the preamble, while those without one get themselves as the fallback.
    int Skip = TEncoding::GetBufferEncoding(WithBOM, Found, C.Preamble.empty() ? C.E : TEncoding::UTF7());
    EXPECT_EQ(Found, C.E) << Name;
    // Skip equals the preamble length: 3 for UTF-8, 2 for either UTF-16, and 0 for UTF-7 and
    // Default.
    EXPECT_EQ(Skip, static_cast<int>(C.Preamble.size())) << Name;
    // Decoding from Skip over the remaining count leaves the preamble out of the text.
    EXPECT_EQ(Found->GetString(WithBOM, Skip, static_cast<int>(WithBOM.size()) - Skip), Sample) << Name;
  }
}

TEST(Encoding, ExactBytesOfEachEncoding) {
  struct Case {
    TEncoding* E;
    const char16_t* Text;
    TBytes Bytes;
  } Cases[] = {
      {TEncoding::UTF8(), u"é€𝄞", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9D, 0x84, 0x9E}},
      {TEncoding::Unicode(), u"A€", {0x41, 0x00, 0xAC, 0x20}},
      {TEncoding::BigEndianUnicode(), u"A𝄞", {0x00, 0x41, 0xD8, 0x34, 0xDD, 0x1E}},
      {TEncoding::ANSI(), u"é€™", {0xE9, 0x80, 0x99}},
      {TEncoding::ANSI(), u"日𝄞", {'?', '?'}},  // one "?" per character, pairs included
      {TEncoding::ASCII(), u"aé𝄞", {'a', '?', '?'}},
      {TEncoding::UTF7(), u"Hi Mom -☺-", {'H', 'i', ' ', 'M', 'o', 'm', ' ', '-', '+', 'J', 'j', 'o', '-', '-'}},
      {TEncoding::UTF7(), u"1+1", {'1', '+', '-', '1'}},
  };
  // Each row is checked in the encoding direction only.
  for (const auto& C : Cases) {
    EXPECT_EQ(C.E->GetBytes(C.Text), C.Bytes) << U8(C.E->EncodingName()) << " " << U8(C.Text);
  }
  EXPECT_EQ(TEncoding::ANSI()->GetString({0x80, 0x9F, 0xFF, 0x81}), u"€Ÿÿ\u0081");
  // A byte outside ASCII decodes to '?', just as characters outside ASCII encode to '?'.
  EXPECT_EQ(TEncoding::ASCII()->GetString({'a', 0xE9}), u"a?");
}

TEST(Encoding, Utf7ReadsTheStandardsExamples) {
  // Builds the bytes from a C string without its terminator.
  auto Bytes = [](const char* S) { return TBytes(S, S + std::strlen(S)); };
  // A '+' opens a base64 run of UTF-16 units, and here the '.' ends it without a '-'; in the next
  // line the '-' that ends the run is consumed.
  EXPECT_EQ(TEncoding::UTF7()->GetString(Bytes("A+ImIDkQ.")), u"A\u2262\u0391.");
  EXPECT_EQ(TEncoding::UTF7()->GetString(Bytes("Hi Mom -+Jjo--!")), u"Hi Mom -☺-!");
  EXPECT_EQ(TEncoding::UTF7()->GetString(Bytes("+ZeVnLIqe-")), u"日本語");
  // "+-" stands for a literal '+', twice over.
  EXPECT_EQ(TEncoding::UTF7()->GetString(Bytes("+-+-")), u"++");
}

TEST(Encoding, MalformedInputDecodesToReplacementCharacters) {
  struct Case {
    TBytes Bytes;
    const char16_t* Want;
  } Cases[] = {
      {{'a', 0xFF, 'b'}, u"a\uFFFDb"},
      {{0xC3}, u"\uFFFD"},                    // cut short
      {{0xE2, 0x82, 'x'}, u"\uFFFDx"},        // continuation missing
      {{0xC0, 0xAF}, u"\uFFFD"},              // overlong "/"
      {{0xED, 0xA0, 0x80}, u"\uFFFD"},        // an encoded surrogate
      {{0xF4, 0x90, 0x80, 0x80}, u"\uFFFD"},  // beyond U+10FFFF
      {{}, u""},
  };
  // Each bad sequence yields one U+FFFD and decoding carries on after it, as the trailing 'x'
  // shows.
  for (const auto& C : Cases) EXPECT_EQ(TEncoding::UTF8()->GetString(C.Bytes), C.Want);
  EXPECT_EQ(TEncoding::UTF8()->GetBytes(String(1, char16_t(0xD800))), (TBytes{0xEF, 0xBF, 0xBD}));  // lone surrogate
  // Three bytes hold one whole UTF-16 unit, and the byte left over gives no character.
  EXPECT_EQ(TEncoding::Unicode()->GetString({0x41, 0x00, 0x42}), u"A");  // an odd byte is dropped
  // Offset 2 plus count 5 runs past the 3 bytes.
  EXPECT_THROW(TEncoding::UTF8()->GetString({1, 2, 3}, 2, 5), EArgumentOutOfRangeException);
  EXPECT_THROW(TEncoding::GetEncoding(9999), EEncodingError);
  // GetEncoding returns an instance the caller owns and must release with FreeEncoding, and
  // IsStandardEncoding is false for it.
  TEncoding* Own = TEncoding::GetEncoding(1252);
  EXPECT_EQ(Own->GetBytes(u"€"), (TBytes{0x80}));
  EXPECT_FALSE(TEncoding::IsStandardEncoding(Own));
  TEncoding::FreeEncoding(Own);
  // FreeEncoding leaves a shared instance usable, as the next line shows.
  TEncoding::FreeEncoding(TEncoding::UTF8());  // the shared ones are never freed
  EXPECT_EQ(TEncoding::UTF8()->CodePage(), 65001);
}

TEST(Streams, FileStreamModes) {
  rtltest::TScratchDir Dir;
  const String Name = Dir.File(u"data.bin");
  {
    TFileStream F(Name, fmCreate);
    F.WriteBuffer("hello world", 11);
    // fmCreate creates the file or empties an existing one.
    EXPECT_EQ(F.Size(), 11);
  }
  {
    TFileStream F(Name, fmOpenReadWrite | fmShareExclusive);
    F.Seek(6, soBeginning);
    F.WriteBuffer("there", 5);
    // After "there" is written at offset 6 the file reads "hello there"; SetSize(8) cuts it to
    // "hello th" and pulls the position back from 11 to 8.
    F.SetSize(8);
    EXPECT_EQ(F.Position(), 8);
  }
  {
    TFileStream F(Name, fmOpenRead);
    char Buf[16] = {};
    // Read returns the count actually read, 8 of the 16 asked, and at the end it returns 0.
    EXPECT_EQ(F.Read(Buf, 16), 8);
    EXPECT_EQ(std::string(Buf), "hello th");
    EXPECT_EQ(F.Read(Buf, 1), 0);
    // Write only reports a short count, while WriteBuffer turns it into EWriteError, just as
    // ReadBuffer raises EReadError when 9 bytes are asked of 8.
    EXPECT_EQ(F.Write("x", 1), 0);  // read-only
    EXPECT_THROW(F.WriteBuffer("x", 1), EWriteError);
    F.SetPosition(0);
    EXPECT_THROW(F.ReadBuffer(Buf, 9), EReadError);
  }
  {
    TFileStream F(Name, fmOpenWrite);  // keeps the content, writes from the start
    F.WriteBuffer("J", 1);
  }
  // "J" replaced only the first byte of "hello th".
  EXPECT_EQ(TFile::ReadAllBytes(Name), (TBytes{'J', 'e', 'l', 'l', 'o', ' ', 't', 'h'}));
  {
    TFileStream F(Name, fmCreate);  // replaces the file
  }
  // No write is needed: opening with fmCreate alone empties the file.
  EXPECT_EQ(TFile::ReadAllBytes(Name).size(), 0u);
}

TEST(Streams, FileStreamErrorsNameTheFile) {
  rtltest::TScratchDir Dir;
  struct Case {
    String Name;
    uint16_t Mode;
    const char* Class;
    String Message;
  } Cases[] = {
      {Dir.File(u"none.txt"), fmOpenRead, "EFOpenError",
       u"Cannot open file \"" + Dir.File(u"none.txt") + u"\". No such file or directory"},
      {Dir.File(u"none/x.txt"), fmCreate, "EFCreateError",
       u"Cannot create file \"" + Dir.File(u"none/x.txt") + u"\". No such file or directory"},
      {Dir.Path(), fmOpenRead, "EFOpenError", u"Cannot open file \"" + Dir.Path() + u"\". Is a directory"},
      {u"", fmOpenRead, "EFOpenError", u"Cannot open file \"\". No such file or directory"},
  };
  for (const auto& C : Cases) {
    try {
      TFileStream F(C.Name, C.Mode);
      ADD_FAILURE() << "no exception for " << U8(C.Name);
    } catch (const EFileStreamError& E) {
      // ClassName gives the concrete class, while the catch takes their common base, which itself
      // inherits from EStreamError; each message reads Cannot open or Cannot create file "<name>".
      // <reason>.
      EXPECT_STREQ(E.ClassName(), C.Class);
      EXPECT_EQ(E.Message(), C.Message);
      EXPECT_TRUE(E.InheritsFrom("EStreamError"));
    }
  }
  TMemoryStream M;
  // LoadFromFile lets the open error through unchanged.
  EXPECT_THROW(M.LoadFromFile(Dir.File(u"none.txt")), EFOpenError);
}

TEST(Streams, StringStreamReadsAndWritesThroughItsEncoding) {
  TStringStream S(u"aé");
  // "aé" takes 1 + 2 bytes in UTF-8.
  EXPECT_EQ(S.Size(), 3);  // UTF-8 by default
  EXPECT_EQ(S.DataString(), u"aé");
  // Seeking to the end first makes WriteString append instead of overwriting.
  S.Seek(0, soEnd);
  S.WriteString(u"€");
  EXPECT_EQ(S.DataString(), u"aé€");
  S.SetPosition(0);
  // With a count ReadString reads that much from the position; without one it reads to the end,
  // and once at the end it returns an empty string.
  EXPECT_EQ(S.ReadString(1), u"a");
  EXPECT_EQ(S.ReadString(), u"é€");
  EXPECT_EQ(S.ReadString(), u"");

  TStringStream W(u"𝄞", TEncoding::Unicode());
  // The encoding given to the constructor decides the stored bytes: the pair's two units, each in
  // little-endian order.
  EXPECT_EQ(W.Bytes(), (TBytes{0x34, 0xD8, 0x1E, 0xDD}));
  TBytesStream B({1, 2, 3});
  TMemoryStream Copy;
  // All 3 of B's bytes arrive in Copy.
  Copy.CopyFrom(&B, 0);
  EXPECT_EQ(Copy.Data(), (TBytes{1, 2, 3}));
}

TEST(Streams, MemoryStreamPositionsStayInsideTheData) {
  TMemoryStream M;
  M.Seek(3, soBeginning);  // writing past the end fills the gap with zeros
  M.WriteBuffer("ab", 2);
  EXPECT_EQ(M.Data(), (TBytes{0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(M.Seek(-10, soCurrent), 0);  // never before the start
  // The end is at 5, so -1 from it is 4, the last byte 'b'.
  EXPECT_EQ(M.Seek(-1, soEnd), 4);
  char C = 0;
  M.ReadBuffer(&C, 1);
  EXPECT_EQ(C, 'b');
  // Seek may land past the end.
  M.Seek(2, soEnd);
  EXPECT_EQ(M.Read(&C, 1), 0);  // past the end reads nothing
  M.SetSize(-1);                // a negative size empties the stream
  EXPECT_EQ(M.Size(), 0);
  EXPECT_EQ(M.Position(), 0);
  EXPECT_EQ(M.Read(&C, 1), 0);
  // Read returns 0 quietly, but ReadBuffer raises when it gets fewer bytes than asked.
  EXPECT_THROW(M.ReadBuffer(&C, 1), EReadError);
  M.WriteBuffer("xyz", 3);
  M.SetSize(1);  // shrinking pulls the position back
  // After "xyz" the position was 3, and shrinking to 1 byte moves it to 1.
  EXPECT_EQ(M.Position(), 1);
  EXPECT_EQ(M.Data(), (TBytes{'x'}));
}
