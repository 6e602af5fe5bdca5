/*
 * Turns a world into a draw list and issues that list to SDL, redrawing as little as it can. Build
 * fills one of two alternating lists; Submit asks PrepareBoard whether the leading commands, the
 * board, can come from a kept texture, then issues the rest over it. When the output still holds
 * the previous frame, only the area touched by this frame's or the last frame's overlay is
 * restored and redrawn. Frames with screen effects go through an effect target and are redrawn
 * whole.
 */
#include "engine/sdl/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/EffectTargets.h"
#include "engine/sdl/QuadPainter.h"
#include "engine/sdl/SceneTraversal.h"
#include "engine/sdl/TextureCache.h"

namespace hb {

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts)
    : renderer_(renderer),
      cache_(std::make_unique<TextureCache>(renderer, sprites, fonts)),
      effects_(std::make_unique<EffectTargets>(renderer, sprites)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SceneDrawer::~SceneDrawer() {
    // The board and the cached textures belong to the renderer, which therefore has to outlive
    // this object.
    if (board_) SDL_DestroyTexture(board_);
    cache_.reset();
    effects_.reset();
}

void SceneDrawer::Draw(World& world, int w, int h) {
    Build(world, w, h);
    Submit();
}

const DrawList& SceneDrawer::Build(World& world, int w, int h) {
    // Switches to the other list, so the previous frame's stays intact for PrepareBoard to
    // compare. A returned list is overwritten by the second Build after it.
    current_ ^= 1;
    ++built_;
    DrawList& list = lists_[current_];
    list.Begin(w, h, ToDrawColor(clearColor));
    SceneTraversal::Counts counts;
    SceneTraversal(list, *cache_, counts).Walk(world, w, h);
    stats_.images = counts.images;
    stats_.texts = counts.texts;
    stats_.culled = counts.culled;
    cache_->EndFrame();
    // After the sweep: a texture it destroyed may come back at the same address.
    list.textureEpoch = cache_->Epoch();
    return list;
}

bool SceneDrawer::PrepareBoard(const DrawList& list) {
    // noTargets_ is never cleared here: after one failure to make or select the board texture,
    // later frames are drawn directly.
    if (noTargets_ || list.boardEnd < kMinBoardCommands) return false;
    if (boardValid_ && DrawList::SameBoard(list, boardList_)) return true;
    // A board that changed since the frame before may be on the move (a drag, a zoom):
    // it is drawn with its frames until it holds still for one.
    const bool built = &list == &lists_[current_] && built_ >= 2;
    // If the board changes in frame 5, that frame is drawn directly, frame 6 matches it and fills
    // the texture, and frame 7 reuses it.
    if (!built || !DrawList::SameBoard(list, lists_[current_ ^ 1])) return false;
    int w = 0, h = 0;
    if (board_) SDL_QueryTexture(board_, nullptr, nullptr, &w, &h);
    if (!board_ || w != list.width || h != list.height) {
        if (board_) SDL_DestroyTexture(board_);
        board_ = nullptr;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0)
            board_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       list.width, list.height);
        if (!board_) {
            noTargets_ = true;
            return false;
        }
        // Copying the board must overwrite old pixels, as Submit uses it to erase the previous
        // overlay without a clear.
        SDL_SetTextureBlendMode(board_, SDL_BLENDMODE_NONE);
    }
    // The caller's target may be a texture rather than the window, so it is remembered and put
    // back after the board is drawn.
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, board_) != 0) {
        noTargets_ = true;
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, list.clear.r, list.clear.g, list.clear.b, 255);
    SDL_RenderClear(renderer_);
    Issue(list, 0, list.boardEnd, false);
    SDL_SetRenderTarget(renderer_, output);
    boardList_ = list;
    boardValid_ = true;
    ++stats_.boardsDrawn;
    return true;
}

namespace {

// The pixels the commands [first, end) may touch, a pixel's margin around (rounding), within
// the output; an empty rectangle when they touch none.
PixelRect Covered(const DrawList& list, size_t first, size_t end) {
    // Inverted bounds: the first point taken sets all four, and if none is taken they stay
    // inverted and the test below returns an empty rectangle.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto take = [&](float ax, float ay, float bx, float by) {
        x0 = std::min(x0, std::min(ax, bx));
        y0 = std::min(y0, std::min(ay, by));
        x1 = std::max(x1, std::max(ax, bx));
        y1 = std::max(y1, std::max(ay, by));
    };
    for (size_t i = first; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::Copy) {
            take(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h);
        } else if (c.kind == DrawCommand::Kind::Geometry) {
            for (uint32_t v = c.first; v < c.first + c.count; ++v) {
                const Vec2 p = list.vertices[v].position;
                take(p.x, p.y, p.x, p.y);
            }
        } else {  // a pass over what is drawn: everywhere
            take(0.0f, 0.0f, static_cast<float>(list.width), static_cast<float>(list.height));
        }
    }
    if (!(x0 <= x1 && y0 <= y1)) return {};
    // A copy from x = 10.4 to 20.2 gives 9 to 22: rounded outwards, then one pixel more on each
    // side, cut to the output.
    const int ax = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int ay = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int bx = std::min(list.width, static_cast<int>(std::ceil(x1)) + 1);
    const int by = std::min(list.height, static_cast<int>(std::ceil(y1)) + 1);
    if (ax >= bx || ay >= by) return {};
    return {ax, ay, bx - ax, by - ay};
}

