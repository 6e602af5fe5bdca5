#pragma once
// Services of the device the game runs on: the web browser, quitting, the system
// language.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

namespace Platform {

/// How handing an address to the browser went, as far as the game can see: the launcher
/// may still run (a browser started in the foreground keeps it running), or it ended
/// well, or no browser could be opened (the address refused, no launcher, or the launcher
/// ended with an error: on a desktop without a browser it does).
enum class UrlOpening { Running, Opened, Failed };
/// Follows one opening; its state is set from the launcher's thread, read from any.
struct UrlLaunch {
    std::atomic<UrlOpening> state{UrlOpening::Running};
};

/// Opens an http:// or https:// address in the system browser (on the desktop xdg-open,
/// started without a shell, the address as one argument; in the browser a new tab).
/// Anything else, or an address with spaces or control characters, is refused with an
/// error line. The result is never null.
std::shared_ptr<const UrlLaunch> LaunchUrl(std::string_view url);
/// LaunchUrl, true unless it failed at once (the launcher may still fail later).
bool OpenUrl(std::string_view url);
/// While set, accepted addresses go to `hook` instead of a browser (tests, headless
/// runs); it answers whether a browser took the address. An empty function removes it.
void SetOpenUrlHook(std::function<bool(const std::string&)> hook);

/// Whether the game may start programs of its own (a local game server): on the
/// desktop it may, in the browser it cannot.
bool CanStartPrograms();
/// Starts this program again as a process of its own with `args` (a run played again in
/// its own window); false when it cannot (in the browser, or the start failed at once).
bool StartThisProgram(const std::vector<std::string>& args);

/// The address of the page the game runs in, "scheme://host[:port]/", in the browser;
/// empty on the desktop. The server that handed out the page is the game's server there.
std::string PageOrigin();

/// Whether a field on screen takes typing. On the desktop the keyboard is always there; in
/// a phone's browser the next tap on the page then brings up the on-screen keyboard, whose
/// text reaches the game as typed text (and its delete key as Backspace).
void WantTextEntry(bool wanted);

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
