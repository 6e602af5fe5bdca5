#pragma once
// Services of the device the game runs on: the web browser, quitting, the system
// language.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

namespace Platform {

/// Opens an http:// or https:// address in the system browser (xdg-open, started
/// without a shell, the address as one argument). Anything else, or an address with
/// spaces or control characters, is refused with an error line. True when started
/// (or handed to the hook).
bool OpenUrl(std::string_view url);
/// While set, OpenUrl hands accepted addresses to `hook` instead of starting a
/// browser (tests, headless runs). An empty function removes it.
void SetOpenUrlHook(std::function<void(const std::string&)> hook);

/// Asks the main loop to end after the current frame.
void RequestQuit();
bool QuitRequested();
/// Forgets a quit request (a test or a new main loop).
void ClearQuitRequest();

/// Whether the first of the user's preferred languages is Russian.
bool SystemLanguageIsRussian();
/// The user's preferred language codes, most preferred first ("ru", "en", ...).
std::vector<std::string> PreferredLanguages();

}  // namespace Platform

}  // namespace hb
