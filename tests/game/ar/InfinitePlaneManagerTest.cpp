#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ArGameTest.h"
#include "engine/assets/Resources.h"

using namespace engine;
using namespace engine::ar;

namespace {

const Quaternion kLookDown = Euler(90, 0, 0);

class InfinitePlaneManagerTest : public nauro::test::ArGameTest {
protected:
    void TearDown() override {
        subs.Clear();
        ArGameTest::TearDown();
    }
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
    floor->SetCanPlaceCenter(true);
    EXPECT_TRUE(log.Contains(LogType::Log, "SetCanPlaceCenter(): True"));

    Script().SetCameraPose({0, 0, -1.5f}, kLookDown).MoveCamera({0.3f, 0, 1.5f}, kLookDown, 60);
    for (int i = 0; i < 62 && centers.empty(); ++i)
        StepFrames(1);
    ASSERT_EQ(centers.size(), 1u);
    ASSERT_FALSE(areas.empty());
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
