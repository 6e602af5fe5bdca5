/*
 * Records a frame as commands plus shared vertex, index and material arrays, and compares such
 * records. After Begin, the drawing methods append; a command refers to array data by offset, so
 * commands can be reordered without moving that data. EndBoard marks the prefix that can be kept
 * as a picture, and SettleLive then lengthens it where the order does not matter. SameBoard
 * compares only that prefix, operator== the whole list.
 */
#include "engine/sdl/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace hb {

// Size and the offset of a late field are checked together, so a resized or added member stops the
// build instead of quietly breaking the match.
static_assert(sizeof(DrawColor) == sizeof(SDL_Color) && offsetof(DrawColor, a) == offsetof(SDL_Color, a));
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) &&
              offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color) &&
              offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(PixelRect) == sizeof(SDL_Rect) && offsetof(PixelRect, h) == offsetof(SDL_Rect, h));
static_assert(sizeof(FloatRect) == sizeof(SDL_FRect) && offsetof(FloatRect, h) == offsetof(SDL_FRect, h));

void DrawList::Begin(int w, int h, DrawColor clearColour) {
    width = w;
    height = h;
    clear = clearColour;
    // The epoch returns to 0 here, so a builder must set it after Begin, not before.
    textureEpoch = 0;
    boardEnd = 0;
    commands.clear();
    vertices.clear();
    indices.clear();
    glitches.clear();
}

void DrawList::Copy(SDL_Texture* texture, DrawColor color, PixelRect src, FloatRect dst) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.texture = texture;
    c.color = color;
    c.src = src;
    c.dst = dst;
    commands.push_back(c);
}

void DrawList::Geometry(SDL_Texture* texture, const DrawVertex* v, size_t vertexCount, const int* idx,
                        size_t indexCount) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.texture = texture;
    // Taken before the append, so it is where this command's vertices will start. The indices are
    // stored as passed, without adding this offset, which lets SameBoard match equal triangles at
    // different places in the arrays.
    c.first = static_cast<uint32_t>(vertices.size());
    c.count = static_cast<uint32_t>(vertexCount);
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.indexCount = static_cast<uint32_t>(indexCount);
    vertices.insert(vertices.end(), v, v + vertexCount);
    indices.insert(indices.end(), idx, idx + indexCount);
    commands.push_back(c);
}

void DrawList::Glitch(const Material& material) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Glitch;
    c.first = static_cast<uint32_t>(glitches.size());
    glitches.push_back(material);
    commands.push_back(c);
}

void DrawList::Distort(PixelRect area, float offset) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Distort;
    c.src = area;
    c.offset = offset;
    commands.push_back(c);
}

void DrawList::EndBoard() {
    boardEnd = commands.size();
}

