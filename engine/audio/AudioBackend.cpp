/*
 * Hands out the installed back end, or a lazily built null one while none is installed.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/NullAudioBackend.h"

namespace hb {

namespace {
NullAudioBackend& DefaultBackend() {
    static NullAudioBackend backend(1024);
    return backend;
}
AudioBackend* g_backend = nullptr;
}  // namespace

namespace Audio {
AudioBackend& Backend() {
    return g_backend ? *g_backend : DefaultBackend();
}
}  // namespace Audio

ScopedAudioBackend::ScopedAudioBackend(AudioBackend& backend) : previous_(g_backend) {
    g_backend = &backend;
}
ScopedAudioBackend::~ScopedAudioBackend() {
    // Nested scopes must end in reverse order, or a stale back end comes back.
    g_backend = previous_;
}

}  // namespace hb
