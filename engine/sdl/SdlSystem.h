#pragma once
// SdlSystem: keeps SDL's subsystems and SDL_ttf initialised while any holder lives.
// The offscreen renderer needs no video; the window needs video and events.
//
// Engine-internal: only engine/sdl uses it.

#include <cstdint>

namespace hb {

class SdlSystem {
public:
    /// `video`: also the video and events subsystems (a window).
    explicit SdlSystem(bool video);
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;
    bool Ok() const { return ok_; }
    /// Leaves the video subsystem running to the end of the process: its display is gone
    /// and shutting it down would wait on it.
    void AbandonVideo() { video_ = false; }

private:
    bool video_;
    bool ok_ = false;
};

}  // namespace hb
