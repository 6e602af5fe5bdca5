#pragma once
// DrawList: one frame for the SDL back end as a list of commands, back to front. The
// scene traversal builds it; SceneDrawer::Submit issues it. Nothing in it points into the
// world: it holds textures of the drawer's cache, colours and pixel places, so a list
// may be kept and issued again (the frame benchmark does) while the cache keeps the
// textures (entries used in a frame live for seconds after it).
//
// Two lists are equal when issuing them gives the same picture: the same size and clear
// colour, the same copies of the same textures in the same order, with the same colours
// and places, and the same effect passes with the same parameters. Textures are compared
// by identity; `textureEpoch` (the cache's count of destroyed textures) tells a texture
// made anew at a freed address from the old one.
//
// Engine-internal: only engine/sdl and the frame benchmark use it. Free of SDL headers;
// DrawList.cpp checks that the plain records below have SDL's layouts.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Material.h"

struct SDL_Texture;

namespace hb {

/// 8-bit colour channels (SDL_Color's layout).
struct DrawColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(DrawColor, DrawColor) = default;
};

/// A textured vertex in pixels (SDL_Vertex's layout).
struct DrawVertex {
    Vec2 position;
    DrawColor color;
    Vec2 uv;
    friend constexpr bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

/// Whole pixels (SDL_Rect's layout).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

/// Pixels with fractions (SDL_FRect's layout).
struct FloatRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    friend constexpr bool operator==(FloatRect, FloatRect) = default;
};

struct DrawCommand {
    enum class Kind : uint8_t {
        Copy,      ///< `texture` tinted by `color`, texels `src` onto pixels `dst`
        Geometry,  ///< `texture` on triangles: vertices [first, first + count), indices [firstIndex, +
                   ///< indexCount)
        Glitch,    ///< the camera filter over everything drawn so far, through glitches[first]
        Distort,   ///< what lies under `src` shifted sideways in bands by `offset` x its width
    };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    DrawColor color;
    PixelRect src;
    FloatRect dst;
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    float offset = 0.0f;
    friend constexpr bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

struct DrawList {
    int width = 0;
    int height = 0;
    DrawColor clear;
    uint64_t textureEpoch = 0;
    /// The board: commands [0, boardEnd) (the backdrops and the world but its live parts,
    /// and what lies over neither, see SettleLive). The drawer keeps its picture and draws
    /// it again only when it changes. 0: no board.
    size_t boardEnd = 0;
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<Material> glitches;  ///< the glitch materials as they were when the list was built

    /// Empties the list for a new frame of `w` x `h` pixels (keeps the memory).
    void Begin(int w, int h, DrawColor clearColour);
    void Copy(SDL_Texture* texture, DrawColor color, PixelRect src, FloatRect dst);
    void Geometry(SDL_Texture* texture, const DrawVertex* v, size_t vertexCount, const int* idx,
                  size_t indexCount);
    void Glitch(const Material& material);
    void Distort(PixelRect area, float offset);

    /// Ends the board at the commands so far.
    void EndBoard();
    /// The live parts are commands [boardEnd, liveEnd). When none of the commands after
    /// them overlaps them (by a pixel's margin) or reads the picture back, those commands
    /// join the board and go before the live parts: the picture is the same, as the two
    /// do not touch, and a frame in which only the live parts change draws only them.
    void SettleLive(size_t liveEnd);
    /// Whether the boards of the two lists give the same picture (see the equality below).
    static bool SameBoard(const DrawList& a, const DrawList& b);

    /// Whether a pass reads the picture back, so the frame must be drawn into a target.
    bool NeedsTarget() const;
    /// Texture copies (Copy and Geometry commands).
    size_t CopyCount() const;

    friend bool operator==(const DrawList& a, const DrawList& b);
};

}  // namespace hb
