/*
 * Stores a material's parameters by name in three maps, one each for floats, vectors and textures.
 * Setters write through Put, which replaces or adds. Getters return copies and fall back to the
 * caller's default, or to nullopt for a texture.
 */
#include "engine/render/Material.h"

namespace hb {

namespace {
template <class Map, class V>
void Put(Map& map, std::string_view name, V value) {
    // The maps' std::less<> lets a string_view be looked up directly; a std::string key is built
    // only for a new name.
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}
}  // namespace

void Material::SetFloat(std::string_view name, float value) {
    Put(floats_, name, value);
}

float Material::GetFloat(std::string_view name, float defaultValue) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? defaultValue : it->second;
}

bool Material::HasFloat(std::string_view name) const {
    return floats_.find(name) != floats_.end();
}

void Material::SetVector(std::string_view name, Vec4 value) {
    Put(vectors_, name, value);
}

Vec4 Material::GetVector(std::string_view name, Vec4 defaultValue) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? defaultValue : it->second;
}

bool Material::HasVector(std::string_view name) const {
    return vectors_.find(name) != vectors_.end();
}

void Material::SetTexture(std::string_view name, std::string_view textureId) {
    // Erasing rather than storing "" means GetTexture never returns an empty id.
    if (textureId.empty()) {
        if (auto it = textures_.find(name); it != textures_.end()) textures_.erase(it);
        return;
    }
    Put(textures_, name, std::string(textureId));
}

std::optional<std::string> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    if (it == textures_.end()) return std::nullopt;
    return it->second;
}

}  // namespace hb
