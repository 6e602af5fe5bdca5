#pragma once
// Where the programs find their read-only files. Every program (the game, the server,
// the tool) lives in a `bin`-like folder beside `share/hexbreach/`, both when installed
// (/usr/bin/hexbreach with /usr/share/hexbreach/) and in a build tree
// (build/<preset>/app/hexbreach with build/<preset>/share/hexbreach/, which the build
// links to the source tree's content/ and assets/). No build machine's path is compiled in.

#include <filesystem>

namespace hb::InstallLayout {

/// The folder of the running program, or empty when the system cannot tell.
std::filesystem::path ExecutableDir();

/// `<program folder>/../share/hexbreach`, whether or not it exists.
std::filesystem::path DataRoot();

/// DataRoot()/`name` when that folder exists, else empty.
std::filesystem::path FindDataFolder(const char* name);

}  // namespace hb::InstallLayout
