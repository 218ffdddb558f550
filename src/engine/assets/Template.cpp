/*
 * Turns JSON object trees into prototypes, and prototypes into live objects. CompileObject checks
 * the content, reports problems through the load context and carries on with defaults;
 * ObjectBuilder::Build then walks the resulting tree for each copy. A nested template is held by
 * pointer and built first, with the outer node's overrides laid over it. InstantiateImpl depends
 * on its order: build, resolve references, end construction, attach, pose, and only then refresh
 * the active state. ReadRootComponent applies fields in the same inner-to-outer order but makes no
 * object.
 */
#include "engine/assets/Template.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"

namespace engine {
namespace {
// An absent key leaves the prototype's default in place: position 0, identity rotation, scale 1.
void ReadPose(const Json& j, ObjectPrototype& p, LoadContext& ctx) {
    if (j.contains("position")) Serializer<Vector3>::Parse(j["position"], p.position, ctx, "position");
    if (j.contains("rotation")) Serializer<Quaternion>::Parse(j["rotation"], p.rotation, ctx, "rotation");
    if (j.contains("scale")) Serializer<Vector3>::Parse(j["scale"], p.scale, ctx, "scale");
}
} // namespace

ObjectPrototype CompileObject(const Json& j, LoadContext& ctx, const std::string& path, int depth) {
    ObjectPrototype p;
    // The whole recursion shares the context's location, so it is saved here and put back at the
    // end. The early return below comes before any change and needs no restore.
    const std::string outerWhere = ctx.where;
    if (!j.is_object()) {
        ctx.Error("", "an object entry must be a JSON object (skipped)");
        return p;
    }
    p.name = j.value("name", std::string("GameObject"));
    // Used for error locations: a root "Body" gives "Body", and its child "Eyes" gives
    // "Body/Eyes".
    const std::string myPath = path.empty() ? p.name : path + "/" + p.name;
    ctx.where = myPath;
    static const char* const known[] = {"name",  "tag",      "layer",      "active",    "position", "rotation",
                                        "scale", "children", "components", "$template", "$comment"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok |= it.key() == k;
        // An unknown key is only reported, so a misspelt one shows up in the log while the rest of
        // the object still compiles.
        if (!ok) ctx.Error(it.key(), "unknown key of an object (ignored)");
    }
    if (j.contains("$template")) {
        const Json& ref = j["$template"];
        // The size test turns away a bare "@". The marker is then cut off, so "@Templates/Door"
        // loads "Templates/Door".
        if (ref.is_string() && ref.get<std::string>().size() > 1 && ref.get<std::string>()[0] == '@') {
            auto* nested = Resources::Load<Template>(ref.get<std::string>().substr(1));
            // A template that is still loading has been reached again from its own content.
            // Keeping the pointer would make Build recurse without end.
            if (nested && nested->IsLoading())
                ctx.Error("$template", "the template " + detail::Quote(ref) + " contains itself (left out)");
            else if (nested)
                p.nested = nested;
            else
                ctx.Error("$template", "the template " + detail::Quote(ref) + " could not be loaded (left out)");
        } else {
            ctx.Error("$template", "expected a template reference \"@Templates/Name\", found " + detail::Quote(ref));
        }
        // Presence is recorded because the values cannot show it: a written "active": true must
        // override an inactive template, while the same default left unwritten must not. The pose
        // has one flag for its three keys, so giving any of them makes Build copy all three.
        p.overridesName = j.contains("name");
        p.overridesPose = j.contains("position") || j.contains("rotation") || j.contains("scale");
        p.overridesActive = j.contains("active");
    }
    if (j.contains("tag")) Serializer<std::string>::Parse(j["tag"], p.tag, ctx, "tag");
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // The fit test comes before get<int>, so a huge number is reported rather than narrowed.
        // Layers 0 to 31 pass; 32 is an error and leaves layer 0.
        if (l.is_number_integer() && detail::FitsInteger<int>(l) && l.get<int>() >= 0 && l.get<int>() < 32)
            p.layer = l.get<int>();
        else if (l.is_string() && LayerMask::NameToLayer(l.get<std::string>()) >= 0)
            p.layer = LayerMask::NameToLayer(l.get<std::string>());
        else
            ctx.Error("layer", "unknown layer " + detail::Quote(l) + " (Default used)");
    }
    if (j.contains("active")) Serializer<bool>::Parse(j["active"], p.active, ctx, "active");
    ReadPose(j, p, ctx);
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) ctx.Error("components", "expected an array of components");
        for (size_t i = 0; comps.is_array() && i < comps.size(); ++i) {
            const Json& c = comps[i];
            const std::string typeName = c.is_object() ? c.value("$type", std::string()) : std::string();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            ctx.where = myPath + ":" + (typeName.empty() ? "?" : typeName);
            // ApplyComponent calls create without a check and casts the result to Component, so
            // both conditions must be settled here.
            if (!type || !type->isComponent || !type->create) {
                ctx.Error("$type", typeName.empty() ? "a component needs a \"$type\" (skipped)"
                                                    : "unknown component type '" + typeName + "' (skipped)");
                continue;
            }
            ComponentPrototype cp;
            cp.type = type;
            cp.setsEnabled = c.contains("enabled");
            if (cp.setsEnabled) Serializer<bool>::Parse(c["enabled"], cp.enabled, ctx, "enabled");
            cp.fields = CompileFields(*type, c, ctx, {"enabled"});
            p.components.push_back(std::move(cp));
        }
        // The loop pointed the location at single components, such as "Body/Eyes:Animator"; errors
        // about the children belong to the object again.
        ctx.where = myPath;
    }
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) ctx.Error("children", "expected an array of objects");
        // The root has depth 0, so an object at depth 100 is still compiled but may not have
        // children. An empty array there is accepted.
        if (children.is_array() && !children.empty() && depth >= kMaxObjectDepth) {
            ctx.Error("children", "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                                      " levels are refused (children left out)");
        } else {
            for (size_t i = 0; children.is_array() && i < children.size(); ++i)
                p.children.push_back(CompileObject(children[i], ctx, myPath, depth + 1));
        }
    }
    ctx.where = outerWhere;
    return p;
}

