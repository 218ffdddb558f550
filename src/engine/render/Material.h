#pragma once
// Materials and shaders as state: named float, colour, vector and texture properties, keywords, a shader by
// name, and global shader values. Nothing is drawn with them except the colour Graphics::DrawTexture applies.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Texture;

// Shaders are known by name only; Find makes each name's one shader on first use.
class Shader {
public:
    explicit Shader(std::string name) : _name(std::move(name)) {}
    const std::string& GetName() const { return _name; }

    // The shader with this name (null for an empty name). Lives as long as the engine.
    static Shader* Find(std::string_view name);
    // A stable number for a property name, the same for the whole run.
    static int PropertyToID(std::string_view name);
    static const std::string& IDToProperty(int id);

    static void SetGlobalColor(std::string_view name, const Color& color);
    static Color GetGlobalColor(std::string_view name);
    static void SetGlobalFloat(std::string_view name, float value);
    static float GetGlobalFloat(std::string_view name);
    // Records that every shader variant was prepared (there is nothing to compile here).
    static void WarmupAllShaders();
    static int GetWarmUpCount();

private:
    std::string _name;
};

// A list of shader variants to prepare ahead of use; WarmUp records that it ran.
class ShaderVariantCollection : public Asset {
    NAURO_TYPE(ShaderVariantCollection, Asset)
public:
    std::vector<std::string> shaders;
    static void Describe(TypeBuilder<ShaderVariantCollection>& t) {
        t.Field("shaders", &ShaderVariantCollection::shaders);
    }
    void WarmUp();
    bool IsWarmedUp() const { return _warmedUp; }

private:
    bool _warmedUp = false;
};

class Material : public Asset {
    NAURO_TYPE(Material, Asset)
public:
    // Defined with the texture type at hand.
    static void Describe(TypeBuilder<Material>& t);

    int renderQueue = -1;

    Material() = default;
    explicit Material(Shader* shader);
    // A copy with the same shader, properties and keywords (named "<name> (Instance)" by renderers).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    void LoadContent(const Json& content, LoadContext& ctx) override;

    Shader* GetShader() const { return Shader::Find(_shaderName); }
    void SetShader(Shader* shader) { _shaderName = shader ? shader->GetName() : std::string(); }

    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    void SetFloat(int id, float value) { SetFloat(Shader::IDToProperty(id), value); }
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const { return GetFloat(Shader::IDToProperty(id)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(std::string_view name, const Color& value) { _colors[std::string(name)] = value; }
    void SetColor(int id, const Color& value) { SetColor(Shader::IDToProperty(id), value); }
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const { return GetColor(Shader::IDToProperty(id)); }
    // The main colour, "_Color".
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    void SetVector(std::string_view name, const Vector4& value) { _vectors[std::string(name)] = value; }
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture) { _textures[std::string(name)] = texture; }
    void SetTexture(int id, Texture* texture) { SetTexture(Shader::IDToProperty(id), texture); }
    Texture* GetTexture(std::string_view name) const;
    // The main texture, "_MainTex".
    Texture* GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    void EnableKeyword(std::string_view keyword) { _keywords.insert(std::string(keyword)); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> GetShaderKeywords() const { return {_keywords.begin(), _keywords.end()}; }
    void CopyPropertiesFromMaterial(const Material& other);

private:
    std::string _shaderName = "Standard";
    std::map<std::string, float> _floats;
    std::map<std::string, Vector4> _colors;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, Texture*> _textures;
    std::vector<std::string> _keywordList; // as content lists them
    std::set<std::string> _keywords;
};

// Per-renderer overrides of material properties, without instancing the material.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    void SetFloat(int id, float value) { SetFloat(Shader::IDToProperty(id), value); }
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value) { _colors[std::string(name)] = value; }
    void SetColor(int id, const Color& value) { SetColor(Shader::IDToProperty(id), value); }
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value) { _vectors[std::string(name)] = value; }
    Vector4 GetVector(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    bool IsEmpty() const { return _floats.empty() && _colors.empty() && _vectors.empty(); }
    void Clear();

private:
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, Vector4, std::less<>> _vectors;
};

} // namespace engine
