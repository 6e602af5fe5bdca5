/*
 * Drives the glitch material's parameters once per drawn frame. The colour split and the two flips
 * each fill an accumulator at a rate set by their intensity; past a random threshold, new values
 * are written and both accumulator and threshold start over. In between, the material keeps its
 * last values, so a glitch lasts for a while.
 */
#include "play/GlitchEffect.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/World.h"

namespace hb {

void GlitchEffect::Awake() {
    _material = Material(Shader);
}

const Material* GlitchEffect::OnRenderImage() {
    Step(GetTime().deltaTime);
    return &_material;
}

void GlitchEffect::Step(float frameSeconds) {
    _material.SetFloat("_Intensity", intensity);
    _material.SetFloat("_ColorIntensity", colorIntensity);
    _material.SetTexture("_DispTex", displacementMap);

    // Colour split.
    flicker += frameSeconds * colorIntensity;
    // At an intensity of 0.5 and a threshold of 0.4, this takes just over 0.8 s.
    if (flicker > _flickerTime) {
        _material.SetFloat("filterRadius", Random::Range(-3.0f, 3.0f) * colorIntensity);
        const float degrees = static_cast<float>(Random::Range(0, 360)) * colorIntensity;
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        // (1, 1, 1) turned about the view axis.
        _material.SetVector("direction", {c - s, s + c, 1.0f, 0.0f});
        flicker = 0.0f;
        _flickerTime = Random::Value();
    }
    if (colorIntensity == 0.0f) _material.SetFloat("filterRadius", 0.0f);

    // Upward flip.
    _glitchup += frameSeconds * flipIntensity;
    if (_glitchup > _glitchupTime) {
        // At an intensity of 0.5 about one draw in twenty flips; the others clear the flip.
        if (Random::Value() < 0.1f * flipIntensity)
            _material.SetFloat("flip_up", Random::Range(0.0f, 1.0f) * flipIntensity);
        else
            _material.SetFloat("flip_up", 0.0f);
        _glitchup = 0.0f;
        _glitchupTime = Random::Value() / 10.0f;
    }
    // At zero intensity the accumulator stands still, so the branch above may not run again and a
    // flip left over has to be cleared here.
    if (flipIntensity == 0.0f) _material.SetFloat("flip_up", 0.0f);

    // Downward flip.
    _glitchdown += frameSeconds * flipIntensity;
    if (_glitchdown > _glitchdownTime) {
        // Here 1 means no flip, so the amount is taken away from 1: a draw of 0.4 at intensity 0.5
        // gives 0.8.
        if (Random::Value() < 0.1f * flipIntensity)
            _material.SetFloat("flip_down", 1.0f - Random::Range(0.0f, 1.0f) * flipIntensity);
        else
            _material.SetFloat("flip_down", 1.0f);
        _glitchdown = 0.0f;
        _glitchdownTime = Random::Value() / 10.0f;
    }
    if (flipIntensity == 0.0f) _material.SetFloat("flip_down", 1.0f);

    // Displacement.
    if (0.05 * static_cast<double>(intensity) > static_cast<double>(Random::Value())) {
        _material.SetFloat("displace", Random::Value() * intensity);
        _material.SetFloat("scale", 1.0f - Random::Value() * intensity);
    } else {
        _material.SetFloat("displace", 0.0f);
    }
}

}  // namespace hb
