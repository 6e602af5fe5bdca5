#include "engine/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define HB_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HB_LEAK_CHECKED 1
#endif
#endif

#ifdef HB_LEAK_CHECKED
// fontconfig loses a few hundred bytes while it parses its XML configuration in FcInit,
// once per process; nothing of ours holds them, so the leak checker is told to look away.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak checker looks up
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace hb {

namespace {

std::string& Override() {
    static std::string path;
    return path;
}

// fontconfig's best match for `pattern`, kept only when it covers Latin and Russian.
std::string Match(const char* pattern, bool bold) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return {};
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    std::string out;
    if (m) {
        FcChar8* file = nullptr;
        FcCharSet* chars = nullptr;
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(m, FC_SPACING, 0, &spacing);
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(m, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 'A') &&
            FcCharSetHasChar(chars, 0x0416 /* Ж */) && FcCharSetHasChar(chars, 0x044F /* я */) &&
            spacing >= FC_MONO)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    return out;
}

}  // namespace

void FontLibrary::SetOverride(std::string path) { Override() = std::move(path); }

std::string FontLibrary::FindFontFile(bool bold) {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("HEXBREACH_FONT"); env && *env) return env;
    if (!FcInit()) return {};
    for (const char* pattern : {"JetBrains Mono:lang=ru", "DejaVu Sans Mono:lang=ru", "monospace:lang=ru"}) {
        std::string file = Match(pattern, bold);
        if (!file.empty()) return file;
    }
    return {};
}

FontLibrary::FontLibrary() {
    regularPath_ = FindFontFile(false);
    boldPath_ = FindFontFile(true);
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) {
        Log::Error("no monospace font with Cyrillic found (install fonts-jetbrains-mono or pass --font FILE)");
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
    if (!TTF_WasInit()) return;
    for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (!Ok()) return nullptr;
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
