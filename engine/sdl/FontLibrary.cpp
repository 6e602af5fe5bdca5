/*
 * Finds the regular and bold font files once, at construction, and opens further sizes on demand.
 * An override wins over the environment variable, which wins over the system search, so
 * SetOverride must come before the constructor to take effect. Opened fonts stay in open_ until
 * the destructor closes them.
 */
#include "engine/sdl/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/sdl/SystemFonts.h"

namespace hb {

namespace {

std::string& Override() {
    static std::string path;
    return path;
}

}  // namespace

void FontLibrary::SetOverride(std::string path) {
    Override() = std::move(path);
}

std::string FontLibrary::FindFontFile(bool bold) {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("HEXBREACH_FONT"); env && *env) return env;
    return SystemFonts::Find(bold);
}

FontLibrary::FontLibrary() {
    regularPath_ = FindFontFile(false);
    boldPath_ = FindFontFile(true);
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) {
        Log::Error(
            "no monospace font with Cyrillic found (install fonts-jetbrains-mono or pass --font FILE)");
        return;
    }
    if (TTF_Font* probe = TTF_OpenFont(regularPath_.c_str(), 16)) {
        open_[{16, false}] = probe;
    } else {
        Log::Error("font " + regularPath_ + " does not open: " + TTF_GetError());
        regularPath_.clear();
        boldPath_.clear();
    }
}

FontLibrary::~FontLibrary() {
    // TTF_Quit may have run already, and closing a font after it is not allowed.
    if (!TTF_WasInit()) return;
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (!Ok()) return nullptr;
    // Clamped before the key is made, so sizes 2 and 6 share one entry.
    pixelSize = std::clamp(pixelSize, 6, 400);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_[key] = font;
    return font;
}

}  // namespace hb
