/*
 * Runs a game object's life: creation, waking, switching on and off, messages, and lookup by name
 * or tag. Create puts the object in a scene and under its parent, then RefreshActive compares the
 * wanted state with the stored one and starts a walk over components and children. Those walks
 * call into game code that may destroy, move or switch objects, so they iterate over Snapshots and
 * test the object again after callbacks. Attach repeats the wake and enable steps for a component
 * joining an object that is already active.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentIndex.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// What a lifecycle walk started with, held as Refs: a callback may destroy any of it (it then reads as empty)
// or add more (which runs its own lifecycle where it is added). Small walks need no allocation.
template <class T>
class Snapshot {
public:
    template <class Range, class Project>
    Snapshot(const Range& items, Project project) : _count(items.size()) {
        Ref<T>* out = _inline;
        if (_count > kInline) {
            _more.resize(_count);
            out = _more.data();
        }
        _items = out;
        for (const auto& item : items)
            *out++ = project(item);
    }
    size_t size() const { return _count; }
    T* operator[](size_t i) const { return _items[i].Get(); }

private:
    static constexpr size_t kInline = 12;
    Ref<T> _inline[kInline];
    std::vector<Ref<T>> _more;
    // Points into this object's own _inline array or at _more, so a copy of a small Snapshot would
    // still point into its source. ComponentsOf returns a temporary, which C++17 builds directly
    // in the caller's variable.
    Ref<T>* _items = nullptr;
    size_t _count;
};

Snapshot<Component> ComponentsOf(const std::vector<std::unique_ptr<Component>>& components) {
    return Snapshot<Component>(components, [](const auto& c) { return c.get(); });
}
} // namespace

// The Transform is wired by hand at index 0, ahead of whatever Attach adds, with itself as its
// _transform. No Awake runs here: the object starts inactive, and its first Activate wakes the
// Transform too.
GameObject::GameObject() {
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    _transform->_gameObject = this;
    _transform->_transform = _transform;
    _components.push_back(std::move(transform));
    detail::ComponentIndex::Add(*_transform);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view objectName, Transform* parent) {
    Engine& engine = Engine::Current();
    // A given parent must already be in a scene, because its scene pointer is dereferenced here.
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : engine.GetActiveScene();
    auto owned = std::make_unique<GameObject>();
    owned->name = std::string(objectName);
    GameObject* go = scene.Add(std::move(owned));
    if (parent)
        go->_transform->LinkParent(parent);
    else
        scene.AddRoot(*go);
    // Comes last because the result depends on the parent linked above. Under an inactive parent
    // the new object stays inactive and its components wait for a later activation.
    go->RefreshActive();
    return go;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Refused before the flag changes, so _activeSelf stays false. Deactivate keeps _deactivating
    // set until its children are done, so a child's callback cannot switch this object back on
    // either.
    if (active && _deactivating) {
        Debug::LogError("SetActive(true) on '" + name +
                        "' from its own OnDisable is refused: it is being deactivated. Activate it later (a "
                        "routine or Invoke).");
        return;
    }
    _activeSelf = active;
    RefreshActive();
}

// An object is active when its own flag is set and its parent, if it has one, is active. With
// _activeSelf true under an inactive parent the result is false, which equals the stored false, so
// no callbacks run.
void GameObject::RefreshActive() {
    if (_constructing) return;
    const Transform* parent = _transform->GetParent();
    const bool shouldBeActive = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
    if (shouldBeActive == _activeInHierarchy) return;
    if (shouldBeActive) {
        // The whole subtree is active before any Awake runs, so a parent's Awake finds its active children.
        MarkActive();
        Activate();
    } else {
        // Cleared before the walk, so this object's callbacks already read it as inactive, while
        // its children still read as active until their own turn.
        _activeInHierarchy = false;
        Deactivate();
    }
}

// A child whose own flag is off ends the marking on that branch, so its descendants stay unmarked
// as well.
void GameObject::MarkActive() {
    _activeInHierarchy = true;
    _activationPending = true;
    for (Transform* child : _transform->_children) {
        GameObject& c = child->GetGameObject();
        if (c._activeSelf && !c._activeInHierarchy && !c._constructing) c.MarkActive();
    }
}

void GameObject::Activate() {
    _activationPending = false;
    Engine& engine = Engine::Current();
    const Ref<GameObject> self(this);
    const auto components = ComponentsOf(_components);
    for (size_t i = 0; i < components.size(); ++i) {
        if (!self || !_activeInHierarchy) return; // a callback destroyed or deactivated this object
        Component* c = components[i];
        if (!c) continue;
        if (!c->_awoken) {
            // Set before the call, so an Awake that switches its object off and on again does not
            // run a second time from the nested walk.
            c->_awoken = true;
            c->Awake();
            if (!self || !_activeInHierarchy) return;
            if (!components[i]) continue;
        }
        // Tested after Awake, which may have changed _enabled or already caused the enabling
        // through a nested walk.
        if (c->_enabled && !c->_activeAndEnabled) engine.EnableComponent(*c);
    }
    const Snapshot<Transform> children(_transform->_children, [](Transform* t) { return t; });
    for (size_t i = 0; i < children.size(); ++i) {
        if (!self || !_activeInHierarchy) return;
        Transform* t = children[i];
        if (!t || t->_parent != _transform) continue; // destroyed or moved away by a callback
        GameObject& child = t->GetGameObject();
        // Pending means marked but not yet walked. If a parent's Awake switches a child off and
        // on, that nested call wakes the child and clears the flag, so it is not walked again
        // here.
        if (child._activeInHierarchy && child._activationPending) {
            child.Activate();
        } else if (child._activeSelf && !child._activeInHierarchy && !child._constructing) {
            // Re-activated by a callback after the marking pass.
            child.MarkActive();
            child.Activate();
        }
    }
}

void GameObject::Deactivate() {
    _activationPending = false;
    Engine& engine = Engine::Current();
    const Ref<GameObject> self(this);
    _deactivating = true;
    const auto components = ComponentsOf(_components);
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (!c) continue;
        if (c->_activeAndEnabled) engine.DisableComponent(*c);
        if (!self) return;
        // Outside the test above, so routines of a component that was not enabled are stopped too.
        // The Ref is read again because disabling may have destroyed the component.
        if (components[i]) engine.Routines().StopAll(*c);
    }
    const Snapshot<Transform> children(_transform->_children, [](Transform* t) { return t; });
    for (size_t i = 0; i < children.size(); ++i) {
        Transform* t = children[i];
        if (!t || t->_parent != _transform) continue;
        GameObject& child = t->GetGameObject();
        if (child._activeInHierarchy) {
            child._activeInHierarchy = false;
            child.Deactivate();
            if (!self) return;
        }
    }
    _deactivating = false;
}

// Takes ownership and returns the component, or null if its own Awake destroyed it. On an inactive
// or still constructing object it is just stored, and a later Activate wakes it.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_transform = _transform;
    _components.push_back(std::move(component));
    detail::ComponentIndex::Add(*c);
    if (!_activeInHierarchy || _constructing) return c;
    const Ref<Component> keep(c);
    const Ref<GameObject> self(this);
    c->_awoken = true;
    c->Awake();
    if (!keep || !self) return keep.Get(); // Awake destroyed it or its object
    if (c->_enabled && _activeInHierarchy && !c->_activeAndEnabled) Engine::Current().EnableComponent(*c);
    return keep.Get();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) {
        Debug::LogError("ERROR: '" + type.name + "' cannot be added to '" + name + "' as a component.");
        return nullptr;
    }
    std::unique_ptr<Object> made = type.create();
    // The isComponent test above is what makes this downcast valid.
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components)
        if (c->IsA(type)) return c.get();
    return nullptr;
}

// Reaches disabled components and inactive objects too, as neither state is tested. An empty arg
// calls the method with no arguments, otherwise with one.
void GameObject::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
    const bool hasArg = !std::holds_alternative<std::monostate>(arg);
    bool received = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        const MethodInfo* m = c->GetType().FindMethod(method);
        if (!m) continue;
        // Counts as received even if the argument does not fit, so that case logs one error and
        // not a missing receiver as well.
        received = true;
        const Ref<Component> keep(c);
        if (!m->invoke(*c, hasArg ? std::span<const Value>(&arg, 1) : std::span<const Value>()))
            Debug::LogError("ERROR: SendMessage " + std::string(method) + " to '" + name +
                            "' had an argument that does not fit.");
        if (!keep) return;
    }
    if (!received && requireReceiver)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver on '" + name + "'!");
}

// The child list is copied because receivers may reparent or add children. An inactive child is
// skipped with its whole subtree.
void GameObject::BroadcastMessage(std::string_view method, const Value& arg) {
    SendMessage(method, arg, false);
    const std::vector<Transform*> children = _transform->_children;
    for (Transform* child : children)
        if (IsAlive(child) && child->GetGameObject().IsActiveInHierarchy())
            child->GetGameObject().BroadcastMessage(method, arg);
}

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree.
template <class F>
GameObject* FindFirst(Transform& t, F&& match) {
    GameObject& go = t.GetGameObject();
    if (!go.IsActiveInHierarchy()) return nullptr;
    if (match(go)) return &go;
    for (Transform* child : t.Children())
        if (GameObject* found = FindFirst(*child, match)) return found;
    return nullptr;
}
template <class F>
void FindAll(Transform& t, F&& match, std::vector<GameObject*>& out) {
    GameObject& go = t.GetGameObject();
    if (!go.IsActiveInHierarchy()) return;
    if (match(go)) out.push_back(&go);
    for (Transform* child : t.Children())
        FindAll(*child, match, out);
}
} // namespace

// A plain name is searched at any depth. With a path such as "A/B/C", "A" must be an active root's
// name and "B/C" is looked up from that root's transform.
GameObject* GameObject::Find(std::string_view objectName) {
    const size_t slash = objectName.find('/');
    const std::string_view first = objectName.substr(0, slash);
    for (const auto& scene : Engine::Current().Scenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (slash != std::string_view::npos) {
                if (root->name != first || !root->IsActiveInHierarchy()) continue;
                Transform* t = root->GetTransform().Find(objectName.substr(slash + 1));
                // A missing or inactive target moves on to the next root, which may share the same
                // name.
                if (t && t->GetGameObject().IsActiveInHierarchy()) return &t->GetGameObject();
                continue;
            }
            if (GameObject* go = FindFirst(root->GetTransform(), [&](GameObject& g) { return g.name == objectName; }))
                return go;
        }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (const auto& scene : Engine::Current().Scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* go = FindFirst(root->GetTransform(), [&](GameObject& g) { return g.tag == t; })) return go;
    return nullptr;
}

// Results follow scene order, then root order, then parent before children; the list is empty when
// nothing matches.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (const auto& scene : Engine::Current().Scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            FindAll(
                root->GetTransform(), [&](GameObject& g) { return g.tag == t; }, out);
    return out;
}

// Overwrites the layer of inactive descendants too.
void GameObject::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (Transform* child : _transform->Children())
        child->GetGameObject().SetLayerRecursively(newLayer);
}

} // namespace engine
