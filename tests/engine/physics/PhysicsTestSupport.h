/*
 * Supplies the scenes and the observer that contact tests are built from. The builders make an
 * object with one collider and no Rigidbody, so it is static until a test adds one. A
 * ContactRecorder added to an object stores the callbacks it receives as strings, which the test
 * compares after stepping the engine.
 */
#pragma once
// Small builders and a callback recorder for the physics tests.
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTest.h"

namespace nauro::test {

// The size is the full edge length, centred on the position: height 1 at y = -0.5 puts the top at
// 0.
inline engine::GameObject* MakeBox(const std::string& name, const engine::Vector3& position,
                                   const engine::Vector3& size = engine::Vector3(1.0f), int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->layer = layer;
    go->GetTransform().SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
}

inline engine::GameObject* MakeSphere(const std::string& name, const engine::Vector3& position, float radius = 0.5f,
                                      int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->layer = layer;
    go->GetTransform().SetPosition(position);
    go->AddComponent<engine::SphereCollider>()->radius = radius;
    return go;
}

// A fresh engine on the game's content, so its layer table (and the collision matrix in it) applies.
inline void RestartOnGameContent(std::unique_ptr<engine::Engine>& engine) {
    // The old engine is destroyed before the new one is built, so the two never exist together.
    // Pointers to objects made earlier must not be used afterwards.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    // The root is set first, so that the settings are loaded from this content.
    engine::Resources::SetRoot(GameContentRoot());
    engine::LoadProjectSettings();
}

// Writes "<label>.<Callback>:<other object's name>" for every physics callback it hears.
class ContactRecorder : public engine::Component {
    NAURO_TYPE(ContactRecorder, engine::Component)
public:
    // Entries such as "TriggerEnter:Ball", in order of arrival; the recorder itself never clears
    // them.
    std::vector<std::string> calls;
    std::vector<engine::Collision> collisions;

    // Counts exact matches of a whole entry, so the callback and the name must both be right.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

protected:
    void OnTriggerEnter(engine::Collider& other) override { calls.push_back("TriggerEnter:" + other.GetName()); }
    void OnTriggerStay(engine::Collider& other) override { calls.push_back("TriggerStay:" + other.GetName()); }
    void OnTriggerExit(engine::Collider& other) override { calls.push_back("TriggerExit:" + other.GetName()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        calls.push_back("CollisionEnter:" + c.gameObject->name);
        // Stores a copy, because tests look at contacts and velocities after the step has ended.
        collisions.push_back(c);
    }
    // Collision stays are not recorded, so a ball resting on a floor for many steps leaves a
    // single enter.
    void OnCollisionExit(const engine::Collision& c) override {
        calls.push_back("CollisionExit:" + c.gameObject->name);
    }
};

} // namespace nauro::test
