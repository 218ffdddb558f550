#pragma once
// Every component attached to an object, listed by its exact type, so that a search for one type visits only the
// components of that type and its subtypes instead of every object of every loaded scene.
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class TypeInfo;

namespace detail {

class ComponentIndex {
public:
    // Called when a component is attached to its object, and when it is freed.
    static void Add(Component& component);
    static void Remove(Component& component);

    // The components of `type` (or a subtype) in the current engine's loaded scenes, in hierarchy order: scene,
    // root, depth first through the children, then component order. Without `includeInactive` only enabled
    // components of objects active in the hierarchy. `firstOnly` stops at the first. Valid until the next search.
    static const std::vector<Component*>& Find(const TypeInfo& type, bool includeInactive, bool firstOnly);
};

} // namespace detail
} // namespace engine
