// What the SQLite file target builds from its input: a table of declared columns whose rows hold
// values of the storage classes the input names, bound through SQLite's own calls, and what the
// file then holds, read back straight from SQLite to check the data set against.
//
// Input layout: one byte of flags (bit 0: the values keep exactly the class they were bound as,
// the declared types being written into the schema after the rows; bits 1-3: the row count; bits
// 4-5: rows read at a time, 0 for the query's own), then
// per row an id byte and one value per column; what is left drives the sorts, filters and
// Locates. Reads past the end give zeros.
#pragma once

#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace sqlfuzz {

class TInput {
 public:
  TInput(const uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
  bool Done() const { return FPos >= FSize; }
  uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  uint64_t Bits64() {
    uint64_t V = 0;
    for (int I = 0; I < 8; ++I) V = V << 8 | Byte();
    return V;
  }
  std::string Bytes(std::size_t N) {
    std::string S;
    for (std::size_t I = 0; I < N; ++I) S.push_back(static_cast<char>(Byte()));
    return S;
  }

 private:
  const uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

struct TColumnDecl {
  const char* Name;
  const char* Type;
};

// The rowid alias "id" comes first; then one column of each declared type the data set maps.
inline constexpr TColumnDecl KColumns[] = {{"i", "INTEGER"},
                                           {"i4", "INT"},
                                           {"big", "BIGINT"},
                                           {"r", "REAL"},
                                           {"fl", "FLOAT"},
                                           {"num", "NUMERIC"},
                                           {"dec", "DECIMAL(10,2)"},
                                           {"cur", "CURRENCY"},
                                           {"t", "TEXT"},
                                           {"vc", "VARCHAR(8)"},
                                           {"b", "BLOB"},
                                           {"d", "DATE"},
                                           {"dt", "DATETIME"},
                                           {"tm", "TIME"},
                                           {"bo", "BOOLEAN"}};
inline constexpr std::size_t KColumnCount = sizeof(KColumns) / sizeof(KColumns[0]);

// Integers and reals at the edges: of 32 and 64 bits, of the calendar (Julian days, Unix
// seconds), of rounding, and those a double cannot hold exactly.
inline constexpr int64_t KInts[] = {0,
                                    1,
                                    -1,
                                    2147483647,
                                    2147483648,
                                    -2147483648,
                                    -2147483649,
                                    std::numeric_limits<int64_t>::max(),
                                    std::numeric_limits<int64_t>::min(),
                                    9007199254740993,  // 2^53 + 1
                                    253402300800,      // 10000-01-01 in Unix seconds
                                    -62135596801,      // before 0001-01-01 in Unix seconds
                                    5373484,
                                    42};
inline const double KReals[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                1e300,
                                -1e300,
                                9223372036854775808.0,  // 2^63
                                -9223372036854775808.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                2147483648.0,
                                2458849.5,  // a Julian day of 2020
                                5373484.5,  // the day after 9999-12-31 as a Julian day
                                1721425.5,  // 0001-01-01 as a Julian day
                                -1e6,
                                4.9e-324,
                                std::numeric_limits<double>::max(),
                                42.0};
inline constexpr const char* KTexts[] = {"",
                                         "abc",
                                         "NaN",
                                         "inf",
                                         "-inf",
                                         "1e300",
                                         "99999999999999999999",
                                         "2147483648",
                                         "-0",
                                         "0x10",
                                         " 12 ",
                                         "1.5",
                                         "2024-02-29",
                                         "2024-02-30",
                                         "9999-12-31 23:59:59.999",
                                         "10000-01-01",
                                         "0000-00-00",
                                         "12:34",
                                         "25:00:00",
                                         "TRUE",
                                         "yes",
                                         "\xED\xA0\x80",  // a lone surrogate written as UTF-8
                                         "\xC3\xA9t\xC3\xA9"};

template <class T, std::size_t N>
constexpr std::size_t Count(const T (&)[N]) {
  return N;
}

// Binds the next value of the input to parameter Index of St, as the storage class the input names.
inline void BindValue(TInput& In, sqlite3_stmt* St, int Index) {
  const uint8_t Tag = In.Byte();
  switch (Tag % 10) {
    case 0:
      sqlite3_bind_null(St, Index);
      break;
    case 1:
      sqlite3_bind_int64(St, Index, static_cast<int8_t>(In.Byte()));
      break;
    case 2:
      sqlite3_bind_int64(St, Index, static_cast<int64_t>(In.Bits64()));
      break;
    case 3:
      sqlite3_bind_int64(St, Index, KInts[In.Byte() % Count(KInts)]);
      break;
    case 4:
      sqlite3_bind_double(St, Index, KReals[In.Byte() % Count(KReals)]);
      break;
    case 5: {
      const uint64_t B = In.Bits64();
      double D;
      std::memcpy(&D, &B, sizeof D);
      sqlite3_bind_double(St, Index, D);
      break;
    }
    case 6:
      sqlite3_bind_text(St, Index, KTexts[In.Byte() % Count(KTexts)], -1, SQLITE_TRANSIENT);
      break;
    case 7: {  // bytes as UTF-8 text, valid or not
      const std::string S = In.Bytes(In.Byte() % 16);
      sqlite3_bind_text(St, Index, S.data(), static_cast<int>(S.size()), SQLITE_TRANSIENT);
      break;
    }
    case 8: {  // UTF-16 code units, lone surrogates among them
      std::u16string S;
      for (std::size_t N = In.Byte() % 8; N > 0; --N) S.push_back(static_cast<char16_t>(In.Byte() << 8 | In.Byte()));
      sqlite3_bind_text16(St, Index, S.data(), static_cast<int>(S.size() * 2), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const std::string S = In.Bytes(In.Byte() % 16);
      sqlite3_bind_blob(St, Index, S.data(), static_cast<int>(S.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

// A value as the file holds it.
struct TStored {
  int Kind = SQLITE_NULL;
  int64_t Int = 0;
  double Real = 0;
  std::string Bytes;  // a text's UTF-8 or a blob's bytes
};

// A row as the file holds it: its id, then the columns of KColumns.
struct TStoredRow {
  int64_t Id = 0;
  std::vector<TStored> Values;
};

inline bool Exec(sqlite3* Db, const std::string& SQL) {
  return sqlite3_exec(Db, SQL.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Builds table "t" in Db from the input after its flags; false when SQLite refuses the table itself.
inline bool BuildTable(uint8_t Flags, TInput& In, sqlite3* Db) {
  const bool ExactClasses = Flags & 1;
  const int Rows = (Flags >> 1) & 7;
  std::string Typed = "CREATE TABLE t(id INTEGER PRIMARY KEY", Plain = Typed, Insert = "INSERT INTO t VALUES(?";
  for (const TColumnDecl& C : KColumns) {
    Typed += std::string(", ") + C.Name + " " + C.Type;
    Plain += std::string(", ") + C.Name;
    Insert += ", ?";
  }
  Typed += ")";
  Plain += ")";
  Insert += ")";
  // Columns without a declared type keep every value as bound; the types are declared afterwards.
  if (!Exec(Db, ExactClasses ? Plain : Typed)) return false;
  sqlite3_stmt* St = nullptr;
  if (sqlite3_prepare_v2(Db, Insert.c_str(), -1, &St, nullptr) != SQLITE_OK) return false;
  for (int R = 0; R < Rows; ++R) {
    const uint8_t IdTag = In.Byte();
    if (IdTag & 1) sqlite3_bind_int64(St, 1, IdTag & 2 ? KInts[(IdTag >> 2) % Count(KInts)] : IdTag >> 2);
    else sqlite3_bind_null(St, 1);
    for (std::size_t C = 0; C < KColumnCount; ++C) BindValue(In, St, static_cast<int>(C) + 2);
    if (sqlite3_step(St) != SQLITE_DONE) {  // an id taken already: SQLite gives one
      sqlite3_reset(St);
      sqlite3_bind_null(St, 1);
      sqlite3_step(St);
    }
    sqlite3_reset(St);
  }
  sqlite3_finalize(St);
  if (ExactClasses) {
    std::string Update = "UPDATE sqlite_schema SET sql = '" + Typed + "' WHERE name = 't'";
    if (!Exec(Db, "PRAGMA writable_schema = ON") || !Exec(Db, Update) || !Exec(Db, "PRAGMA writable_schema = RESET") ||
        !Exec(Db, "PRAGMA writable_schema = OFF"))
      return false;
  }
  return true;
}

// The rows of "t" as the file holds them, by id.
inline std::vector<TStoredRow> StoredRows(sqlite3* Db) {
  std::vector<TStoredRow> Rows;
  std::string SQL = "SELECT id";
  for (const TColumnDecl& C : KColumns) SQL += std::string(", ") + C.Name;
  SQL += " FROM t ORDER BY id";
  sqlite3_stmt* St = nullptr;
  if (sqlite3_prepare_v2(Db, SQL.c_str(), -1, &St, nullptr) != SQLITE_OK) return Rows;
  while (sqlite3_step(St) == SQLITE_ROW) {
    TStoredRow R;
    R.Id = sqlite3_column_int64(St, 0);
    for (std::size_t C = 1; C <= KColumnCount; ++C) {
      const int I = static_cast<int>(C);
      TStored V;
      V.Kind = sqlite3_column_type(St, I);
      if (V.Kind == SQLITE_INTEGER) V.Int = sqlite3_column_int64(St, I);
      else if (V.Kind == SQLITE_FLOAT) V.Real = sqlite3_column_double(St, I);
      else if (V.Kind != SQLITE_NULL) {
        const void* P =
            V.Kind == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(St, I)) : sqlite3_column_blob(St, I);
        V.Bytes.assign(static_cast<const char*>(P ? P : ""), static_cast<std::size_t>(sqlite3_column_bytes(St, I)));
      }
      R.Values.push_back(std::move(V));
    }
    Rows.push_back(std::move(R));
  }
  sqlite3_finalize(St);
  return Rows;
}

}  // namespace sqlfuzz
