#pragma once
// The schema, as numbered steps. A database records the steps it has taken in
// schema_migrations; at start the store applies the missing ones in order, in one
// transaction, so a half-migrated database never exists. Steps are only ever added.

#include <span>

namespace hb {

struct Migration {
    int version;
    const char* name;
    const char* sql;  ///< one or more statements
};

std::span<const Migration> SqliteMigrations();
std::span<const Migration> PostgresMigrations();

}  // namespace hb
