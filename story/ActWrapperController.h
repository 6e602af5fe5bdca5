#pragma once
// ActWrapperController: the strip that holds the map's three act pages, each 1920 layout
// units wide. The map opens on the act of the level played last; the page arrows slide
// the strip one page at a time at 1920 units a second, on fixed steps. A slide does not
// stop one that is already running.
//
// The strip's position is its UiRect position (x in layout units; y stays 0). The arrow
// that leads nowhere (back on the first act, on on the last) shows disabled. Pages out of
// sight are hidden, so that a wide screen shows no part of the next act beside this one.

#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Button;
class Object;

class ActWrapperController : public Component {
public:
    static constexpr float kPageWidth = 1920.0f;

    int currentPage = 1;  ///< 1 to 3
    float xPosFirst = 0.0f;
    float xPosSecond = -1920.0f;
    float xPosThird = -3840.0f;
    Ref<Button> prevButton;          ///< optional: the "<" arrow
    Ref<Button> nextButton;          ///< optional: the ">" arrow
    std::vector<Ref<Object>> pages;  ///< optional: the act pages, first to last

    void Start() override;
    void Update() override;
    void Next();
    void Prev();
    /// The slide from `from` to `to`; `moveBack` is not used.
    Task move(Vec2 from, Vec2 to, bool moveBack);

    Vec2 Position() const;
    void SetPosition(Vec2 position);
    /// Slides started and not yet ended.
    int RunningSlides() const { return runningSlides_; }

private:
    int runningSlides_ = 0;
};

}  // namespace hb
