#include "engine/core/ComponentIndex.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

struct ComponentList {
    const TypeInfo* type = nullptr;
    std::vector<Component*> items; // unordered: a removal moves the last one into its place
};

namespace {

// Cleared when the index itself is destroyed at exit, after which components that still die remove nothing.
bool g_indexAlive = false;

struct Index {
    std::unordered_map<const TypeInfo*, std::unique_ptr<ComponentList>> byType;
    std::vector<ComponentList*> lists; // in the order the types first appeared
    // The lists of a searched type: its own and its subtypes', up to `seen` of `lists`.
    struct Family {
        size_t seen = 0;
        std::vector<ComponentList*> lists;
    };
    std::unordered_map<const TypeInfo*, Family> families;

    // A search's working storage, kept between searches so that a search allocates nothing once warm.
    struct Candidate {
        Component* component;
        uint32_t keyStart, keyLength; // the object's path in `keys`: scene, root, child indices
        uint32_t componentIndex;
    };
    std::vector<Candidate> candidates;
    std::vector<uint32_t> keys;
    std::vector<uint32_t> path;
    std::vector<Component*> found;

    Index() { g_indexAlive = true; }
    ~Index() { g_indexAlive = false; }

    const std::vector<ComponentList*>& FamilyOf(const TypeInfo& type) {
        Family& family = families[&type];
        for (; family.seen < lists.size(); ++family.seen)
            if (lists[family.seen]->type->IsA(type)) family.lists.push_back(lists[family.seen]);
        return family.lists;
    }

    // False when the component's object is not reachable from a root of a loaded scene.
    bool AddCandidate(Component& c, const std::vector<std::unique_ptr<Scene>>& scenes) {
        const GameObject& go = c.GetGameObject();
        path.clear();
        const Transform* t = &go.GetTransform();
        for (; t->GetParent(); t = t->GetParent())
            path.push_back(static_cast<uint32_t>(t->GetSiblingIndex()));
        const GameObject& root = t->GetGameObject();
        const auto scene =
            std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == root.GetScene(); });
        if (scene == scenes.end()) return false;
        const std::vector<GameObject*>& roots = (*scene)->GetRootGameObjects();
        const auto rootAt = std::find(roots.begin(), roots.end(), &root);
        if (rootAt == roots.end()) return false;
        const auto& components = go.Components();
        const auto own =
            std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == &c; });
        const uint32_t keyStart = static_cast<uint32_t>(keys.size());
        keys.push_back(static_cast<uint32_t>(scene - scenes.begin()));
        keys.push_back(static_cast<uint32_t>(rootAt - roots.begin()));
        keys.insert(keys.end(), path.rbegin(), path.rend());
        candidates.push_back({&c, keyStart, static_cast<uint32_t>(keys.size()) - keyStart,
                              static_cast<uint32_t>(own - components.begin())});
        return true;
    }

    // Depth-first order: an object before its children, an object's components in their order.
    bool Before(const Candidate& a, const Candidate& b) const {
        const uint32_t* ka = keys.data() + a.keyStart;
        const uint32_t* kb = keys.data() + b.keyStart;
        const uint32_t n = std::min(a.keyLength, b.keyLength);
        for (uint32_t i = 0; i < n; ++i)
            if (ka[i] != kb[i]) return ka[i] < kb[i];
        if (a.keyLength != b.keyLength) return a.keyLength < b.keyLength;
        return a.componentIndex < b.componentIndex;
    }
};

Index& TheIndex() {
    static Index index;
    return index;
}

} // namespace

void ComponentIndex::Add(Component& c) {
    if (c._indexList) return;
    Index& index = TheIndex();
    const TypeInfo* type = &c.GetType();
    std::unique_ptr<ComponentList>& list = index.byType[type];
    if (!list) {
        list = std::make_unique<ComponentList>();
        list->type = type;
        index.lists.push_back(list.get());
    }
    c._indexList = list.get();
    c._indexSlot = static_cast<uint32_t>(list->items.size());
    list->items.push_back(&c);
}

void ComponentIndex::Remove(Component& c) {
    if (!c._indexList || !g_indexAlive) return;
    std::vector<Component*>& items = c._indexList->items;
    Component* last = items.back();
    items[c._indexSlot] = last;
    last->_indexSlot = c._indexSlot;
    items.pop_back();
    c._indexList = nullptr;
}

const std::vector<Component*>& ComponentIndex::Find(const TypeInfo& type, bool includeInactive, bool firstOnly) {
    Index& index = TheIndex();
    index.found.clear();
    if (!Engine::HasCurrent()) return index.found;
    index.candidates.clear();
    index.keys.clear();
    const auto& scenes = Engine::Current().Scenes();
    for (const ComponentList* list : index.FamilyOf(type))
        for (Component* c : list->items) {
            if (!includeInactive && (!c->IsEnabled() || !c->GetGameObject().IsActiveInHierarchy())) continue;
            index.AddCandidate(*c, scenes);
        }
    const auto before = [&](const Index::Candidate& a, const Index::Candidate& b) { return index.Before(a, b); };
    if (firstOnly) {
        const auto first = std::min_element(index.candidates.begin(), index.candidates.end(), before);
        if (first != index.candidates.end()) index.found.push_back(first->component);
        return index.found;
    }
    std::sort(index.candidates.begin(), index.candidates.end(), before);
    for (const Index::Candidate& candidate : index.candidates)
        index.found.push_back(candidate.component);
    return index.found;
}

} // namespace engine::detail
