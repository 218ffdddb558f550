/*
 * Checks the camera permission flow and the way to the app's settings page against a simulated
 * Android device. Ask passes two callbacks that count acceptances and denials, and the tests step
 * time to see which one runs and when. A permission already held is accepted within the call;
 * otherwise a request is recorded and its result is read one second later. The settings tests look
 * at the activity that was started and at the count of live Java handles, which must be back at
 * zero after success and failure alike.
 */
#include <gtest/gtest.h>

#include "device/android/Android.h"
#include "device/android/JavaBridge.h"
#include "game/ar/PermissionsManager.h"
#include "support/AndroidTest.h"

using device::Android;
using device::PermissionAnswer;

namespace {

class PermissionsManagerTest : public nauro::test::AndroidTest {
protected:
    void SetUp() override {
        AndroidTest::SetUp();
        pm = GameObject::Create("Permissions")->AddComponent<PermissionsManager>();
    }
    void Ask() {
        // The callbacks write to the fixture's counters through `this`, so the sum of both tells
        // how many answers have arrived.
        pm->AskCameraPermission([this] { ++accepted; }, [this] { ++denied; });
    }
    PermissionsManager* pm = nullptr;
    int accepted = 0, denied = 0;
};

TEST_F(PermissionsManagerTest, GrantedBeforehandAcceptsAtOnceWithoutAsking) {
    Android::SetPermissionGranted(Android::CameraPermission, true);
    EXPECT_TRUE(pm->CameraPermissionAccepted());
    Ask();
    EXPECT_EQ(accepted, 1);
    // No request is recorded, as a dialog for a permission already held would be pointless.
    EXPECT_TRUE(Android::Record().permissionRequests.empty());
    StepSeconds(2.0f);
    // The extra time would expose a delayed second answer.
    EXPECT_EQ(accepted + denied, 1);
}

TEST_F(PermissionsManagerTest, TheAnswerIsReadOneSecondAfterAsking) {
    struct Case {
        const char* name;
        PermissionAnswer answer;
        int accepted, denied;
    };
    const Case cases[] = {{"granted in the dialog", PermissionAnswer::Grant, 1, 0},
                          {"refused in the dialog", PermissionAnswer::Deny, 0, 1},
                          {"not answered within the second", PermissionAnswer::NoAnswer, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the device's record and grant from the previous case; otherwise a grant would
        // make the next Ask accept at once, and the request list would grow.
        Android::Reset();
        accepted = denied = 0;
        Android::SetPermissionAnswer(Android::CameraPermission, c.answer);
        Ask();
        EXPECT_EQ(Android::Record().permissionRequests, std::vector<std::string>{Android::CameraPermission});
        // The two steps bracket the one-second mark: nothing at 0.95 s, the answer by 1.05 s.
        StepSeconds(0.95f);
        EXPECT_EQ(accepted + denied, 0);
        StepSeconds(0.1f);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(denied, c.denied);
        StepSeconds(2.0f);
        EXPECT_EQ(accepted + denied, 1) << "exactly one answer per request";
    }
}

TEST_F(PermissionsManagerTest, AnAnswerAfterTheSecondStillDeniesButTheNextRequestAccepts) {
    Ask();
    StepSeconds(1.1f);
    EXPECT_EQ(denied, 1);
    // The user grants it late; the game finds it granted the next time it asks.
    Android::SetPermissionAnswer(Android::CameraPermission, PermissionAnswer::Grant);
    StepFrames(1);
    EXPECT_TRUE(pm->CameraPermissionAccepted());
    Ask();
    EXPECT_EQ(accepted, 1);
    // Still the one request from the first Ask: the second found the permission granted and opened
    // no dialog.
    EXPECT_EQ(Android::Record().permissionRequests.size(), 1u);
}

TEST_F(PermissionsManagerTest, TheSettingsPageOpensTheAppsDetailsAndReleasesEveryHandle) {
    Android::SetPackageName("com.nauroar.test");
    pm->OpenPermissionSettings();
    const auto started = Android::Record().activitiesStarted;
    // ASSERT, because the checks below index the first element.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].action, "android.settings.APPLICATION_DETAILS_SETTINGS");
    EXPECT_EQ(started[0].data, "package:com.nauroar.test");
    EXPECT_EQ(started[0].categories, std::vector<std::string>{"android.intent.category.DEFAULT"});
    EXPECT_EQ(started[0].flags, 268435456);
    EXPECT_EQ(device::JavaVm::LiveHandles(), 0);
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "OpenPermissionSettings FAILED"));
}

TEST_F(PermissionsManagerTest, AFailingSettingsCallIsAWarningAndReleasesEveryHandle) {
    // Replaces the Java method with one that fails, so the call breaks off after handles have been
    // created and their release on the error path is tested.
    device::JavaVm::DefineMethod("android.app.Activity", "startActivity", [](device::JavaVm::Context&) {
        return device::JavaResult::Error("android.content.ActivityNotFoundException: no settings screen");
    });
    pm->OpenPermissionSettings();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "OpenPermissionSettings FAILED: android.content.ActivityNotFoundException: no settings "
                             "screen"));
    EXPECT_TRUE(Android::Record().activitiesStarted.empty());
    EXPECT_EQ(device::JavaVm::LiveHandles(), 0);
}

} // namespace
