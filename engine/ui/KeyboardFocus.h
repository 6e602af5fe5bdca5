#pragma once
// The keyboard's way through the interface: a focus that Tab / Shift+Tab and the arrow
// keys move among the buttons and sliders the player could tap now; Return / space press
// a button, left / right move a slider.
//
// The elements in reach are the interactable, active Buttons and Sliders of the topmost
// canvas that has any (a dialog's canvas over the screen under it) whose centre a tap
// would reach: a panel drawn over one hides it from the keyboard as from the pointer. Tab
// goes in reading order (rows top to bottom, left to right in a row), Shift+Tab back, both
// wrapping; an arrow goes to the nearest element that way, except that left and right on
// a focused slider move its value by a step (1 with whole numbers, else a tenth of the
// range), as a drag would. With no focus yet, the first Tab or arrow focuses the first
// element. Return or space press the focused button as a tap would (down, up, click, so
// its click sound plays) and are used up, so no shortcut bound to the same key fires too;
// with no focus, or a slider's, they are left to the screen's shortcuts. The focus is
// dropped when its element goes, hides or stops being interactable, when the UI is
// installed again (a new scene) and when a pointer goes down. The focused element is drawn
// with a bright ring around it (Button::HasKeyFocus for a button).

#include <vector>

namespace hb {

class Button;
class World;

namespace ui {

/// The buttons the keyboard can reach now, in reading order (the sliders in reach left out).
std::vector<Button*> FocusableButtons(World& world);

/// One frame of keyboard navigation: reads this frame's keys, moves or uses the focus.
void StepKeyboardFocus(World& world);

}  // namespace ui
}  // namespace hb
