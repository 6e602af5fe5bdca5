#include "engine/sdl/SystemFonts.h"

#include <fontconfig/fontconfig.h>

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
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace hb::SystemFonts {

namespace {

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

std::string Find(bool bold) {
    if (!FcInit()) return {};
    for (const char* pattern : {"JetBrains Mono:lang=ru", "DejaVu Sans Mono:lang=ru", "monospace:lang=ru"}) {
        std::string file = Match(pattern, bold);
        if (!file.empty()) return file;
    }
    return {};
}

}  // namespace hb::SystemFonts
