#pragma once
// Interface texts of the upgrade screens and the ability buttons: content/texts.json by
// key, in the player's language, with the English and Russian fallbacks the caller gives
// when the content has no such key.

#include <string>
#include <string_view>

namespace hb {

std::string InterfaceText(std::string_view key, std::string_view english, std::string_view russian);

/// `text` with its first `placeholder` (such as "{act}") replaced by `value`.
std::string FillPlaceholder(std::string text, std::string_view placeholder, std::string_view value);

/// The player reads Russian (GameManager's language).
bool ShowsRussianTexts();

}  // namespace hb
