/*
 * Checks how the spawner turns a hit on a detected plane into a placed object. The fixture scripts
 * the camera pose, touches and plane, then steps frames, because the spawner works out its hit and
 * ready state as frames run. Tests switch options, call StartPlacing, step, and then place by
 * touch or by PlaceObject. Results are read from the spawner's own state and from its static
 * events, which the fixture collects in a list.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ArGameTest.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/ar/ARManager.h"
#include "game/ar/ARObjectSpawner.h"
#include "game/input/InputManager.h"

using namespace engine;
using namespace engine::ar;

namespace {

// The camera 1.5 m above a detected floor plane, looking straight down.
class ARObjectSpawnerTest : public nauro::test::ArGameTest {
protected:
    // The rig is built without the floor model, so the inherited floor pointer stays null here.
    // The closing two frames let the scripted pose and the added plane take effect before a test
    // starts placing.
    void SetUp() override {
        ArGameTest::SetUp();
        BuildRig(false);
        GameObject::Create("Input")->AddComponent<InputManager>();
        GameObject::Create("AR")->AddComponent<ARManager>();
        marker = GameObject::Create("Marker");
        spawner = GameObject::Create("Spawner")->AddComponent<ARObjectSpawner>();
        spawner->spawnerObject = marker;
        spawner->objectToSpawnTemplate = Resources::Load<Template>("GameAr/Placeable");
        ASSERT_NE(spawner->objectToSpawnTemplate, nullptr);
        subs.Add(ARObjectSpawner::EventSpawnedObject, [this](GameObject* go) { spawned.push_back(go); });
        Script().SetCameraPose({0, 1.5f, 0}, Euler(90, 0, 0));
        World().AddPlane(Horizontal(0.0f, 4, 4));
        StepFrames(2);
    }
    void TearDown() override {
        subs.Clear();
        ArGameTest::TearDown();
    }
    // Counts template copies by their clone name across the scene. Passing true asks for inactive
    // objects as well, so a copy left behind hidden would also raise the count.
    int Copies() const {
        int n = 0;
        for (Transform* t : FindObjectsOfType<Transform>(true))
            n += t->GetGameObject().name == "Placeable(Clone)" ? 1 : 0;
        return n;
    }

    GameObject* marker = nullptr;
    ARObjectSpawner* spawner = nullptr;
    Subscriptions subs;
    std::vector<GameObject*> spawned;
};

TEST_F(ARObjectSpawnerTest, TheHitDistanceMustLieInTheAllowedRangeBoundsIncluded) {
    struct Case {
        float min, max;
        bool ready;
    };
    // The ray starts on the camera's near plane, below the camera.
    spawner->StartPlacing();
    StepFrames(1);
    // The distance is read back instead of hard-coded, so the limits below can sit exactly on it.
    const float d = spawner->HitDistance();
    EXPECT_NEAR(d, 1.5f - camera->nearClipPlane, 1e-4f);
    // A limit equal to d still allows placing at either end, while a limit one centimetre past d
    // on either side refuses it.
    const Case cases[] = {{0.0f, kInfinity, true},
                          {d, kInfinity, true},
                          {0.0f, d, true},
                          {d + 0.01f, kInfinity, false},
                          {0.0f, d - 0.01f, false}};
    for (const Case& c : cases) {
        spawner->minPlacingDistance = c.min;
        spawner->maxPlacingDistance = c.max;
        StepFrames(1);
        EXPECT_EQ(spawner->IsReadyToPlace(), c.ready) << c.min << ".." << c.max;
        // A refused distance changes only the ready state; the measured hit stays available.
        EXPECT_FLOAT_EQ(spawner->HitDistance(), d);
    }
    EXPECT_NEAR(spawner->HitPosition().y, 0.0f, 1e-4f);
    // The last case left the maximum at d - 0.01, which refuses the hit, so being ready now can
    // only come from the check being off.
    spawner->checkDistance = false;
    StepFrames(1);
    EXPECT_TRUE(spawner->IsReadyToPlace());
}

TEST_F(ARObjectSpawnerTest, CentreAimingPlacesOnTheFirstPressOnceReadyAndOnlyWhilePlacing) {
    spawner->isPlaceWithScreenTap = true;
    spawner->minPlacingDistance = 2.0f; // not ready from 1.5 m
    spawner->StartPlacing();
    EXPECT_TRUE(marker->IsActiveSelf());
    // This tap comes while the spawner is not ready. It is dropped and not kept for later, which
    // is why a second tap is needed below.
    Script().Tap({100, 100});
    StepFrames(3);
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(spawner->PlaceObject()) << "refused at a distance not allowed";
    // A refusal does not end the placing, so the same session can still succeed once the distance
    // is allowed.
    EXPECT_TRUE(spawner->IsPlacing());

    spawner->minPlacingDistance = 0.0f;
    // The ready state follows the new limit only after a frame has run, so the tap must not be
    // queued before this.
    StepFrames(1);
    ASSERT_TRUE(spawner->IsReadyToPlace());
    Script().Tap({100, 100});
    StepFrames(3);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->name, "Placeable(Clone)");
    EXPECT_NEAR(spawned[0]->GetTransform().GetPosition().y, 0.0f, 1e-4f);
    EXPECT_FALSE(spawner->IsPlacing());
    EXPECT_FALSE(marker->IsActiveSelf());

    // Taps after the placement place nothing more.
    Script().Tap({100, 100}).Wait(1).Tap({200, 200});
    StepFrames(6);
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(Copies(), 1);
}

TEST_F(ARObjectSpawnerTest, FingerAimingPlacesWhenTheFingerLifts) {
    spawner->isPlaceWithScreenTap = true;
    spawner->placeOnScreenCenter = false;
    spawner->StartPlacing();
    EXPECT_FALSE(marker->IsActiveSelf()) << "the marker waits for the finger";
    // The finger goes down and slides in two separate frames. Neither may place anything, as the
    // position is still being aimed; only the lift in the next step confirms it.
    Script().TouchFrame({{0, TouchStepKind::Down, {540, 960}}}).TouchFrame({{0, TouchStepKind::Move, {600, 960}}});
    StepFrames(2);
    EXPECT_TRUE(marker->IsActiveSelf());
    EXPECT_TRUE(spawned.empty());
    Script().TouchFrame({{0, TouchStepKind::Up, {600, 960}}});
    StepFrames(1);
    EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(ARObjectSpawnerTest, TheCopyShownWhilePlacingIsTheOnePlaced) {
    spawner->isObjectVisible = true;
    spawner->StartPlacing();
    // The copy already exists before any frame has run, so StartPlacing itself makes it.
    EXPECT_EQ(Copies(), 1);
    StepFrames(1);
    ASSERT_NE(spawner->PlacingObject(), nullptr);
    EXPECT_NEAR(spawner->PlacingObject()->GetTransform().GetPosition().y, 0.0f, 1e-4f);
    // An explicit position overrides the aimed hit: the camera looks down at the origin, yet the
    // object must end at (1, 0, 1). The count stays at 1 because the shown copy is moved there.
    ASSERT_TRUE(spawner->PlaceObject(Vector3(1, 0, 1)));
    EXPECT_EQ(Copies(), 1);
    EXPECT_EQ(spawned[0], spawner->PlacingObject());
    EXPECT_EQ(spawned[0]->GetTransform().GetPosition(), Vector3(1, 0, 1));
}

TEST_F(ARObjectSpawnerTest, APreMadeObjectIsPlacedItselfAndNothingToMakeMeansNoEvent) {
    GameObject* lamp = GameObject::Create("Lamp");
    spawner->SetObjectToSpawn(lamp, true, false, true);
    spawner->StartPlacing();
    // Starting hides the pre-made object and placing shows it again, so the event carries the lamp
    // itself and no clone.
    EXPECT_FALSE(lamp->IsActiveSelf());
    StepFrames(1);
    ASSERT_TRUE(spawner->PlaceObject());
    EXPECT_TRUE(lamp->IsActiveSelf());
    EXPECT_EQ(spawned, std::vector<GameObject*>{lamp});

    // The cast selects the template overload, since a bare nullptr does not say which kind of
    // object is meant.
    spawner->SetObjectToSpawn(static_cast<Template*>(nullptr), false, true);
    spawner->StartPlacing();
    StepFrames(1);
    EXPECT_FALSE(spawner->PlaceObject());
    // The one entry is still the lamp from the first placing.
    EXPECT_EQ(spawned.size(), 1u);
}

// The start event names the object that the placing then places: a made copy (shown or not) or the pre-made one,
// never the object of the placing before.
TEST_F(ARObjectSpawnerTest, PlacingStartsWithTheObjectThatIsThenPlaced) {
    std::vector<GameObject*> started;
    subs.Add(ARObjectSpawner::EventStartPlacingObject, [&](GameObject* go) { started.push_back(go); });
    GameObject* lamp = GameObject::Create("Lamp");
    struct Row {
        const char* label;
        std::function<void()> set;
    };
    const Row rows[] = {
        {"a copy not shown while placing", [&] { spawner->isObjectVisible = false; }},
        {"a copy shown while placing", [&] { spawner->isObjectVisible = true; }},
        {"a pre-made object", [&] { spawner->SetObjectToSpawn(lamp, true, false, true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        row.set();
        // The second round in each row would expose a start event that still names the object of
        // the first.
        for (int placing = 0; placing < 2; ++placing) {
            started.clear();
            spawned.clear();
            spawner->StartPlacing();
            StepFrames(1);
            ASSERT_TRUE(spawner->PlaceObject(Vector3(1, 0, static_cast<float>(placing))));
            ASSERT_EQ(started.size(), 1u);
            ASSERT_EQ(spawned.size(), 1u);
            // Without this check, two null pointers would pass the comparison that follows.
            EXPECT_NE(started[0], nullptr);
            EXPECT_EQ(started[0], spawned[0]);
        }
    }
    // The two copy rows make one clone per placing, 2 x 2 = 4, and the lamp row adds none.
    EXPECT_EQ(Copies(), 4);
}

TEST_F(ARObjectSpawnerTest, TheReadyStateDrivesTheScanHintAndTheMarkerColour) {
    GameObject* hint = GameObject::Create("Hint");
    spawner->scanObject = hint;
    auto* renderer = marker->AddComponent<MeshRenderer>();
    Material material;
    material.SetColor(Color(1, 1, 1, 1));
    renderer->SetSharedMaterial(&material);
    spawner->meshToLerpColor = renderer;
    std::vector<bool> states;
    subs.Add(ARObjectSpawner::EventUpdateReadyToPlaceState, [&](bool ready) { states.push_back(ready); });

    spawner->StartPlacing();
    EXPECT_TRUE(hint->IsActiveSelf());
    StepFrames(1);
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_FALSE(hint->IsActiveSelf());
    const Color c = material.GetColor();
    // One frame moves white a quarter of the way to green: 1 + 0.25 x (0 - 1) = 0.75 for red and
    // blue, while green stays at 1.
    EXPECT_NEAR(c.r, 0.75f, 1e-5f);
    EXPECT_NEAR(c.g, 1.0f, 1e-5f);
    EXPECT_NEAR(c.b, 0.75f, 1e-5f);

    // Looking up at the sky: no plane is hit.
    Script().SetCameraPose({0, 1.5f, 0}, Euler(-90, 0, 0));
    StepFrames(2);
    // Two frames without a hit add a single false, because the event is raised on a change of
    // state and not per frame.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(hint->IsActiveSelf());
    spawner->meshToLerpColor = nullptr; // the material dies with the test
}

} // namespace
