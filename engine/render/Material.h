#pragma once
// Material: a shader by name and the parameters it is drawn with. The screen effects
// (distortion, glitch) set their parameters here every frame; the renderer reads them.
// A parameter never set reads as the default given.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace hb {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    friend constexpr bool operator==(Vec4, Vec4) = default;
};

class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}

    const std::string& Shader() const { return shader_; }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float defaultValue = 0.0f) const;
    bool HasFloat(std::string_view name) const;

    void SetVector(std::string_view name, Vec4 value);
    Vec4 GetVector(std::string_view name, Vec4 defaultValue = {}) const;
    bool HasVector(std::string_view name) const;

    /// A texture by its id in the sprite/texture catalogue; "" clears it.
    void SetTexture(std::string_view name, std::string_view textureId);
    std::optional<std::string> GetTexture(std::string_view name) const;

    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, Vec4, std::less<>>& Vectors() const { return vectors_; }
    const std::map<std::string, std::string, std::less<>>& Textures() const { return textures_; }

private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, std::string, std::less<>> textures_;
};

}  // namespace hb