PixelRect Union(PixelRect a, PixelRect b) {
    // An empty rectangle sits at 0, 0 and would otherwise stretch the result to the top left
    // corner.
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace

void SceneDrawer::Submit(const DrawList& list) {
    // Compared after PrepareBoard: a higher count means the board was just redrawn, so the output
    // still shows the old one and needs a full copy.
    const uint64_t boardsBefore = stats_.boardsDrawn;
    const bool kept = PrepareBoard(list);
    stats_.keptBoard = kept;
    // Read before the effects begin, so that End is given the target that was current on entry.
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    const bool target = list.NeedsTarget() && effects_->Begin(list.width, list.height);
    stats_.usedTarget = target;
    const PixelRect whole{0, 0, list.width, list.height};
    // Only the area over the board, when the output still shows this very board.
    const bool part = outputKept_ && outputValid_ && kept && !target && stats_.boardsDrawn == boardsBefore &&
                      shownW_ == list.width && shownH_ == list.height;
    const PixelRect over = kept && !target ? Covered(list, list.boardEnd, list.commands.size()) : whole;
    // Both overlays count: the last one has to be wiped with board pixels and the new one drawn. A
    // box moving from x 10-30 to 50-70 restores everything from 10 to 70, plus margins.
    stats_.area = part ? Union(over, over_) : whole;
    if (part) {
        const PixelRect& a = stats_.area;
        if (a.w > 0 && a.h > 0) {
            const SDL_Rect r{a.x, a.y, a.w, a.h};
            // Source and destination are the same rectangle because the board has the output's
            // size. The overlay commands need no clip, since Covered already encloses them.
            SDL_RenderCopy(renderer_, board_, &r, &r);
        }
    } else if (kept) {
        SDL_RenderCopy(renderer_, board_, nullptr, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, list.clear.r, list.clear.g, list.clear.b, 255);
        SDL_RenderClear(renderer_);
    }
    Issue(list, kept ? list.boardEnd : 0, list.commands.size(), target);
    if (target) effects_->End(output);
    // Only a kept board drawn without effects leaves an output that the next frame can patch;
    // over_ records what that frame must wipe.
    outputValid_ = kept && !target;
    over_ = over;
    shownW_ = list.width;
    shownH_ = list.height;
}

void SceneDrawer::Issue(const DrawList& list, size_t first, size_t end, bool effects) {
    for (size_t i = first; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        switch (c.kind) {
            case DrawCommand::Kind::Copy: {
                // Modulation stays on a texture between draws, and textures are shared by
                // commands, so each command sets its own.
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                const SDL_Rect src{c.src.x, c.src.y, c.src.w, c.src.h};
                const SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
                SDL_RenderCopyF(renderer_, c.texture, &src, &dst);
                break;
            }
            case DrawCommand::Kind::Geometry: {
                // The vertices carry the colour here; a tint left by an earlier copy would
                // multiply into it.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                // The vertex pointer starts at the command's first vertex, so its indices count
                // from there and not from the start of the list. Position, colour and uv are read
                // from one interleaved array, which requires the vertex colour to have SDL_Color's
                // byte layout.
                const DrawVertex* v = list.vertices.data() + c.first;
                constexpr int stride = static_cast<int>(sizeof(DrawVertex));
                SDL_RenderGeometryRaw(renderer_, c.texture, &v->position.x, stride,
                                      reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->uv.x, stride,
                                      static_cast<int>(c.count), list.indices.data() + c.firstIndex,
                                      static_cast<int>(c.indexCount), static_cast<int>(sizeof(int)));
                break;
            }
            case DrawCommand::Kind::Glitch:
                // Without an effect target there is no image to read back, so the pass is skipped
                // and the picture stays unfiltered.
                if (effects) effects_->Glitch(list.glitches[c.first]);
                break;
            case DrawCommand::Kind::Distort:
                if (effects) effects_->Distort(c.src, c.offset);
                break;
        }
    }
}

}  // namespace hb
