/*
 * Opens and closes the top ten panel and writes the ranking held by SurvivalGameManager into a
 * Text. The list is filled at Start and again after each successful server request, whichever
 * request that was.
 */
#include "survival/Top10Controller.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalMapUi.h"

namespace hb {

using survival_map::ButtonOn;
using survival_map::OnClick;
using survival_map::PlayClick;
using survival_map::TextOn;

// ---- Top ten ----

void Top10ButtonController::ShowPanel() {
    if (top10panel) top10panel->SetActive(true);
}

void Top10ButtonController::HidePanel() {
    if (top10panel) top10panel->SetActive(false);
}

// The break goes between lines only: two lines get one break, and an empty list gives an empty
// string.
std::string Top10Controller::JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\n\r";
        text += lines[i];
    }
    return text;
}

void Top10Controller::Start() {
    EventManager::StartListening(events::kServerRequestSuccess, this, &Top10Controller::Refresh);
    Refresh();
}

void Top10Controller::Refresh() {
    const SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    // Without a game manager the text is emptied, so no old ranking stays on screen.
    if (Text* t = TextOn(*this)) t->text = game ? JoinLines(game->GetTop10Players()) : std::string();
}

}  // namespace hb
