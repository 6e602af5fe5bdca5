#include "engine/sdl/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace hb {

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
    textureEpoch = 0;
    boardEnd = 0;
    boardVertices = 0;
    boardIndices = 0;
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
    boardVertices = vertices.size();
    boardIndices = indices.size();
}

bool DrawList::SameBoard(const DrawList& a, const DrawList& b) {
    const auto prefix = [](const auto& x, const auto& y, size_t n) {
        return std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), y.begin());
    };
    return a.width == b.width && a.height == b.height && a.clear == b.clear &&
           a.textureEpoch == b.textureEpoch && a.boardEnd == b.boardEnd &&
           a.boardVertices == b.boardVertices && a.boardIndices == b.boardIndices &&
           prefix(a.commands, b.commands, a.boardEnd) && prefix(a.vertices, b.vertices, a.boardVertices) &&
           prefix(a.indices, b.indices, a.boardIndices);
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
    if (a.width != b.width || a.height != b.height || a.clear != b.clear ||
        a.textureEpoch != b.textureEpoch || a.boardEnd != b.boardEnd || a.commands != b.commands ||
        a.vertices != b.vertices || a.indices != b.indices || a.glitches.size() != b.glitches.size())
        return false;
    for (size_t i = 0; i < a.glitches.size(); ++i)
        if (!SameMaterial(a.glitches[i], b.glitches[i])) return false;
    return true;
}

}  // namespace hb
