#pragma once
// FontLibrary: the game's one typeface, a monospace font with Cyrillic, opened at any
// pixel size. The font file is the device's (SystemFonts: fontconfig's pick on the
// desktop, the preloaded file in the browser), unless a file was set with SetOverride
// (the --font option) or HEXBREACH_FONT names one.
//
// Engine-internal: only engine/sdl uses it. Needs TTF_Init to have run.

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace hb {

class FontLibrary {
public:
    /// A font file to use instead of the device's font; empty restores the lookup.
    static void SetOverride(std::string path);
    /// The file the next FontLibrary opens: the override, HEXBREACH_FONT, or the device's
    /// monospace font with Cyrillic (SystemFonts). Empty when nothing was found.
    static std::string FindFontFile(bool bold);

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Whether a font file was found and opens.
    bool Ok() const { return !regularPath_.empty(); }
    /// The font at `pixelSize` (clamped to 6..400), opened on first use and kept.
    TTF_Font* Get(int pixelSize, bool bold);

private:
    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

}  // namespace hb
