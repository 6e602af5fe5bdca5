#pragma once
// What the game does with a save file that parses but holds values it cannot use: a
// member of the wrong type, an integer out of its range, a member missing (every file
// the game writes has all of its record's members, so a missing one is damage, such as a
// flipped bit in its name; only the members older builds did not write may be absent:
// the records' kOptionalMembers), a list entry that is not a record or has no usable id.
// An unknown member alone is not damage. The file has already been copied aside by the
// caller; this finds the problems and repairs the document so that every readable value
// is kept.
//
// What replaces an unusable or missing value, file by file:
// - the three story lists ("levels_data.json", "dialogs_info.json", "abilities_data.json"):
//   a bad member of an entry takes the value of the same id's entry in the default file
//   (the state of a new story), or the record's initial value when the default has no
//   such entry or member; an entry that is not an object, or whose id is missing or not
//   an integer, is dropped (the default's entry for an id the save then lacks is added
//   later, as for a save older than the content); a list member that is not an array (or
//   is missing) is dropped whole, so every entry comes from the default. Other entries
//   stay as they were.
// - "player_data.json": each bad member takes the default player record's value; the
//   others stay. A game mode outside 0..3 is out of range.
// - "survival_player_data.json" (no default): a bad member takes the record's initial
//   value; the caller refuses the whole file when the player id itself was bad.

#include <vector>

#include "engine/base/Json.h"

namespace hb::SaveFileRepair {

/// How to judge one file: the member holding its entry list (null for a plain record).
struct Shape {
    const char* listMember = nullptr;
    /// Checks beyond the types (a plain record's ranges); may add problems.
    void (*extraChecks)(const Json& document, std::vector<JsonProblem>& problems) = nullptr;
};

/// Every problem of `document` read as record `T`, with its path: the members of the wrong
/// type, out of range or missing, in the record's order (for an entry of the list whose id
/// is missing or unusable, only that: the entry is dropped whole), then the shape's own checks.
template <class T>
std::vector<JsonProblem> FindProblems(const Json& document, const Shape& shape);

/// Rewrites `document` so that reading it as the record gives the readable values and
/// the replacements described at the top. `defaults` is the default file's document, or
/// null when the file has none (or it could not be read).
void Repair(Json& document, const std::vector<JsonProblem>& problems, const Json* defaults,
            const Shape& shape);

/// Whether any problem lies at `member` of the top record (or inside it).
bool HasProblemAt(const std::vector<JsonProblem>& problems, const char* member);

/// One line listing the problems of `document` ("a; b; c"), at most `most` of them and a
/// count of the rest; an entry of the list is named with its id when it has one
/// ("allGameLevels[4] (id 7).isComplete should be a boolean, found a string").
std::string Describe(const Json& document, const std::vector<JsonProblem>& problems, const Shape& shape,
                     size_t most = 8);

/// Keeps, of the problems inside an entry of `listMember` whose id is unusable, only the id's.
void KeepOnlyTheIdsOfEntriesWithoutOne(const char* listMember, std::vector<JsonProblem>& problems);

template <class T>
std::vector<JsonProblem> FindProblems(const Json& document, const Shape& shape) {
    std::vector<JsonProblem> problems;
    {
        JsonProblemScope scope(problems);
        T record{};
        from_json(document, record);
    }
    if (shape.listMember) KeepOnlyTheIdsOfEntriesWithoutOne(shape.listMember, problems);
    if (shape.extraChecks) shape.extraChecks(document, problems);
    return problems;
}

}  // namespace hb::SaveFileRepair
