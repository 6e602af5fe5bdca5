#pragma once
// The keyboard's way through the interface: a focus that Tab / Shift+Tab and the arrow
// keys move among the buttons the player could tap now, and Return / space press.
//
// The buttons in reach are the interactable, active Buttons of the topmost canvas that
// has any (a dialog's canvas over the screen under it) whose centre a tap would reach:
// a panel drawn over a button hides it from the keyboard as from the pointer. Tab goes in
// reading order (rows top to bottom, left to right in a row), Shift+Tab back, both
// wrapping; an arrow goes to the nearest button that way. With no focus yet, the first
// Tab or arrow focuses the first button. Return or space press the focused button as a
// tap would (down, up, click, so its click sound plays) and are used up, so no shortcut
// bound to the same key fires too; with no focus they are left to the screen's shortcuts.
// The focus is dropped when its button goes, hides or stops being interactable, when the
// UI is installed again (a new scene) and when a pointer goes down. The focused button
// is drawn with a bright ring around it (Button::HasKeyFocus).

#include <vector>

namespace hb {

class Button;
class World;

namespace ui {

/// The buttons the keyboard can reach now, in reading order.
std::vector<Button*> FocusableButtons(World& world);

/// One frame of keyboard navigation: reads this frame's keys, moves or uses the focus.
void StepKeyboardFocus(World& world);

}  // namespace ui
}  // namespace hb
