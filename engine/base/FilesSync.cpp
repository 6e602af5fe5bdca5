#include "engine/base/FilesSync.h"

namespace hb::FilesSync {

// The desktop's rename and fsync are all there is to it.
void Replaced(const std::filesystem::path&) {}

}  // namespace hb::FilesSync
