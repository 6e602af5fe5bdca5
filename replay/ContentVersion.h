#pragma once
// ContentVersion: the digest that names a version of the content a level reads, so that
// a run is only ever played again on the content it was played on.
//
// It is the SHA-256 of, in this order, each file's name, a zero byte, its length in
// decimal, a zero byte and its bytes, for the files of ContentVersion::kFiles.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

namespace ContentVersion {

/// The content files whose records decide a level: the levels and survival blueprints,
/// the node kinds, the upgrades and survival abilities, and the roles (tutorial levels,
/// the ability buttons' upgrades, the shield's charges).
inline constexpr std::array<std::string_view, 6> kFiles = {
    "levels.json",    "survival_levels.json",    "nodes.json",
    "abilities.json", "survival_abilities.json", "roles.json"};

/// The digest of the content folder `dir`, or nullopt (and `error`) when a file cannot be read.
std::optional<std::string> Digest(const std::filesystem::path& dir, std::string& error);

}  // namespace ContentVersion

}  // namespace hb
