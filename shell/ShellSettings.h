#pragma once
// The shell's settings kept in the preferences file (keys in core/PreferenceKeys.h):
// the addresses the devblog and store buttons open, and the frame-rate cap. A setting that is absent gets its default
// written into the file the first time it is read, so a player or a tester finds it
// there to change.

#include <string>
#include <string_view>

namespace hb::ShellSettings {

inline constexpr std::string_view kDefaultDevblogUrl = "https://hexbreach.example/devblog";
inline constexpr std::string_view kDefaultStoreUrl = "https://hexbreach.example/store";

std::string DevblogUrl();
std::string StoreUrl();
/// The stored frame-rate cap ("frameRateCap"), 0 (the display's rate) when absent or
/// not positive.
int FrameRateCap();

}  // namespace hb::ShellSettings
