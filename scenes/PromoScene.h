#pragma once
// The "Promo" scene: a console staged from the keyboard for trailers and shows.
//
//   Loader, "Backdrop"
//   "Console"                 canvas 0
//     LineOne .. LineFive     hidden prompt lines, each with a PromoUITextTypeWriter
//     ConsoleOne .. Three     hidden console windows
//     Keys                    the key legend; BackButton (Escape) to the main menu
//   ConsoleStringsController  Q W E R T lines, A windows, S the dialog
//   "DialogPanelController"   the story's dialog panel, where S opens the content's first dialog

namespace hb {

class World;
struct ManagerTemplates;

void BuildPromoScene(World& world);
void RegisterPromoScene(World& world, const ManagerTemplates& templates);

}  // namespace hb
