/*
 * Checks web addresses and hands them to the browser or a hook, keeps the quit flag and reads the
 * user's languages. LaunchUrl checks the address first, then asks the hook if one is set, and
 * calls StartBrowser only without a hook; OpenUrl looks once at the state it returns. The hook
 * sits behind a mutex and the quit flag is atomic.
 */
#include "engine/platform/Platform.h"

#include <atomic>
#include <cctype>
#include <mutex>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/PlatformServices.h"

namespace hb::Platform {

namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::function<bool(const std::string&)>& Hook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}
std::atomic<bool> g_quit{false};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

/// An address we are willing to give the browser: http(s), a host, nothing that a
/// launcher could read as an option or a second argument.
bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would fall under 0x20 and
    // be refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

std::shared_ptr<const UrlLaunch> LaunchUrl(std::string_view url) {
    auto launch = std::make_shared<UrlLaunch>();
    const std::string address(url);
    if (!IsWebAddress(url)) {
        Log::Error("OpenUrl: refusing to open \"" + address + "\" (only http and https addresses)");
        launch->state = UrlOpening::Failed;
        return launch;
    }
    {
        // The hook runs with the mutex held, so it must not call LaunchUrl or SetOpenUrlHook
        // itself.
        std::lock_guard lock(HookMutex());
        if (Hook()) {
            launch->state = Hook()(address) ? UrlOpening::Opened : UrlOpening::Failed;
            return launch;
        }
    }
    StartBrowser(address, launch);
    return launch;
}

bool OpenUrl(std::string_view url) {
    return LaunchUrl(url)->state != UrlOpening::Failed;
}

void SetOpenUrlHook(std::function<bool(const std::string&)> hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

void RequestQuit() {
    g_quit = true;
}
bool QuitRequested() {
    return g_quit;
}
void ClearQuitRequest() {
    g_quit = false;
}

std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> out;
    // Works without SDL_Init: SDL reads the desktop's locale settings directly.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // An entry with a null language ends the array. The country is dropped, so en_GB and en_US
    // give "en" twice.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code(l->language);
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(std::move(code));
    }
    SDL_free(locales);
    return out;
}

bool SystemLanguageIsRussian() {
    const auto languages = PreferredLanguages();
    return !languages.empty() && languages.front() == "ru";
}

}  // namespace hb::Platform
