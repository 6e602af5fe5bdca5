#pragma once
// TextureCache: textures of sprites and texts for one SDL renderer, made on first use
// and dropped after a few seconds unused.
//
// Vector sprites are rasterised at the size they are drawn, rounded up to the next of a
// ladder of sizes (eight steps per doubling), so a zoom re-rasterises only now and then
// and pictures stay sharp at every scale. Recipes (panels, the backdrop) are drawn at the
// exact size. Texts are drawn white (with a dark outline when asked) and tinted when
// copied, so one texture serves every colour.
//
// Engine-internal: only engine/sdl uses it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace hb {

class FontLibrary;
class SpriteLibrary;

class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        uint64_t lastUsed = 0;
    };
    enum class Align { Left, Center, Right };

    TextureCache(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The sprite to draw at about `w` x `h` pixels; nullptr for an unknown id.
    const Entry* Sprite(std::string_view id, float w, float h);
    /// A plain white texture (plain boxes, tinted).
    const Entry* White();
    /// A text in the game font at `pixelSize`, broken to `wrapWidth` pixels (0: only at
    /// newlines). nullptr for an empty text or when no font is available.
    const Entry* Text(std::string_view text, int pixelSize, bool bold, int wrapWidth, Align align,
                      bool outline);

    /// Ends a frame: entries unused for `keepFrames` frames are destroyed.
    void EndFrame(uint64_t keepFrames = 240);
    /// Drops everything (the renderer is about to go, or its textures were lost).
    void Clear();
    /// Grows whenever textures are destroyed: a texture address seen before a change of
    /// epoch may name another picture after it.
    uint64_t Epoch() const { return epoch_; }

    SpriteLibrary& Sprites() { return sprites_lib_; }

    /// The ladder step at or above `pixels` (exposed for tests).
    static int LadderSize(float pixels);

private:
    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_lib_;
    FontLibrary& fonts_;
    uint64_t frame_ = 1;
    uint64_t epoch_ = 0;
    Entry white_;
    std::unordered_map<std::string, Entry> sprites_;
    std::unordered_map<std::string, Entry> texts_;
};

}  // namespace hb
