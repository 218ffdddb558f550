/*
 * Runs the per-frame render pass. OnRender takes the registered cameras in depth order and raises
 * each one's pre-render event, then UpdateVisibility compares what the main camera sees with each
 * renderer's _visible flag and notifies the objects that changed. Handlers can run any code in
 * both halves, so those loops go over checked Refs and not the live lists. The live lists hold raw
 * pointers and own nothing, so cameras and renderers must unregister before they are destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

RenderSystem::RenderSystem() {
    _renderers.reserve(128);
    _changes.reserve(32);
}
RenderSystem::~RenderSystem() = default;

void RenderSystem::Register(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void RenderSystem::Unregister(Camera& camera) {
    std::erase(_cameras, &camera);
    if (_main == &camera) _main.Reset();
}

void RenderSystem::Register(Renderer& renderer) {
    if (renderer._registered) return;
    renderer._registered = true;
    _renderers.push_back(&renderer);
}

void RenderSystem::Unregister(Renderer& renderer) {
    if (!renderer._registered) return;
    renderer._registered = false;
    std::erase(_renderers, &renderer);
    // The callback is left for the next pass; _visible stays true until then to mark it as owed.
    if (renderer._visible) _leftVisible.emplace_back(&renderer);
}

Camera* RenderSystem::MainCamera() {
    Camera* cached = _main.Get();
    // The cached camera is checked on each call, as it may have been disabled or retagged since.
    if (cached && cached->IsActiveAndEnabled() && cached->CompareTag("MainCamera")) return cached;
    _main.Reset();
    for (Camera* c : _cameras)
        if (c->CompareTag("MainCamera")) {
            _main = c;
            return c;
        }
    return nullptr;
}

void RenderSystem::OnRender() {
    // Cameras by depth, stable; an insertion sort into the kept list, so a steady frame allocates nothing.
    _renderOrder.clear();
    for (Camera* c : _cameras) {
        auto at = _renderOrder.end();
        // Strictly greater keeps equal depths in registration order: depths 0, -1, 0 come out as
        // -1, then the two zeros as registered.
        while (at != _renderOrder.begin() && (at - 1)->Get()->depth > c->depth)
            --at;
        _renderOrder.insert(at, Ref<Camera>(c));
    }
    // Pre-render handlers may enable, disable or destroy cameras; each is checked before its turn.
    for (const Ref<Camera>& ref : _renderOrder) {
        Camera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        Camera::EventPreRender.Raise(*c);
        if (Camera* still = ref.Get()) still->RecordRender();
    }
    UpdateVisibility();
}

void RenderSystem::UpdateVisibility() {
    _changes.clear();
    // A renderer enabled again before this pass is left to the loop below, so a quick off and on
    // is not reported if it is still in view. One listed twice is reported once, as the first
    // entry clears _visible.
    for (const Ref<Renderer>& ref : _leftVisible)
        if (Renderer* r = ref.Get(); r && !r->_registered && r->_visible) {
            r->_visible = false;
            _changes.emplace_back(r, false);
        }
    _leftVisible.clear();
    const Camera* main = MainCamera();
    const Frustum frustum = main ? main->GetFrustum() : Frustum{};
    for (Renderer* r : _renderers) {
        const int layer = r->GetGameObject().layer;
        // The layer range is checked before the shift, because shifting by a negative or too large
        // amount is undefined. Without a main camera every renderer counts as unseen.
        const bool visible = main && layer >= 0 && layer < 32 && ((main->cullingMask >> layer) & 1) &&
                             frustum.Intersects(r->GetBounds());
        if (visible == r->_visible) continue;
        r->_visible = visible;
        _changes.emplace_back(r, visible);
    }
    // Notifications may change anything; every target is checked again as it comes up.
    for (size_t i = 0; i < _changes.size(); ++i) {
        Renderer* r = _changes[i].first.Get();
        if (!r) continue;
        const Ref<GameObject> go(&r->GetGameObject());
        if (!go->IsActiveInHierarchy()) continue;
        // Appended above whatever is already there and cut back after, in case a notification gets here again.
        const size_t base = _receivers.size();
        for (const auto& c : go->Components())
            _receivers.emplace_back(c.get());
        // Read before the calls, since a nested pass clears and refills _changes.
        const bool visible = _changes[i].second;
        for (size_t k = base; k < _receivers.size(); ++k) {
            if (!go || !go->IsActiveInHierarchy()) break;
            if (Component* target = _receivers[k].Get())
                visible ? target->OnBecameVisible() : target->OnBecameInvisible();
        }
        _receivers.resize(base);
    }
}

RenderTexture& RenderSystem::ScreenBuffer() {
    // A change of screen size replaces the buffer, so a reference from an earlier call must not be
    // kept.
    if (!_screen || _screen->GetWidth() != Screen::width || _screen->GetHeight() != Screen::height)
        _screen = std::make_unique<RenderTexture>(Screen::width, Screen::height, 24);
    _screen->Create();
    return *_screen;
}

} // namespace engine
