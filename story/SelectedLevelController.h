#pragma once
// SelectedLevelController: the connect button follows the selection. In normal story
// mode a completed level cannot be played again; in easy mode it can. Before any
// selection the button keeps the state it was built with.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Object;

class SelectedLevelController : public Component {
public:
    Ref<Object> connectButton;
    void Start() override;
    void onLevelSelected();
};

}  // namespace hb
