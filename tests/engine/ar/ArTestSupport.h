/*
 * Lets a test drive simulated plane detection and look back at what was reported. SetUp subscribes
 * to the static planesChanged event and turns each event into one entry of changes. A test then
 * calls BuildScene, scripts the camera through Script() or edits planes through World(), and steps
 * frames. One entry per raised event means that the length of changes counts events, not planes.
 */
#pragma once
// An AR scene for the tests: a session, an origin with its camera and plane manager, a recorder of plane changes.
#include <string>
#include <vector>

#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSessionOrigin.h"
#include "engine/ar/SimulatedWorld.h"
#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "support/EngineTest.h"

namespace nauro::test {

// Holds ids, not plane pointers, so a record can still be compared once its planes are destroyed.
struct PlaneChange {
    std::vector<engine::ar::TrackableId> added, updated, removed;
};

class ArTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The test layer table has no AR layers; the game's has them.
        auto names = engine::LayerMask::Names();
        // Changes a local copy of the table; nothing takes effect until SetNames.
        names[9] = "ARPlane";
        engine::LayerMask::SetNames(names);
        subs.Add(engine::ar::ARPlaneManager::planesChanged, [this](const engine::ar::ARPlanesChangedEventArgs& a) {
            PlaneChange c;
            for (auto* p : a.added)
                c.added.push_back(p->GetTrackableId());
            for (auto* p : a.updated)
                c.updated.push_back(p->GetTrackableId());
            for (auto* p : a.removed)
                c.removed.push_back(p->GetTrackableId());
            changes.push_back(c);
        });
    }
    void TearDown() override {
        // Goes first because the handler captures this and must not run during the base teardown.
        subs.Clear();
        EngineTest::TearDown();
    }

    // Session, origin, camera child and plane manager, in the active scene.
    void BuildScene(const engine::ar::RoomDescription* room = nullptr) {
        using namespace engine;
        session = GameObject::Create("AR Session")->AddComponent<ar::ARSession>();
        GameObject* originObject = GameObject::Create("AR Session Origin");
        cameraObject = GameObject::Create("AR Camera", &originObject->GetTransform());
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<Camera>();
        origin = originObject->AddComponent<ar::ARSessionOrigin>();
        manager = originObject->AddComponent<ar::ARPlaneManager>();
        // With no room passed, a test supplies planes through AddPlane or the session's
        // simulatedRoom.
        if (room) ar::SimulatedWorld::Current().SetRoom(*room);
    }

    static engine::ar::RoomDescription FloorOnly() {
        engine::ar::RoomDescription room;
        room.floor.size = {4.0f, 4.0f};
        return room;
    }

    engine::ScriptedInput& Script() { return engine::Input::Scripted(); }
    engine::ar::SimulatedWorld& World() { return engine::ar::SimulatedWorld::Current(); }

    int CountAdded() const {
        // Updates don't count: one plane added and then updated twenty times gives 1.
        int n = 0;
        for (const auto& c : changes)
            n += static_cast<int>(c.added.size());
        return n;
    }

    engine::Subscriptions subs;
    std::vector<PlaneChange> changes;
    engine::ar::ARSession* session = nullptr;
    engine::ar::ARSessionOrigin* origin = nullptr;
    engine::ar::ARPlaneManager* manager = nullptr;
    engine::GameObject* cameraObject = nullptr;
};

} // namespace nauro::test
