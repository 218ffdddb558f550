#pragma once
// An object tree with components and their field values, instantiated as live copies. Templates may nest
// templates. In content, "#Body/Eyes" names an object inside the same template (path from its root) and
// "#Body/Eyes:Animator" a component on it; references point into each new copy.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Engine.h"

namespace engine {

class Template;

struct ComponentPrototype {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    bool setsEnabled = false; // "enabled" was given (an override of a template's component keeps its own otherwise)
    std::vector<FieldApplier> fields;
};

struct ObjectPrototype {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{0.0f};
    Quaternion rotation = QuaternionIdentity;
    Vector3 scale{1.0f};
    const Template* nested = nullptr; // this node is an instance of another template
    bool overridesName = false, overridesPose = false, overridesActive = false;
    std::vector<ComponentPrototype> components;
    std::vector<ObjectPrototype> children;
};

// Reads object trees from content; shared by templates and scenes.
// Deeper nesting of objects in one file is refused: no real content needs it, and the build recurses.
inline constexpr int kMaxObjectDepth = 100;
ObjectPrototype CompileObject(const Json& j, LoadContext& ctx, const std::string& path, int depth = 0);

class Template : public Asset {
    NAURO_TYPE(Template, Asset)
public:
    ObjectPrototype root;
    void LoadContent(const Json& content, LoadContext& ctx) override;
    bool IsLoading() const { return _loading; }

private:
    bool _loading = false;
};

// The field values a template gives its root object's component of `type` (a nested template's values first, then
// this template's overrides), on a detached copy that never wakes and whose object references stay unresolved:
// tuning read off a template without making an object. Null when the root has no such component.
std::unique_ptr<Component> ReadRootComponent(const Template& original, const TypeInfo& type);
template <class T>
std::unique_ptr<T> ReadRootComponent(const Template& original) {
    return std::unique_ptr<T>(static_cast<T*>(ReadRootComponent(original, T::StaticType()).release()));
}

// Builds a live copy named template name + "(Clone)". Awake and OnEnable of an active template run inside.
// Without a pose the template's own local pose is kept relative to `parent`.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Builds prototypes into a scene without lifecycle calls; templates and scene loading share it.
struct ObjectBuilder {
    // `built` collects every object made; `isTemplateRoot` starts a new scope for "#" references.
    static GameObject* Build(const ObjectPrototype& proto, Scene& scene, Transform* parent, BindContext& bind,
                             std::vector<GameObject*>& built, bool isTemplateRoot);
    // Ends construction: lifecycle calls are possible again.
    static void Finish(std::vector<GameObject*>& built);
    // Adds the component, or with `overrideExisting` sets the fields of the one of that type already there.
    static void ApplyComponent(const ComponentPrototype& cp, GameObject& go, BindContext& bind, bool overrideExisting);
    static void AddRoot(Scene& scene, GameObject& root) { scene.AddRoot(root); }
    static void LinkParent(Transform& t, Transform* parent) { t.LinkParent(parent); }
    static void RefreshActive(GameObject& go) { go.RefreshActive(); }
};

} // namespace engine
