#pragma once
// The AR rig of the game scene for the tests: session, origin with a main camera, plane manager and the floor
// model, with planes placed by hand or found by sweeping the camera over a simulated room.
#include <vector>

#include "device/prefs/Prefs.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSessionOrigin.h"
#include "engine/ar/SimulatedWorld.h"
#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/ar/InfinitePlaneManager.h"
#include "support/EngineTest.h"

namespace nauro::test {

class ArGameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
        auto names = engine::LayerMask::Names();
        names[6] = "ARPlane";
        engine::LayerMask::SetNames(names);
    }

    // Session, origin with its camera (the main camera) and plane manager; the floor model when asked.
    void BuildRig(bool withFloorModel = true, float minAreaForGameplay = 2.0f) {
        using namespace engine;
        session = GameObject::Create("AR Session")->AddComponent<ar::ARSession>();
        GameObject* originObject = GameObject::Create("AR Session Origin");
        cameraObject = GameObject::Create("AR Camera", &originObject->GetTransform());
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
        origin = originObject->AddComponent<ar::ARSessionOrigin>();
        manager = originObject->AddComponent<ar::ARPlaneManager>();
        if (!withFloorModel) return;
        GameObject* floorObject = GameObject::Create("Floor Model");
        floorObject->SetActive(false);
        floor = floorObject->AddComponent<InfinitePlaneManager>();
        floor->minAreaPerPlane = 0.1f;
        floor->minAreaForGameplay = minAreaForGameplay;
        floorObject->SetActive(true);
    }

    static engine::ar::PlaneDescription Horizontal(float height, float sizeX, float sizeZ, float x = 0.0f) {
        engine::ar::PlaneDescription p;
        p.center = {x, height, 0.0f};
        p.size = {sizeX, sizeZ};
        return p;
    }

    engine::ScriptedInput& Script() { return engine::Input::Scripted(); }
    engine::ar::SimulatedWorld& World() { return engine::ar::SimulatedWorld::Current(); }
    engine::ar::ARPlane* Plane(engine::ar::TrackableId id) const { return manager->GetPlane(id); }

    engine::ar::ARSession* session = nullptr;
    engine::ar::ARSessionOrigin* origin = nullptr;
    engine::ar::ARPlaneManager* manager = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    InfinitePlaneManager* floor = nullptr;
};

} // namespace nauro::test
