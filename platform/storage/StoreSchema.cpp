/*
 * Walks the rows of a database's schema table and lists, as printable text, those that are not
 * exactly the store's own table; an empty list means nothing foreign only when rc is also
 * SQLITE_OK.
 */
#include "platform/storage/StoreSchema.hpp"

#include <sqlite3.h>

#include <string_view>

#include "platform/core/PrintableText.hpp"

namespace Platform::StoreSchema {

namespace {

// The schema text SQLite keeps for CreateTable.
constexpr std::string_view kStoredTable =
    "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

// Names listed in a message; the rest are counted.
constexpr int kNamesShown = 5;

// A NULL column, such as the sql of an automatic index, becomes an empty string.
std::string Column(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

}  // namespace

std::string Foreign(sqlite3* db, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &stmt, nullptr);
  std::string found;
  int count = 0;
  if (rc != SQLITE_OK) return found;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = Column(stmt, 0);
    const std::string name = Column(stmt, 1);
    // The stored text must match to the byte, so a preferences table with an extra column is
    // listed too.
    if (type == "table" && name == "preferences" && Column(stmt, 2) == kStoredTable) continue;
    if (++count <= kNamesShown) {
      if (!found.empty()) found += ", ";
      found += type + " \"" + PrintableText(name, 80) + "\"";
      if (name == "preferences") found += " (not the store's own)";
    }
  }
  sqlite3_finalize(stmt);
  // SQLITE_DONE means the rows ran out; an error code that ended the loop stays in rc.
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (count > kNamesShown) found += " and " + std::to_string(count - kNamesShown) + " more";
  return found;
}

}  // namespace Platform::StoreSchema
