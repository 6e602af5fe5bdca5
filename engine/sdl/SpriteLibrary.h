#pragma once
// SpriteLibrary: the game's pictures by sprite id. An id names either an SVG file of
// assets/sprites (node_core names assets/sprites/node_core.svg) or a procedural recipe
// drawn for the exact size asked (panels and buttons whose cut corners must not stretch,
// the background grid, the glitch displacement map). Nothing is downloaded: every
// picture is vector art in the repository or code here.
//
// Engine-internal: only engine/sdl uses it. SDL types appear as forward declarations.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

struct SDL_Surface;

namespace hb {

class PictureCache;

class SpriteLibrary {
public:
    /// HEXBREACH_ASSETS_DIR, else the assets/ folder beside the resource folder, else ./assets.
    static std::filesystem::path DefaultAssetsPath();

    explicit SpriteLibrary(std::filesystem::path assetsDir = DefaultAssetsPath());
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// Large vector pictures are kept in `cache` between runs and read back from it in
    /// place of rasterising (the same pixels). Without a cache every picture is rasterised.
    void KeepPicturesIn(std::unique_ptr<PictureCache> cache);

    /// Recipes are drawn at the exact size asked; SVG files keep their own aspect.
    bool IsProcedural(std::string_view id) const;
    /// The picture's own size in pixels (the SVG's width and height); 0 x 0 when unknown.
    Vec2 NaturalSize(std::string_view id) const;
    /// The SVG text behind `id` (a file, or a recipe drawn at `w` x `h`); nullopt when
    /// `id` is unknown or the recipe is not vector art.
    std::optional<std::string> SvgSource(std::string_view id, int w, int h) const;
    /// A new ARGB8888 surface of `w` x `h` pixels (the caller frees it), or nullptr for an
    /// unknown id (logged once per id).
    SDL_Surface* Rasterize(std::string_view id, int w, int h);

    /// The size a sprite is drawn at on a world object without a UiRect, in the object's
    /// local units: the catalogue's entry (sprites/catalog.json, "worldUnits"), else the
    /// picture's own size at 100 pixels per unit.
    Vec2 WorldUnits(std::string_view id) const;

private:
    const std::string* FileText(std::string_view id) const;

    std::filesystem::path dir_;
    std::unique_ptr<PictureCache> cache_;
    mutable std::map<std::string, std::optional<std::string>, std::less<>> files_;
    // Read from the SVG once per id: every frame asks it for the pictures it draws.
    mutable std::map<std::string, Vec2, std::less<>> naturalSizes_;
    std::set<std::string, std::less<>> reported_;
    std::map<std::string, Vec2, std::less<>> worldUnits_;      // exact ids
    std::vector<std::pair<std::string, Vec2>> worldPrefixes_;  // "prefix*" entries, longest first
};

}  // namespace hb
