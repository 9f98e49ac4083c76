// The SQL functions every connection gets: the stored-form hash that tells a row unchanged, and
// full Unicode case folding.
#include "platform/data/FDFunctions.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstring>

namespace fmx::fdsql {

namespace {

constexpr uint64_t KMul = 0xc6a4a7935bd1e995ull;

// Scrambles K by multiplying and shifting, then folds it into H. Every kind tag, length and data
// word passes through here.
uint64_t MixWord(uint64_t H, uint64_t K) {
  K *= KMul;
  K ^= K >> 47;
  K *= KMul;
  H ^= K;
  return H * KMul;
}

// The length is mixed first because the tail is padded with zeros. Without it, a 1-byte 'a' and a
// 2-byte 'a' followed by a zero byte would fill the same final word and hash alike.
uint64_t MixBytes(uint64_t H, const unsigned char* P, std::size_t N) {
  H = MixWord(H, N);
  std::size_t I = 0;
  for (; I + 8 <= N; I += 8) {
    uint64_t W;
    std::memcpy(&W, P + I, 8);
    H = MixWord(H, W);
  }
  // This handles 1 to 7 leftover bytes. For example, N = 11 mixes bytes 0–7 as one word, then
  // bytes 8–10 in a zeroed word.
  if (I < N) {
    uint64_t W = 0;
    std::memcpy(&W, P + I, N - I);
    H = MixWord(H, W);
  }
  return H;
}

// Any number of arguments is accepted: each is mixed in order starting from the seed, and zero
// arguments give the seed itself. The 64-bit hash is returned reinterpreted as a signed integer.
void StoredHashFn(sqlite3_context* Ctx, int Argc, sqlite3_value** Argv) {
  uint64_t H = KStoredHashSeed;
  for (int I = 0; I < Argc; ++I) H = MixStored(H, Argv[I]);
  sqlite3_result_int64(Ctx, static_cast<sqlite3_int64>(H));
}

// Returns 1 whatever its call, so WHERE qv_statement_journal() never drops the row.
void StatementJournalFn(sqlite3_context* Ctx, int, sqlite3_value**) { sqlite3_result_int(Ctx, 1); }

void CaseFoldFn(sqlite3_context* Ctx, int, sqlite3_value** Argv) {
  if (sqlite3_value_type(Argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(Ctx);
    return;
  }
  // The function is registered as UTF-16, so the text comes in that form. The count is bytes
  // divided by 2, and a null pointer is folded as empty text.
  const auto* P = static_cast<const char16_t*>(sqlite3_value_text16(Argv[0]));
  const auto N = static_cast<std::size_t>(sqlite3_value_bytes16(Argv[0])) / sizeof(char16_t);
  String Folded = FoldCase(String(P ? P : u"", P ? N : 0));
  // SQLITE_TRANSIENT makes SQLite copy the result, since Folded is destroyed on return.
  sqlite3_result_text16(Ctx, Folded.data(), static_cast<int>(Folded.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

}  // namespace

uint64_t MixNull(uint64_t H) { return MixWord(H, SQLITE_NULL); }

uint64_t MixInt(uint64_t H, int64_t V) { return MixWord(MixWord(H, SQLITE_INTEGER), static_cast<uint64_t>(V)); }

uint64_t MixFloat(uint64_t H, double V) {
  if (std::isnan(V)) return MixNull(H);
  uint64_t W;
  std::memcpy(&W, &V, 8);
  return MixWord(MixWord(H, SQLITE_FLOAT), W);
}

// Text is hashed by its UTF-8 bytes, which is why MixStored reads it with sqlite3_value_text.
uint64_t MixText(uint64_t H, const void* Utf8, std::size_t Bytes) {
  return MixBytes(MixWord(H, SQLITE_TEXT), static_cast<const unsigned char*>(Utf8), Bytes);
}

uint64_t MixBlob(uint64_t H, const void* P, std::size_t Bytes) {
  return MixBytes(MixWord(H, SQLITE_BLOB), static_cast<const unsigned char*>(P), Bytes);
}

uint64_t MixStored(uint64_t H, sqlite3_value* V) {
  // The kind first: 1 and '1' and x'31' are different stored values.
  switch (sqlite3_value_type(V)) {
    case SQLITE_INTEGER:
      return MixInt(H, sqlite3_value_int64(V));
    case SQLITE_FLOAT:
      return MixFloat(H, sqlite3_value_double(V));
    case SQLITE_TEXT: {
      const unsigned char* P = sqlite3_value_text(V);
      return MixText(H, P, static_cast<std::size_t>(sqlite3_value_bytes(V)));
    }
    case SQLITE_BLOB:
      return MixBlob(H, sqlite3_value_blob(V), static_cast<std::size_t>(sqlite3_value_bytes(V)));
    default:
      return MixNull(H);
  }
}

String FoldCase(const String& S) {
  if (S.empty()) return S;
  // The first guess leaves room for growth, since folding can lengthen text. For example, 8 units
  // give a buffer of 14.
  String Out(S.size() + S.size() / 4 + 4, u'\0');
  for (int Pass = 0; Pass < 2; ++Pass) {
    UErrorCode Err = U_ZERO_ERROR;
    int32_t N = u_strFoldCase(reinterpret_cast<UChar*>(Out.data()), static_cast<int32_t>(Out.size()),
                              reinterpret_cast<const UChar*>(S.data()), static_cast<int32_t>(S.size()),
                              U_FOLD_CASE_DEFAULT, &Err);
    // On overflow, N is the length needed, so the second pass gets an exact buffer.
    if (Err == U_BUFFER_OVERFLOW_ERROR) {
      Out.assign(static_cast<std::size_t>(N), u'\0');
      continue;
    }
    // Any other ICU failure returns the input unfolded.
    if (U_FAILURE(Err)) return S;
    Out.resize(static_cast<std::size_t>(N));
    return Out;
  }
  return S;
}

// Registration stops at the first failing call and returns its code. SQLITE_OK means all three
// functions were registered.
int RegisterFunctions(sqlite3* Db) {
  const int Flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int Rc =
      sqlite3_create_function_v2(Db, "qv_stored_hash", -1, Flags, nullptr, StoredHashFn, nullptr, nullptr, nullptr);
  if (Rc == SQLITE_OK)
    Rc = sqlite3_create_function_v2(Db, "qv_statement_journal", 0, Flags, nullptr, StatementJournalFn, nullptr, nullptr,
                                    nullptr);
  if (Rc == SQLITE_OK)
    Rc = sqlite3_create_function_v2(Db, "qv_casefold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    nullptr, CaseFoldFn, nullptr, nullptr, nullptr);
  return Rc;
}

}  // namespace fmx::fdsql
