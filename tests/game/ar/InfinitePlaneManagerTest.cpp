/*
 * Checks how the plane manager picks floor planes, sums their area, chooses a floor height and
 * places the play centre. Planes come from the simulated world, either found by sweeping a room or
 * added by hand, and reach the manager when a frame is stepped. The base fixture records the
 * manager's centre and area events; the derived one adds a ready rig with the camera 1.5 m up and
 * helpers for single planes. Many expected numbers rest on that height and on the area limits set
 * in BuildRig.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ArGameTest.h"
#include "engine/assets/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/saves/PlayerData.h"

using namespace engine;
using namespace engine::ar;

namespace {

const Quaternion kLookDown = Euler(90, 0, 0);

class InfinitePlaneManagerTest : public nauro::test::ArGameTest {
protected:
    // The handlers capture this fixture, so they are removed before the base class tears the scene
    // down.
    void TearDown() override {
        subs.Clear();
        ArGameTest::TearDown();
    }
    // Call this once per test; a second call would record every event twice.
    void Listen() {
        subs.Add(InfinitePlaneManager::OnCenterPlaced, [this](const Vector3& p) { centers.push_back(p); });
        subs.Add(InfinitePlaneManager::OnAreaUpdated, [this](float current, float needed) {
            areas.push_back({current, needed});
        });
    }

    Subscriptions subs;
    std::vector<Vector3> centers;
    std::vector<std::pair<float, float>> areas;
};

TEST_F(InfinitePlaneManagerTest, SweepingTheFloorGrowsTheAreaThenPlacesTheCentreUnderThePlayer) {
    BuildRig(true, 2.0f);
    Listen();
    EXPECT_EQ(InfinitePlaneManager::Instance(), floor);
    RoomDescription room;
    room.floor.size = {4.0f, 5.0f};
    room.floor.height = -1.4f;
    World().SetRoom(room);
    // Permission is given before the sweep, so the centre is placed in the frame whose area first
    // passes the needed 2 m².
    floor->SetCanPlaceCenter(true);
    EXPECT_TRUE(log.Contains(LogType::Log, "SetCanPlaceCenter(): True"));

    Script().SetCameraPose({0, 0, -1.5f}, kLookDown).MoveCamera({0.3f, 0, 1.5f}, kLookDown, 60);
    // The loop stops in the placing frame, because the camera keeps moving and the centre is
    // compared with its position just below. The bound covers the 60 frames of movement plus two.
    for (int i = 0; i < 62 && centers.empty(); ++i)
        StepFrames(1);
    ASSERT_EQ(centers.size(), 1u);
    ASSERT_FALSE(areas.empty());
    // Sweeping only ever adds floor, so the reported area must not shrink from one event to the
    // next.
    for (size_t i = 1; i < areas.size(); ++i)
        EXPECT_GE(areas[i].first, areas[i - 1].first);
    EXPECT_GT(areas.back().first, 2.0f);
    EXPECT_FLOAT_EQ(areas.back().second, 2.0f);

    const Vector3 cameraPos = cameraObject->GetTransform().GetPosition();
    EXPECT_NEAR(centers[0].x, cameraPos.x, 1e-4f);
    EXPECT_NEAR(centers[0].y, -1.4f, 1e-4f);
    EXPECT_NEAR(centers[0].z, cameraPos.z, 1e-4f);
    EXPECT_TRUE(floor->IsCenterPlaced());
    // The floor plane now sits 1 mm above the anchor.
    EXPECT_NEAR(floor->GetFloorPlane()->GetPosition().y, -1.399f, 1e-4f);
    ASSERT_NE(floor->GetCenterObject(), nullptr);
    EXPECT_EQ(floor->GetCenterObject()->name, "ARAnchor");
    EXPECT_NE(floor->GetCenterObject()->GetComponent<ARAnchor>(), nullptr);
    // Further sweeping places nothing more.
    StepFrames(10);
    EXPECT_EQ(centers.size(), 1u);
}

} // namespace

namespace {

using Strings = std::vector<std::string>;

// Each rule test starts with the floor model active, events recorded and the camera at (0, 1.5, 0)
// looking down. Placing the centre is not yet allowed, so planes can be added without triggering
// it.
class FloorRulesTest : public InfinitePlaneManagerTest {
protected:
    void SetUp() override {
        InfinitePlaneManagerTest::SetUp();
        BuildRig(true, 2.0f);
        Listen();
        Script().SetCameraPose({0, 1.5f, 0}, kLookDown);
        StepFrames(1);
    }
    // The frame step delivers the new plane to the manager, so its area and floor plane can be
    // checked as soon as this returns.
    TrackableId Add(const PlaneDescription& plane) {
        const TrackableId id = World().AddPlane(plane);
        StepFrames(1);
        return id;
    }
    // Valid only for a plane that is still tracked, since the lookup result is used directly.
    bool Shown(TrackableId id) const {
        return Plane(id)->GetGameObject().GetComponent<ARPlaneMeshVisualizer>()->IsEnabled();
    }
};

TEST_F(FloorRulesTest, WhichPlanesCountAsFloor) {
    struct Case {
        const char* name;
        PlaneAlignment alignment;
        PlaneClassification classification;
        Vector2 size;
        bool counts;
    };
    // The least area per plane is 0.1 m² in this rig. 0.5 x 0.2 meets it exactly and counts, 0.3 x
    // 0.3 = 0.09 does not, and the floor class lets even 0.01 m² count.
    const Case cases[] = {
        {"floor-classified and small", PlaneAlignment::HorizontalUp, PlaneClassification::Floor, {0.1f, 0.1f}, true},
        {"floor-classified, even when vertical", PlaneAlignment::Vertical, PlaneClassification::Floor, {1, 1}, true},
        {"horizontal up, area equal to the least",
         PlaneAlignment::HorizontalUp,
         PlaneClassification::None,
         {0.5f, 0.2f},
         true},
        {"horizontal up, smaller", PlaneAlignment::HorizontalUp, PlaneClassification::None, {0.3f, 0.3f}, false},
        {"vertical", PlaneAlignment::Vertical, PlaneClassification::None, {2, 2}, false},
        {"horizontal down", PlaneAlignment::HorizontalDown, PlaneClassification::Table, {2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneDescription p = Horizontal(0.0f, c.size.x, c.size.y);
        p.alignment = c.alignment;
        p.classification = c.classification;
        const TrackableId id = Add(p);
        EXPECT_NEAR(floor->GetCurrentArea(), c.counts ? c.size.x * c.size.y : 0.0f, 1e-6f);
        // Removing the plane brings the area back to zero, so each case is measured alone.
        World().RemovePlane(id);
        StepFrames(1);
    }
    // A subsumed plane never counts, even when classified as floor.
    const TrackableId big = Add(Horizontal(0.0f, 1.0f, 1.0f));
    PlaneDescription absorbed = Horizontal(0.0f, 2.0f, 2.0f);
    absorbed.classification = PlaneClassification::Floor;
    // Without this link the plane would count for its floor class and bring the total to 1 + 4 = 5
    // m².
    absorbed.subsumedBy = big;
    Add(absorbed);
    EXPECT_NEAR(floor->GetCurrentArea(), 1.0f, 1e-6f);
}

// With the camera at 1.5 m the window starts at 1.5 - 2.5 = -1.0, which is included. One
// centimetre lower is out, and so is a plane just above the camera. Planes outside the window are
// neither counted nor shown.
TEST_F(FloorRulesTest, TheHeightWindowReachesTwoAndAHalfMetresBelowTheCamera) {
    const TrackableId lowest = Add(Horizontal(-1.0f, 1, 1));
    const TrackableId tooLow = Add(Horizontal(-1.01f, 1, 1));
    const TrackableId above = Add(Horizontal(1.51f, 1, 1));
    EXPECT_NEAR(floor->GetCurrentArea(), 1.0f, 1e-6f);
    EXPECT_TRUE(Shown(lowest));
    EXPECT_FALSE(Shown(tooLow));
    EXPECT_FALSE(Shown(above));
    EXPECT_EQ(floor->GetFloorPlane(), &Plane(lowest)->GetTransform());
}

// The planes are ordered by height and the middle one is taken, or the lower of the two middle
// ones for an even count. For 0.0, 0.1, 0.2 and 1.0 that is 0.1, so a single high surface such as
// a table top does not pull the floor up.
TEST_F(FloorRulesTest, TheFloorIsTheLowerMedianPlane) {
    const TrackableId a = Add(Horizontal(0.0f, 1, 1, 0));
    const TrackableId b = Add(Horizontal(0.2f, 1, 1, 2));
    EXPECT_EQ(floor->GetFloorPlane(), &Plane(a)->GetTransform()) << "two planes: the lower";
    Add(Horizontal(1.0f, 1, 1, 4));
    EXPECT_EQ(floor->GetFloorPlane(), &Plane(b)->GetTransform()) << "three planes: the middle";
    EXPECT_TRUE(log.Contains(LogType::Log, "New FloorPlane Set!: (2.00, 0.20, 0.00)"));
    Add(Horizontal(0.1f, 1, 1, 6));
    EXPECT_NEAR(floor->GetFloorPlane()->GetPosition().y, 0.1f, 1e-6f) << "four planes: the second lowest";

    // Removing the floor plane picks the lower median of the rest in the same notification.
    World().RemovePlane(manager->GetTrackables()[3]->GetTrackableId());
    StepFrames(1);
    EXPECT_EQ(floor->GetFloorPlane(), &Plane(b)->GetTransform());
    for (ARPlane* p : manager->GetTrackables())
        World().RemovePlane(p->GetTrackableId());
    StepFrames(2);
    EXPECT_EQ(floor->GetFloorPlane(), nullptr);
    EXPECT_FLOAT_EQ(floor->GetCurrentArea(), 0.0f);
}

TEST_F(FloorRulesTest, OfEqualPlanesTheFirstListedIsTheMainPlane) {
    Add(Horizontal(0.3f, 1, 1, 0));
    Add(Horizontal(0.0f, 1, 1, 3));
    EXPECT_NEAR(floor->GetCenterPosition().y, 0.3f, 1e-6f);
    Add(Horizontal(0.1f, 1, 1.5f, 6));
    EXPECT_NEAR(floor->GetCenterPosition().y, 0.1f, 1e-6f);
}

TEST_F(FloorRulesTest, TheCentreIsPlacedOnlyOnceTheAreaExceedsTheNeededArea) {
    const TrackableId id = Add(Horizontal(0.0f, 1.0f, 2.0f));
    StepFrames(2);
    EXPECT_TRUE(centers.empty()) << "placing is not allowed yet";
    floor->SetCanPlaceCenter(true);
    // The comparison is strict: 1.0 x 2.0 gives exactly the needed 2 m² and places nothing, while
    // 1.0 x 2.1 below does.
    StepFrames(2);
    EXPECT_TRUE(centers.empty()) << "an area equal to the needed one is not enough";
    EXPECT_FLOAT_EQ(areas.back().first, 2.0f);

    // The camera moves off the plane's middle first, so the check can tell the camera's x and z
    // from the plane's.
    Script().SetCameraPose({0.4f, 1.5f, -0.3f}, kLookDown);
    World().UpdatePlane(id, Horizontal(0.0f, 1.0f, 2.1f));
    StepFrames(1);
    ASSERT_EQ(centers.size(), 1u);
    EXPECT_NEAR(centers[0].x, 0.4f, 1e-5f);
    EXPECT_NEAR(centers[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(centers[0].z, -0.3f, 1e-5f);
    EXPECT_FALSE(Shown(id)) << "placing hides every plane";
    EXPECT_NEAR(floor->GetFloorPlane()->GetPosition().y, 0.001f, 1e-6f);
    EXPECT_TRUE(log.Contains(LogType::Log, "New center was placed!: (0.400, 0.000, -0.300)"));

    // Planes found later stay hidden; a re-centre makes one more anchor and keeps the first.
    const TrackableId later = Add(Horizontal(0.5f, 1, 1, 3));
    EXPECT_FALSE(Shown(later));
    // A re-centre takes the given point directly and raises the placed event again.
    floor->SetNewCenter({1, 0, 1});
    EXPECT_EQ(FindObjectsOfType<ARAnchor>().size(), 2u);
    EXPECT_EQ(centers.size(), 2u);
}

TEST_F(FloorRulesTest, ASimulatedScanReplaysTheProgressAndPlacesTheCentreAgain) {
    Add(Horizontal(0.0f, 1.5f, 2.0f)); // 3 m² real
    floor->SetCanPlaceCenter(true);
    StepFrames(1);
    ASSERT_EQ(centers.size(), 1u);

    // Clearing the list leaves only simulated progress in it, so the entries can be checked by
    // index.
    areas.clear();
    floor->SimulateScanning();
    EXPECT_FALSE(floor->IsCenterPlaced());
    int frames = 0;
    // The frame limit ends the loop if the simulation never places the centre.
    while (centers.size() == 1 && frames < 600) {
        StepFrames(1);
        ++frames;
    }
    ASSERT_EQ(centers.size(), 2u);
    EXPECT_FALSE(floor->IsSimulating());
    // 2 m² at 0.5 m²/s: placed in the frame that first passes 2.
    EXPECT_EQ(frames, 241);
    // There is one progress event per simulated frame. After 240 frames the area is just 2 m²,
    // which is not yet more than needed, so frame 241 places.
    ASSERT_EQ(areas.size(), 241u);
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_NEAR(areas[i].first, 0.5f * nauro::test::kFrameStep * static_cast<float>(i + 1), 1e-4f);
    EXPECT_GT(areas.back().first, 2.0f);
}

// The simulation may not claim more floor than is really known. It ends with the first value above
// the real 1.1 m², after about 2.2 s, and as that is short of the needed 2 m² no centre is placed.
TEST_F(FloorRulesTest, ASimulatedScanThatOvertakesTheRealAreaStopsWithoutPlacing) {
    const TrackableId id = Add(Horizontal(0.0f, 1.0f, 1.0f)); // 1 m² real
    floor->SetCanPlaceCenter(true);
    areas.clear();
    floor->SimulateScanning();
    // Plane changes during the simulation update the area but raise no progress of their own.
    World().UpdatePlane(id, Horizontal(0.0f, 1.0f, 1.1f));
    StepFrames(1);
    EXPECT_NEAR(floor->GetCurrentArea(), 1.1f, 1e-5f);
    EXPECT_NEAR(areas.back().first, 0.5f * nauro::test::kFrameStep, 1e-5f);
    StepSeconds(3.0f);
    EXPECT_FALSE(floor->IsSimulating());
    EXPECT_TRUE(centers.empty());
    EXPECT_GT(areas.back().first, 1.1f);
    // One frame adds less than 0.01 m², so the last value lies only just above 1.1.
    EXPECT_LT(areas.back().first, 1.11f);
    const size_t events = areas.size();
    StepFrames(5);
    // Once stopped, the simulation raises no more progress, even as frames go on.
    EXPECT_EQ(areas.size(), events);
    // The real area drives the progress again.
    World().UpdatePlane(id, Horizontal(0.0f, 1.0f, 1.2f));
    StepFrames(1);
    EXPECT_NEAR(areas.back().first, 1.2f, 1e-5f);
}

TEST_F(FloorRulesTest, WithoutAnyFloorPlaneASimulatedScanStillPlacesTheCentreSafely) {
    // The simulation overtakes the real area (0) in its first frame, so only a tiny needed area is reached.
    floor->minAreaForGameplay = 0.005f;
    // Placing was never allowed in this test, so the simulated scan places the centre without that
    // permission.
    floor->SimulateScanning();
    StepFrames(1);
    ASSERT_EQ(centers.size(), 1u);
    // With no floor plane to take a height from, the centre falls back to height 0.
    EXPECT_FLOAT_EQ(centers[0].y, 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no floor plane is known yet"));
    // Re-centring must also work while the floor plane is null.
    floor->SetNewCenter(floor->GetCenterPosition());
    EXPECT_EQ(centers.size(), 2u);
    EXPECT_EQ(floor->GetFloorPlane(), nullptr);

    // Once every floor plane has gone, the last floor plane's height stands in for the stale main plane.
    const TrackableId id = Add(Horizontal(0.4f, 1, 1));
    PlaneDescription wall = Horizontal(0.4f, 1, 1);
    wall.alignment = PlaneAlignment::Vertical;
    World().UpdatePlane(id, wall); // no longer valid: the id leaves the list
    StepFrames(1);
    EXPECT_FLOAT_EQ(floor->GetCurrentArea(), 0.0f);
    EXPECT_NEAR(floor->GetCenterPosition().y, 0.4f, 1e-5f);
}

TEST_F(FloorRulesTest, ATapOnTheFloorPlacesTheCentreWhenTouchPlacingIsOn) {
    floor->useTouchToPlaceCenter = true;
    floor->SetCanPlaceCenter(true);
    // These 4 m² are well over the needed 2 m², so the missing centre shows that touch placing
    // waits for a tap.
    Add(Horizontal(0.0f, 2.0f, 2.0f));
    StepFrames(3);
    EXPECT_TRUE(centers.empty()) << "the area plays no part";

    // A tap while a UI element is selected places nothing.
    GameObject* events = GameObject::Create("EventSystem");
    auto* eventSystem = events->AddComponent<ui::EventSystem>();
    // (A press on no UI element deselects, so the selection is made again before every frame.)
    beforeFrame = [&](int64_t) { eventSystem->SetSelectedGameObject(events); };
    Script().Tap({540, 960});
    StepFrames(3);
    EXPECT_TRUE(centers.empty());
    EXPECT_TRUE(log.Contains(LogType::Log, "Plane NOT Hit!: "));
    // The hook would select the object again before every frame and block the second tap too, so
    // it goes before the selection is cleared.
    beforeFrame = nullptr;
    eventSystem->SetSelectedGameObject(nullptr);

    Script().Tap({540, 960});
    StepFrames(3);
    ASSERT_EQ(centers.size(), 1u);
    // The tap is aimed at the point straight below the camera, hence x and z near 0.
    EXPECT_NEAR(centers[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(centers[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(centers[0].z, 0.0f, 1e-3f);
    EXPECT_TRUE(log.Contains(LogType::Log, "Plane Hit!: "));
}

TEST_F(FloorRulesTest, TheStoredNeededAreaReplacesTheContentValueAndWritesReachTheManager) {
    EXPECT_FLOAT_EQ(PlayerData::ScanningAreaNeeded(), 2.0f) << "the default is the live manager's value";
    // Writing the setting stores it and also updates the running manager at once.
    PlayerData::ScanningAreaNeeded(3.5f);
    EXPECT_FLOAT_EQ(floor->minAreaForGameplay, 3.5f);

    // The old manager has to be gone before the second one is enabled, so that the new one gets
    // its value from the store.
    DestroyImmediate(&floor->GetGameObject());
    GameObject* go = GameObject::Create("Floor Model 2");
    // The object stays inactive while the content value is set. Activation then replaces 1.0 with
    // the stored 3.5.
    go->SetActive(false);
    auto* second = go->AddComponent<InfinitePlaneManager>();
    second->minAreaForGameplay = 1.0f;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(second->minAreaForGameplay, 3.5f);
}

TEST_F(FloorRulesTest, DisablingForgetsTheAreaAndEnablingCountsTheTrackedPlanes) {
    Add(Horizontal(0.0f, 1, 1));
    Add(Horizontal(-3.0f, 1, 2)); // outside the window, but tracked
    EXPECT_NEAR(floor->GetCurrentArea(), 1.0f, 1e-6f);
    floor->SetEnabled(false);
    EXPECT_FLOAT_EQ(floor->GetCurrentArea(), 0.0f);
    floor->SetEnabled(true);
    // Enabling sums the tracked planes again: 1 m² plus the 2 m² at height -3.0, which was left
    // out when it was first added.
    EXPECT_NEAR(floor->GetCurrentArea(), 3.0f, 1e-6f) << "no height window for planes tracked before";
}

TEST_F(FloorRulesTest, TheShadowPlaneIsMadeOnceAndFollowsTheFloorHeight) {
    floor->shadowPlane = Resources::Load<Template>("GameAr/ShadowPlane");
    ASSERT_NE(floor->shadowPlane, nullptr);
    EXPECT_EQ(floor->ShadowPlane(), nullptr);
    const TrackableId id = Add(Horizontal(0.2f, 1, 1));
    ASSERT_NE(floor->ShadowPlane(), nullptr);
    // The plane is centred on x = z = 0, so 0.5 and 0.25 do not come from it; only the height
    // follows the floor.
    EXPECT_EQ(floor->ShadowPlane()->GetTransform().GetPosition(), Vector3(0.5f, 0.2f, 0.25f));
    World().UpdatePlane(id, Horizontal(0.3f, 1, 1));
    StepFrames(1);
    EXPECT_NEAR(floor->ShadowPlane()->GetTransform().GetPosition().y, 0.3f, 1e-6f);
    int copies = 0;
    for (Transform* t : FindObjectsOfType<Transform>())
        copies += t->GetGameObject().name == "ShadowPlane(Clone)" ? 1 : 0;
    // The height update moved the existing copy and made no second one.
    EXPECT_EQ(copies, 1);
}

TEST_F(FloorRulesTest, TheOriginCanBringTheFloorToHeightZero) {
    floor->applyGroundHeightDiffToArSessionOrigin = true;
    int updates = 0;
    subs.Add(InfinitePlaneManager::OnFloorPlaneUpdated, [&] { ++updates; });
    const TrackableId id = Add(Horizontal(-1.0f, 1, 1));
    EXPECT_EQ(updates, 1) << "a new floor plane";
    // Only the length changes, so the second notification comes from an update of the same floor
    // plane and not from a new one.
    World().UpdatePlane(id, Horizontal(-1.0f, 1, 1.5f));
    StepFrames(1);
    EXPECT_GE(updates, 2);
    EXPECT_NEAR(origin->GetTransform().GetPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(Plane(id)->GetCenter().y, 0.0f, 1e-5f);
}

} // namespace
