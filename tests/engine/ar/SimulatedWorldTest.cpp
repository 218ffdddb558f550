/*
 * Runs the simulated AR world frame by frame and checks what reaches the plane manager, the
 * session state and the camera object. Most tests build the scene, queue camera poses on the
 * scripted input, step frames, then read the recorded changes or the manager's planes. A pose
 * takes one frame, and a move or wait takes the number of frames it is given, so the StepFrames
 * counts have to match the script. Planes, colliders and tracking state are updated inside those
 * frames, so checks come after the step.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ArTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;
using namespace engine::ar;

namespace {

class SimulatedWorldTest : public nauro::test::ArTest {};

// Positive pitch turns the forward axis (0, 0, 1) down to (0, -1, 0); negative pitch raises it,
// here 60 degrees above the horizon.
const Quaternion kLookDown = Euler(90, 0, 0);
const Quaternion kLookUp = Euler(-60, 0, 0);

TEST_F(SimulatedWorldTest, SweepingOverTheFloorAddsThenGrowsAFloorPlane) {
    // Proves the rotation convention first, since the rest of the test means nothing if kLookDown
    // points elsewhere.
    ASSERT_NEAR(glm::length(kLookDown * Vector3(0, 0, 1) - Vector3(0, -1, 0)), 0.0f, 1e-5f);
    const RoomDescription room = FloorOnly();
    BuildScene(&room);
    // Looking up at first: nothing of the floor is in view.
    Script().SetCameraPose({0, 1.5f, -1.2f}, kLookUp).Wait(5);
    // One frame for the pose and five for the wait.
    StepFrames(6);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(manager->GetTrackableCount(), 0);

    Script().SetCameraPose({0, 1.5f, -1.2f}, kLookDown);
    StepFrames(1);
    // Fatal checks, because the next lines index into changes and its added list.
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_EQ(changes[0].added.size(), 1u);
    ARPlane* floor = manager->GetPlane(changes[0].added[0]);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetAlignment(), PlaneAlignment::HorizontalUp);
    EXPECT_NEAR(floor->GetCenter().y, 0.0f, 1e-5f);
    EXPECT_EQ(floor->GetGameObject().layer, LayerMask::NameToLayer("ARPlane"));
    const Vector2 firstSize = floor->GetSize();
    EXPECT_GT(firstSize.x * firstSize.y, room.minPlaneArea);

    // Walking forward while looking down: the same plane grows, one update per frame that saw more.
    Script().MoveCamera({0, 1.5f, 1.2f}, kLookDown, 20);
    // The first event added the plane and each of the 20 move frames updates it, so 1 + 20 = 21
    // events in total.
    StepFrames(20);
    EXPECT_EQ(CountAdded(), 1);
    EXPECT_EQ(changes.size(), 21u);
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i].updated, std::vector<TrackableId>{floor->GetTrackableId()});
    // For this flat plane, y of the size runs along world z. The camera travels 2.4 m that way, so
    // the plane must gain over 2 m, yet it stops at the 4 m floor.
    EXPECT_GT(floor->GetSize().y, firstSize.y + 2.0f);
    EXPECT_LE(floor->GetSize().y, 4.0f + 1e-4f); // never past the real floor

    // Looking away updates nothing.
    const size_t before = changes.size();
    Script().SetCameraPose({0, 1.5f, 1.2f}, kLookUp).Wait(30);
    // One pose frame plus 30 waiting frames, none of which may raise an event.
    StepFrames(31);
    EXPECT_EQ(changes.size(), before);
}

TEST_F(SimulatedWorldTest, TheSameCameraPathAlwaysGivesTheSamePlanes) {
    // Plays one complete scan and returns it as text: the added/updated/removed counts of each
    // event, then the id, centre and size of each plane left at the end.
    auto run = [this] {
        RoomDescription room = FloorOnly();
        room.tables.push_back({{1.0f, 1.0f}, {0.8f, 0.8f}, 0.7f, PlaneClassification::Table});
        BuildScene(&room);
        Script().SetCameraPose({-1, 1.6f, -1.5f}, Euler(60, 20, 0)).MoveCamera({1, 1.6f, 0}, Euler(50, 45, 0), 40);
        // The pose and the move use 41 frames; the other four run with the script finished.
        StepFrames(45);
        std::ostringstream out;
        for (const auto& c : changes)
            out << c.added.size() << "/" << c.updated.size() << "/" << c.removed.size() << " ";
        for (ARPlane* p : manager->GetTrackables())
            out << p->GetTrackableId().ToString() << " " << p->GetCenter().x << "," << p->GetCenter().y << ","
                << p->GetCenter().z << " " << p->GetSize().x << "x" << p->GetSize().y << "\n";
        return out.str();
    };
    const std::string first = run();
    // Restarts the engine by hand within one test. The fixture object itself lives on, so changes
    // must be emptied too. Ids are part of the text, so they have to start over as well for both
    // runs to match.
    TearDown();
    changes.clear();
    SetUp();
    EXPECT_EQ(run(), first);
    // The table stands at height 0.7, which is printed as its centre's y with a comma after it.
    EXPECT_NE(first.find("0.7,"), std::string::npos) << first; // the table was found too
}

TEST_F(SimulatedWorldTest, AScriptedTrackingLossSetsTheReasonAndFreezesTheScan) {
    const RoomDescription room = FloorOnly();
    BuildScene(&room);
    Script().SetCameraPose({0, 1.5f, -1.5f}, kLookUp);
    StepFrames(1);
    EXPECT_EQ(ARSession::GetState(), ARSessionState::SessionTracking);
    EXPECT_EQ(ARSession::GetNotTrackingReason(), NotTrackingReason::None);

    // The loss outlasts the move: the script reaches z = 0 after 5 frames, but tracking stays lost
    // for all 10, so neither the camera object nor the planes show the new pose yet.
    World().LoseTracking(NotTrackingReason::ExcessiveMotion, 10);
    Script().MoveCamera({0, 1.5f, 0}, kLookDown, 5);
    StepFrames(10);
    EXPECT_EQ(ARSession::GetNotTrackingReason(), NotTrackingReason::ExcessiveMotion);
    EXPECT_STREQ(ToString(ARSession::GetNotTrackingReason()), "ExcessiveMotion");
    EXPECT_EQ(ARSession::GetTrackingState(), TrackingState::Limited);
    EXPECT_TRUE(changes.empty());
    // The camera stays where tracking was lost.
    EXPECT_NEAR(cameraObject->GetTransform().GetPosition().z, -1.5f, 1e-5f);

    // On the 11th frame tracking is back. The camera jumps straight to the scripted pose at z = 0,
    // and the floor below it is found in that same frame.
    StepFrames(1);
    EXPECT_EQ(ARSession::GetNotTrackingReason(), NotTrackingReason::None);
    EXPECT_NEAR(cameraObject->GetTransform().GetPosition().z, 0.0f, 1e-5f);
    EXPECT_EQ(CountAdded(), 1);

    // Without a frame count the loss has no end of its own; it lasts until RegainTracking.
    World().LoseTracking(NotTrackingReason::InsufficientLight);
    StepFrames(100);
    EXPECT_EQ(ARSession::GetNotTrackingReason(), NotTrackingReason::InsufficientLight);
    World().RegainTracking();
    StepFrames(1);
    EXPECT_EQ(ARSession::GetNotTrackingReason(), NotTrackingReason::None);
}

TEST_F(SimulatedWorldTest, ResetRemovesEveryPlaneAndTheRoomIsScannedAgain) {
    RoomDescription room = FloorOnly();
    // Frames 1 to 3 only initialise and find nothing; frame 4 is the first to scan.
    room.initialisingFrames = 3;
    BuildScene(&room);
    Script().SetCameraPose({0, 1.5f, 0}, kLookDown);
    StepFrames(3);
    EXPECT_EQ(ARSession::GetNotTrackingReason(), NotTrackingReason::Initializing);
    EXPECT_TRUE(changes.empty());
    StepFrames(1);
    ASSERT_EQ(manager->GetTrackableCount(), 1);
    const TrackableId first = manager->GetTrackables()[0]->GetTrackableId();
    // A Ref tests false once its object is destroyed, where a raw pointer would be left dangling.
    Ref<ARPlane> oldPlane = manager->GetTrackables()[0];

    session->Reset();
    // Cleared after Reset, so the single event checked below must come from the next frame: the
    // removal is delivered with that frame, not inside the call.
    changes.clear();
    StepFrames(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].removed, std::vector<TrackableId>{first});
    EXPECT_EQ(manager->GetTrackableCount(), 0);
    EXPECT_FALSE(oldPlane); // destroyed at the end of that frame
    EXPECT_EQ(ARSession::GetNotTrackingReason(), NotTrackingReason::Initializing);

    // The frame just stepped was the first of the three initialising frames. Two more follow, and
    // the last of these three scans again.
    StepFrames(3);
    ASSERT_EQ(manager->GetTrackableCount(), 1);
    EXPECT_NE(manager->GetTrackables()[0]->GetTrackableId(), first); // ids are never reused
}

TEST_F(SimulatedWorldTest, NoPlanesAreFoundWhileThePlaneManagerIsOff) {
    const RoomDescription room = FloorOnly();
    BuildScene(&room);
    // The camera looks straight at the floor for five frames, so only the disabled manager
    // explains the silence. Once it is enabled, one frame is enough, as the scripted pose still
    // holds.
    manager->SetEnabled(false);
    Script().SetCameraPose({0, 1.5f, 0}, kLookDown);
    StepFrames(5);
    EXPECT_TRUE(changes.empty());
    manager->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(CountAdded(), 1);
}

TEST_F(SimulatedWorldTest, RoomsFromContentGiveTablesAndWalls) {
    session = nullptr;
    BuildScene();
    // BuildScene was given no room, so the planes come from this asset, assigned before the first
    // frame runs.
    session->simulatedRoom = Resources::Load<SimulatedRoom>("Ar/TestRoom");
    ASSERT_NE(session->simulatedRoom, nullptr);
    // Over the table, then turned to the wall ahead.
    Script().SetCameraPose({1.2f, 1.6f, 1.2f}, kLookDown).SetCameraPose({0, 1.5f, 0}, QuaternionIdentity);
    // One frame for each pose. The table seen in the first must still be listed after the camera
    // has turned away from it.
    StepFrames(2);
    std::vector<ARPlane*> planes = manager->GetTrackables();
    ARPlane* table = nullptr;
    ARPlane* wall = nullptr;
    for (ARPlane* p : planes) {
        if (p->GetClassification() == PlaneClassification::Table) table = p;
        if (p->GetAlignment() == PlaneAlignment::Vertical) wall = p;
    }
    ASSERT_NE(table, nullptr);
    EXPECT_NEAR(table->GetCenter().y, 0.75f, 1e-5f);
    EXPECT_LE(table->GetSize().x, 1.0f + 1e-4f);
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(wall->GetCenter().z, 2.0f, 1e-5f);
    // The wall faces into the room.
    EXPECT_NEAR(glm::dot(wall->GetNormal(), Vector3(0, 0, -1)), 1.0f, 1e-5f);
    // The wall lies at z = 2 with normal (0, 0, -1). A point at z = 0 is on the side the normal
    // faces, so its signed distance is +2.
    EXPECT_NEAR(wall->GetInfinitePlane().GetDistanceToPoint(Vector3(0, 1, 0)), 2.0f, 1e-5f);
}

TEST_F(SimulatedWorldTest, HandPlacedPlanesAreReportedWithTheirLinks) {
    BuildScene();
    PlaneDescription big;
    big.size = {2, 2};
    // The id is returned at once, but the plane reaches the manager only with the next frame. Both
    // planes then arrive in one event, in the order they were added.
    const TrackableId a = World().AddPlane(big);
    PlaneDescription small;
    small.center = {0.5f, 0.01f, 0.5f};
    small.size = {0.3f, 0.3f};
    small.classification = PlaneClassification::Floor;
    const TrackableId b = World().AddPlane(small);
    StepFrames(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].added, (std::vector<TrackableId>{a, b}));
    EXPECT_EQ(manager->GetPlane(b)->GetClassification(), PlaneClassification::Floor);
    EXPECT_EQ(manager->GetPlane(b)->GetSubsumedBy(), nullptr);

    // UpdatePlane takes a whole description, so the same struct is reused with just the link
    // changed. The link is an id here and is looked up as a plane by GetSubsumedBy.
    small.subsumedBy = a;
    EXPECT_TRUE(World().UpdatePlane(b, small));
    StepFrames(1);
    EXPECT_EQ(changes[1].updated, std::vector<TrackableId>{b});
    EXPECT_EQ(manager->GetPlane(b)->GetSubsumedBy(), manager->GetPlane(a));

    EXPECT_TRUE(World().RemovePlane(a));
    // The first call already took the plane out, without waiting for a frame, so a second removal
    // returns false.
    EXPECT_FALSE(World().RemovePlane(a));
    StepFrames(1);
    EXPECT_EQ(changes[2].removed, std::vector<TrackableId>{a});
    // The link goes to null when the plane it names is removed, although b itself stays.
    EXPECT_EQ(manager->GetPlane(b)->GetSubsumedBy(), nullptr);
    StepFrames(3);
    EXPECT_EQ(changes.size(), 3u); // nothing changed: nothing raised
}

TEST_F(SimulatedWorldTest, TheCameraFollowsTheDevicePoseInTheOriginsSpace) {
    const RoomDescription room = FloorOnly();
    BuildScene(&room);
    origin->GetTransform().SetPosition({0, -0.5f, 0});
    Script().SetCameraPose({1, 1.5f, 2}, Euler(0, 90, 0));
    StepFrames(1);
    // The scripted pose is relative to the origin, which sits 0.5 lower: 1.5 - 0.5 gives a world
    // height of 1.0, while x and z are unchanged.
    EXPECT_NEAR(glm::length(cameraObject->GetTransform().GetPosition() - Vector3(1, 1.0f, 2)), 0.0f, 1e-5f);
    EXPECT_NEAR(QuaternionAngle(cameraObject->GetTransform().GetRotation(), Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST_F(SimulatedWorldTest, WithoutARoomAWarningSaysHowToGiveOne) {
    BuildScene();
    StepFrames(3);
    // Three frames without a room, but a single warning: it isn't repeated each frame.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "SimulatedWorld: no room is set"));
}

TEST_F(SimulatedWorldTest, InfinitePlanesAnswerRayCasts) {
    // The normal is given with length 2 and must be stored with length 1, or the distances below
    // would be scaled.
    const Plane floor(Vector3(0, 2, 0), Vector3(0, 0.5f, 0));
    EXPECT_EQ(floor.normal, Vector3(0, 1, 0));
    float enter = 0.0f;
    EXPECT_TRUE(floor.Raycast(Ray({0, 2, 0}, {0, -1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 1.5f);
    // A miss still writes enter. The plane is 1.5 behind the ray, giving -1.5, and a parallel ray
    // gives 0. Callers must test the result, not the distance.
    EXPECT_FALSE(floor.Raycast(Ray({0, 2, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, -1.5f);
    EXPECT_FALSE(floor.Raycast(Ray({0, 2, 0}, {1, 0, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 0.0f);
    EXPECT_EQ(floor.ClosestPointOnPlane({3, 7, 1}), Vector3(3, 0.5f, 1));
}

TEST_F(SimulatedWorldTest, RayCastsOnTheARPlaneLayerHitDetectedPlanes) {
    const RoomDescription room = FloorOnly();
    BuildScene(&room);
    Script().SetCameraPose({0, 1.5f, 0}, kLookDown);
    StepFrames(1);
    ASSERT_EQ(manager->GetTrackableCount(), 1);
    ARPlane* floor = manager->GetTrackables()[0];
    RaycastHit hit;
    const Ray down({0.1f, 1.5f, 0.1f}, {0, -1, 0});
    ASSERT_TRUE(Physics::Raycast(down, hit, 10.0f, LayerMask::GetMask({"ARPlane"})));
    EXPECT_EQ(hit.transform, &floor->GetTransform());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    // The same ray with another layer in the mask misses, so the layer decides the hit.
    EXPECT_FALSE(Physics::Raycast(down, hit, 10.0f, LayerMask::GetMask({"ghost"})));
    // The collider grows with the plane.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1.5f, 1.8f}, {0, -1, 0}), hit, 10.0f, LayerMask::GetMask({"ARPlane"})));
    // z = 1.8 is on the real floor but out of view from z = 0, so the ray has just missed. From z
    // = 1.5 it comes into view and the collider must cover it.
    Script().MoveCamera({0, 1.5f, 1.5f}, kLookDown, 10);
    StepFrames(10);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 1.5f, 1.8f}, {0, -1, 0}), hit, 10.0f, LayerMask::GetMask({"ARPlane"})));
}

TEST_F(SimulatedWorldTest, PlaneObjectsCarryAColliderARendererAndBothVisualisers) {
    BuildScene();
    // Set before the plane is added, so the plane's object is built from this template.
    manager->planeTemplate = Resources::Load<Template>("Ar/Plane");
    ASSERT_NE(manager->planeTemplate, nullptr);
    PlaneDescription d;
    d.center = {0, 0, 1};
    d.size = {2, 3};
    World().AddPlane(d);
    StepFrames(1);
    ASSERT_EQ(manager->GetTrackableCount(), 1);
    GameObject& go = manager->GetTrackables()[0]->GetGameObject();
    EXPECT_EQ(go.GetTransform().GetParent()->GetParent(), &origin->GetTransform()); // under "Trackables"
    ASSERT_NE(go.GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(go.GetComponent<MeshCollider>()->GetVertices().size(), 4u);
    ASSERT_NE(go.GetComponent<ARPlaneMeshVisualizer>(), nullptr);
    ASSERT_NE(go.GetComponent<ARFeatheredPlaneMeshVisualizer>(), nullptr);
    EXPECT_FLOAT_EQ(go.GetComponent<ARFeatheredPlaneMeshVisualizer>()->featheringWidth, 0.4f); // the template's
    EXPECT_EQ(go.GetComponent<ARPlaneMeshVisualizer>()->GetBoundary().size(), 4u);
    EXPECT_EQ(go.GetComponentsInChildren<MeshRenderer>().size(), 2u); // its own and the template's child
    // The 2 by 3 plane lies flat: its size's y becomes depth along z and its height is 0.
    EXPECT_EQ(go.GetComponent<MeshRenderer>()->GetBounds().GetSize(), Vector3(2, 0, 3));
    EXPECT_EQ(go.GetTransform().Find("Edge")->GetGameObject().layer, LayerMask::NameToLayer("ARPlane"));
}

TEST_F(SimulatedWorldTest, TheCamerasLensBoundsWhatIsSeen) {
    // Scans the floor from 1 m up with the given field of view and returns the area seen of the
    // room's only surface.
    auto seenWith = [this](float fov) {
        const RoomDescription room = FloorOnly();
        BuildScene(&room);
        cameraObject->GetComponent<Camera>()->fieldOfView = fov;
        Script().SetCameraPose({0, 1.0f, 0}, kLookDown);
        StepFrames(1);
        return World().GetSeenAreas().at(0);
    };
    const float wide = seenWith(60.0f);
    // A fresh engine for the second lens, so the wide scan can't add to the narrow one's area.
    TearDown();
    SetUp();
    const float narrow = seenWith(30.0f);
    // The area seen straight down from 1 m goes with tan(fov / 2) squared (cells round it up).
    EXPECT_NEAR(wide, 4.0f * 0.577f * 0.577f * (1080.0f / 1920.0f), 0.15f);
    // Before rounding, 60 degrees gives about 0.75 square metres and 30 degrees about 4 * 0.268 *
    // 0.268 * 0.5625 = 0.16. Asking for less than half leaves room for the cells.
    EXPECT_LT(narrow, wide * 0.5f);
}

// Needs no scene and no frame: an anchor has its id and tracking state as soon as it is added.
TEST_F(SimulatedWorldTest, AnchorsGetTheirOwnIds) {
    auto* a = GameObject::Create("ARAnchor")->AddComponent<ARAnchor>();
    auto* b = GameObject::Create("ARAnchor")->AddComponent<ARAnchor>();
    EXPECT_TRUE(a->GetTrackableId().IsValid());
    EXPECT_NE(a->GetTrackableId(), b->GetTrackableId());
    EXPECT_EQ(a->GetTrackingState(), TrackingState::Tracking);
}

} // namespace
