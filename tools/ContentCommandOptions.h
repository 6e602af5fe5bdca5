#pragma once
// The options every content command shares (--help, --content DIR, --data-dir DIR)
// plus the command's own, parsed in one place.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "tools/ArgReader.h"

namespace hb::tool {

struct ContentCommandOptions {
    bool help = false;
    std::filesystem::path contentDir;    ///< the content folder (also the resource folder)
    std::optional<std::string> outFile;  ///< --out FILE, for commands that take it
    bool write = false;                  ///< --write, for commands that take it
    std::string error;                   ///< set when the arguments could not be parsed
};

/// Parses `args`; `allowOut` / `allowWrite` accept the command's own options. Applies
/// --content and --data-dir to the game's folders, so the game's save-file code
/// reads and writes where the person asked.
inline ContentCommandOptions ParseContentCommandOptions(const std::vector<std::string>& args, bool allowOut,
                                                        bool allowWrite) {
    ContentCommandOptions o;
    ArgReader r(args);
    while (r.Next()) {
        if (r.Is("--help") || r.Is("-h")) {
            o.help = true;
        } else if (r.Is("--content")) {
            if (auto v = r.Value()) Files::SetResourcePath(*v);
        } else if (r.Is("--data-dir")) {
            if (auto v = r.Value()) Files::SetPersistentDataPath(*v);
        } else if (allowOut && r.Is("--out")) {
            if (auto v = r.Value()) o.outFile = *v;
        } else if (allowWrite && r.Is("--write")) {
            o.write = true;
        } else {
            r.FailUnknown();
        }
    }
    o.error = r.Error();
    o.contentDir = Files::ResourcePath();
    std::error_code ec;
    if (o.error.empty() && !o.help && !std::filesystem::is_directory(o.contentDir, ec))
        o.error = "no content folder at " + o.contentDir.string();
    return o;
}

/// Prints the options common to every content command.
inline void PrintCommonContentOptions() {
    std::printf("  --content DIR    content folder (default: %s)\n", Files::ResourcePath().string().c_str());
    std::printf("  --data-dir DIR   persistent data folder (default: %s)\n",
                Files::PersistentDataPath().string().c_str());
    std::printf("  --help           this text\n");
}

}  // namespace hb::tool
