#pragma once
// ImageEffect: a full-screen filter on a camera. Put a component derived from it on the
// camera's object; each frame the camera's image is drawn, the render back end asks
// OnRenderImage for the material to pass that image through, and runs the pass its
// shader names. The interface drawn above the world is not filtered.
//
// This header is free of SDL: game code derives from it.

#include "engine/Component.h"

namespace hb {

class Material;

class ImageEffect : public Component {
public:
    /// Called once per drawn frame, before the pass (source image in, filtered image out):
    /// set the material's parameters for this frame here. Returns the material to draw
    /// the image through, or nullptr to leave the image as it is.
    virtual const Material* OnRenderImage() = 0;
};

/// Shader names the render back ends know.
namespace shaders {
/// A horizontal distortion of what lies under an image: "_Params".x is the offset, in
/// fractions of the image's width.
inline constexpr const char* kDistort = "Custom/Distort";
/// The camera glitch: "_Intensity", "_ColorIntensity", "_DispTex", "filterRadius",
/// "direction", "flip_up", "flip_down", "displace", "scale".
inline constexpr const char* kGlitch = "Custom/Glitch";
}  // namespace shaders

}  // namespace hb
