/*
 * Runs SystemManager and a few small helper components in an engine that is stepped by hand, and
 * checks when their work takes effect. Most tests hand over a lambda that writes to a local
 * variable, step some frames or seconds, and look at the variable before and after. Checks made
 * before the first step cover what has to happen inside the call itself. The other tests follow
 * objects as they change parent, layer or scene, or are destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/movie/MoviePlayer.h"
#include "engine/tween/Tween.h"
#include "game/framework/DestroyMe.h"
#include "game/framework/DoDestroyOnLoad.h"
#include "game/framework/EmptySpace.h"
#include "game/framework/PreloadObj.h"
#include "game/framework/SystemManager.h"
#include "support/EngineTest.h"

namespace {

// Notes the frame phase it sees, so end-of-frame actions can be placed after it.
class LatePhaseProbe : public engine::Component {
    NAURO_TYPE(LatePhaseProbe, engine::Component)
public:
    // Not owned. It stays null between AddComponent and the test's assignment, and the probe
    // writes nothing in that time.
    std::vector<std::string>* journal = nullptr;

protected:
    void LateUpdate() override {
        if (journal) journal->push_back("LateUpdate");
    }
};

class SystemManagerTest : public nauro::test::EngineTest {
protected:
    // The object is active, so the manager has started by the time the reference is returned. Each
    // call makes another manager.
    SystemManager& MakeSystem() {
        GameObject* go = GameObject::Create("System");
        return *go->AddComponent<SystemManager>();
    }
};

TEST_F(SystemManagerTest, CreationKeepsTheObjectAndSetsFrameRateAndSleep) {
    // Both settings begin at values other than the expected ones, so the checks can't pass on what
    // was there before.
    Application::targetFrameRate = -1;
    Screen::sleepTimeout = Screen::SystemSetting;
    SystemManager& sm = MakeSystem();
    EXPECT_EQ(sm.GetGameObject().GetScene(), &engine->GetDontDestroyOnLoadScene());
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(Screen::sleepTimeout, Screen::NeverSleep);
}

TEST_F(SystemManagerTest, InstanceIsFoundByTypeAndEmptyWithoutOne) {
    EXPECT_EQ(SystemManager::Instance(), nullptr);
    SystemManager& sm = MakeSystem();
    EXPECT_EQ(SystemManager::Instance(), &sm);
    // No frame is stepped before the next check, so the object has to be gone when this call
    // returns.
    engine::DestroyImmediate(&sm.GetGameObject());
    EXPECT_EQ(SystemManager::Instance(), nullptr);
}

TEST_F(SystemManagerTest, FrameCountWaits) {
    SystemManager& sm = MakeSystem();
    bool ranAtOnce = false;
    sm.NextFramesExecution(0, [&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce) << "0 frames runs inside the call";
    bool negative = false;
    sm.NextFramesExecution(-3, [&] { negative = true; });
    EXPECT_TRUE(negative);

    int64_t ranIn = -1;
    const int64_t calledIn = Time::frameCount;
    // Called in frame N, the action runs in frame N + 2: the first step leaves ranIn at -1 and the
    // second sets it. A repeated run in the three later steps would show as a larger frame number.
    sm.NextFramesExecution(2, [&] { ranIn = Time::frameCount; });
    StepFrames(1);
    EXPECT_EQ(ranIn, -1);
    StepFrames(1);
    EXPECT_EQ(ranIn, calledIn + 2) << "2 frames runs on the second frame after the call";
    StepFrames(3);
    EXPECT_EQ(ranIn, calledIn + 2) << "runs once";
}

TEST_F(SystemManagerTest, GameTimeWaitsHoldDuringAPauseAndFrameWaitsDoNot) {
    SystemManager& sm = MakeSystem();
    bool timed = false, framed = false;
    Time::timeScale = 0.0f;
    sm.TimeExecution(0.5f, [&] { timed = true; });
    sm.NextFramesExecution(3, [&] { framed = true; });
    // The frame wait needs 3 of these 120 frames. Game time stands still through all of them, so
    // the half second has not begun to run down.
    StepFrames(120);
    EXPECT_FALSE(timed) << "a pause holds game-time waits";
    EXPECT_TRUE(framed) << "frames keep counting during a pause";
    Time::timeScale = 1.0f;
    // Only time after the pause counts: 0.45 s is short of 0.5 s, and the 0.1 s below brings it to
    // 0.55 s.
    StepSeconds(0.45f);
    EXPECT_FALSE(timed);
    StepSeconds(0.1f);
    EXPECT_TRUE(timed);
}

TEST_F(SystemManagerTest, TimeExecutionOfZeroWaitsForTheNextFrameAndHandsOverItsValue) {
    SystemManager& sm = MakeSystem();
    int got = 0;
    // Unlike NextFramesExecution with 0 frames, a time of 0 does not run the action inside the
    // call, so got is still 0 until a frame passes.
    sm.TimeExecution<int>(0.0f, 42, [&](int v) { got = v; });
    EXPECT_EQ(got, 0);
    StepFrames(1);
    EXPECT_EQ(got, 42);
}

TEST_F(SystemManagerTest, EndOfFrameActionRunsAfterLateUpdate) {
    SystemManager& sm = MakeSystem();
    std::vector<std::string> journal;
    GameObject::Create("Probe")->AddComponent<LatePhaseProbe>()->journal = &journal;
    sm.EndFrameExecution([&] { journal.push_back("end of frame"); });
    EXPECT_TRUE(journal.empty());
    StepFrames(2);
    // The second frame adds only LateUpdate, which shows that the action ran once as well as in
    // the right place.
    EXPECT_EQ(journal, (std::vector<std::string>{"LateUpdate", "end of frame", "LateUpdate"}));
}

TEST_F(SystemManagerTest, ActionsOutliveTheirCallerAndSeeDestroyedTargetsAsEmpty) {
    SystemManager& sm = MakeSystem();
    GameObject* target = GameObject::Create("Target");
    // The reference reads as empty once the object is destroyed. A plain pointer in the lambda
    // would dangle by the time the action runs.
    const Ref<GameObject> weak(target);
    bool called = false, sawEmpty = false;
    sm.TimeExecution(0.1f, [weak, &called, &sawEmpty] {
        called = true;
        sawEmpty = !weak;
        if (weak) weak->name = "touched";
    });
    // The target goes while the 0.1 s wait is still running, so the action meets an empty
    // reference.
    engine::Destroy(target);
    StepSeconds(0.2f);
    EXPECT_TRUE(called) << "the action is called even though its target went";
    EXPECT_TRUE(sawEmpty);
}

TEST_F(SystemManagerTest, LoadAsyncInstantiatesAfterTheFramesAndRefusesABadPath) {
    SystemManager& sm = MakeSystem();
    GameObject* made = nullptr;
    // The count works as in NextFramesExecution: nothing is there after one step, and the clone
    // arrives with the second.
    sm.LoadAsync(2, "Game/Templates/Probe", [&](GameObject* go) { made = go; });
    StepFrames(1);
    EXPECT_EQ(made, nullptr);
    StepFrames(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Probe(Clone)");
    // The component comes from the template, so finding it shows that the content was copied and
    // not just the name.
    EXPECT_NE(made->GetComponent<EmptySpace>(), nullptr);

    bool calledForBadPath = false;
    // With a wait of 0 frames a wrong call would come at once or within the two steps below. The
    // caller is not told of the failure; it appears as an error in the log.
    sm.LoadAsync(0, "Game/Templates/NoSuchThing", [&](GameObject*) { calledForBadPath = true; });
    StepFrames(2);
    EXPECT_FALSE(calledForBadPath);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SystemManager.LoadAsync: no object template at "
                                                     "'Game/Templates/NoSuchThing'"));
}

TEST_F(SystemManagerTest, PlayMovieUsesTheFullScreenPlayerAndSkipsAnEmptyName) {
    SystemManager& sm = MakeSystem();
    sm.PlayMovie("");
    EXPECT_TRUE(device::MoviePlayer::Requests().empty());
    // No frame passes after PlayMovie, so a clip with a length of 3 is still playing at the last
    // check.
    device::MoviePlayer::SetClipLength("Intro.mp4", 3);
    sm.PlayMovie("Intro.mp4");
    const auto requests = device::MoviePlayer::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, "Intro.mp4");
    EXPECT_EQ(requests[0].background, engine::Colors::black);
    EXPECT_EQ(requests[0].control, device::MovieControlMode::CancelOnInput);
    EXPECT_EQ(requests[0].scaling, device::MovieScalingMode::AspectFit);
    EXPECT_TRUE(device::MoviePlayer::IsPlaying());
}

TEST_F(SystemManagerTest, StopTweensStopsTheObjectsTweensThenRunsTheActionAtTheEndOfTheFrame) {
    SystemManager& sm = MakeSystem();
    GameObject* go = GameObject::Create("Mover");
    engine::Tween a = engine::Tween::Move(go->GetTransform(), Vector3(5, 0, 0), 1.0f).SetName("a");
    engine::Tween b = engine::Tween::Scale(go->GetTransform(), Vector3(2, 2, 2), 1.0f).SetName("b");
    bool ran = false;
    // The stop takes effect inside the call, while the action waits for the end of the frame. That
    // is why a is inactive before any step and ran is still false.
    sm.StopTweens(go, "a", [&] { ran = true; });
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive()) << "the named form stops only that tween";
    EXPECT_FALSE(ran);
    StepFrames(1);
    EXPECT_TRUE(ran);

    bool ranForMissing = false;
    sm.StopInterfaceTweens(nullptr, "a", [&] { ranForMissing = true; });
    // The form without a name stops whatever runs on the object, here b, which the named call
    // above left alone.
    sm.StopInterfaceTweens(go, [] {});
    EXPECT_FALSE(b.IsActive());
    StepFrames(1);
    EXPECT_TRUE(ranForMissing) << "a missing object skips the stop, not the action";
}

TEST_F(SystemManagerTest, SetLayerRecursiveReachesEveryDescendant) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->GetTransform());
    GameObject* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
    GameObject* sibling = GameObject::Create("Sibling", &root->GetTransform());
    // Outside the tree under root, it has to keep layer 0.
    GameObject* outsider = GameObject::Create("Outsider");
    SystemManager::SetLayerRecursive(root->GetTransform(), 9);
    for (GameObject* go : {root, child, grandchild, sibling})
        EXPECT_EQ(go->layer, 9) << go->name;
    EXPECT_EQ(outsider->layer, 0);
}

TEST_F(SystemManagerTest, PreloadObjReturnsUnderItsParentOnTheNextDelayedCallPass) {
    GameObject* parent = GameObject::Create("Parent");
    // Away from the origin, local and world positions differ: the item's local (1, 2, 3) is (11,
    // 2, 3) in the world. A return that mixed up the two would fail the position check.
    parent->GetTransform().SetPosition(Vector3(10, 0, 0));
    // PreloadObj must not start until the item has its parent, position and scale, so the parent
    // stays inactive while they are set.
    parent->SetActive(false);
    GameObject* item = GameObject::Create("Item", &parent->GetTransform());
    item->GetTransform().SetLocalPosition(Vector3(1, 2, 3));
    item->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    item->AddComponent<PreloadObj>();
    parent->SetActive(true);
    EXPECT_EQ(item->GetTransform().GetParent(), nullptr) << "lifted to the root when created";
    StepFrames(1);
    EXPECT_EQ(item->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_EQ(item->GetTransform().GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(item->GetTransform().GetLocalScale(), Vector3(2, 2, 2));
}

TEST_F(SystemManagerTest, DoDestroyOnLoadMovesAKeptObjectIntoTheActiveScene) {
    GameObject* kept = GameObject::Create("Kept");
    GameObject::Create("KeptChild", &kept->GetTransform());
    engine::DontDestroyOnLoad(kept);
    kept->AddComponent<DoDestroyOnLoad>();
    // Adding the component does not move the object at once; the move is seen after the next
    // frame.
    ASSERT_EQ(kept->GetScene(), &engine->GetDontDestroyOnLoadScene());
    StepFrames(1);
    EXPECT_EQ(kept->GetScene(), &engine->GetActiveScene());
    EXPECT_EQ(kept->GetTransform().GetChild(0)->GetGameObject().GetScene(), &engine->GetActiveScene());
    // The scene has to list the object among its roots too, besides the object naming the scene as
    // its own.
    const auto& roots = engine->GetActiveScene().GetRootGameObjects();
    EXPECT_NE(std::find(roots.begin(), roots.end(), kept), roots.end());
}

TEST_F(SystemManagerTest, DestroyMePleaseIsCallableByName) {
    GameObject* go = GameObject::Create("Doomed");
    go->AddComponent<DestroyMe>();
    const Ref<GameObject> weak(go);
    // The method is found by this string, so renaming it would break its callers without a compile
    // error.
    go->SendMessage("DestroyMePlease");
    StepFrames(1);
    EXPECT_FALSE(weak);
}

} // namespace