// The loading flag covers the whole compile, because CompileObject can load other templates that
// refer back to this one. Without a "root" the prototype stays as it was.
void Template::LoadContent(const Json& content, LoadContext& ctx) {
    _loading = true;
    if (!content.contains("root"))
        ctx.Error("root", "a template needs a \"root\" object");
    else
        root = CompileObject(content["root"], ctx, "", 0);
    _loading = false;
}

// Makes one object for each plain node and recurses into its children. A node with a nested
// template makes none of its own: it returns that template's root, changed by the overrides. The
// objects stay under construction until the caller passes `built` to Finish.
GameObject* ObjectBuilder::Build(const ObjectPrototype& proto, Scene& scene, Transform* parent, BindContext& bind,
                                 std::vector<GameObject*>& built, bool isTemplateRoot) {
    if (proto.nested) {
        // The nested build opens its own "#" scope and restores the outer one before returning, so
        // the overrides below resolve against the outer template.
        GameObject* go = Build(proto.nested->root, scene, parent, bind, built, true);
        if (proto.overridesName) go->name = proto.name;
        if (proto.overridesActive) go->_activeSelf = proto.active;
        if (proto.overridesPose) {
            Transform& t = go->GetTransform();
            t._localPosition = proto.position;
            t._localRotation = proto.rotation;
            t._localScale = proto.scale;
            t.Touch();
        }
        // What the instance adds to its template: its own references resolve in the outer file, so a scene can
        // wire a template's component to objects outside it.
        bind.SetOverriding(true);
        for (const ComponentPrototype& cp : proto.components)
            ApplyComponent(cp, *go, bind, true);
        bind.SetOverriding(false);
        for (const ObjectPrototype& child : proto.children)
            Build(child, scene, &go->GetTransform(), bind, built, false);
        return go;
    }
    auto owned = std::make_unique<GameObject>();
    GameObject* go = owned.get();
    // Set before any component is added, so lifecycle calls wait until Finish.
    go->_constructing = true;
    go->name = proto.name;
    go->tag = proto.tag;
    go->layer = proto.layer;
    go->_activeSelf = proto.active;
    Transform& t = go->GetTransform();
    t._localPosition = proto.position;
    t._localRotation = proto.rotation;
    t._localScale = proto.scale;
    t.Touch();
    // The scene takes ownership here; `go` and `t` stay valid because only the owning pointer
    // moves.
    scene.Add(std::move(owned));
    if (parent) t.LinkParent(parent);
    built.push_back(go);

    // Children share the scope of their template's root. If A contains B, "#" paths start at B's
    // root while B is built and at A's root again afterwards.
    const BindContext::Scope outer = bind.CurrentScope();
    if (isTemplateRoot) bind.SetScope({go, nullptr});
    for (const ComponentPrototype& cp : proto.components)
        ApplyComponent(cp, *go, bind, false);
    for (const ObjectPrototype& child : proto.children)
        Build(child, scene, &t, bind, built, false);
    bind.SetScope(outer);
    return go;
}

