#pragma once
// HelpPanelLocalizationController: a help panel authored in both languages, the English
// objects shown and the Russian ones hidden. When its scene starts and the player reads
// Russian it hides every English object and shows every Russian one; in English it
// leaves the panel exactly as authored.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Object;

class HelpPanelLocalizationController : public Component {
public:
    std::vector<Ref<Object>> enTexts;
    std::vector<Ref<Object>> ruTexts;

    void Start() override;
};

}  // namespace hb
