#pragma once
// LevelTitleController: the level scene's caption with the current story level's title
// in the player's language, as the map's information panel names it (the Russian title
// when the game shows Russian and the level has one).

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Text;

class LevelTitleController : public Component {
public:
    Ref<Text> titleText;
    void Start() override;
};

}  // namespace hb
