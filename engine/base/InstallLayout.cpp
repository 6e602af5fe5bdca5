#include "engine/base/InstallLayout.h"

#include <system_error>

namespace hb::InstallLayout {

namespace fs = std::filesystem;

fs::path ExecutableDir() {
    std::error_code ec;
    // Linux names the running program here; elsewhere the caller falls back to the working folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

fs::path DataRoot() {
    const fs::path dir = ExecutableDir();
    if (dir.empty()) return {};
    return dir.parent_path() / "share" / "hexbreach";
}

fs::path FindDataFolder(const char* name) {
    const fs::path root = DataRoot();
    if (root.empty()) return {};
    std::error_code ec;
    fs::path folder = root / name;
    return fs::is_directory(folder, ec) ? folder : fs::path{};
}

}  // namespace hb::InstallLayout
