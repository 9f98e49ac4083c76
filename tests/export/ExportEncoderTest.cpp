// The export's buffered encoder: each byte form, unpaired surrogates as U+FFFD, a surrogate pair
// split over two pieces joined, and output larger than its buffer kept whole and in order.
#include <gtest/gtest.h>

#include <string>

#include "export/qvExportEncoder.h"

using namespace fmx;
using namespace qv::qvExportWriters;

namespace {

// Feeds the pieces in order to an encoder over a memory stream, flushes it, and copies out the
// stream's bytes only after the encoder's scope has ended.
std::string Encode(TExportByteForm Form, std::initializer_list<String> Pieces) {
  TMemoryStream M;
  {
    TExportEncoder E(&M, Form);
    for (const String& P : Pieces) E.Put(P);
    E.Flush();
  }
  return std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size()));
}

TEST(ExportEncoder, FormsSurrogatesAndSplitPairs) {
  const String Pair = S("\xF0\x9F\x98\x80");  // U+1F600, two UTF-16 units
  // Each half of the pair as a one-unit string, so a case can put the high and the low unit in
  // different pieces.
  const String High(1, Pair[0]), Low(1, Pair[1]);
  // Each case lists the pieces passed to Put one by one and the exact bytes expected; the UTF-16
  // LE case expects the split pair written as its two joined units.
  struct TCase {
    const char* Name;
    TExportByteForm Form;
    std::initializer_list<String> Pieces;
    std::string Want;
  } Cases[] = {
      {"utf-8 pair split over pieces",
       TExportByteForm::UTF8,
       {u"a" + High, Low + u"b"},
       "a\xF0\x9F\x98\x80"
       "b"},
      {"utf-8 lone high then text",
       TExportByteForm::UTF8,
       {u"a" + High, u"b"},
       "a\xEF\xBF\xBD"
       "b"},
      {"utf-8 lone low", TExportByteForm::UTF8, {Low}, "\xEF\xBF\xBD"},
      {"utf-8 high at the end", TExportByteForm::UTF8, {u"x" + High}, "x\xEF\xBF\xBD"},
      {"utf-16le", TExportByteForm::UTF16LE, {u"A" + High, Low}, std::string("A\0\x3D\xD8\x00\xDE", 6)},
      {"utf-16be lone low", TExportByteForm::UTF16BE, {u"A" + Low}, std::string("\0A\xFF\xFD", 4)},
      {"ascii: one ? per character", TExportByteForm::ASCII, {Pair + S("\xC3\xA9") + u"z"}, "??z"},
      {"ascii references", TExportByteForm::AsciiRefs, {Pair + High}, "&#128512;&#65533;"},
      {"latin-1", TExportByteForm::Latin1, {S("\xC3\xA9\xE2\x82\xAC")}, "\xE9?"},
      {"utf-7 lone surrogate", TExportByteForm::UTF7, {u"a" + Low + u"\r\n"}, "a+//0-\r\n"},
  };
  // The case name is printed with any mismatch.
  for (const TCase& C : Cases) EXPECT_EQ(Encode(C.Form, C.Pieces), C.Want) << C.Name;
}

TEST(ExportEncoder, OutputLargerThanTheBufferStaysWholeAndInOrder) {
  String Big;
  std::string Want;
  // 50000 rows, each its number, one non-ASCII character and CRLF, built both as a String for the
  // encoder and as the UTF-8 bytes expected.
  for (int I = 0; I < 50000; ++I) {
    const std::string Row = std::to_string(I) + "\xE2\x82\xAC\r\n";
    Big += Utf8ToString(Row);
    Want += Row;
  }
  // Pieces of every size, a pair split at each boundary that falls on one.
  TMemoryStream M;
  TExportEncoder E(&M, TExportByteForm::UTF8);
  for (size_t At = 0; At < Big.size();) {
    // Piece length is 1 + At % 7919, capped by what is left: At 0 gives 1, At 1 gives 2, At 3
    // gives 4, so lengths vary between 1 and 7919 units.
    const size_t N = std::min<size_t>(Big.size() - At, 1 + At % 7919);
    E.Put(Big.data() + At, N);
    At += N;
  }
  E.Flush();
  EXPECT_EQ(std::string(static_cast<const char*>(M.Memory()), static_cast<size_t>(M.Size())), Want);
  // BytesWritten must count every byte produced, equal to the expected length.
  EXPECT_EQ(E.BytesWritten(), static_cast<int64_t>(Want.size()));
}

}  // namespace
