#pragma once
// The checks that authored content must pass beyond being readable: what the game
// relies on (fixed ids, messages in every dialog, both languages) and that the
// default save files describe the state a story restart leaves.

#include <filesystem>

#include "persistence/ContentError.h"

namespace hb {

class ContentDatabase;

class ContentValidator {
public:
    /// Fixed level ids 0, 1, 2, 3, 10, 20 and ability ids 0, 3, 200; acts 1 to 3; every
    /// dialog has messages; every text the player sees in both languages (titles,
    /// descriptions, messages, e-mail subjects, interface texts); every abilityImage an
    /// SVG of the sprite folder (assets/sprites beside the content, or
    /// HEXBREACH_ASSETS_DIR); node counts that fit the grid; every node kind present.
    static ContentErrors ValidateRecords(const ContentDatabase& database);
    /// The four default save files under `contentDir`/defaults agree with the reset
    /// state of the records: one entry per level, dialog and ability, the reset flags
    /// (abilities 0 and 200 owned, 3 purchasable), the player record of a new story.
    static ContentErrors ValidateDefaults(const ContentDatabase& database,
                                          const std::filesystem::path& contentDir);
    /// Load + ValidateRecords + ValidateDefaults: everything `hexbreach-tool validate` reports.
    static ContentErrors ValidateFolder(const std::filesystem::path& contentDir);
};

}  // namespace hb