namespace {

struct Box {
    float x0, y0, x1, y1;
    // Edges that just meet count as touching. With both boxes grown by a pixel, bare edges at 10
    // and 12 become 11 and 11, so a gap of 2 still touches.
    bool Touches(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// Where a copy may change pixels, a pixel wider on every side; nullopt for a pass.
std::optional<Box> Reach(const DrawList& list, const DrawCommand& c) {
    constexpr float kMargin = 1.0f;
    switch (c.kind) {
        case DrawCommand::Kind::Copy:
            // The min and max keep the box upright when a width or height is negative.
            return Box{std::min(c.dst.x, c.dst.x + c.dst.w) - kMargin,
                       std::min(c.dst.y, c.dst.y + c.dst.h) - kMargin,
                       std::max(c.dst.x, c.dst.x + c.dst.w) + kMargin,
                       std::max(c.dst.y, c.dst.y + c.dst.h) + kMargin};
        case DrawCommand::Kind::Geometry: {
            // Starts inside out, so the first vertex sets all four sides; with no vertices it
            // stays so and touches nothing.
            Box b{1e30f, 1e30f, -1e30f, -1e30f};
            for (uint32_t i = c.first; i < c.first + c.count; ++i) {
                const Vec2 p = list.vertices[i].position;
                b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
            }
            return Box{b.x0 - kMargin, b.y0 - kMargin, b.x1 + kMargin, b.y1 + kMargin};
        }
        case DrawCommand::Kind::Glitch:
        case DrawCommand::Kind::Distort:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void DrawList::SettleLive(size_t liveEnd) {
    if (boardEnd >= liveEnd || liveEnd >= commands.size()) return;
    std::vector<Box> live;
    for (size_t i = boardEnd; i < liveEnd; ++i) {
        const std::optional<Box> b = Reach(*this, commands[i]);
        // A pass depends on what was drawn before it, so one among the live parts or after them
        // leaves the list as it was.
        if (!b) return;
        live.push_back(*b);
    }
    for (size_t i = liveEnd; i < commands.size(); ++i) {
        const std::optional<Box> b = Reach(*this, commands[i]);
        if (!b) return;
        for (const Box& l : live)
            if (l.Touches(*b)) return;
    }
    // With boardEnd 3, liveEnd 5 and 9 commands, the rotation puts old 5 to 8 at 3 to 6 and the
    // live 3 and 4 at 7 and 8; boardEnd becomes 3 + 4 = 7. Order within each group is kept, as
    // commands of one group may overlap.
    const auto first = commands.begin() + static_cast<std::ptrdiff_t>(boardEnd);
    const auto middle = commands.begin() + static_cast<std::ptrdiff_t>(liveEnd);
    std::rotate(first, middle, commands.end());
    boardEnd += commands.size() - liveEnd;
}

bool DrawList::SameBoard(const DrawList& a, const DrawList& b) {
    if (a.width != b.width || a.height != b.height || a.clear != b.clear ||
        a.textureEpoch != b.textureEpoch || a.boardEnd != b.boardEnd || a.commands.size() < a.boardEnd ||
        b.commands.size() < b.boardEnd)
        return false;
    for (size_t i = 0; i < a.boardEnd; ++i) {
        const DrawCommand& x = a.commands[i];
        const DrawCommand& y = b.commands[i];
        // The counts are compared first, so std::equal, which is given no end for `b`, stays
        // within y's ranges.
        if (x.kind == DrawCommand::Kind::Geometry) {
            // The same triangles, wherever they sit in the two lists' arrays.
            if (x.kind != y.kind || x.texture != y.texture || x.count != y.count ||
                x.indexCount != y.indexCount ||
                !std::equal(a.vertices.begin() + x.first, a.vertices.begin() + x.first + x.count,
                            b.vertices.begin() + y.first) ||
                !std::equal(a.indices.begin() + x.firstIndex, a.indices.begin() + x.firstIndex + x.indexCount,
                            b.indices.begin() + y.firstIndex))
                return false;
        } else if (!(x == y)) {
            return false;
        }
    }
    return true;
}

bool DrawList::NeedsTarget() const {
    for (const DrawCommand& c : commands)
        if (c.kind == DrawCommand::Kind::Glitch || c.kind == DrawCommand::Kind::Distort) return true;
    return false;
}

size_t DrawList::CopyCount() const {
    size_t n = 0;
    for (const DrawCommand& c : commands)
        n += c.kind == DrawCommand::Kind::Copy || c.kind == DrawCommand::Kind::Geometry;
    return n;
}

namespace {

bool SameMaterial(const Material& a, const Material& b) {
    return a.Shader() == b.Shader() && a.Floats() == b.Floats() && a.Vectors() == b.Vectors() &&
           a.Textures() == b.Textures();
}

}  // namespace

bool operator==(const DrawList& a, const DrawList& b) {
    // Unlike SameBoard, this compares offsets too, so equal triangles stored at other offsets make
    // the lists differ. Equal glitch counts are settled here, which keeps the loop below in range.
    if (a.width != b.width || a.height != b.height || a.clear != b.clear ||
        a.textureEpoch != b.textureEpoch || a.boardEnd != b.boardEnd || a.commands != b.commands ||
        a.vertices != b.vertices || a.indices != b.indices || a.glitches.size() != b.glitches.size())
        return false;
    for (size_t i = 0; i < a.glitches.size(); ++i)
        if (!SameMaterial(a.glitches[i], b.glitches[i])) return false;
    return true;
}

}  // namespace hb
