// SQL functions registered on every connection, and their C++ sides:
// - qv_stored_hash(v1, ..., vn): a 64-bit hash of the values exactly as stored (kind and bytes),
//   so that a row can be told unchanged since it was read whatever form SQLite keeps it in;
// - qv_casefold(text): the text with full Unicode case folding (é/É, ß/ss), for searches that
//   ignore case beyond ASCII.
#pragma once

#include <cstdint>

#include "platform/rtl/System.h"

struct sqlite3;
struct sqlite3_value;

namespace fmx::fdsql {

inline constexpr uint64_t KStoredHashSeed = 0x51ed270b27f3c4a1ull;
// H extended by one value as stored.
uint64_t MixStored(uint64_t H, sqlite3_value* V);
// Registers the functions on Db.
int RegisterFunctions(sqlite3* Db);
// Full Unicode case folding, as qv_casefold does.
String FoldCase(const String& S);

}  // namespace fmx::fdsql
