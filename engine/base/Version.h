#pragma once
// The release this build is. The number is set once, in the top-level CMakeLists.txt
// (project(... VERSION ...)); every program prints it for --version, the game shows it in
// its window title and the game server reports it in /health.

#include <string_view>

namespace hb {

/// "MAJOR.MINOR.PATCH" of this build, e.g. "0.2.0".
std::string_view Version();

}  // namespace hb
