#pragma once
// The game's two folders and crash-safe file writes.
//
// Persistent data folder: per user ($XDG_DATA_HOME/hexbreach, else ~/.local/share/hexbreach),
// or what --data-dir set. Resource folder: the read-only content (the source tree's
// content/ in a build, or what --content-dir / HEXBREACH_CONTENT_DIR set).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

namespace Files {
std::filesystem::path PersistentDataPath();
/// An empty path goes back to the default folder. The folder is not created here:
/// WriteTextAtomic creates it on the first write.
void SetPersistentDataPath(std::filesystem::path dir);
std::filesystem::path ResourcePath();
/// An empty path goes back to the default (HEXBREACH_CONTENT_DIR, the build's content/, ./content).
void SetResourcePath(std::filesystem::path dir);

/// Whole file as text, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& file);
/// Size in bytes, or nullopt when the file does not exist or is not a regular file.
std::optional<uintmax_t> FileSize(const std::filesystem::path& file);
bool Exists(const std::filesystem::path& file);

/// Writes `text` so that a crash or power cut leaves either the old or the new file:
/// a uniquely named temporary in the same folder, fsync, rename over, fsync the folder
/// (no fsync inside a throwaway folder, see SetThrowawayFolder).
/// Creates the folder when missing. Returns an error text, or nullopt on success; on
/// failure the temporary is removed and the old file is left as it was. The file is
/// created readable by its owner only. Safe to call from several threads at once
/// (the last rename wins).
std::optional<std::string> WriteTextAtomic(const std::filesystem::path& file, std::string_view text);

/// Marks `folder` (and everything below it) as throwaway data: writes there still go
/// through a temporary and a rename, so a reader never sees half a file, but skip both
/// fsyncs, so a power cut may lose the last writes. For the data folders of bots and
/// tools that play thousands of games; never a player's folder. An empty path ends it.
void SetThrowawayFolder(const std::filesystem::path& folder);
/// Whether writes to `file` skip fsync (it lies inside the throwaway folder).
bool IsThrowaway(const std::filesystem::path& file);

/// Deletes the temporaries that writers killed mid-write left in `folder` (never those of a
/// writer that is still running). Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);
}  // namespace Files

}  // namespace hb
