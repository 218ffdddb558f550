/*
 * Runs the AR rig template from the game content as a whole: plane manager, scanning panel and
 * message system together. A scripted camera sweep over the simulated room makes the floor area
 * grow, the manager reports it through static events, and the panel turns it into a percentage.
 * The fixture records centres, areas and messages, so the tests can check both what the manager
 * raises and what the panel displays. Sweep only queues camera steps, so a test has to step the
 * frames itself afterwards.
 */
#include <gtest/gtest.h>

#include "device/prefs/Prefs.h"
#include "engine/ar/SimulatedWorld.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Text.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/ar/ScanningPanel.h"
#include "game/framework/MessageSystem.h"
#include "game/framework/SystemManager.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::ar;

namespace {

// The game's AR rig over its room: a 4 m x 5 m floor 1.4 m below the starting camera, and a table.
class ARRigTest : public nauro::test::EngineTest {
protected:
    // Content and in-memory preferences are set up before the rig is instantiated, so its
    // components start with them in place. The manager and panel are then looked up in the new
    // instance, and the subscriptions come last.
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        device::Prefs::UseInMemory();
        const Template* rig = Resources::Load<Template>("Templates/ARRig");
        ASSERT_NE(rig, nullptr);
        root = Instantiate(*rig);
        floor = InfinitePlaneManager::Instance();
        ASSERT_NE(floor, nullptr);
        panelObject = &root->GetTransform().Find("ScanningCanvas/ScanningPanel")->GetGameObject();
        panel = panelObject->GetComponent<ScanningPanel>();
        label = panel->percentageText.Get();
        subs.Add(InfinitePlaneManager::OnCenterPlaced, [this](const Vector3& p) { centers.push_back(p); });
        // The needed area is dropped here; the tests compare against the 2 m² set in the rig.
        subs.Add(InfinitePlaneManager::OnAreaUpdated, [this](float current, float) { areas.push_back(current); });
        subs.Add(MessageSystem::EventSetScreenBottomMessage, [this](const std::string& t) { messages.push_back(t); });
    }
    void TearDown() override {
        subs.Clear();
        EngineTest::TearDown();
    }
    ScriptedInput& Script() { return Input::Scripted(); }
    // Looks up while the session initialises, tilts slowly down to the floor ahead, then walks along the room.
    void Sweep(int frames) {
        // Nothing moves until frames are stepped. Callers step the pending script frames plus two,
        // which leaves room for the last pose to reach the planes and the panel.
        Script().SetCameraPose({0, 0, -2.0f}, Euler(-60, 0, 0)).Wait(15);
        Script().MoveCamera({0, 0, -2.0f}, Euler(30, 0, 0), 90).MoveCamera({0.5f, 0, 2.0f}, Euler(80, 0, 0), frames);
    }
    int ScriptFrames() { return Script().PendingFrames(); }

    GameObject* root = nullptr;
    InfinitePlaneManager* floor = nullptr;
    GameObject* panelObject = nullptr;
    ScanningPanel* panel = nullptr;
    ui::Text* label = nullptr;
    Subscriptions subs;
    std::vector<Vector3> centers;
    std::vector<float> areas;
    std::vector<std::string> messages;
};

TEST_F(ARRigTest, TheRigHoldsTheARSceneAndMakesTheSystemObject) {
    ASSERT_NE(SystemManager::Instance(), nullptr);
    EXPECT_NE(root->GetTransform().Find("AR Session Origin/AR Camera"), nullptr);
    EXPECT_EQ(Camera::Main(),
              root->GetTransform().Find("AR Session Origin/AR Camera")->GetGameObject().GetComponent<Camera>());
    EXPECT_FLOAT_EQ(floor->minAreaForGameplay, 2.0f);
    EXPECT_FALSE(panelObject->IsActiveSelf()) << "the HUD shows it in Scanning parts";
    EXPECT_FALSE(log.Contains(LogType::Error, ""));
}

