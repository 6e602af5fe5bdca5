#pragma once
// The interface texts of content/texts.json, as the shell's screens look them up.

#include <string>
#include <string_view>

namespace hb {

struct TextLocalizationSO;

namespace InterfaceTexts {

/// The text pair under `key` in the installed content, or nullptr (logged once per key)
/// when the content has none or no content is installed.
const TextLocalizationSO* Find(std::string_view key);

/// The text under `key` in the player's language (GameManager::ShouldShowRussianTexts);
/// the key itself when the content lacks it, so that a missing text shows where it is.
std::string Say(std::string_view key);

/// Whether the player reads Russian (false before the game state exists).
bool Russian();

}  // namespace InterfaceTexts
}  // namespace hb
