/*
 * Makes one digest over the files in kFiles, in that order, or fails at the first one it cannot
 * read.
 */
#include "replay/ContentVersion.h"

#include "engine/base/Files.h"
#include "replay/Sha256.h"

namespace hb {

std::optional<std::string> ContentVersion::Digest(const std::filesystem::path& dir, std::string& error) {
    Sha256 digest;
    for (std::string_view name : kFiles) {
        const std::optional<std::string> text = Files::ReadText(dir / name);
        if (!text) {
            error = "cannot read " + (dir / name).string();
            return std::nullopt;
        }
        // Name and size, each closed by a zero byte, mark where a file's bytes begin and end, so
        // text moved from one file to the next changes the digest.
        digest.Add(name);
        digest.Add(std::string_view("\0", 1));
        digest.Add(std::to_string(text->size()));
        digest.Add(std::string_view("\0", 1));
        digest.Add(*text);
    }
    return digest.FinishHex();
}

}  // namespace hb
