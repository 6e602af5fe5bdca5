#pragma once
// ConsoleStringsController: stages the console scene from the keyboard. Every frame,
// for each of these keys that went down, in this order:
//   Q W E R T   show line one .. five and type it (its PromoUITextTypeWriter)
//   A           reveal the console windows: a second's wait, then one every 1.2 s
//               (pressed again, a second reveal runs beside the first)
//   S           open `dialog` in the scene's dialog panel (DialogPresenter)

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

namespace hb {

class Object;
struct DialogSO;

class ConsoleStringsController : public Component {
public:
    static constexpr float kFirstWaitSeconds = 1.0f;
    static constexpr float kConsoleStepSeconds = 1.2f;

    Ref<Object> lineOne, lineTwo, lineThree, lineFour, lineFive;
    std::vector<Ref<Object>> consoles;
    DialogSO* dialog = nullptr;

    void Update() override;
    Task ShowConsoles();

private:
    void ShowLine(const Ref<Object>& line);
};

}  // namespace hb
