/*
 * Draws a LevelStars value as three coloured stars with optional labels and marks. Show does the
 * drawing and remembers the value; Start, Follow and Update feed it the followed record. An index
 * from 0 to 2 means the same star in StarOf, GoalKeys and the component's three arrays, so a new
 * order has to be made in all of them. BuildLevelStarsRow creates the objects and fills those
 * arrays.
 */
#include "story/LevelStarsRow.h"

#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "story/StoryUi.h"

namespace hb {

using namespace storyui;

namespace {
bool StarOf(const LevelStars& stars, std::size_t i) {
    return i == 0 ? stars.won : i == 1 ? stars.noAlert : stars.goal;
}
}  // namespace

// Without a level the third star gets the stashes wording, as it does for a goal other than
// Health.
std::array<std::string_view, 3> LevelStarsRow::GoalKeys(const LevelSO* forLevel) {
    const bool health = forLevel != nullptr && ThirdStarGoalOf(*forLevel) == ThirdStarGoal::Health;
    return {texts::kMapStarWon, texts::kMapStarNoAlert,
            health ? texts::kMapStarHealth : texts::kMapStarStashes};
}

void LevelStarsRow::Start() {
    if (level != nullptr) Show(level->stars, level);
}

void LevelStarsRow::Update() {
    // shownOnce_ covers a level assigned after Start whose stars equal the initial shown_: by
    // comparison alone it would not be drawn. A redraw from here passes no fresh stars, so it also
    // hides the NEW marks.
    if (level != nullptr && (!shownOnce_ || !(level->stars == shown_))) Show(level->stars, level);
}

// Null ends the following but leaves the last drawn stars in place.
void LevelStarsRow::Follow(const LevelSO* record) {
    level = record;
    if (record != nullptr) Show(record->stars, record);
}

void LevelStarsRow::Show(const LevelStars& shown, const LevelSO* forLevel, const LevelStars& fresh) {
    shown_ = shown;
    shownOnce_ = true;
    const auto keys = GoalKeys(forLevel);
    for (std::size_t i = 0; i < 3; ++i) {
        if (Image* star = stars[i].Get()) star->color = StarOf(shown, i) ? kLit : kUnlit;
        if (Text* label = labels[i].Get()) {
            label->text = InterfaceTexts::Say(keys[i]);
            label->color = StarOf(shown, i) ? kInk : kLabel;
        }
        if (Object* mark = newMarks[i].Get()) mark->SetActive(StarOf(fresh, i));
    }
    if (hideWithoutStars) {
        // The row's pictures go, the component stays to bring them back.
        for (Object* child : GetObject().GetChildren()) child->SetActive(shown.Any());
    }
}

LevelStarsRow& BuildLevelStarsRow(World& world, Object& parent, Vec2 anchor, Vec2 position,
                                  const LevelStarsRowLook& look) {
    // Two steps between the outer centres plus half a star at each end: 60 * 2 + 40 = 160 with the
    // default look.
    const float width = look.step * 2.0f + look.starSize;
    Object& row = Ui(world, &parent, "Stars", anchor, position, {width, look.starSize});
    auto& component = row.AddComponent<LevelStarsRow>();
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string name = "Star" + std::to_string(i);
        // Centres the row on its middle star: with a step of 60 the stars sit at -60, 0 and 60.
        const float x = -look.step + look.step * static_cast<float>(i);
        Object& star = Ui(world, &row, name.c_str(), {0.5f, 0.5f}, {x, 0.0f}, {look.starSize, look.starSize});
        component.stars[i] = &Picture(star, "star", LevelStarsRow::kUnlit, {.keepAspect = true});
        if (look.labelFont > 0.0f) {
            // Measured from the star's centre. Beside a star of 40, a label 100 wide is centred at
            // 20 + 8 + 50 = 78, which leaves a gap of 8 after the star's edge.
            const Vec2 at = look.labelsBelow
                                ? Vec2{0.0f, look.starSize * 0.5f + look.labelFont}
                                : Vec2{look.starSize * 0.5f + 8.0f + look.labelWidth * 0.5f, 0.0f};
            Object& label =
                Ui(world, &star, "Label", {0.5f, 0.5f}, at, {look.labelWidth, look.labelFont * 1.4f});
            component.labels[i] =
                &Words(label, "", look.labelFont, kLabel,
                       look.labelsBelow ? TextAlignment::MiddleCenter : TextAlignment::MiddleLeft);
        }
        if (look.newMarks) {
            // At the star's upper right, clear of the label below it.
            Object& mark = Ui(world, &star, "New", {0.5f, 0.5f},
                              {look.starSize * 0.5f + 44.0f, -look.starSize * 0.3f}, {88.0f, 28.0f});
            Words(mark, InterfaceTexts::Say(texts::kEndStarNew), 22.0f, kGreen, TextAlignment::MiddleCenter);
            mark.SetActive(false);
            component.newMarks[i] = &mark;
        }
    }
    // The row is returned unlit and with empty labels; the words and colours come with the first
    // Show, so the caller has to set level or call Follow or Show.
    return component;
}

}  // namespace hb
