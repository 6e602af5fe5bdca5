#pragma once
// EmailTextsController: the first message of a dialog shown as a static e-mail (title
// and body), in the player's language, with no typing.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

struct DialogSO;
class Text;

class EmailTextsController : public Component {
public:
    DialogSO* dialogSO = nullptr;
    Ref<Text> title;
    Ref<Text> content;

    void Start() override;
    /// A dialog without messages leaves both fields as they are, with an error line.
    void UpdateBaseOnLanguage();
};

}  // namespace hb
