#pragma once
// GlitchEffect: the continuous glitch filter on the level camera. Every frame the
// camera draws, it steps three accumulators (colour split, upward and downward flips)
// and a displacement chance, writes the glitch material's parameters, and the render
// back end passes the camera's image through it. With an intensity at 0 its glitch
// stays off: "filterRadius" 0, "flip_up" 0 and "flip_down" 1, "displace" 0.

#include <string>

#include "engine/render/Material.h"
#include "engine/sdl/ImageEffect.h"

namespace hb {

class GlitchEffect : public ImageEffect {
public:
    std::string displacementMap = "displacement";  ///< texture handed over as "_DispTex"
    std::string Shader = shaders::kGlitch;
    float intensity = 0.0f;
    float flipIntensity = 0.0f;
    float colorIntensity = 0.0f;
    float _glitchup = 0.0f;
    float _glitchdown = 0.0f;
    float flicker = 0.0f;
    float _glitchupTime = 0.0f;
    float _glitchdownTime = 0.0f;
    float _flickerTime = 0.0f;
    Material _material;

    /// Makes the material from `Shader`.
    void Awake() override;
    /// Steps the glitch by this frame's duration and returns the material.
    const Material* OnRenderImage() override;
    /// The same step with an explicit frame duration.
    void Step(float frameSeconds);
};

}  // namespace hb
