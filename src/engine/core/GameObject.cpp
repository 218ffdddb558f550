#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject() {
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    _transform->_gameObject = this;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view objectName, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : engine.GetActiveScene();
    auto owned = std::make_unique<GameObject>();
    owned->name = std::string(objectName);
    GameObject* go = scene.Add(std::move(owned));
    if (parent)
        go->_transform->LinkParent(parent);
    else
        scene.AddRoot(*go);
    go->RefreshActive();
    return go;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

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
        _activeInHierarchy = false;
        Deactivate();
    }
}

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
    // Index loop: Awake may add components, which then run their own lifecycle in Attach.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (!_activeInHierarchy) return; // a callback deactivated this object
        Component* c = _components[i].get();
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
            if (!_activeInHierarchy) return;
        }
        if (c->_enabled && !c->_activeAndEnabled) engine.EnableComponent(*c);
    }
    for (size_t i = 0; i < _transform->_children.size(); ++i) {
        if (!_activeInHierarchy) return;
        GameObject& child = _transform->_children[i]->GetGameObject();
        if (child._activeInHierarchy && child._activationPending) {
            child.Activate();
        } else if (child._activeSelf && !child._activeInHierarchy && !child._constructing) {
            // Attached or re-activated by a callback after the marking pass.
            child.MarkActive();
            child.Activate();
        }
    }
}

void GameObject::Deactivate() {
    _activationPending = false;
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_activeAndEnabled) engine.DisableComponent(*c);
        engine.Routines().StopAll(*c);
    }
    for (size_t i = 0; i < _transform->_children.size(); ++i) {
        GameObject& child = _transform->_children[i]->GetGameObject();
        if (child._activeInHierarchy) {
            child._activeInHierarchy = false;
            child.Deactivate();
        }
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    if (_activeInHierarchy && !_constructing) {
        c->_awoken = true;
        c->Awake();
        if (c->_enabled && _activeInHierarchy && !c->_activeAndEnabled) Engine::Current().EnableComponent(*c);
    }
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) {
        Debug::LogError("ERROR: '" + type.name + "' cannot be added to '" + name + "' as a component.");
        return nullptr;
    }
    std::unique_ptr<Object> made = type.create();
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : _components)
        if (c->IsA(type)) return c.get();
    return nullptr;
}

void GameObject::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
    const bool hasArg = !std::holds_alternative<std::monostate>(arg);
    bool received = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        const MethodInfo* m = c->GetType().FindMethod(method);
        if (!m) continue;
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

void GameObject::BroadcastMessage(std::string_view method, const Value& arg) {
    SendMessage(method, arg, false);
    const std::vector<Transform*> children = _transform->_children;
    for (Transform* child : children)
        if (IsAlive(child) && child->GetGameObject().IsActiveInHierarchy())
            child->GetGameObject().BroadcastMessage(method, arg);
}

namespace {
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

GameObject* GameObject::Find(std::string_view objectName) {
    const size_t slash = objectName.find('/');
    const std::string_view first = objectName.substr(0, slash);
    for (const auto& scene : Engine::Current().Scenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (slash != std::string_view::npos) {
                if (root->name != first || !root->IsActiveInHierarchy()) continue;
                Transform* t = root->GetTransform().Find(objectName.substr(slash + 1));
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

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (const auto& scene : Engine::Current().Scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            FindAll(
                root->GetTransform(), [&](GameObject& g) { return g.tag == t; }, out);
    return out;
}

void GameObject::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (Transform* child : _transform->Children())
        child->GetGameObject().SetLayerRecursively(newLayer);
}

} // namespace engine
