#pragma once
// The game's own content for a test: the source tree's content/ becomes the resource
// folder (the save files' read-only defaults live there) and is loaded and installed.

#include <utility>

#include "engine/base/Files.h"
#include "persistence/ContentDatabase.h"

namespace hb::test {

/// The installed database, or null when the content does not load (the test should stop).
inline ContentDatabase* InstallShippedContent() {
    Files::SetResourcePath(HB_SOURCE_DIR "/content");
    ContentLoadResult loaded = ContentDatabase::Load(HB_SOURCE_DIR "/content");
    if (!loaded.database) return nullptr;
    ContentDatabase::Install(std::move(loaded.database));
    return ContentDatabase::Get();
}

}  // namespace hb::test
