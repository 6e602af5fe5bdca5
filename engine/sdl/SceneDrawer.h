#pragma once
// SceneDrawer: draws the frames of a World with an SDL renderer. Shared by the window
// renderer and the offscreen one.
//
// A frame is built, then submitted. Build walks the world (SceneTraversal: what is drawn
// and in which order) into a DrawList; Submit issues a list to SDL: the clear, the
// texture copies, and the effect passes (EffectTargets) when the list has any. The
// drawer keeps the list of the frame before, so that a caller can tell an unchanged
// frame and leave the screen as it is (an idle menu need not be drawn again).
//
// The board (the backdrops and the world but its live parts, DrawList::boardEnd) is kept
// in a target texture: a frame whose board is the one kept starts with a copy of it and
// issues only what follows (the live parts, the passes, the interface). A board that
// changed is drawn into the target again once it has held still for a frame (the board
// of the list built before is the same); until then (a drag, a zoom, a node's shrinking
// cover) frames are drawn whole. Where the renderer
// has no targets (SDL_RENDERER_TARGETTEXTURE), every frame is drawn whole. The picture
// is the same either way: the board is drawn into the target as it would be on screen
// and copied over unblended.
//
// Where the output keeps its pixels from one frame to the next (SetOutputKept: a software
// window's surface), a frame drawn over the kept board that the frame before was drawn over
// too redraws only the area its parts after the board cover, now or in the frame before
// (Stats::area): the board's pixels there, copied one to one, then those parts, whole. The
// pixels are the ones a whole frame gives; the window then shows that area alone.
//
// Engine-internal: only engine/sdl uses it (and the benchmarks and tests of drawing).

#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/sdl/DrawList.h"

struct SDL_Renderer;

namespace hb {

class EffectTargets;
class FontLibrary;
class SpriteLibrary;
class TextureCache;
class World;

class SceneDrawer {
public:
    struct Stats {
        int images = 0;            ///< texture copies of images and slider art
        int texts = 0;             ///< text copies
        int culled = 0;            ///< elements left out because they miss the screen
        bool usedTarget = false;   ///< the last submitted frame went through the effect targets
        bool keptBoard = false;    ///< the last submitted frame started with the kept board
        uint64_t boardsDrawn = 0;  ///< boards drawn into the target (since the drawer was made)
        /// The part of the output the last submitted frame drew: all of it, unless the
        /// output is kept and only the parts over the board changed.
        PixelRect area;
    };

    SceneDrawer(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    /// Builds and submits one frame of `world` into the renderer's output (`w` x `h` pixels).
    void Draw(World& world, int w, int h);

    /// Builds the frame of `world` at `w` x `h` pixels without issuing anything: keeps every
    /// canvas's and the main camera's screen size current, fetches the textures it needs,
    /// and ends the texture cache's frame. The list of the frame before is kept.
    const DrawList& Build(World& world, int w, int h);
    /// Whether the list of the last Build equals the one before it: submitting it would
    /// draw the picture the screen already shows (when that one was submitted). False
    /// before the second Build. Costs one pass over the two lists.
    bool SameAsPrevious() const { return built_ >= 2 && lists_[current_] == lists_[current_ ^ 1]; }
    /// Issues the last built list (Clear, copies, passes) into the renderer's output.
    void Submit() { Submit(lists_[current_]); }
    /// Issues `list`, which this drawer built (its textures must still be in the cache:
    /// anything built within the last few seconds is).
    void Submit(const DrawList& list);
    /// The last built list.
    const DrawList& LastList() const { return lists_[current_]; }

    /// Forgets the kept board (its target's pixels were lost, or the window must be drawn
    /// afresh): the next frame draws it again.
    void ForgetBoard() {
        boardValid_ = false;
        outputValid_ = false;
    }
    /// Whether the renderer's output keeps the pixels of the frame submitted last until the
    /// next (off by default): then a frame that changes only what lies over the kept board
    /// draws only that area.
    void SetOutputKept(bool kept) { outputKept_ = kept; }
    /// The output lost its pixels (uncovered, resized): the next frame is drawn whole.
    void DrawWholeNextFrame() { outputValid_ = false; }

    TextureCache& Cache() { return *cache_; }
    const Stats& LastStats() const { return stats_; }
    /// The colour behind everything.
    Color clearColor{0.02f, 0.03f, 0.055f, 1.0f};

    /// Boards shorter than this are drawn with the frame: a copy of the target would cost
    /// about as much.
    static constexpr size_t kMinBoardCommands = 8;

private:
    /// Whether `list`'s board is in the target after this call (drawn there if needed).
    bool PrepareBoard(const DrawList& list);
    void Issue(const DrawList& list, size_t first, size_t end, bool effects);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextureCache> cache_;
    std::unique_ptr<EffectTargets> effects_;
    DrawList lists_[2];
    int current_ = 0;
    uint64_t built_ = 0;
    Stats stats_;
    SDL_Texture* board_ = nullptr;  // the kept board, or nullptr
    bool noTargets_ = false;        // the renderer makes no target textures
    bool outputKept_ = false;
    // The output shows the kept board, with what the frame before drew over it inside
    // `over_` (the output's size: `shownW_` x `shownH_`).
    bool outputValid_ = false;
    PixelRect over_;
    int shownW_ = 0, shownH_ = 0;
    bool boardValid_ = false;  // board_ holds the board of boardList_
    DrawList boardList_;       // the list whose board board_ holds
};

}  // namespace hb
