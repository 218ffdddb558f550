/*
 * Checks how the AR manager turns camera gaze and scripted touches into enter and exit events for
 * interactable objects. The fixture sets up a camera at the origin, an input manager and the AR
 * manager, then records each event as "what name" in one list, so tests compare order as well as
 * content. Boxes with colliders are placed in front of the camera, and stepping a frame lets the
 * manager look again. At most one object is gazed at and one touched at a time, with the exit
 * reported before the next enter.
 */
#include <gtest/gtest.h>

#include "ArGameTest.h"
#include "engine/physics/PrimitiveColliders.h"
#include "game/ar/ARCameraMovementInputs.h"
#include "game/ar/ARManager.h"
#include "game/ar/ARObjectSpawner.h"
#include "game/input/InputManager.h"

using namespace engine;
using namespace engine::ar;
using Strings = std::vector<std::string>;

namespace {

class ARManagerTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The camera exists and carries its tag before the manager is created, so it is there to
        // be found as the AR camera.
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
        GameObject::Create("Input")->AddComponent<InputManager>();
        hub = GameObject::Create("AR")->AddComponent<ARManager>();
        hub->findInteractablesWithGaze = true;
        // These events belong to the ARManager class and not to one instance, so the handlers are
        // kept in subs to be removed again after each test.
        subs.Add(ARManager::EventOnGazeEnterInteractable, [this](ARInteractable* i) { Note("gaze enter", i); });
        subs.Add(ARManager::EventOnGazeExitInteractable, [this](ARInteractable* i) { Note("gaze exit", i); });
        subs.Add(ARManager::EventOnTouchEnterInteractable, [this](ARInteractable* i) { Note("touch enter", i); });
        subs.Add(ARManager::EventOnTouchExitInteractable, [this](ARInteractable* i) { Note("touch exit", i); });
    }
    void TearDown() override {
        // Cleared before the base tears down, so that nothing happening there can still call into
        // this fixture.
        subs.Clear();
        EngineTest::TearDown();
    }
    void Note(const char* what, ARInteractable* i) {
        // Reads the object's name during the call, so the interactable must still exist when an
        // exit is reported, even if it is inactive.
        events.push_back(std::string(what) + " " + i->GetGameObject().name);
    }
    // A 1 m box at `position`, interactable unless told otherwise.
    GameObject* Box(const char* name, Vector3 position, bool interactable = true) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<BoxCollider>();
        // Without the component the box still blocks rays, but the manager does not know it.
        if (interactable) go->AddComponent<ARInteractable>();
        return go;
    }
    void LookAt(const Vector3& target) { cameraObject->GetTransform().LookAt(target); }
    ScriptedInput& Script() { return Input::Scripted(); }
    // Gives the pixel under which the object's centre appears, dropping the depth, so that
    // scripted touches hit it from the current camera pose.
    Vector2 ScreenOf(const GameObject& go) const {
        const Vector3 s = camera->WorldToScreenPoint(go.GetTransform().GetPosition());
        return {s.x, s.y};
    }

    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    ARManager* hub = nullptr;
    Subscriptions subs;
    Strings events;
};

