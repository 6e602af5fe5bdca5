#pragma once
// LevelStarsRow: a level's three stars in a row (won; no alert; the level's third goal), lit
// when earned and dim when not, each with the words of its goal when the row has labels and
// a NEW mark when the row is told which stars are new. Built by BuildLevelStarsRow:
//
//   "Stars"            the row's object
//     Star0..2         the star pictures ("star", tinted)
//       Label          the goal's words (rows with labels)
//       New            the NEW mark (rows with marks), hidden until a star is new
//
// A row that follows a level (`level`) shows that record's stars and follows them as they
// change; `hideWithoutStars` hides it while the level has none (the story map's nodes).

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "persistence/LevelStars.h"

namespace hb {

class Image;
class Object;
class Text;
class World;
struct LevelSO;

class LevelStarsRow : public Component {
public:
    static constexpr Color kLit{1.0f, 0.8f, 0.24f, 1.0f};
    static constexpr Color kUnlit{0.22f, 0.3f, 0.42f, 0.85f};

    std::array<Ref<Image>, 3> stars;
    std::array<Ref<Text>, 3> labels;      ///< optional
    std::array<Ref<Object>, 3> newMarks;  ///< optional
    /// The level whose record the row follows; null: the row shows what Show was given.
    const LevelSO* level = nullptr;
    bool hideWithoutStars = false;

    void Start() override;
    void Update() override;
    /// Shows `shown` for `forLevel` (its third goal's words), `fresh` marked NEW.
    void Show(const LevelStars& shown, const LevelSO* forLevel, const LevelStars& fresh = {});
    /// Follows `record` from now on.
    void Follow(const LevelSO* record);

    /// The interface text key of each star's goal for `forLevel`.
    static std::array<std::string_view, 3> GoalKeys(const LevelSO* forLevel);

private:
    LevelStars shown_;
    bool shownOnce_ = false;
};

struct LevelStarsRowLook {
    float starSize = 40.0f;
    float step = 60.0f;        ///< from one star's centre to the next
    float labelFont = 0.0f;    ///< 0: no labels
    float labelWidth = 0.0f;   ///< a label's box, to the star's right (or below, `labelsBelow`)
    bool labelsBelow = false;  ///< labels under the stars, centred (the result screen)
    bool newMarks = false;
};

/// A row of three stars under `parent`, its centre at `position` from `anchor`.
LevelStarsRow& BuildLevelStarsRow(World& world, Object& parent, Vec2 anchor, Vec2 position,
                                  const LevelStarsRowLook& look);

}  // namespace hb
