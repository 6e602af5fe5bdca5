#pragma once
// LevelTitleController: the level scene's caption with the current story level's title
// (its English title in both languages: titles are names).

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
