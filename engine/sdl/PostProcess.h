#pragma once
// The screen-effect passes, drawn with plain textured copies so that they run the same
// on the accelerated renderer and on the software one (no shader language needed):
//
//   Distort  what lies under an image, cut in horizontal bands, each shifted sideways by
//            a share of "_Params".x times the image's width (the damage jolt).
//   Glitch   the camera filter: displacement bands read from the displacement map,
//            vertical flips of the top and bottom strips, and a colour split along
//            "direction" by "filterRadius".
//
// Engine-internal: only engine/sdl uses it.

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace hb {

class Material;

namespace postprocess {

/// Whether the glitch material changes the image at all this frame (a pass that would
/// copy the image unchanged is skipped, and with it the offscreen target).
bool GlitchIsVisible(const Material& m, float screenHeight);

/// Draws `source` into the current target through the glitch material. `scratch` is a
/// target texture of the same size. `displacementRows` holds the displacement map's
/// value (0..255) down its height, `rowCount` of them; with none there are no
/// displacement bands.
void Glitch(SDL_Renderer* r, SDL_Texture* source, SDL_Texture* scratch, const unsigned char* displacementRows,
            int rowCount, const Material& m, int w, int h);

/// The sideways shift, in pixels, of glitch band `band` of `bands` on an image `w` wide.
int GlitchBandShift(const Material& m, const unsigned char* rows, int rowCount, int band, int bands, int w);

/// Redraws the part of `source` under `area` (pixels) into the current target, in bands
/// shifted by `offset` x the area's width.
void Distort(SDL_Renderer* r, SDL_Texture* source, const SDL_Rect& area, float offset);

/// The band shift of band `index`, as a share of the offset (exposed for tests).
float DistortBandShare(int index);

}  // namespace postprocess
}  // namespace hb
