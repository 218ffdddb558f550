/*
 * Copies an object tree depth first: a node is created, given its tag, layer, local transform and
 * components, and then its children are copied beneath it the same way. Field values travel
 * through the type descriptions, so only described fields are carried over.
 */
#include "game/ui/menus/ObjectCopy.h"

#include "engine/core/Type.h"

namespace Menus {
namespace {

void CopyFields(const engine::Component& from, engine::Component& to) {
    // Climbs from the concrete type through its bases, so inherited fields are copied as well.
    for (const engine::TypeInfo* type = &from.GetType(); type; type = type->base)
        for (const engine::FieldInfo& field : type->fields) {
            if (!field.get || !field.set) continue;
            engine::Value value;
            // A getter that returns false leaves the copy with its own default.
            if (field.get(const_cast<engine::Component*>(&from), value)) field.set(&to, value);
        }
}

GameObject* CopyInto(const GameObject& original, engine::Transform* parent, const std::string& name) {
    GameObject* copy = GameObject::Create(name, parent);
    copy->SetActive(false);
    copy->tag = original.tag;
    copy->layer = original.layer;
    const engine::Transform& from = original.GetTransform();
    engine::Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.GetLocalPosition());
    to.SetLocalRotation(from.GetLocalRotation());
    to.SetLocalScale(from.GetLocalScale());
    for (const auto& component : original.Components()) {
        // The new object already has a transform, filled in above, so this one is not added again.
        if (component.get() == &from) continue;
        engine::Component* made = copy->AddComponent(component->GetType());
        if (!made) continue;
        CopyFields(*component, *made);
        made->SetEnabled(component->IsEnabled());
    }
    for (engine::Transform* child : from.Children()) {
        GameObject* childCopy = CopyInto(child->GetGameObject(), &to, child->GetGameObject().name);
        // The root is still inactive here, so an active child does not become active in the scene
        // until CopyObject switches the root on.
        childCopy->SetActive(child->GetGameObject().IsActiveSelf());
    }
    return copy;
}

} // namespace

GameObject* CopyObject(const GameObject& original, engine::Transform* parent) {
    GameObject* copy = CopyInto(original, parent, original.name + "(Clone)");
    copy->SetActive(original.IsActiveSelf());
    return copy;
}

} // namespace Menus
