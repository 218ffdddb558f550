/*
 * Keeps a scene's objects in an unordered table that owns them, and its root objects in a separate
 * ordered list of plain pointers.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

GameObject* Scene::Add(std::unique_ptr<GameObject> object) {
    GameObject* go = object.get();
    go->_scene = this;
    go->_sceneSlot = static_cast<uint32_t>(_objects.size());
    _objects.push_back(std::move(object));
    return go;
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    const uint32_t slot = object._sceneSlot;
    std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
    // The last object fills the gap: taking slot 1 of 4 moves slot 3 there, so its _sceneSlot must
    // follow.
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_sceneSlot = slot;
    }
    _objects.pop_back();
    object._scene = nullptr;
    return owned;
}

void Scene::AddRoot(GameObject& object, int index) {
    // The default -1 appends, as does an index past the end.
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(&object);
    else
        _roots.insert(_roots.begin() + index, &object);
}

void Scene::RemoveRoot(GameObject& object) { std::erase(_roots, &object); }

} // namespace engine
