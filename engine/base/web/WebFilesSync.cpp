// The data folder in the browser: web/pre.js mounts it on IndexedDB (IDBFS) and reads
// it back before the game starts; here every finished save copies the folder there.
#include <emscripten.h>

#include "engine/base/FilesSync.h"

namespace hb::FilesSync {

namespace {

// One copy at a time (IDBFS compares the whole folder with the database on each). A
// save during a copy asks for one more copy after it, which takes every save made
// meanwhile.
// clang-format off
EM_JS(void, hb_copy_saves_to_indexeddb, (), {
    var sync = Module["hbSaveSync"] || (Module["hbSaveSync"] = {running: false, again: false, warned: false});
    if (sync.running) {
        sync.again = true;
        return;
    }
    sync.running = true;
    var copy = function() {
        FS.syncfs(false, function(error) {
            if (error && !sync.warned) {
                sync.warned = true;
                console.warn("hexbreach: the saved game could not be stored in the browser: " + error);
            }
            if (sync.again) {
                sync.again = false;
                copy();
            } else {
                sync.running = false;
            }
        });
    };
    copy();
});
// clang-format on

}  // namespace

void Replaced(const std::filesystem::path&) {
    hb_copy_saves_to_indexeddb();
}

}  // namespace hb::FilesSync
