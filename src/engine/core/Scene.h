#pragma once
// A loaded scene: owns its objects in a flat table with stable addresses; the transform hierarchy links them.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;
    int buildIndex = -1;
    bool isLoaded = true;

    // Root objects in hierarchy order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    int GetRootCount() const { return static_cast<int>(_roots.size()); }
    size_t ObjectCount() const { return _objects.size(); }

    // Engine internals: the table and the root list. Game code creates and destroys objects instead.
    GameObject* Add(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Take(GameObject& object);
    void AddRoot(GameObject& object, int index = -1);
    void RemoveRoot(GameObject& object);

private:
    friend class Engine;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

} // namespace engine
