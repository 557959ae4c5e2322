#pragma once
// The one table the preference store makes, and the check at open that a
// store file holds nothing else. A hand-edited store can carry triggers that
// run on every commit (one that wiped the gold on each save), views, or
// tables of its own; the store does not run or keep them beside its records.
#include <string>

struct sqlite3;

namespace Platform::StoreSchema {

// Kept as it stands: every store file written so far holds exactly this
// table, and SQLite keeps the text (without "IF NOT EXISTS") in its schema.
inline constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS preferences("
    "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

// What the file's schema holds besides the store's table, as printable text
// ("trigger \"wipe\", table \"extra\"", at most a few names), or "" when it
// holds nothing else (an empty file holds nothing). Sets `rc` to SQLite's
// result when the schema cannot be read.
std::string Foreign(sqlite3* db, int& rc);

}  // namespace Platform::StoreSchema
