#pragma once
// What the survival map's components share: the Button or Text on a component's object, a
// click listener on it, the click sound.

#include <functional>

namespace hb {

class Button;
class Component;
class Text;

namespace survival_map {

Button* ButtonOn(Component& c);
void OnClick(Component& c, std::function<void()> action);
void PlayClick();
Text* TextOn(Component& c);

}  // namespace survival_map
}  // namespace hb
