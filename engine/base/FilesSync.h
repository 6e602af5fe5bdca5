#pragma once
// What a platform does once a save has replaced a file in the data folder. On the
// desktop nothing more: WriteTextAtomic's flush and rename made it durable. In the
// browser the data folder is in memory, mirrored to IndexedDB: the folder is copied
// there (engine/web/WebFilesSync.cpp), so a tab closed after a save keeps it.
//
// Engine-internal: Files.cpp calls it after every write it finished.

#include <filesystem>

namespace hb::FilesSync {

/// `file` was written whole. Main thread or not; never fails (a failure is reported by
/// the platform's own means).
void Replaced(const std::filesystem::path& file);

}  // namespace hb::FilesSync
