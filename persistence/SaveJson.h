#pragma once
// Reading a save file's list record. On top of the tolerant record reading of
// engine/base/Json.h, entries of the list that are not objects or carry no integer "id"
// are dropped: a stray value must not turn into an entry for id 0 and overwrite
// the state of the first level, dialog or upgrade.

#include <optional>
#include <string_view>

#include "engine/base/Json.h"

namespace hb {

/// Drops the entries of `document[listMember]` that are not objects with an integer "id".
inline void DropEntriesWithoutId(Json& document, const char* listMember) {
    auto it = document.find(listMember);
    if (it == document.end() || !it->is_array()) return;
    Json kept = Json::array();
    for (auto& entry : *it) {
        if (!entry.is_object()) continue;
        auto id = entry.find("id");
        if (id == entry.end() || !id->is_number_integer()) continue;
        kept.push_back(std::move(entry));
    }
    *it = std::move(kept);
}

template <class T>
std::optional<T> ReadSaveListRecord(std::string_view text, const char* listMember) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    DropEntriesWithoutId(*parsed, listMember);
    T out{};
    from_json(*parsed, out);
    return out;
}

}  // namespace hb
