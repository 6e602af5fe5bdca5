/*
 * Locates the recipes file, reads each clip's duration into a map and answers lookups by name from
 * it. A missing or malformed file leaves the map empty, and Clip then still returns a named clip
 * of zero length.
 */
#include "shell/SoundClipCatalog.h"

#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace hb {

std::filesystem::path SoundClipCatalog::DefaultRecipesFile() {
    const std::filesystem::path relative = std::filesystem::path("sounds") / "clips.json";
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("HEXBREACH_ASSETS_DIR"); env && *env)
        return std::filesystem::path(env) / relative;
    // With an error code, a failed directory check reads as false and the search moves on instead
    // of throwing.
    std::error_code ec;
    const auto beside = Files::ResourcePath().parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside / relative;
    return std::filesystem::path("assets") / relative;
}

SoundClipCatalog SoundClipCatalog::Load(const std::filesystem::path& recipesFile) {
    SoundClipCatalog catalog;
    const std::optional<std::string> text = Files::ReadText(recipesFile);
    const std::optional<Json> doc = text ? ParseJson(*text) : std::nullopt;
    if (!text) {
        // A build or test without the assets folder: every clip is named, none has a length.
        Log::Info("no sound recipes at " + recipesFile.string());
        return catalog;
    }
    if (!doc || !doc->contains("clips") || !(*doc)["clips"].is_object()) {
        Log::Error("sound recipes unreadable: " + recipesFile.string());
        return catalog;
    }
    for (const auto& [name, clip] : (*doc)["clips"].items()) {
        // An entry that is not an object gets end(), the same result as a failed find, so one test
        // below covers both. Its name is still stored, with length 0, and Clip will not report it
        // as unknown.
        auto duration = clip.is_object() ? clip.find("duration") : clip.end();
        catalog.durations_[name] =
            duration != clip.end() && duration->is_number() ? duration->get<float>() : 0.0f;
    }
    return catalog;
}

AudioClip SoundClipCatalog::Clip(std::string_view name) const {
    auto it = durations_.find(name);
    if (it == durations_.end()) {
        // Silent for an empty catalogue, where each lookup would miss and log again.
        if (!durations_.empty()) Log::Error("no sound recipe named " + std::string(name));
        return AudioClip{std::string(name), 0.0f};
    }
    return AudioClip{it->first, it->second};
}

}  // namespace hb
