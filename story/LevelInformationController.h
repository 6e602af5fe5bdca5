#pragma once
// LevelInformationController: a tap on an available level node selects its level and
// shows its title, its description and its stars (with their goals) in the map's
// information panel.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

struct LevelSO;
class LevelStarsRow;
class Text;

class LevelInformationController : public Component {
public:
    Ref<Text> titleObject;
    Ref<Text> descriptionObject;
    Ref<LevelStarsRow> starsRow;  ///< optional
    LevelSO* levelData = nullptr;

    /// Takes the level of the LevelAccessController on the same node.
    void Start() override;
    void OnPointerClick(const PointerEventData& data) override;
    /// The selection: nothing for a missing, unavailable or blocked level.
    void SelectLevel();
};

}  // namespace hb
