/*
 * Mends a parsed save document in place, guided by a list of problems that each carry a path into
 * the JSON. Repair sorts them by path: a bad member is replaced from the defaults or erased, while
 * an unusable entry or list is removed. KeepOnlyTheIdsOfEntriesWithoutOne thins the problem list
 * beforehand; HasProblemAt and Describe only read it. Describe finds entries by index, so it must
 * see the document before Repair shifts them.
 */
#include "persistence/SaveFileRepair.h"

#include <algorithm>
#include <set>
#include <string>

namespace hb::SaveFileRepair {

namespace {

/// The entry of `list` with integer id `id`, or null.
const Json* EntryWithId(const Json& list, const Json& id) {
    if (!list.is_array()) return nullptr;
    for (const Json& entry : list)
        if (entry.is_object()) {
            auto it = entry.find("id");
            // Only an integer id can match, and the first entry wins when an id is repeated.
            if (it != entry.end() && it->is_number_integer() && *it == id) return &entry;
        }
    return nullptr;
}

/// Replaces `object[member]` by the same member of `source` when it has one, else removes
/// it (so the record keeps its initial value).
void ReplaceMember(Json& object, const std::string& member, const Json* source) {
    if (source && source->is_object())
        if (auto it = source->find(member); it != source->end()) {
            // Assigning also creates the member, so a missing one and an unusable one are handled
            // alike.
            object[member] = *it;
            return;
        }
    object.erase(member);
}

}  // namespace

void KeepOnlyTheIdsOfEntriesWithoutOne(const char* listMember, std::vector<JsonProblem>& problems) {
    auto inEntry = [&](const JsonProblem& p) {
        // A path inside an entry has at least three parts: the list's name, an index (whose member
        // name is empty) and the entry's member, as in allGameLevels[4].id.
        return p.path.size() >= 3 && p.path[0].member == listMember && p.path[1].member.empty();
    };
    auto isId = [](const JsonProblem& p) { return p.path.size() == 3 && p.path[2].member == "id"; };
    // The indices are gathered in a pass of their own, because an entry's other problems may stand
    // before its id's in the list.
    std::set<size_t> withoutId;
    for (const JsonProblem& p : problems)
        if (inEntry(p) && isId(p)) withoutId.insert(p.path[1].index);
    if (withoutId.empty()) return;
    std::erase_if(problems, [&](const JsonProblem& p) {
        return inEntry(p) && !isId(p) && withoutId.count(p.path[1].index) > 0;
    });
}

void Repair(Json& document, const std::vector<JsonProblem>& problems, const Json* defaults,
            const Shape& shape) {
    const Json* defaultList = nullptr;
    if (shape.listMember && defaults && defaults->is_object())
        if (auto it = defaults->find(shape.listMember); it != defaults->end()) defaultList = &*it;

    std::set<size_t> dropped;  // entries of the list, removed at the end so indices hold
    bool dropList = false;
    for (const JsonProblem& problem : problems) {
        const JsonPath& path = problem.path;
        if (path.empty() || path[0].member.empty()) continue;  // the top itself: not repairable here
        const std::string& top = path[0].member;
        // The null test comes first, since comparing a std::string with a null pointer is
        // undefined.
        if (!shape.listMember || top != shape.listMember) {
            // A member of a plain record, unusable or missing.
            ReplaceMember(document, top, defaults);
            continue;
        }
        if (path.size() == 1) {
            // Only noted here, so that the loop still repairs the other members of the top record.
            dropList = true;
            continue;
        }
        const size_t index = path[1].index;
        Json& list = document[shape.listMember];
        if (!list.is_array() || index >= list.size()) continue;
        Json& entry = list[index];
        // A path of two parts means the entry itself is unusable. The entry stays in place for
        // now, so later problems still find theirs by index.
        if (path.size() == 2 || !entry.is_object() || path[2].member == "id") {
            dropped.insert(index);
            continue;
        }
        // The match goes by the saved entry's id, not its position, so the default file may hold
        // its entries in another order. No match gives null, and the member is then erased.
        const Json* defaultEntry = defaultList ? EntryWithId(*defaultList, entry["id"]) : nullptr;
        // A problem deeper inside the member still replaces the member as a whole.
        ReplaceMember(entry, path[2].member, defaultEntry);
    }
    // With the whole list gone, the single entries marked for dropping no longer matter.
    if (dropList) {
        document.erase(shape.listMember);
        return;
    }
    if (!dropped.empty()) {
        Json kept = Json::array();
        Json& list = document[shape.listMember];
        // With four entries and index 1 dropped, entries 0, 2 and 3 are kept in that order. Moving
        // leaves the old elements hollow, so the list is overwritten right after.
        for (size_t i = 0; i < list.size(); ++i)
            if (!dropped.count(i)) kept.push_back(std::move(list[i]));
        list = std::move(kept);
    }
}

bool HasProblemAt(const std::vector<JsonProblem>& problems, const char* member) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const JsonProblem& p) { return !p.path.empty() && p.path[0].member == member; });
}

std::string Describe(const Json& document, const std::vector<JsonProblem>& problems, const Shape& shape,
                     size_t most) {
    // Stays null when the document has no usable list; each problem then falls back to its own
    // text, without an id.
    const Json* list = nullptr;
    if (shape.listMember)
        if (auto it = document.find(shape.listMember); it != document.end() && it->is_array()) list = &*it;
    std::string out;
    for (size_t i = 0; i < problems.size() && i < most; ++i) {
        if (i > 0) out += "; ";
        const JsonPath& path = problems[i].path;
        if (list && path.size() >= 2 && path[0].member == shape.listMember && path[1].index < list->size()) {
            // "allGameLevels[4] (id 7)" then the rest of the path.
            std::string text = JsonPathText({path[0], path[1]});
            const Json& entry = (*list)[path[1].index];
            if (entry.is_object())
                if (auto id = entry.find("id"); id != entry.end() && id->is_number_integer())
                    text += " (id " + id->dump() + ")";
            if (path.size() > 2) text += "." + JsonPathText(JsonPath(path.begin() + 2, path.end()));
            out += text + " " + problems[i].what;
        } else {
            out += problems[i].Text();
        }
    }
    // With 11 problems and a limit of 8, the line ends in "; and 3 more".
    if (problems.size() > most) out += "; and " + std::to_string(problems.size() - most) + " more";
    return out;
}

}  // namespace hb::SaveFileRepair