TEST_F(ARRigTest, SweepingTheFloorPlacesTheCentreOnlyOncePlacingIsAllowed) {
    panelObject->SetActive(true);
    EXPECT_EQ(label->GetText(), "0%");
    Sweep(120);
    std::vector<std::string> labels;
    // The pending count shrinks as frames run, so it is read once as the start value and counted
    // down.
    for (int i = ScriptFrames() + 2; i > 0; --i) {
        StepFrames(1);
        // Only changes of the label are kept, so the list holds the sequence of shown percentages
        // without repeats.
        if (labels.empty() || labels.back() != label->GetText()) labels.push_back(label->GetText());
    }
    EXPECT_GT(floor->GetCurrentArea(), 2.0f);
    EXPECT_TRUE(centers.empty()) << "placing is refused while it is off";
    // Three entries are the least that prove a value between the first 0% and the final 100%.
    ASSERT_GE(labels.size(), 3u) << "the panel showed shares between 0% and 100%";
    EXPECT_EQ(labels.front(), "0%");
    EXPECT_EQ(labels.back(), "100%");

    // Progress rose step by step and the panel showed it.
    ASSERT_GT(areas.size(), 5u);
    for (size_t i = 1; i < areas.size(); ++i)
        EXPECT_GE(areas[i], areas[i - 1] - 1e-5f);
    EXPECT_LT(areas.front(), 2.0f);

    floor->SetCanPlaceCenter(true);
    // The area is already large enough, so a single frame after the permission places the centre,
    // with no further plane change needed.
    StepFrames(1);
    ASSERT_EQ(centers.size(), 1u);
    const Vector3 camera = Camera::Main()->GetTransform().GetPosition();
    // The centre combines two sources: x and z come from the camera, the height from the floor.
    EXPECT_NEAR(centers[0].x, camera.x, 1e-4f);
    EXPECT_NEAR(centers[0].y, -1.4f, 1e-4f);
    EXPECT_NEAR(centers[0].z, camera.z, 1e-4f);
    ASSERT_NE(floor->ShadowPlane(), nullptr);
    // The shadow plane follows the floor plane, which placing lifts by 1 mm: -1.4 + 0.001 =
    // -1.399.
    EXPECT_NEAR(floor->ShadowPlane()->GetTransform().GetPosition().y, -1.399f, 1e-4f);
}

TEST_F(ARRigTest, ASimulatedScanReplaysTheProgressOnThePanelAndPlacesTheCentreAgain) {
    floor->SetCanPlaceCenter(true);
    Sweep(120);
    StepFrames(ScriptFrames() + 2);
    ASSERT_EQ(centers.size(), 1u);
    ASSERT_GT(floor->GetCurrentArea(), 2.0f);

    // A repeated Scanning part: the HUD shows the panel again and the flow simulates the scan.
    panelObject->SetActive(true);
    EXPECT_EQ(label->GetText(), "0%");
    floor->SimulateScanning();
    // The simulated area grows by 0.5 m² per second, so two seconds give 1 m² of the needed 2 m²,
    // shown as 50%.
    StepSeconds(2.0f);
    EXPECT_EQ(label->GetText(), "50%");
    EXPECT_EQ(centers.size(), 1u);
    // The total is now 4.1 s, just past the 4 s that 2 m² take.
    StepSeconds(2.1f);
    EXPECT_EQ(label->GetText(), "100%");
    ASSERT_EQ(centers.size(), 2u);
    // The tolerance is wider than in the first placing because the floor plane has since been
    // lifted by 1 mm.
    EXPECT_NEAR(centers[1].y, -1.4f, 2e-3f);
}

TEST_F(ARRigTest, LosingTrackingAfterPlacingShowsTheMessageAfterTheDelayAndRecoveryClearsIt) {
    floor->SetCanPlaceCenter(true);
    Sweep(120);
    StepFrames(ScriptFrames() + 2);
    ASSERT_EQ(centers.size(), 1u);

    SimulatedWorld::Current().LoseTracking(NotTrackingReason::ExcessiveMotion);
    // The checks at 0.9 s and 1.1 s enclose the delay: silent at the first, shown at the second.
    StepSeconds(0.9f);
    EXPECT_TRUE(messages.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(messages, std::vector<std::string>{"Look at the ground!"});
    SimulatedWorld::Current().RegainTracking();
    StepFrames(2);
    EXPECT_EQ(messages, (std::vector<std::string>{"Look at the ground!", ""}));
}

} // namespace
