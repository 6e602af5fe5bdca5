/*
 * Chooses the language through the game manager and looks the key up in the content database.
 * Without a manager the choice is English; without a database or an entry, the caller's fallback
 * is returned.
 */
#include "survival/SurvivalTexts.h"

#include "core/GameManager.h"
#include "persistence/ContentDatabase.h"
#include "persistence/TextLocalizationSO.h"

namespace hb {

bool SurvivalShowsRussian() { return GameManager::instance && GameManager::instance->ShouldShowRussianTexts(); }

std::string SurvivalText(const char* key, const char* english, const char* russian) {
    const bool ru = SurvivalShowsRussian();
    if (const ContentDatabase* content = ContentDatabase::Get())
        if (const TextLocalizationSO* text = content->FindText(key)) return ru ? text->contentRu : text->content;
    return ru ? russian : english;
}

}  // namespace hb
