#pragma once
// Renderers: what a mesh would draw with (bounds, materials, property blocks, shadows) and whether the main
// camera sees it. Each render pass a renderer entering or leaving the main camera's frustum (or its culling
// mask) calls OnBecameVisible / OnBecameInvisible once on every component of its object; a visible renderer that
// is disabled reports invisible at the next pass.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
    NAURO_TYPE(Renderer, Component)
public:
    Vector3 boundsCenter{0.0f}; // the mesh's box in local units
    Vector3 boundsSize{1.0f};
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    static void Describe(TypeBuilder<Renderer>& t) {
        t.Field("boundsCenter", &Renderer::boundsCenter)
            .Field("boundsSize", &Renderer::boundsSize)
            .Field("shadowCastingMode", &Renderer::shadowCastingMode)
            .Field("receiveShadows", &Renderer::receiveShadows)
            .Field("sortingOrder", &Renderer::sortingOrder)
            .Field("materials", &Renderer::_shared);
    }

    Renderer();
    ~Renderer() override;

    // World-space box around the local bounds.
    Bounds GetBounds() const;
    // Seen by the main camera at the last render pass.
    bool IsVisible() const { return _visible; }

    // The first shared material (assets, shared with every renderer using them).
    Material* GetSharedMaterial() const { return _shared.empty() ? nullptr : _shared[0]; }
    void SetSharedMaterial(Material* material);
    const std::vector<Material*>& GetSharedMaterials() const { return _shared; }
    void SetSharedMaterials(std::vector<Material*> materials) { _shared = std::move(materials); }
    // This renderer's own copy of the first material, made on first use; changes reach this renderer only.
    Material* GetMaterial();
    // Own copies of every material.
    std::vector<Material*> GetMaterials();

    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    Material* Instance(size_t index);

    std::vector<Material*> _shared;
    std::vector<std::unique_ptr<Material>> _instances; // copies this renderer owns
    MaterialPropertyBlock _block;
    bool _visible = false;
    bool _registered = false;
};

class MeshRenderer : public Renderer {
    NAURO_TYPE(MeshRenderer, Renderer)
};

class SkinnedMeshRenderer : public Renderer {
    NAURO_TYPE(SkinnedMeshRenderer, Renderer)
public:
    bool updateWhenOffscreen = false;
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
    }
};

} // namespace engine
