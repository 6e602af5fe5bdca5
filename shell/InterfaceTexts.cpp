#include "shell/InterfaceTexts.h"

#include <set>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "persistence/TextLocalizationSO.h"

namespace hb::InterfaceTexts {

const TextLocalizationSO* Find(std::string_view key) {
    const ContentDatabase* content = ContentDatabase::Get();
    const TextLocalizationSO* text = content ? content->FindText(key) : nullptr;
    if (!text) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(key)).second)
            Log::Error("interface text \"" + std::string(key) + "\" is not in the content");
    }
    return text;
}

bool Russian() { return GameManager::instance && GameManager::instance->ShouldShowRussianTexts(); }

std::string Say(std::string_view key) {
    const TextLocalizationSO* text = Find(key);
    if (!text) return std::string(key);
    return Russian() ? text->contentRu : text->content;
}

}  // namespace hb::InterfaceTexts
