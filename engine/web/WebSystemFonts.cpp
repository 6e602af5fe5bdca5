#include "engine/sdl/SystemFonts.h"

#include <filesystem>
#include <system_error>

namespace hb::SystemFonts {

// The page preloads the desktop game's own face (web/CMakeLists.txt packs it).
std::string Find(bool bold) {
    const char* file = bold ? "/fonts/JetBrainsMono-Bold.ttf" : "/fonts/JetBrainsMono-Medium.ttf";
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

}  // namespace hb::SystemFonts
