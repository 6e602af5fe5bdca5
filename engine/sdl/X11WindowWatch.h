#pragma once
// X11WindowWatch: on SDL's X11 video driver, the ways the game's window can go away
// without a close request become a close request. They are the window destroyed by
// another program (`xdotool windowclose`, a window manager that goes wrong) and the
// connection to the X server lost (`xkill`, the server ending).
//
// Without the watch both end the process inside Xlib at once. When another program
// destroys the window, SDL answers the window's unmapping with a request on the window
// that no longer exists (it releases its touch grab on it), the server answers BadWindow,
// and Xlib's default error handler prints "X Error ... BadWindow" and calls exit(1). A
// lost connection goes to Xlib's I/O error handlers, whose default also exits. Either way
// the game never tears down, so the local game server it may have started keeps running
// and what it stores at its end (the window's size) is never written.
//
// The watch installs Xlib handlers while it lives. BadWindow or BadDrawable naming the
// watched window (once another program destroyed it, every request on it fails so), and
// any error once the window is gone, are noted and dropped; another error naming the
// window is logged and dropped; every other error goes to the handler that was there
// before (SDL's, then Xlib's). The window's DestroyNotify counts too (SdlWindow
// enables SDL's window-system events for it), for a window SDL sends nothing to once it
// is gone. A lost connection is noted and Xlib is let return: the display is then dead
// and its requests do nothing. The game's loop asks Lost() after each batch of events
// and closes the window as it would for a close request.
//
// A dead display cannot be shut down: SDL would wait for answers that never come
// (hiding the window waits for its UnmapNotify) or reach Xlib's exit on its second
// connection. After ConnectionLost() the window, its renderer and SDL's video are left
// as they are for the process's end, and the watch keeps its handlers to the end too.
//
// One watch at a time (Xlib's error handler is one per process). Main thread only.
// Engine-internal: only SdlWindow uses it.

#include <memory>

struct SDL_Window;
union SDL_Event;

namespace hb {

struct X11WatchState;

class X11WindowWatch {
public:
    /// Starts watching `window` when it is an X11 window; on any other driver the watch
    /// does nothing and Lost() stays false. Create it once the window has its renderer:
    /// SDL replaces the window's X11 window when it gives it an OpenGL renderer.
    explicit X11WindowWatch(SDL_Window* window);
    /// Puts back the handlers that were there before (not after ConnectionLost()). Destroy
    /// the watch only after the window and its renderer: destroying them makes requests on
    /// the window.
    ~X11WindowWatch();
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    /// Looks at one of SDL's window-system events for the window's destruction.
    void Handle(const SDL_Event& e);
    /// True once the window was destroyed or the connection to the X server was lost.
    bool Lost() const;
    /// True once the connection to the X server was lost: nothing of SDL's video may be
    /// shut down any more.
    bool ConnectionLost() const;

private:
    std::unique_ptr<X11WatchState> state_;
};

}  // namespace hb
