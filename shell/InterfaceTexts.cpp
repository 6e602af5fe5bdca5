#include "shell/InterfaceTexts.h"

#include <set>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "persistence/TextLocalizationSO.h"

namespace hb::InterfaceTexts {

namespace {

/// Logs `line` the first time it comes; a screen built every frame logs a gap only once.
void LogOnce(const std::string& line) {
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(line).second) Log::Error(line);
}

/// Whether the Russian of a text can be shown; logs the gap once (named by the English,
/// which a screen's label and its localization controller both hold) when it is empty.
bool RussianShown(const std::string& english, const std::string& russian, bool wantRussian) {
    if (!wantRussian) return false;
    if (!russian.empty()) return true;
    LogOnce("the text \"" + english + "\" has no Russian; the English is shown");
    return false;
}

}  // namespace

const TextLocalizationSO* Find(std::string_view key) {
    const ContentDatabase* content = ContentDatabase::Get();
    const TextLocalizationSO* text = content ? content->FindText(key) : nullptr;
    if (!text) LogOnce("interface text \"" + std::string(key) + "\" is not in the content");
    return text;
}

bool Russian() {
    return GameManager::instance && GameManager::instance->ShouldShowRussianTexts();
}

std::string SayIn(std::string_view key, bool russian) {
    const TextLocalizationSO* text = Find(key);
    if (!text) return std::string(key);
    return RussianShown(text->content, text->contentRu, russian) ? text->contentRu : text->content;
}

std::string Say(std::string_view key) {
    return SayIn(key, Russian());
}

const std::string& Pick(const std::string& english, const std::string& russian) {
    return RussianShown(english, russian, Russian()) ? russian : english;
}

const std::string& Pick(const TextLocalizationSO& text) {
    return Pick(text.content, text.contentRu);
}

std::string Fill(std::string text, std::string_view placeholder, std::string_view value) {
    if (placeholder.empty()) return text;
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace hb::InterfaceTexts
