#pragma once
// The one way the game says a text: an interface text of content/texts.json by its key
// (shell/TextKeys.h names them), or a content record's own pair of fields (a level's
// title and titleRU), in the player's language (GameManager::ShouldShowRussianTexts).
// A text the content lacks is logged once and shown in English; a key the content lacks
// entirely is logged once and shown as itself, so that the gap shows where it is.

#include <string>
#include <string_view>

namespace hb {

struct TextLocalizationSO;

namespace InterfaceTexts {

/// The text pair under `key` in the installed content, or nullptr (logged once per key)
/// when the content has none or no content is installed.
const TextLocalizationSO* Find(std::string_view key);

/// The text under `key` in the player's language.
std::string Say(std::string_view key);

/// The text under `key` in Russian when `russian`, else in English, whatever the player
/// reads (a panel that holds both languages).
std::string SayIn(std::string_view key, bool russian);

/// A content record's text in the player's language: `russian` when the player reads
/// Russian and it is not empty (an empty one is logged once), else `english`.
const std::string& Pick(const std::string& english, const std::string& russian);

/// A text pair in the player's language, as Pick.
const std::string& Pick(const TextLocalizationSO& text);

/// `text` with every `placeholder` (such as "{act}") replaced by `value`.
std::string Fill(std::string text, std::string_view placeholder, std::string_view value);

/// Whether the player reads Russian (false before the game state exists).
bool Russian();

}  // namespace InterfaceTexts
}  // namespace hb
