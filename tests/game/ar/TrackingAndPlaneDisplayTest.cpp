/*
 * Tests two listeners of the AR session: one reports lost tracking, the other shows or hides
 * detected planes. Both change their behaviour when the centre of the play area is placed: losses
 * are reported only from then on, and planes stay hidden from then on. The tracking tests gather
 * messages and events in one list, so their order is checked as well as their content. The plane
 * test calls the display rule directly for different episode parts, then through the episode
 * event.
 */
#include <gtest/gtest.h>

#include "ArGameTest.h"
#include "engine/ar/ARPlane.h"
#include "game/ar/ARPlaneManagerSupport.h"
#include "game/ar/TrackingStateManager.h"
#include "game/episodes/EpisodeManager.h"
#include "game/framework/MessageSystem.h"

using namespace engine;
using namespace engine::ar;
using Strings = std::vector<std::string>;

namespace {

class TrackingStateManagerTest : public nauro::test::ArGameTest {
protected:
    void SetUp() override {
        ArGameTest::SetUp();
        BuildRig(false);
        tracking = GameObject::Create("Tracking")->AddComponent<TrackingStateManager>();
        // Half a second is 30 frames; the losses below are timed to fall on either side of it.
        tracking->trackingLostEventDelay = 0.5f;
        subs.Add(MessageSystem::EventSetScreenBottomMessage, [this](const std::string& t) { messages.push_back(t); });
        subs.Add(TrackingStateManager::EventLostTracking, [this] { messages.push_back("event: lost"); });
        subs.Add(TrackingStateManager::EventResumedTracking, [this] { messages.push_back("event: resumed"); });
        StepFrames(1);
    }
    void TearDown() override {
        // The handlers capture this fixture and the events are static, so they are removed before
        // the fixture goes away.
        subs.Clear();
        ArGameTest::TearDown();
    }
    TrackingStateManager* tracking = nullptr;
    Subscriptions subs;
    Strings messages;
};

TEST_F(TrackingStateManagerTest, NothingHappensBeforeTheCentreIsPlaced) {
    World().LoseTracking(NotTrackingReason::ExcessiveMotion);
    StepSeconds(1.0f);
    World().RegainTracking();
    StepSeconds(1.0f);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TrackingStateManagerTest, AShortLossShowsNothingALongOneShowsTheMessageUntilTrackingReturns) {
    // This event arms the loss messages; without it the losses below would pass in silence, as in
    // the test above.
    InfinitePlaneManager::OnCenterPlaced.Raise(Vector3(0.0f));
    EXPECT_TRUE(tracking->IsTracking());

    World().LoseTracking(NotTrackingReason::InsufficientLight, 20); // a third of a second
    StepSeconds(1.0f);
    EXPECT_TRUE(messages.empty());

    World().LoseTracking(NotTrackingReason::InsufficientFeatures);
    // 0.45 s is still under the delay; the next 0.1 s brings it to 0.55 s.
    StepSeconds(0.45f);
    EXPECT_TRUE(messages.empty());
    StepSeconds(0.1f);
    EXPECT_EQ(messages, (Strings{"Look at the ground!", "event: lost"}));
    EXPECT_FALSE(tracking->IsTracking());

    World().RegainTracking();
    StepFrames(2);
    // The empty string at the end clears the message on the screen, after the resumed event has
    // been raised.
    EXPECT_EQ(messages, (Strings{"Look at the ground!", "event: lost", "event: resumed", ""}));
    EXPECT_TRUE(tracking->IsTracking());
}

class PlaneDisplayTest : public nauro::test::ArGameTest {};

TEST_F(PlaneDisplayTest, PlanesShowInFloorPartsUntilTheCentreIsPlaced) {
    BuildRig(true);
    auto* support = manager->GetGameObject().AddComponent<ARPlaneManagerSupport>();
    support->infinitePlaneManager = floor;
    // The camera stands 1.5 above the floor and looks straight down, so the plane at height 0 is
    // in view.
    Script().SetCameraPose({0, 1.5f, 0}, Euler(90, 0, 0));
    const TrackableId id = World().AddPlane(Horizontal(0.0f, 1, 1));
    StepFrames(1);
    // Looks the component up on each call, so it reads the current state and holds no pointer
    // between frames.
    auto shown = [&] { return Plane(id)->GetGameObject().GetComponent<ARPlaneMeshVisualizer>()->IsEnabled(); };
    auto feathered = [&] {
        return Plane(id)->GetGameObject().GetComponent<ARFeatheredPlaneMeshVisualizer>()->IsEnabled();
    };

    using PT = EpisodePart::PartType;
    // Hidden and shown parts alternate, so from the second on each call has to switch the
    // visualizers and a call without effect would fail.
    const std::pair<PT, bool> parts[] = {{PT::Video, false}, {PT::Puzzle, true}, {PT::Menu, false},
                                         {PT::Battle, true}, {PT::Audio, false}, {PT::Scanning, true}};
    for (const auto& [part, visible] : parts) {
        support->CheckPlaneManagerActivation(0, part);
        EXPECT_EQ(shown(), visible) << static_cast<int>(part);
        EXPECT_EQ(feathered(), visible) << static_cast<int>(part);
    }

    // The episode flow's announcement reaches it.
    EpisodeManager::EventStartedEpisodePart.Raise(2, PT::Battle);
    EXPECT_TRUE(shown());
    EpisodeManager::EventStartedEpisodePart.Raise(3, PT::Video);
    EXPECT_FALSE(shown());

    floor->SetNewCenter(Vector3(0.0f));
    EXPECT_TRUE(support->IsCenterPlaced());
    EXPECT_FALSE(shown());
    // The same list again, now with the centre placed: even puzzle, battle and scanning parts no
    // longer bring the plane back.
    for (const auto& [part, visible] : parts) {
        support->CheckPlaneManagerActivation(1, part);
        EXPECT_FALSE(shown()) << "hidden for every later part";
    }
}

} // namespace
