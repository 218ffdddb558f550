/*
 * Stores shaders and materials as named values in maps, with no compiling. Shaders and global
 * values live in RenderSystem, property ids in a process-wide table, and each material or property
 * block keeps its own maps. Reads go through Lookup, which supplies a default for a missing name,
 * so HasProperty is the way to tell a default from a stored value. Material getters do not fall
 * back to the globals.
 */
#include "engine/render/Material.h"

#include <unordered_map>

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The two members mirror each other: names[ids[n]] is n for every registered name, so both must be
// extended together.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Built on first use, so it is ready even for calls made during static initialisation.
PropertyNames& Names() {
    static PropertyNames table;
    return table;
}

// Uses find rather than operator[], so reading a missing name does not add it.
template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    const auto it = map.find(std::string(name));
    return it == map.end() ? fallback : it->second;
}

} // namespace

Shader* Shader::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& shaders = RenderSystem::Get().shaders;
    auto it = shaders.find(name);
    // The map holds unique_ptrs, so Shader pointers already handed out stay valid as more names
    // are added.
    if (it == shaders.end()) it = shaders.emplace(std::string(name), std::make_unique<Shader>(std::string(name))).first;
    return it->second.get();
}

// An id is the name's index in order of first request: the first name gets 0, the next new one 1.
// A different order in another run gives different ids, so they should not be saved.
int Shader::PropertyToID(std::string_view name) {
    PropertyNames& t = Names();
    const std::string key(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(key, id);
    return id;
}

// Unknown ids give an empty string. The reference points into a growing vector, so copy it before
// registering another name.
const std::string& Shader::IDToProperty(int id) {
    static const std::string none;
    const PropertyNames& t = Names();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : none;
}

void Shader::SetGlobalColor(std::string_view name, const Color& color) {
    RenderSystem::Get().globalColors[std::string(name)] = color;
}
Color Shader::GetGlobalColor(std::string_view name) {
    return Lookup(RenderSystem::Get().globalColors, name, Color(0.0f));
}
void Shader::SetGlobalFloat(std::string_view name, float value) {
    RenderSystem::Get().globalFloats[std::string(name)] = value;
}
float Shader::GetGlobalFloat(std::string_view name) { return Lookup(RenderSystem::Get().globalFloats, name, 0.0f); }
void Shader::WarmupAllShaders() { ++RenderSystem::Get().warmUpCount; }
int Shader::GetWarmUpCount() { return RenderSystem::Get().warmUpCount; }

void ShaderVariantCollection::WarmUp() { _warmedUp = true; }

// Content keywords land in _keywordList; LoadContent then moves them into the set that keyword
// checks use.
void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("shader", &Material::_shaderName)
        .Field("floats", &Material::_floats)
        .Field("colors", &Material::_colors)
        .Field("vectors", &Material::_vectors)
        .Field("textures", &Material::_textures)
        .Field("keywords", &Material::_keywordList)
        .Field("renderQueue", &Material::renderQueue);
}

// A null shader stores an empty name, so GetShader returns null, whereas a default-built material
// keeps "Standard".
Material::Material(Shader* shader) { SetShader(shader); }

// The Asset base starts fresh and only its name is carried over. Textures are shared with the
// original, not duplicated.
Material::Material(const Material& other) : Asset() {
    name = other.name;
    renderQueue = other.renderQueue;
    _shaderName = other._shaderName;
    CopyPropertiesFromMaterial(other);
    _keywords = other._keywords;
}

// The base call must come first, as it fills the list read below. Duplicate keywords collapse in
// the set.
void Material::LoadContent(const Json& content, LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    _keywords.insert(_keywordList.begin(), _keywordList.end());
}

// Matches a name of any kind: "_Color" stored as a float counts, yet GetColor still returns white.
bool Material::HasProperty(std::string_view n) const {
    const std::string key(n);
    return _floats.contains(key) || _colors.contains(key) || _vectors.contains(key) || _textures.contains(key);
}
float Material::GetFloat(std::string_view n) const { return Lookup(_floats, n, 0.0f); }
Color Material::GetColor(std::string_view n) const { return Lookup(_colors, n, Colors::white); }
Vector4 Material::GetVector(std::string_view n) const { return Lookup(_vectors, n, Vector4(0.0f)); }
Texture* Material::GetTexture(std::string_view n) const { return Lookup(_textures, n, static_cast<Texture*>(nullptr)); }

void Material::DisableKeyword(std::string_view keyword) { _keywords.erase(std::string(keyword)); }
bool Material::IsKeywordEnabled(std::string_view keyword) const { return _keywords.contains(std::string(keyword)); }

// Replaces all four maps, so properties absent from the other material are lost. Shader, queue and
// keywords stay.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    _floats = other._floats;
    _colors = other._colors;
    _vectors = other._vectors;
    _textures = other._textures;
}

float MaterialPropertyBlock::GetFloat(std::string_view n) const { return Lookup(_floats, n, 0.0f); }
// A missing colour is transparent black here but white in Material.
Color MaterialPropertyBlock::GetColor(std::string_view n) const { return Lookup(_colors, n, Color(0.0f)); }
Vector4 MaterialPropertyBlock::GetVector(std::string_view n) const { return Lookup(_vectors, n, Vector4(0.0f)); }
bool MaterialPropertyBlock::HasProperty(std::string_view n) const {
    const std::string key(n);
    return _floats.contains(key) || _colors.contains(key) || _vectors.contains(key);
}
void MaterialPropertyBlock::Clear() {
    _floats.clear();
    _colors.clear();
    _vectors.clear();
}

} // namespace engine
