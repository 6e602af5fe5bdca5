/*
 * Finds the part of the screen that the interface leaves free for the world. The first step walks
 * the object tree of each root canvas and gathers pixel boxes; the second is pure geometry on such
 * boxes and needs no world, so both must be given the same screen size.
 */
#include "engine/ui/ScreenCover.h"

#include <algorithm>
#include <utility>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"

namespace hb::ui {

namespace {

// An enabled image with zero alpha or zero fill does not count as showing, nor does a text with no
// characters; an enabled slider counts without further tests.
bool Shows(const Object& o) {
    for (const Image* image : o.GetComponents<Image>())
        if (image->IsEnabled() && image->color.a > 0.0f && image->FillAmount() > 0.0f) return true;
    for (const Text* text : o.GetComponents<Text>())
        if (text->IsEnabled() && !text->text.empty() && text->color.a > 0.0f) return true;
    for (const Slider* slider : o.GetComponents<Slider>())
        if (slider->IsEnabled()) return true;
    return false;
}

template <class T>
bool HasEnabled(const Object& o) {
    for (const T* c : o.GetComponents<T>())
        if (c->IsEnabled()) return true;
    return false;
}

/// As the pointer test counts a target (UiRaycast).
bool TakesPointer(const Object& o, const UiRect& rect) {
    return rect.raycastTarget &&
           (HasEnabled<Image>(o) || HasEnabled<Text>(o) || HasEnabled<Button>(o) || HasEnabled<Slider>(o));
}

bool CoversScreen(const UiBox& box, Vec2 screen) {
    const Vec2 lo = box.Min(), hi = box.Max();
    return lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= screen.x && hi.y >= screen.y;
}

struct CanvasCover {
    std::vector<UiBox> boxes;
    bool hidesWorld = false;
};

void Collect(const Object& o, Vec2 screen, CanvasCover& out) {
    // An inactive or dying object ends the walk for its whole subtree, whereas one that merely
    // lacks an enabled rect, or carries a canvas, is skipped while its children are still visited.
    if (!o.IsActiveSelf() || o.IsDestroyRequested()) return;
    const UiRect* rect = o.GetComponent<UiRect>();
    if (rect != nullptr && rect->IsEnabled() && o.GetComponent<Canvas>() == nullptr) {
        const bool shows = Shows(o);
        if (shows || TakesPointer(o, *rect)) {
            const UiBox box = rect->ScreenBox();
            if (!CoversScreen(box, screen))
                out.boxes.push_back(box);
            else if (shows)
                out.hidesWorld = true;
        }
    }
    for (const Object* child : o.GetChildren()) Collect(*child, screen, out);
}

}  // namespace

std::vector<UiBox> CoverOverWorld(World& world, Vec2 screen) {
    std::vector<UiBox> boxes;
    for (Canvas* canvas : RootCanvases(world)) {
        if (canvas->sortingOrder < 0) continue;
        canvas->SetScreenSize(screen);
        // A fresh cover for each canvas means that one hiding the world drops only its own boxes,
        // and those of other canvases stay.
        CanvasCover cover;
        Collect(canvas->GetObject(), screen, cover);
        if (!cover.hidesWorld) boxes.insert(boxes.end(), cover.boxes.begin(), cover.boxes.end());
    }
    return boxes;
}

UiBox LargestClearBox(Vec2 screen, const std::vector<UiBox>& cover, float aspect) {
    if (screen.x <= 0.0f || screen.y <= 0.0f) return {};
    // Written as a negation so that NaN also falls back to 1.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    // The boxes clipped to the screen; those outside it or empty do not matter.
    std::vector<std::pair<Vec2, Vec2>> blocks;
    std::vector<float> xs{0.0f, screen.x};
    for (const UiBox& box : cover) {
        const Vec2 lo{std::max(box.Min().x, 0.0f), std::max(box.Min().y, 0.0f)};
        const Vec2 hi{std::min(box.Max().x, screen.x), std::min(box.Max().y, screen.y)};
        // Also drops boxes that only touch the screen's edge, so each kept block has positive
        // width and height.
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        blocks.emplace_back(lo, hi);
        xs.push_back(lo.x);
        xs.push_back(hi.x);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    // A largest clear rectangle has each side on the screen's edge or on a block's edge:
    // try every pair of left and right edges and, between them, every vertical gap.
    UiBox best{};
    float bestScore = 0.0f, bestArea = 0.0f;
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i < xs.size(); ++i) {
        for (size_t j = i + 1; j < xs.size(); ++j) {
            const float left = xs[i], right = xs[j];
            spans.clear();
            // Strict comparisons let a block that merely touches the strip's side stay out of its
            // way.
            for (const auto& [lo, hi] : blocks)
                if (hi.x > left && lo.x < right) spans.emplace_back(lo.y, hi.y);
            // Sorting by upper edge lets one downward sweep find the gaps. On a screen 1000 high,
            // spans 100-300 and 200-600 give the gaps 0-100 and 600-1000; the overlap yields a
            // negative height and is ignored.
            std::sort(spans.begin(), spans.end());
            float top = 0.0f;
            auto consider = [&](float bottom) {
                const float w = right - left, h = bottom - top;
                if (h <= 0.0f) return;
                // The score is the height of the largest picture of this aspect that fits: a gap
                // 400 by 300 with aspect 2 scores min(200, 300) = 200.
                const float score = std::min(w / aspect, h), area = w * h;
                if (score > bestScore || (score == bestScore && area > bestArea)) {
                    bestScore = score;
                    bestArea = area;
                    best = {{(left + right) * 0.5f, (top + bottom) * 0.5f}, {w, h}};
                }
            };
            for (const auto& [lo, hi] : spans) {
                consider(lo);
                // Keeps the lowest bottom so far, since a span may end above an earlier one that
                // contains it.
                top = std::max(top, hi);
            }
            // The gap below the last span, or the full height when nothing blocks the strip.
            consider(screen.y);
        }
    }
    return best;
}

}  // namespace hb::ui
