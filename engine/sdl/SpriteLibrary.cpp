/*
 * Turns a sprite id into SVG text, pixels or a size. Ids that match a fixed recipe name are
 * generated in code; other ids are read from the assets folder once and remembered, misses
 * included. Rasterize passes SVG text through the optional picture cache and then SDL_image, while
 * the two raster recipes write their pixels directly. The const lookups fill mutable maps without
 * a lock, so calls on one library must not overlap.
 */
#include "engine/sdl/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/sdl/PictureCache.h"

namespace hb {

namespace {

// Cut-corner frame: the terminal panel of every HUD block and dialog.
std::string PanelSvg(int w, int h, const char* fill, const char* fillOpacity, const char* stroke, int strokeW,
                     int cut) {
    // The cut takes at most a third of either side, so some straight edge remains between the
    // corners: a panel 30 wide and 60 high asked for a cut of 22 gets 10.
    const int c = std::min({cut, w / 3, h / 3});
    // SVG centres a stroke on its outline, so the shape is inset by half the stroke; otherwise the
    // outer half would be clipped at the picture's edge.
    const float s = static_cast<float>(strokeW) * 0.5f;
    const float wf = static_cast<float>(w), hf = static_cast<float>(h), cf = static_cast<float>(c);
    const float sw = static_cast<float>(strokeW);
    char buf[1400];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>"
                  "<polygon points='%g,%g %g,%g %g,%g %g,%g %g,%g %g,%g' fill='%s' fill-opacity='%s' "
                  "stroke='%s' stroke-width='%d' stroke-linejoin='miter'/>"
                  "<polyline points='%g,%g %g,%g' stroke='%s' stroke-width='%d' stroke-opacity='0.9'/>"
                  "<polyline points='%g,%g %g,%g' stroke='%s' stroke-width='%d' stroke-opacity='0.9'/>"
                  "</svg>",
                  w, h, w, h,
                  // outline: top-left and bottom-right corners cut
                  cf + s, s, wf - s, s, wf - s, hf - cf - s, wf - cf - s, hf - s, s, hf - s, s, cf + s, fill,
                  fillOpacity, stroke, strokeW,
                  // accent ticks along the top-left cut and the bottom-right cut
                  s + 2.0f * sw, cf + 2.0f * sw + s, cf + 2.0f * sw + s, s + 2.0f * sw, stroke, strokeW,
                  wf - s - 2.0f * sw, hf - cf - 2.0f * sw - s, wf - cf - 2.0f * sw - s, hf - s - 2.0f * sw,
                  stroke, strokeW);
    return buf;
}

// The network's backdrop: a faint pointy-top hex lattice over a deep blue wash.
std::string HexGridSvg(int w, int h) {
    std::string out;
    out.reserve(size_t{64} * 1024);
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>"
                  "<defs><radialGradient id='b' cx='50%%' cy='45%%' r='75%%'>"
                  "<stop offset='0%%' stop-color='#0c1628'/><stop offset='100%%' stop-color='#04060b'/>"
                  "</radialGradient></defs><rect width='%d' height='%d' fill='url(#b)'/>",
                  w, h, w, h, w, h);
    out += buf;
    // The radius is a sixteenth of the shorter side but at least 18: 1280 x 720 gives 45, 256 x
    // 256 gives 18 instead of 16.
    const float r = std::max(18.0f, static_cast<float>(std::min(w, h)) / 16.0f);
    // A pointy-top hexagon is the square root of 3 times its radius wide, and its rows lie 1.5
    // radii apart. With odd rows shifted by half a width, neighbours share their edges without
    // gaps.
    const float dx = r * 1.7320508f;
    const float dy = r * 1.5f;
    out += "<g fill='none' stroke='#12263d' stroke-width='1.5'>";
    int row = 0;
    // Rows and columns start before the picture and run past its far side, so the lattice has no
    // bare margin.
    for (float y = -r; y < static_cast<float>(h) + r; y += dy, ++row) {
        const float off = (row % 2) ? dx * 0.5f : 0.0f;
        for (float x = -dx + off; x < static_cast<float>(w) + dx; x += dx) {
            std::snprintf(buf, sizeof buf,
                          "<polygon points='%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f'/>",
                          x, y - r, x + dx * 0.5f, y - r * 0.5f, x + dx * 0.5f, y + r * 0.5f, x, y + r,
                          x - dx * 0.5f, y + r * 0.5f, x - dx * 0.5f, y - r * 0.5f);
            out += buf;
        }
    }
    out += "</g></svg>";
    return out;
}

