#pragma once
// The shell's settings kept in the preferences file: the addresses the devblog and
// store buttons open, and the frame-rate cap. A setting that is absent gets its default
// written into the file the first time it is read, so a player or a tester finds it
// there to change.

#include <string>
#include <string_view>

namespace hb::ShellSettings {

inline constexpr std::string_view kDevblogUrlKey = "devblogUrl";
inline constexpr std::string_view kStoreUrlKey = "storeUrl";
/// Frames a second the loop keeps to; 0 (the default) means the display's refresh rate.
inline constexpr std::string_view kFrameRateKey = "frameRateCap";

inline constexpr std::string_view kDefaultDevblogUrl = "https://hexbreach.example/devblog";
inline constexpr std::string_view kDefaultStoreUrl = "https://hexbreach.example/store";

std::string DevblogUrl();
std::string StoreUrl();
/// The stored cap, 0 when absent; negative values count as 0.
int FrameRateCap();

}  // namespace hb::ShellSettings
