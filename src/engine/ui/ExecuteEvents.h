#pragma once
// Delivering one pointer event to the handlers on an object. A handler is an active, enabled component that
// implements the handler interface; every such component on the object hears the event, in component order.
// Handlers may destroy objects, so the list is taken before the first call and re-checked before each.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui::detail {

template <class H>
H* AsHandler(Component* c) {
    if (!c || !c->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<H*>(c);
}

template <class H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.Components())
        if (AsHandler<H>(c.get())) return true;
    return false;
}

// Calls `call(handler)` on each handler of `go`; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F call) {
    if (!go || !IsAlive(go)) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->Components())
        if (AsHandler<H>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets)
        if (H* h = AsHandler<H>(ref.Get())) call(*h);
    return !targets.empty();
}

// The object at or above `go` that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->GetParent())
        if (HasHandler<H>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// Delivers to the first handler at or above `go`; returns the object that handled it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F call) {
    GameObject* handler = GetEventHandler<H>(go);
    Execute<H>(handler, call);
    return handler;
}

} // namespace engine::ui::detail
