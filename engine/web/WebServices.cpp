// Platform.h's services in the browser.
#include <emscripten.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/PlatformServices.h"

namespace hb::Platform {

namespace {

// A new tab, given no way back to the game's page. The tap that asked for it was a
// moment ago (the game reads its input at the next animation frame), within the time
// browsers let a page open a tab after a tap; a browser that blocks it anyway gives no
// window. ("noopener" would hide that: window.open then always gives none.)
// clang-format off
EM_JS(int, hb_open_tab, (const char* address), {
    try {
        var opened = window.open(UTF8ToString(address), "_blank");
        if (!opened) return 0;
        opened.opener = null;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(char*, hb_page_origin, (), {
    var origin = window.location.origin + "/";
    var size = lengthBytesUTF8(origin) + 1;
    var text = _malloc(size);
    stringToUTF8(origin, text, size);
    return text;
});
// clang-format on

}  // namespace

std::string PageOrigin() {
    char* origin = hb_page_origin();
    std::string out = origin ? origin : "";
    std::free(origin);
    // A page opened from a file has no server behind it.
    return out.starts_with("http://") || out.starts_with("https://") ? out : std::string();
}

void StartBrowser(const std::string& address, const std::shared_ptr<UrlLaunch>& launch) {
    if (hb_open_tab(address.c_str())) {
        launch->state = UrlOpening::Opened;
        return;
    }
    Log::Error("OpenUrl: the browser opened no tab for " + address);
    launch->state = UrlOpening::Failed;
}

bool CanStartPrograms() {
    return false;
}

bool StartThisProgram(const std::vector<std::string>&) {
    return false;
}

}  // namespace hb::Platform
