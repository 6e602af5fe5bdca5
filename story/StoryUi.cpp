/*
 * Adds the coloured part of a progress bar as a child image, set once from the slider's present
 * value and updated again at each change.
 */
#include "story/StoryUi.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace hb::storyui {

void ShowProgressFill(World& world, Slider& bar, Color color) {
    const UiRect* rect = bar.GetObject().GetComponent<UiRect>();
    const Vec2 size = rect ? rect->size : Vec2{100.0f, 10.0f};
    // The margin is 16% of the height, held between 2 and 6 units: a bar 26 high gets 4.16, one 10
    // high gets 2 instead of 1.6.
    const float inset = std::clamp(size.y * 0.16f, 2.0f, 6.0f);
    Object& fill =
        Ui(world, &bar.GetObject(), "Fill", {0.5f, 0.5f}, {}, {size.x - 2.0f * inset, size.y - 2.0f * inset});
    Image& image = Picture(fill, nullptr, color);
    image.fillMethod = FillMethod::Horizontal;
    image.SetFillAmount(bar.NormalizedValue());
    Ref<Image> imageRef(&image);
    Ref<Slider> barRef(&bar);
    bar.onValueChanged.AddListener(Ref<Component>(&image), [imageRef, barRef](float) {
        if (Image* i = imageRef.Get())
            if (const Slider* s = barRef.Get()) i->SetFillAmount(s->NormalizedValue());
    });
}

}  // namespace hb::storyui
