// Platform.h's services in the browser.
#include <emscripten.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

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

// clang-format off
EM_JS(void, hb_want_text_entry, (int wanted), {
    if (typeof window.hexbreachTextEntry === "function") window.hexbreachTextEntry(!!wanted);
});
// clang-format on

void WantTextEntry(bool wanted) {
    hb_want_text_entry(wanted ? 1 : 0);
}

}  // namespace hb::Platform

// What the page's on-screen keyboard typed (web/index.html, the hidden entry field), as the
// events a keyboard makes: one code point of text, or a key (0 Backspace, 1 Return).
extern "C" EMSCRIPTEN_KEEPALIVE void hb_text_entry_codepoint(int codePoint) {
    if (codePoint < 0x20 || codePoint > 0x10FFFF) return;
    const auto cp = static_cast<uint32_t>(codePoint);
    char utf8[5] = {};
    if (cp < 0x80) {
        utf8[0] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        utf8[0] = static_cast<char>(0xC0 | (cp >> 6));
        utf8[1] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        utf8[0] = static_cast<char>(0xE0 | (cp >> 12));
        utf8[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        utf8[0] = static_cast<char>(0xF0 | (cp >> 18));
        utf8[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8[3] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::memcpy(event.text.text, utf8, sizeof utf8);
    SDL_PushEvent(&event);
}

extern "C" EMSCRIPTEN_KEEPALIVE void hb_text_entry_key(int which) {
    const SDL_Keycode key = which == 0 ? SDLK_BACKSPACE : SDLK_RETURN;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
}

namespace hb::Platform {

bool CanStartPrograms() {
    return false;
}

bool StartThisProgram(const std::vector<std::string>&) {
    return false;
}

}  // namespace hb::Platform
