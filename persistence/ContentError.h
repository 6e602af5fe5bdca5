#pragma once

#include <string>
#include <vector>

namespace hb {

/// One problem found in the authored content: which file, which record in it, what is wrong.
struct ContentError {
    std::string file;  ///< path as given to the loader, e.g. "content/levels.json"
    std::string
        record;  ///< e.g. "level 7", "dialog 12 message 3", "node kind \"spider\""; empty for the whole file
    std::string message;

    /// "file: record: message" (the record part left out when empty).
    std::string ToString() const;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace hb
