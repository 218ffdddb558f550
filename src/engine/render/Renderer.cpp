/*
 * Ties a renderer's enabled state to the render system's list, computes its world box and makes
 * private material copies on demand. _shared holds the material of each slot, while _instances
 * owns the copies. A slot may therefore point to an outside material or to one of this renderer's
 * own.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::OnEnable() { RenderSystem::Get().Register(*this); }
void Renderer::OnDisable() { RenderSystem::Get().Unregister(*this); }

Bounds Renderer::GetBounds() const {
    const Matrix4x4 m = GetTransform().GetLocalToWorldMatrix();
    const Vector3 center = Vector3(m * Vector4(boundsCenter, 1.0f));
    const Vector3 half = boundsSize * 0.5f;
    // The box of a transformed box: each world axis gathers the absolute reach of the local axes.
    Vector3 extents(0.0f);
    // For a size of (2, 4, 2) turned 90 degrees about z, the halves (1, 2, 1) give extents of (2,
    // 1, 1).
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vector3(m[axis])) * half[axis];
    Bounds b;
    b.center = center;
    b.extents = extents;
    return b;
}

void Renderer::SetSharedMaterial(Material* material) {
    if (_shared.empty())
        _shared.push_back(material);
    else
        _shared[0] = material;
}

Material* Renderer::Instance(size_t index) {
    if (index >= _shared.size()) _shared.resize(index + 1, nullptr);
    Material* current = _shared[index];
    // A slot that already holds one of this renderer's copies is returned as it is, so repeated
    // calls do not copy again. A null slot matches none and gets a default material.
    for (const auto& own : _instances)
        if (own.get() == current) return current;
    auto copy = current ? std::make_unique<Material>(*current) : std::make_unique<Material>();
    copy->name = (current ? current->name : std::string("Default-Material")) + " (Instance)";
    _shared[index] = copy.get();
    _instances.push_back(std::move(copy));
    return _shared[index];
}

Material* Renderer::GetMaterial() { return Instance(0); }

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    // An empty list still gets one pass, in which Instance adds slot 0.
    for (size_t i = 0; i < std::max<size_t>(_shared.size(), 1); ++i)
        out.push_back(Instance(i));
    return out;
}

} // namespace engine
