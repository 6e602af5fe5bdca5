#pragma once
// The schema, as numbered steps. A database records the steps it has taken in
// schema_migrations; at start the store applies every step it has not recorded, in
// ascending order, in one transaction, so a half-migrated database never exists. Steps are
// only ever added; numbers may leave a gap (a step written elsewhere fills it later).

#include <span>

namespace hb {

struct Migration {
    int version;
    const char* name;
    const char* sql;  ///< one or more statements
};

std::span<const Migration> SqliteMigrations();
/// Whether `steps` has a step numbered `version`.
inline bool KnowsMigration(std::span<const Migration> steps, int version) {
    for (const Migration& m : steps)
        if (m.version == version) return true;
    return false;
}
std::span<const Migration> PostgresMigrations();

}  // namespace hb