void ObjectBuilder::ApplyComponent(const ComponentPrototype& cp, GameObject& go, BindContext& bind,
                                   bool overrideExisting) {
    Component* c = nullptr;
    // The match is on the exact type, and the first one found is taken. When there is none, the
    // override adds a new component instead.
    if (overrideExisting)
        for (const auto& existing : go._components)
            if (&existing->GetType() == cp.type) {
                c = existing.get();
                break;
            }
    if (!c) {
        std::unique_ptr<Object> made = cp.type->create();
        // Ownership passes from the Object pointer to the object's component list. The downcast
        // relies on CompileObject having admitted component types only.
        c = static_cast<Component*>(made.release());
        go._components.emplace_back(c);
        c->_gameObject = &go;
        c->_transform = go._transform;
        detail::ComponentIndex::Add(*c);
        c->_enabled = cp.enabled;
    } else if (cp.setsEnabled) {
        c->_enabled = cp.enabled;
    }
    for (const FieldApplier& apply : cp.fields)
        apply(static_cast<Object*>(c), bind);
}

// Call this after the deferred references have run; otherwise lifecycle code could meet fields
// that are not yet resolved.
void ObjectBuilder::Finish(std::vector<GameObject*>& built) {
    for (GameObject* go : built)
        go->_constructing = false;
}

namespace {
// The type of the root's first component that is (or derives from) `type`, the nested template's first.
const TypeInfo* RootComponentType(const ObjectPrototype& proto, const TypeInfo& type) {
    // Nested components come first, as in the order in which Build adds them.
    if (proto.nested)
        if (const TypeInfo* found = RootComponentType(proto.nested->root, type)) return found;
    for (const ComponentPrototype& cp : proto.components)
        if (cp.type && cp.type->IsA(type)) return cp.type;
    return nullptr;
}

// Recurses to the innermost template first, so outer values are written last and win: 2 in the
// nested template and 3 in this one leaves 3.
void ApplyRootFields(const ObjectPrototype& proto, const TypeInfo& type, Component& target, BindContext& bind) {
    if (proto.nested) ApplyRootFields(proto.nested->root, type, target, bind);
    for (const ComponentPrototype& cp : proto.components)
        if (cp.type == &type)
            for (const FieldApplier& apply : cp.fields)
                apply(static_cast<Object*>(&target), bind);
}
} // namespace

std::unique_ptr<Component> ReadRootComponent(const Template& original, const TypeInfo& type) {
    // `type` may be a base class; the copy is made from the concrete type found, and its fields
    // are matched by that.
    const TypeInfo* actual = RootComponentType(original.root, type);
    if (!actual || !actual->create) return nullptr;
    std::unique_ptr<Object> made = actual->create();
    std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
    BindContext bind; // its deferred reference fix-ups are never run
    bind.file = original.path;
    ApplyRootFields(original.root, *actual, *component, bind);
    return component;
}

namespace {
// A null position or rotation leaves that part of the template's pose alone.
GameObject* InstantiateImpl(const Template& original, const Vector3* position, const Quaternion* rotation,
                            Transform* parent) {
    // A copy with a parent belongs in the parent's scene, which need not be the active one.
    Scene& scene = parent ? *parent->GetGameObject().GetScene() : Engine::Current().GetActiveScene();
    BindContext bind;
    bind.file = original.path;
    std::vector<GameObject*> built;
    built.reserve(32);
    GameObject* root = ObjectBuilder::Build(original.root, scene, nullptr, bind, built, true);
    root->name = original.name + "(Clone)";
    // References wait until the whole tree exists, since one may point to an object built after
    // its owner.
    bind.RunDeferred();
    ObjectBuilder::Finish(built);
    Transform& t = root->GetTransform();
    if (parent)
        ObjectBuilder::LinkParent(t, parent);
    else
        ObjectBuilder::AddRoot(scene, *root);
    // Set after attaching, because linking changes what the local pose is relative to.
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    // Comes last so that Awake and OnEnable see the final parent and pose.
    ObjectBuilder::RefreshActive(*root);
    return root;
}
} // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
    return InstantiateImpl(original, nullptr, nullptr, parent);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return InstantiateImpl(original, &position, &rotation, parent);
}

} // namespace engine
