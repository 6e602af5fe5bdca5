/*
 * Turns the JSON list of survival abilities into a checked, in-memory catalogue that can be
 * searched by id or copied into wire records. Loading reads the whole file and hands its text to
 * the parser, with the path as the name used in errors. Each record passes through the bounded
 * integer reader before it is stored, and one bad record rejects the entire list, so a caller gets
 * a complete catalogue or none.
 */
#include "server/AbilityCatalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/Json.h"

namespace hb {

namespace {

/// A required integer member within [min, max]; absent or wrong means the record is unusable.
bool ReadBounded(const Json& record, const char* key, long long min, long long max, bool required, int& out,
                 std::string& why) {
    auto it = record.find(key);
    // An absent optional member succeeds without touching `out`, so the caller's default of 0
    // stands.
    if (it == record.end()) {
        if (required) why = std::string("has no \"") + key + "\"";
        return !required;
    }
    if (!it->is_number_integer()) {
        why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    // Unsigned values are capped at 2^62 before the signed cast, since 18446744073709551615 would
    // otherwise turn into -1 and be reported wrongly or slip past a negative minimum.
    long long v = it->is_number_unsigned()
                      ? static_cast<long long>(std::min<uint64_t>(it->get<uint64_t>(), 1ull << 62))
                      : it->get<long long>();
    if (v < min || v > max) {
        why = std::string("\"") + key + "\" is outside " + std::to_string(min) + ".." + std::to_string(max);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<AbilityCatalogue> AbilityCatalogue::Load(const std::string& contentDir, std::string& error) {
    std::string path = contentDir + "/survival_abilities.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path, error);
}

std::optional<AbilityCatalogue> AbilityCatalogue::FromJson(std::string_view text, const std::string& source,
                                                           std::string& error) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    auto list = parsed->find("allAbilities");
    if (list == parsed->end() || !list->is_array()) {
        error = source + ": no \"allAbilities\" list";
        return std::nullopt;
    }
    AbilityCatalogue catalogue;
    std::set<int> seen;
    size_t index = 0;
    for (const Json& record : *list) {
        std::string why;
        CatalogueAbility a;
        // The checks stop at the first failure, so `why` describes that one: a price of 0 gives
        // "currencyCost" is outside 1..10000000. The object test comes first because the reader
        // looks members up by key.
        bool ok = record.is_object() && ReadBounded(record, "id", 0, 1'000'000, true, a.id, why) &&
                  ReadBounded(record, "currencyCost", 1, 10'000'000, true, a.currencyCost, why) &&
                  ReadBounded(record, "sizeBonus", 0, 50, false, a.sizeBonus, why) &&
                  ReadBounded(record, "maximumCurrencyTheftBonus", 0, 10'000'000, false,
                              a.maximumCurrencyTheftBonus, why);
        if (!record.is_object()) why = "is not an object";
        if (ok && !seen.insert(a.id).second) {
            ok = false;
            why = "repeats id " + std::to_string(a.id);
        }
        if (!ok) {
            // The index counts from 0, so a fault in the third record is reported as ability #2.
            error = source + ": ability #" + std::to_string(index) + " " + why;
            return std::nullopt;
        }
        // A missing or non-string title leaves it empty and does not reject the record.
        if (auto t = record.find("title"); t != record.end() && t->is_string())
            a.title = t->get<std::string>();
        catalogue.abilities_.push_back(std::move(a));
        ++index;
    }
    return catalogue;
}

// Scans in file order; loading refuses repeated ids, so the first match is the only one. The
// pointer refers into the catalogue's own storage and must not outlive it.
const CatalogueAbility* AbilityCatalogue::Find(int id) const {
    for (const auto& a : abilities_)
        if (a.id == id) return &a;
    return nullptr;
}

std::vector<SurvivalAbilityDTO> AbilityCatalogue::ToWire() const {
    std::vector<SurvivalAbilityDTO> out;
    out.reserve(abilities_.size());
    for (const auto& a : abilities_) out.push_back({a.id, a.currencyCost, 0});
    return out;
}

}  // namespace hb
