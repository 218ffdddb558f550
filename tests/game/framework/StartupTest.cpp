/*
 * Covers two pieces of start-up: asking for the camera permission and the dummy scene that selects
 * an episode. The permission tests use a simulated Android whose answer is set in advance, and
 * they step time to see when the callbacks run. A permission already held is accepted within the
 * call, while a request is answered after one second.
 */
#include <gtest/gtest.h>

#include "device/android/Android.h"
#include "device/prefs/Prefs.h"
#include "game/ar/PermissionsManager.h"
#include "game/framework/DummyScene.h"
#include "game/saves/PlayerData.h"
#include "support/AndroidTest.h"

namespace {

using device::Android;

class StartupTest : public nauro::test::AndroidTest {
protected:
    void SetUp() override {
        AndroidTest::SetUp();
        device::Prefs::UseInMemory();
    }
    PermissionsManager& MakePermissions() {
        return *GameObject::Create("Permissions")->AddComponent<PermissionsManager>();
    }
};

TEST_F(StartupTest, AGrantedPermissionAcceptsInsideTheCallWithoutAsking) {
    Android::SetPermissionGranted(Android::CameraPermission, true);
    PermissionsManager& pm = MakePermissions();
    EXPECT_EQ(PermissionsManager::Instance(), &pm);
    int accepted = 0, denied = 0;
    pm.AskCameraPermission([&] { ++accepted; }, [&] { ++denied; });
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(Android::Record().permissionRequests.empty());
    // Steps past the one-second mark to prove that no second callback follows the immediate one.
    StepSeconds(2.0f);
    EXPECT_EQ(accepted + denied, 1);
}

TEST_F(StartupTest, TheAnswerIsReadOneSecondAfterTheRequest) {
    struct Case {
        device::PermissionAnswer answer;
        int accepted, denied;
    };
    // A request left unanswered is treated like a refusal, so the denied callback still runs and
    // the caller is not left waiting.
    const Case cases[] = {{device::PermissionAnswer::Grant, 1, 0},
                          {device::PermissionAnswer::Deny, 0, 1},
                          {device::PermissionAnswer::NoAnswer, 0, 1}};
    for (const Case& c : cases) {
        // Clears the recorded requests and any earlier answer, so each case counts exactly one
        // request.
        Android::Reset();
        Android::SetPermissionAnswer(Android::CameraPermission, c.answer);
        PermissionsManager& pm = MakePermissions();
        int accepted = 0, denied = 0;
        pm.AskCameraPermission([&] { ++accepted; }, [&] { ++denied; });
        EXPECT_EQ(Android::Record().permissionRequests.size(), 1u);
        StepSeconds(0.9f);
        EXPECT_EQ(accepted + denied, 0) << "nothing before the second has passed";
        // Brings the total to 1.1 seconds, just past the moment when the answer is read.
        StepSeconds(0.2f);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(denied, c.denied);
        // Removes this case's manager at once, so the next one starts without an older instance
        // around.
        engine::DestroyImmediate(&pm.GetGameObject());
    }
}

TEST_F(StartupTest, EmptyCallbacksOnlyMakeTheRequest) {
    PermissionsManager& pm = MakePermissions();
    // With both callbacks empty, the request must still go out, and reading the answer a second
    // later must not call them.
    pm.AskCameraPermission(nullptr, nullptr);
    StepSeconds(1.5f);
    EXPECT_EQ(Android::Record().permissionRequests.size(), 1u);
}

TEST_F(StartupTest, DummySceneSelectsTheDummyEpisodeWhenCreated) {
    GameObject::Create("Dummy")->AddComponent<DummyScene>();
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode Dummy Test");
}

} // namespace
