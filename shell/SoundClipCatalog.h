#pragma once
// SoundClipCatalog: the game's clips by name with their lengths, read from the sound
// recipes (assets/sounds/clips.json, the file the audio back end synthesises from).
// The sound manager's template names its clips through it, so a source knows how long
// its clip sounds whichever back end plays it.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace hb {

class SoundClipCatalog {
public:
    /// HEXBREACH_ASSETS_DIR/sounds/clips.json, else assets/sounds/clips.json beside the
    /// resource folder, else ./assets/sounds/clips.json.
    static std::filesystem::path DefaultRecipesFile();

    /// A missing or unreadable file is logged and gives an empty catalogue.
    static SoundClipCatalog Load(const std::filesystem::path& recipesFile = DefaultRecipesFile());

    /// The clip of this name; a name the recipes lack is logged and still named (with no
    /// length, so it never keeps a source busy).
    AudioClip Clip(std::string_view name) const;

private:
    std::map<std::string, float, std::less<>> durations_;
};

}  // namespace hb
