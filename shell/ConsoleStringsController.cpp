/*
 * Polls the keyboard once per frame and stages the console scene from it. Line keys activate an
 * object and start its typewriter, one key starts the coroutine that reveals the consoles over
 * time, and another hands the dialog to the current presenter.
 */
#include "shell/ConsoleStringsController.h"

#include "core/DialogPresenter.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "shell/PromoUITextTypeWriter.h"

namespace hb {

void ConsoleStringsController::Update() {
    const Input& input = GetObject().GetWorld().GetInput();
    if (input.GetKeyDown(Key::Q)) ShowLine(lineOne);
    if (input.GetKeyDown(Key::W)) ShowLine(lineTwo);
    if (input.GetKeyDown(Key::E)) ShowLine(lineThree);
    if (input.GetKeyDown(Key::R)) ShowLine(lineFour);
    if (input.GetKeyDown(Key::T)) ShowLine(lineFive);
    if (input.GetKeyDown(Key::A)) StartCoroutine(ShowConsoles());
    if (input.GetKeyDown(Key::S)) {
        if (DialogPresenter* panel = DialogPresenter::Current())
            panel->ConfigureDialogPanel(dialog);
        else
            Log::Error("ConsoleStringsController: this scene has no dialog panel");
    }
}

void ConsoleStringsController::ShowLine(const Ref<Object>& line) {
    Object* object = line.Get();
    // An unassigned or destroyed line makes its key do nothing.
    if (!object) return;
    object->SetActive(true);
    if (auto* writer = object->GetComponent<PromoUITextTypeWriter>()) writer->StartShowingMessage();
}

Task ConsoleStringsController::ShowConsoles() {
    co_await WaitSeconds{kFirstWaitSeconds};
    // Console i appears 1.0 + 1.2 * i seconds after the key, so the third comes at 3.4 s. An empty
    // entry still uses up its step.
    for (std::size_t i = 0; i < consoles.size(); ++i) {
        if (Object* console = consoles[i].Get()) console->SetActive(true);
        co_await WaitSeconds{kConsoleStepSeconds};
    }
}

}  // namespace hb
