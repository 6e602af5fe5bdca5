/*
 * Picks one text by key and language, content database first and the caller's fallback second, and
 * fills placeholders in such texts.
 */
#include "abilities/InterfaceText.h"

#include "core/GameManager.h"
#include "persistence/ContentDatabase.h"
#include "persistence/TextLocalizationSO.h"

namespace hb {

bool ShowsRussianTexts() {
    // Without a GameManager the answer is English.
    return GameManager::instance && GameManager::instance->ShouldShowRussianTexts();
}

std::string InterfaceText(std::string_view key, std::string_view english, std::string_view russian) {
    const bool ru = ShowsRussianTexts();
    if (const ContentDatabase* content = ContentDatabase::Get())
        if (const TextLocalizationSO* text = content->FindText(key))
            return ru ? text->contentRu : text->content;
    return std::string(ru ? russian : english);
}

std::string FillPlaceholder(std::string text, std::string_view placeholder, std::string_view value) {
    // Only the first match is replaced: "{n} of {n}" with "3" gives "3 of {n}". A text without the
    // placeholder returns unchanged.
    if (const size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace hb