// The gradient stays white and only its opacity rises, from 0 at the centre through 0.08 at 55% to
// 0.85 at the full radius. Doubled percent signs are needed because the text is a printf format.
std::string VignetteSvg(int w, int h) {
    char buf[600];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>"
                  "<defs><radialGradient id='v' cx='50%%' cy='50%%' r='72%%'>"
                  "<stop offset='0%%' stop-color='#ffffff' stop-opacity='0'/>"
                  "<stop offset='55%%' stop-color='#ffffff' stop-opacity='0.08'/>"
                  "<stop offset='100%%' stop-color='#ffffff' stop-opacity='0.85'/>"
                  "</radialGradient></defs><rect width='%d' height='%d' fill='url(#v)'/></svg>",
                  w, h, w, h, w, h);
    return buf;
}

std::string WhiteSvg(int w, int h) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>"
                  "<rect width='%d' height='%d' fill='#ffffff'/></svg>",
                  w, h, w, h, w, h);
    return buf;
}

// None means the id names a file. The other names are reserved: SvgSource answers them before it
// looks at files, so an SVG file of the same name is not read.
enum class Recipe { None, Panel, PanelAlert, Button, HexGrid, Vignette, White, Scanlines, Displacement };

Recipe RecipeOf(std::string_view id) {
    if (id == "panel") return Recipe::Panel;
    if (id == "panel_alert") return Recipe::PanelAlert;
    if (id == "button") return Recipe::Button;
    if (id == "hexgrid") return Recipe::HexGrid;
    if (id == "vignette") return Recipe::Vignette;
    if (id == "white") return Recipe::White;
    if (id == "scanlines") return Recipe::Scanlines;
    if (id == "displacement") return Recipe::Displacement;
    return Recipe::None;
}

// Raster recipes (no vector art): CRT scanlines and the glitch's displacement map,
// whose rows hold a value in red that the glitch pass reads per band.
SDL_Surface* RasterRecipe(Recipe recipe, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels, not
    // by the width.
    const int pitch = s->pitch / 4;
    if (recipe == Recipe::Scanlines) {
        for (int y = 0; y < h; ++y) {
            // Every third row is black at alpha 40 of 255; the rows between are fully transparent.
            const uint32_t a = (y % 3 == 0) ? 40u : 0u;
            for (int x = 0; x < w; ++x) px[y * pitch + x] = (a << 24);
        }
    } else {
        // A fixed hash, so every run and every test sees the same map.
        uint32_t state = 0x9E3779B9u;
        uint32_t value = 128;
        for (int y = 0; y < h; ++y) {
            // Each band of four rows shares one xorshift value, so rows 0 to 3 match and row 4
            // draws the next. The starting state must not be zero, or every value would be zero.
            if (y % 4 == 0) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                value = state & 0xFFu;
            }
            // Only red varies; green and blue stay at 128 and alpha is opaque.
            for (int x = 0; x < w; ++x) px[y * pitch + x] = 0xFF000000u | (value << 16) | (128u << 8) | 128u;
        }
    }
    return s;
}

