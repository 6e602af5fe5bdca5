#pragma once
// ServerLoaderController: the loading panel over the survival screens while the game
// server is being reached. A success hides it; a failure shows it in its error look (the
// error image, the main-menu and retry buttons and a message saying what went wrong), which
// stays until the player taps Retry: requests complete in any order, and another request's
// success must not hide a failure the player has not seen. Retry returns to the loading
// look and asks the server again.
//
// SincWithServerController: asks for the player's record when its scene starts.

#include <string>

#include "engine/Component.h"

namespace hb {

class Object;
class Text;
class Button;

class ServerLoaderController : public Component {
public:
    Object* objectToDisable = nullptr;  ///< the panel
    Object* toMainMenuButton = nullptr;
    Object* retryButton = nullptr;
    Object* errorImage = nullptr;
    Object* loadingImage = nullptr;
    Text* panelText = nullptr;
    /// The error look is up (until Retry).
    bool IsShowingError() const { return showingError_; }

    void Awake() override;
    void Start() override;
    void onError();
    void onSuccess();
    /// Back to the loading look; the player's data, abilities and top ten are asked again.
    void Retry();

    /// The message the error look shows for the last failure, in the player's language.
    static std::string ErrorMessage();

private:
    bool showingError_ = false;
};

class SincWithServerController : public Component {
public:
    void Start() override;
};

}  // namespace hb
