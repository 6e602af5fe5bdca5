#pragma once
// Interface texts of the survival screens, in the player's language: the content's text
// under a key, or the given fallback when the content lacks it.

#include <string>

namespace hb {

/// The text under `key` (content/texts.json) in the player's language.
std::string SurvivalText(const char* key, const char* english, const char* russian);
bool SurvivalShowsRussian();

}  // namespace hb