// Both sizes must stand in the opening svg tag; a viewBox alone gives nullopt. The space required
// before each name keeps stroke-width from being taken for width, and a unit is dropped, so 64px
// reads as 64.
std::optional<Vec2> SvgSizeOf(const std::string& text) {
    static const std::regex wRe(R"(<svg[^>]*\swidth\s*=\s*["']([0-9.]+))");
    static const std::regex hRe(R"(<svg[^>]*\sheight\s*=\s*["']([0-9.]+))");
    std::smatch m1, m2;
    if (std::regex_search(text, m1, wRe) && std::regex_search(text, m2, hRe))
        return Vec2{std::stof(m1[1].str()), std::stof(m2[1].str())};
    return std::nullopt;
}

}  // namespace

// A non-empty environment variable wins without a check that the folder exists. The directory test
// uses an error code, so a failing lookup falls through to the relative path instead of throwing.
std::filesystem::path SpriteLibrary::DefaultAssetsPath() {
    if (const char* env = std::getenv("HEXBREACH_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    auto beside = Files::ResourcePath().parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    return "assets";
}

// A missing catalogue is accepted silently and a malformed one is logged; either way the library
// works, with world sizes taken from the pictures. A parse failure becomes a null document, which
// fails the object test below.
SpriteLibrary::SpriteLibrary(std::filesystem::path assetsDir) : dir_(std::move(assetsDir)) {
    auto text = Files::ReadText(dir_ / "sprites" / "catalog.json");
    if (!text) return;
    const Json doc = ParseJson(*text).value_or(Json());
    if (!doc.is_object() || !doc.contains("worldUnits") || !doc["worldUnits"].is_object()) {
        Log::Error("sprites/catalog.json: not a sprite catalogue");
        return;
    }
    for (const auto& [key, value] : doc["worldUnits"].items()) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            continue;
        const Vec2 size{value[0].get<float>(), value[1].get<float>()};
        // A key ending in a star is kept as a prefix: node_* stores node_. A lone star stores an
        // empty prefix, which matches every id and sorts last.
        if (!key.empty() && key.back() == '*')
            worldPrefixes_.emplace_back(key.substr(0, key.size() - 1), size);
        else
            worldUnits_[key] = size;
    }
    // WorldUnits takes the first prefix that fits, so a longer, more specific one must come before
    // a shorter one.
    std::sort(worldPrefixes_.begin(), worldPrefixes_.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

SpriteLibrary::~SpriteLibrary() = default;

// Replaces any earlier cache; a null pointer turns caching off, since Rasterize tests it before
// use.
void SpriteLibrary::KeepPicturesIn(std::unique_ptr<PictureCache> cache) {
    cache_ = std::move(cache);
}

// An exact id beats any prefix. Without either, a 128 x 64 picture measures 1.28 x 0.64 units, and
// one of unknown size measures 0 x 0.
Vec2 SpriteLibrary::WorldUnits(std::string_view id) const {
    if (auto it = worldUnits_.find(id); it != worldUnits_.end()) return it->second;
    for (const auto& [prefix, size] : worldPrefixes_)
        if (id.substr(0, prefix.size()) == prefix) return size;
    return NaturalSize(id) * 0.01f;
}

// A failed read is stored as an empty optional, so a missing file is tried once and later changes
// on disk are not seen. The returned pointer stays valid for the library's life, because map nodes
// do not move and nothing erases them.
const std::string* SpriteLibrary::FileText(std::string_view id) const {
    auto it = files_.find(id);
    if (it == files_.end()) {
        std::optional<std::string> text;
        // Ids are plain names: a path separator or ".." never reaches the file system.
        const bool plain = !id.empty() && id.find('/') == std::string_view::npos &&
                           id.find('\\') == std::string_view::npos && id.find("..") == std::string_view::npos;
        if (plain) text = Files::ReadText(dir_ / "sprites" / (std::string(id) + ".svg"));
        it = files_.emplace(std::string(id), std::move(text)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool SpriteLibrary::IsProcedural(std::string_view id) const {
    return RecipeOf(id) != Recipe::None;
}

// Recipes have no size of their own and report a nominal 256 square. For files, a failure is
// remembered too, as 0 x 0.
Vec2 SpriteLibrary::NaturalSize(std::string_view id) const {
    if (IsProcedural(id)) return {256.0f, 256.0f};
    if (auto known = naturalSizes_.find(id); known != naturalSizes_.end()) return known->second;
    Vec2 natural{};
    if (const std::string* text = FileText(id))
        if (auto size = SvgSizeOf(*text)) natural = *size;
    naturalSizes_.emplace(std::string(id), natural);
    return natural;
}

// The size shapes recipes only; a file's text is returned unchanged and scaled later by the
// rasteriser.
std::optional<std::string> SpriteLibrary::SvgSource(std::string_view id, int w, int h) const {
    switch (RecipeOf(id)) {
        case Recipe::Panel:
            return PanelSvg(w, h, "#08111e", "0.9", "#22e6ff", 3, 22);
        case Recipe::PanelAlert:
            return PanelSvg(w, h, "#1c0610", "0.9", "#ff3b5c", 3, 22);
        case Recipe::Button:
            return PanelSvg(w, h, "#0c2233", "0.95", "#22e6ff", 4, 16);
        case Recipe::HexGrid:
            return HexGridSvg(w, h);
        case Recipe::Vignette:
            return VignetteSvg(w, h);
        case Recipe::White:
            return WhiteSvg(w, h);
        case Recipe::Scanlines:
        case Recipe::Displacement:
            return std::nullopt;
        case Recipe::None:
            break;
    }
    if (const std::string* text = FileText(id)) return *text;
    return std::nullopt;
}

SDL_Surface* SpriteLibrary::Rasterize(std::string_view id, int w, int h) {
    // Sizes are raised to at least 1 before anything is drawn, so the cache and the rasteriser are
    // asked for the same size.
    w = std::max(1, w);
    h = std::max(1, h);
    const Recipe recipe = RecipeOf(id);
    if (recipe == Recipe::Scanlines || recipe == Recipe::Displacement) return RasterRecipe(recipe, w, h);
    auto svg = SvgSource(id, w, h);
    if (!svg) {
        // The insertion succeeds only the first time, so a picture asked for in every frame logs a
        // single error.
        if (reported_.emplace(std::string(id)).second) Log::Error("sprite not found: " + std::string(id));
        return nullptr;
    }
    // The cache is asked with the SVG text, not the id, so an edited picture is looked up under
    // its new text.
    if (cache_)
        if (SDL_Surface* kept = cache_->Load(*svg, w, h)) return kept;
    // The stream reads the string's memory without copying it, so svg must live until the stream
    // is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);  // IMG_LoadSizedSVG_RW leaves it open
    if (!raw) {
        if (reported_.emplace(std::string(id)).second)
            Log::Error("sprite " + std::string(id) + " does not draw: " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    // A picture that came out at another size is still returned but not stored, because it would
    // not match the size it is filed under.
    if (cache_ && out && out->w == w && out->h == h) cache_->Store(*svg, *out);
    return out;
}

}  // namespace hb