TEST_F(ARManagerTest, TheGazeMovesFromOneInteractableToTheNextInOneFrame) {
    GameObject* a = Box("A", {0, 0, 5});
    // The camera looks along +z and the box reaches only half a metre to each side, so at x 3 it
    // is clear of the first ray.
    GameObject* b = Box("B", {3, 0, 5});
    EXPECT_EQ(ARManager::Instance(), hub);
    EXPECT_TRUE(hub->HasInteractableObject(*a));
    EXPECT_EQ(hub->ARCamera(), camera);
    StepFrames(1);
    EXPECT_EQ(events, (Strings{"gaze enter A"}));
    EXPECT_TRUE(a->GetComponent<ARInteractable>()->IsGazed());
    StepFrames(2);
    EXPECT_EQ(events.size(), 1u) << "staying on A changes nothing";

    LookAt({3, 0, 5});
    StepFrames(1);
    // Exit and enter both arrive within one frame, without an empty frame in between.
    EXPECT_EQ(events, (Strings{"gaze enter A", "gaze exit A", "gaze enter B"}));
    EXPECT_FALSE(a->GetComponent<ARInteractable>()->IsGazed());
    EXPECT_TRUE(b->GetComponent<ARInteractable>()->IsGazed());

    // A collider that is not registered counts as looking away.
    Box("Plain", {3, 0, 4}, false);
    // The ray towards B follows x = 0.6 z. It meets the plain box at about z 4.17, before B's
    // front face at z 4.5, so B is hidden.
    StepFrames(1);
    EXPECT_EQ(events.back(), "gaze exit B");
    EXPECT_EQ(hub->GazedInteractable(), nullptr);
}

TEST_F(ARManagerTest, AnInteractableSwitchedOffWhileGazedLeavesTheRegisterAndExitsAtTheNextRay) {
    GameObject* a = Box("A", {0, 0, 5});
    StepFrames(1);
    a->SetActive(false);
    // Switching the object off removes it from the register at once, but the gaze is only looked
    // at again in the next frame. Until then GazedInteractable still returns it.
    EXPECT_FALSE(hub->HasInteractableObject(*a));
    EXPECT_EQ(hub->GazedInteractable(), a->GetComponent<ARInteractable>());
    StepFrames(1);
    EXPECT_EQ(events, (Strings{"gaze enter A", "gaze exit A"}));
}

TEST_F(ARManagerTest, OnlyTheCollidersOwnObjectIsLookedUp) {
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<ARInteractable>();
    GameObject* child = Box("Child", {0, 0, 5}, false);
    // The child has the collider and the parent has the interactable. The manager does not search
    // upwards, so a hit on the child reports nothing.
    child->GetTransform().SetParent(&parent->GetTransform(), true);
    StepFrames(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(ARManagerTest, TouchesEnterOnPressAndExitOnRelease) {
    // Gaze is switched off so that the list holds touch events only.
    hub->findInteractablesWithGaze = false;
    GameObject* a = Box("A", {-1, 0, 5});
    GameObject* b = Box("B", {1, 0, 5});
    const Vector2 onA = ScreenOf(*a), onB = ScreenOf(*b);
    ASSERT_NE(onA, onB);

    // Press on A, slide off it, release.
    Script().Stroke({onA, onA + Vector2(0, 600)}, 3);
    // The count is read before stepping starts; the extra frame makes sure that the final release
    // has been handled.
    StepFrames(Script().PendingFrames() + 1);
    EXPECT_EQ(events, (Strings{"touch enter A", "touch exit A"}));

    // A second finger presses B before the first lifts.
    events.clear();
    // Finger 0 is not listed in the second frame and is still held when finger 1 lands. The newer
    // press takes over, so A exits before B enters.
    Script().TouchFrame({{0, TouchStepKind::Down, onA}}).TouchFrame({{1, TouchStepKind::Down, onB}});
    // Both fingers lift in the same frame, yet only B exits, because A had already been left.
    Script().TouchFrame({{0, TouchStepKind::Up, onA}, {1, TouchStepKind::Up, onB}});
    StepFrames(4);
    EXPECT_EQ(events, (Strings{"touch enter A", "touch exit A", "touch enter B", "touch exit B"}));

    // A press on nothing changes nothing.
    events.clear();
    // A point near the screen corner, away from both boxes.
    Script().Tap({5, 5});
    StepFrames(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(ARManagerTest, TheFreeLookCameraRemovesItselfBeforeItsFirstFrame) {
    cameraObject->AddComponent<ARCameraMovementInputs>();
    StepFrames(1);
    // One frame is enough for the component to be gone from the camera object; the lookup then
    // returns null.
    EXPECT_EQ(cameraObject->GetComponent<ARCameraMovementInputs>(), nullptr);
}

} // namespace
