/*
 * Applies a language choice by storing it first and then reloading the scene, whose texts are
 * built anew.
 */
#include "shell/LanguageButtons.h"

#include <string>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/base/Log.h"

namespace hb {

void ChoosePlayerLanguage(std::string_view language, Ref<Object> dialog) {
    // Without a game state the language is not stored, but the dialog still closes and the scene
    // still reloads.
    if (GameManager* game = GameManager::instance.Get())
        game->SetPlayerLanguage(language);
    else
        Log::Error("language button: there is no game state");
    if (Object* shown = dialog.Get()) shown->SetActive(false);
    const std::string scene = ActiveSceneName();  // NOLINT(performance-unnecessary-copy-initialization): a
                                                  // copy, the load replaces it
    LoadScene(scene);
}

}  // namespace hb
