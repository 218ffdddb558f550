#pragma once
// A scene object: name, tag, layer, active flag, a Transform and an ordered list of components.
// Its scene owns it; create one with GameObject::Create and end it with engine::Destroy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class GameObject final : public Object {
    NAURO_TYPE(GameObject, Object)
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Content callbacks (a click list, a node's custom action) may switch objects on and off.
    static void Describe(TypeBuilder<GameObject>& t) { t.Method("SetActive", &GameObject::SetActive); }

    // A new active object at the origin, in the active scene (or under `parent`).
    static GameObject* Create(std::string_view name = "New Game Object", Transform* parent = nullptr);

    GameObject();
    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }
    Scene* GetScene() const { return _scene; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    // The first component that is a `T` (a registered type or an interface), in component order.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Calls `method` on every component of this object that registers it; an error when none does.
    void SendMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = true);
    void BroadcastMessage(std::string_view method, const Value& arg = {});

    // The first object with this name among all loaded scenes (active ones only, as a phone engine does).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    void SetLayerRecursively(int newLayer);

private:
    friend class Engine;
    friend class Component;
    friend class Scene;
    friend class Transform;
    friend struct ObjectBuilder;

    Component* Attach(std::unique_ptr<Component> component);
    // Walks the subtree after the active-in-hierarchy state may have changed.
    void RefreshActive();
    void MarkActive();
    void Activate();
    void Deactivate();

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _activationPending = false; // marked active, components not yet woken
    bool _constructing = false;      // built by a template: no lifecycle calls until it is complete
    bool _deactivating = false;      // OnDisable callbacks are running; a nested SetActive(true) is refused
    uint32_t _sceneSlot = 0;
    std::vector<std::unique_ptr<Component>> _components;
};

namespace detail {
template <class T>
T* AsComponent(Component* c) {
    if constexpr (requires { T::StaticType(); }) {
        return c->IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
} // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(
        requires { T::StaticType(); }, "Components must declare NAURO_TYPE.");
    return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (T* t = detail::AsComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (T* t = detail::AsComponent<T>(c.get())) out.push_back(t);
    return out;
}

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (const auto& c : _components)
        if (T* t = detail::AsComponent<T>(c.get())) out.push_back(t);
    for (Transform* child : _transform->Children()) {
        auto sub = child->GetGameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->GetParent())
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace engine
