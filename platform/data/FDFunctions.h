// SQL functions registered on every connection, and their C++ sides:
// - qv_stored_hash(v1, ..., vn): a 64-bit hash of the values exactly as stored (kind and bytes),
//   so that a row can be told unchanged since it was read whatever form SQLite keeps it in;
// - qv_statement_journal(): 1. SQLite runs a statement that writes rows from a SELECT calling a
//   function with a statement journal, so that a failure in it (a full database) undoes that
//   statement alone, never the caller's whole transaction;
// - qv_casefold(text): the text with full Unicode case folding (é/É, ß/ss), for searches that
//   ignore case beyond ASCII.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/System.h"

struct sqlite3;
struct sqlite3_value;

namespace fmx::fdsql {

inline constexpr uint64_t KStoredHashSeed = 0x51ed270b27f3c4a1ull;
// H extended by one value as stored.
uint64_t MixStored(uint64_t H, sqlite3_value* V);
// The same for a value known without SQLite: a null, an integer, a float (NaN is stored as null),
// a text by its UTF-8 bytes, a blob's bytes.
uint64_t MixNull(uint64_t H);
uint64_t MixInt(uint64_t H, int64_t V);
uint64_t MixFloat(uint64_t H, double V);
uint64_t MixText(uint64_t H, const void* Utf8, std::size_t Bytes);
uint64_t MixBlob(uint64_t H, const void* P, std::size_t Bytes);
// Registers the functions on Db.
int RegisterFunctions(sqlite3* Db);
// Full Unicode case folding, as qv_casefold does.
String FoldCase(const String& S);

}  // namespace fmx::fdsql
