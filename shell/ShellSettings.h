#pragma once
// The shell's settings kept in the preferences file (keys in core/PreferenceKeys.h): the
// addresses the devblog and store buttons open, and the frame-rate cap.
//
// The game has no address of its own to make up: a build knows its store page and devblog
// only when it is configured with them (HEXBREACH_STORE_URL, HEXBREACH_DEVBLOG_URL), and a
// button without an address is not shown. A non-empty stored address replaces the build's;
// an absent key is written empty the first time it is read, so that a player or a tester
// finds it in the file to fill (empty means "the build's address").

#include <string>

namespace hb::ShellSettings {

/// The devblog's address, or "" when there is none.
std::string DevblogUrl();
/// The game's page in its store, or "" when there is none.
std::string StoreUrl();
/// The stored frame-rate cap ("frameRateCap"), 0 (the display's rate) when absent or
/// not positive.
int FrameRateCap();

}  // namespace hb::ShellSettings
