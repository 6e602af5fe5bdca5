#include "engine/sdl/X11WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings Xlib's types when SDL has its X11 driver

#include <string>

#include "engine/Assert.h"
#include "engine/base/Log.h"

namespace hb {

#if defined(SDL_VIDEO_DRIVER_X11)

struct X11WatchState {
    Display* display = nullptr;
    Window window = 0;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIoError = nullptr;
    Uint8 previousSysWmState = SDL_DISABLE;
    bool lost = false;
    bool connectionLost = false;
};

namespace {

// Xlib's handlers take no user data: the one watched window is found here. After a lost
// connection the state stays here, handlers and all, to the end of the process.
X11WatchState* g_watched = nullptr;

void NoteLost(X11WatchState& w, const char* what) {
    if (w.lost) return;
    w.lost = true;
    Log::Info(std::string(what) + ": closing the game");
}

// After another program destroyed the window every request on it fails with BadWindow or
// BadDrawable, naming the window; once it is gone, no failure of its requests matters.
// Another error on the window (it still exists) is logged and dropped: the game goes on,
// and should the window be gone after all, its DestroyNotify follows in the same batch.
// Errors about anything else go where they went before.
int OnXError(Display* display, XErrorEvent* error) {
    X11WatchState* w = g_watched;
    if (w && display == w->display) {
        if (w->lost) return 0;
        if (error->resourceid == w->window) {
            if (error->error_code == BadWindow || error->error_code == BadDrawable)
                NoteLost(*w, "the window was destroyed by another program");
            else
                Log::Error("X error " + std::to_string(error->error_code) +
                           " on the game's window (request " + std::to_string(error->request_code) + "." +
                           std::to_string(error->minor_code) + "), ignored");
            return 0;
        }
    }
    XErrorHandler previous = w ? w->previousError : nullptr;
    return previous ? previous(display, error) : 0;
}

// The connection is gone: Xlib leaves the display unusable (every later request does
// nothing) once the exit handler below returns.
int OnXIoError(Display* display) {
    X11WatchState* w = g_watched;
    if (w && display == w->display) {
        w->connectionLost = true;
        NoteLost(*w, "the connection to the X server was lost");
        return 0;
    }
    XIOErrorHandler previous = w ? w->previousIoError : nullptr;
    return previous ? previous(display) : 0;
}

void OnXIoErrorExit(Display*, void* state) {
    auto* w = static_cast<X11WatchState*>(state);
    w->lost = w->connectionLost = true;
}

}  // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    HB_ASSERT(g_watched == nullptr, "one X11 window is watched at a time");
    state_ = std::make_unique<X11WatchState>();
    state_->display = info.info.x11.display;
    state_->window = info.info.x11.window;
    state_->previousSysWmState = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    g_watched = state_.get();
    state_->previousError = XSetErrorHandler(&OnXError);
    state_->previousIoError = XSetIOErrorHandler(&OnXIoError);
    XSetIOErrorExitHandler(state_->display, &OnXIoErrorExit, state_.get());
}

X11WindowWatch::~X11WindowWatch() {
    if (!state_) return;
    if (state_->connectionLost) {
        (void)state_.release();  // still reached through g_watched by the handlers
        return;
    }
    // The answers to the requests made while watching (destroying a window that is gone
    // fails too) come back now, still to the watch's handlers.
    XSync(state_->display, False);
    XSetIOErrorExitHandler(state_->display, nullptr, nullptr);  // Xlib's own again
    XSetIOErrorHandler(state_->previousIoError);
    XSetErrorHandler(state_->previousError);
    SDL_EventState(SDL_SYSWMEVENT, state_->previousSysWmState);
    g_watched = nullptr;
}

void X11WindowWatch::Handle(const SDL_Event& e) {
    if (!state_ || e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == state_->window)
        NoteLost(*state_, "the window was destroyed by another program");
}

bool X11WindowWatch::Lost() const {
    return state_ && state_->lost;
}

bool X11WindowWatch::ConnectionLost() const {
    return state_ && state_->connectionLost;
}

#else  // SDL without its X11 driver: nothing to watch.

struct X11WatchState {};

X11WindowWatch::X11WindowWatch(SDL_Window*) {}
X11WindowWatch::~X11WindowWatch() = default;
void X11WindowWatch::Handle(const SDL_Event&) {}
bool X11WindowWatch::Lost() const {
    return false;
}
bool X11WindowWatch::ConnectionLost() const {
    return false;
}

#endif

}  // namespace hb
