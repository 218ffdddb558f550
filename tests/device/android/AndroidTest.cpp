/*
 * Exercises the Android layer: permissions, Java calls, toasts, haptics, country codes and
 * messages to objects. Permission requests and object messages are queued by one call and take
 * effect in a later Android::Update, so the tests look at the state before and after it. Java
 * objects are held through handles that JavaVm counts, and what happened is read back from
 * JavaVm::Calls and Android::Record. All of this is static state, which the fixture resets before
 * and after a test.
 */
#include "device/android/Android.h"
#include "device/android/JavaBridge.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

namespace {

using device::Android;
using device::JavaCallKind;
using device::JavaClass;
using device::JavaObject;
using device::JavaValue;
using device::JavaVm;
using device::PermissionAnswer;

class AndroidTest : public ::testing::Test {
protected:
    void SetUp() override { Android::Reset(); }
    void TearDown() override {
        // A test's sink captures its local variables by reference, so it must be gone before
        // anything can deliver to it after the test has returned.
        Android::SetMessageSink(nullptr);
        Android::Reset();
    }
};

// One row of the permission test: the answer prepared for the dialog, and whether the permission
// is held after one Update. NoAnswer looks the same as Deny at that point, but leaves the request
// open.
struct PermissionCase {
    const char* name;
    PermissionAnswer answer;
    bool grantedAfterAnswer;
};

TEST_F(AndroidTest, PermissionAnswerArrivesAtTheNextUpdate) {
    const PermissionCase cases[] = {
        {"grant", PermissionAnswer::Grant, true},
        {"deny", PermissionAnswer::Deny, false},
        {"no answer", PermissionAnswer::NoAnswer, false},
    };
    for (const auto& c : cases) {
        // Without a reset per row, the permission granted in the first row would still be held in
        // the deny row, and the recorded requests would pile up past the single one expected.
        Android::Reset();
        Android::SetPermissionAnswer(Android::CameraPermission, c.answer);
        EXPECT_FALSE(Android::HasUserAuthorizedPermission(Android::CameraPermission));
        Android::RequestUserPermission(Android::CameraPermission);
        // Never within the request itself.
        EXPECT_FALSE(Android::HasUserAuthorizedPermission(Android::CameraPermission)) << c.name;
        Android::Update();
        EXPECT_EQ(Android::HasUserAuthorizedPermission(Android::CameraPermission), c.grantedAfterAnswer) << c.name;
        EXPECT_EQ(Android::Record().permissionRequests, std::vector<std::string>{"android.permission.CAMERA"});
    }
}

TEST_F(AndroidTest, DialogLeftOpenIsAnsweredWhenTheRunnerDecides) {
    Android::SetPermissionAnswer(Android::CameraPermission, PermissionAnswer::NoAnswer);
    Android::RequestUserPermission(Android::CameraPermission);
    for (int frame = 0; frame < 5; ++frame)
        Android::Update();
    EXPECT_FALSE(Android::HasUserAuthorizedPermission(Android::CameraPermission));
    // No second request is made here. The one left open takes up the new answer at the next
    // Update.
    Android::SetPermissionAnswer(Android::CameraPermission, PermissionAnswer::Grant);
    Android::Update();
    EXPECT_TRUE(Android::HasUserAuthorizedPermission(Android::CameraPermission));
}

TEST_F(AndroidTest, DeniedRequestIsClosed) {
    Android::SetPermissionAnswer(Android::CameraPermission, PermissionAnswer::Deny);
    Android::RequestUserPermission(Android::CameraPermission);
    Android::Update();
    // A later change of mind needs a new request.
    Android::SetPermissionAnswer(Android::CameraPermission, PermissionAnswer::Grant);
    // The first Update used up the request with its denial, so this one finds nothing to answer.
    Android::Update();
    EXPECT_FALSE(Android::HasUserAuthorizedPermission(Android::CameraPermission));
    Android::RequestUserPermission(Android::CameraPermission);
    Android::Update();
    EXPECT_TRUE(Android::HasUserAuthorizedPermission(Android::CameraPermission));
}

TEST_F(AndroidTest, SettingsScreenThroughPlatformCalls) {
    Android::SetPackageName("com.example.ghosts");
    {
        JavaClass player(Android::PlayerClass);
        JavaObject activity = player.GetStatic("currentActivity").TakeObject();
        ASSERT_FALSE(activity.IsNull());
        const std::string package = activity.Call("getPackageName").AsString();
        JavaClass uriClass("android.net.Uri");
        // The three arguments are scheme, specific part and fragment. The empty JavaValue stands
        // for a null fragment, so the result reads package:com.example.ghosts.
        JavaObject uri = uriClass.CallStatic("fromParts", {std::string("package"), package, JavaValue{}}).TakeObject();
        JavaObject intent("android.content.Intent", {std::string(Android::ApplicationDetailsSettings), uri.ref()});
        ASSERT_TRUE(intent.error().empty()) << intent.error();
        // addCategory and setFlags give back an object, and taking it makes one more handle to
        // own. The category and flags still show up on the activity started with the first intent
        // handle.
        JavaObject withCategory =
            intent.Call("addCategory", {std::string("android.intent.category.DEFAULT")}).TakeObject();
        JavaObject withFlags = intent.Call("setFlags", {std::int32_t{268435456}}).TakeObject();
        const auto started = activity.Call("startActivity", {intent.ref()});
        EXPECT_TRUE(started.ok()) << started.error();
        // The five are activity, uri, intent, withCategory and withFlags. The two JavaClass values
        // are not counted.
        EXPECT_EQ(JavaVm::LiveHandles(), 5);
    }
    EXPECT_EQ(JavaVm::LiveHandles(), 0);

    const auto record = Android::Record();
    ASSERT_EQ(record.activitiesStarted.size(), 1u);
    const auto& started = record.activitiesStarted[0];
    EXPECT_EQ(started.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
    EXPECT_EQ(started.data, "package:com.example.ghosts");
    EXPECT_EQ(started.categories, std::vector<std::string>{"android.intent.category.DEFAULT"});
    EXPECT_EQ(started.flags, 268435456);

    // Handles went back latest first, as scope order releases them.
    std::vector<int> released;
    for (const auto& call : JavaVm::Calls())
        if (call.kind == JavaCallKind::Release) released.push_back(call.handle);
    ASSERT_EQ(released.size(), 5u);
    // Read backwards the handle numbers must rise: releases in the order 5, 4, 3, 2, 1 pass, while
    // 4, 5, 3, 2, 1 fail.
    EXPECT_TRUE(std::is_sorted(released.rbegin(), released.rend()));
}

TEST_F(AndroidTest, JavaFailuresAreResultsNotCrashes) {
    // Naming an unknown class does not fail by itself; the error comes back in the result of the
    // first call on it.
    EXPECT_EQ(JavaClass("com.nowhere.Missing").CallStatic("x").error(),
              "java.lang.ClassNotFoundException: com.nowhere.Missing");
    JavaObject activity = JavaClass(Android::PlayerClass).GetStatic("currentActivity").TakeObject();
    EXPECT_EQ(activity.Call("noSuchMethod").error(), "java.lang.NoSuchMethodError: android.app.Activity.noSuchMethod");
    EXPECT_FALSE(activity.Call("startActivity", {std::string("not an intent")}).ok());
    // After Dispose the object is null, so a further call gives a NullPointerException as an error
    // text instead of reaching a released handle.
    activity.Dispose();
    EXPECT_NE(activity.Call("getPackageName").error().find("NullPointerException"), std::string::npos);
    // A constructor has no result to return, so a failed one leaves a null object with the reason
    // in error().
    JavaObject missing("com.nowhere.Missing");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_FALSE(missing.error().empty());
}

TEST_F(AndroidTest, ObjectNotTakenFromAResultIsReleased) {
    // The result is dropped at the end of this statement and must give its handle back, since no
    // TakeObject call took ownership of it.
    JavaClass(Android::PlayerClass).GetStatic("currentActivity");
    EXPECT_EQ(JavaVm::LiveHandles(), 0);
}

TEST_F(AndroidTest, ClassesDefinedByARunnerAreCalledWithTheirArguments) {
    JavaVm::DefineStatic("com.example.Plugin", "Join", [](JavaVm::Context& c) -> device::JavaResult {
        // An absent argument or one of another type makes at or std::get throw, so the handler
        // relies on the caller passing a string list first.
        const auto& parts = std::get<std::vector<std::string>>(c.call.args.at(0));
        std::string joined;
        for (const auto& p : parts)
            joined += p;
        return JavaValue{joined};
    });
    const auto result = JavaClass("com.example.Plugin").CallStatic("Join", {std::vector<std::string>{"a", "b"}});
    EXPECT_EQ(result.AsString(), "ab");
    const auto calls = JavaVm::Calls();
    // Stops the test before calls[0] is read from an empty list.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].member, "Join");
    EXPECT_EQ(device::DescribeJavaValue(calls[0].args[0]), "[\"a\", \"b\"]");
}

TEST_F(AndroidTest, ToastsAndHapticsAreRecorded) {
    Android::ShowToast("Camera needed");
    Android::Vibrate();
    Android::Vibrate(40);
    const auto record = Android::Record();
    EXPECT_EQ(record.toasts, std::vector<std::string>{"Camera needed"});
    ASSERT_EQ(record.haptics.size(), 2u);
    // A call without a length is marked by this flag, so its milliseconds are not compared.
    EXPECT_TRUE(record.haptics[0].defaultLength);
    EXPECT_FALSE(record.haptics[1].defaultLength);
    EXPECT_EQ(record.haptics[1].milliseconds, 40);
}

TEST_F(AndroidTest, CountryComesFromTheLocale) {
    // The country is the part after the underscore, up to a dot or an at sign, in upper case:
    // pt_br.utf8@euro gives BR. Names without an underscore, such as C or fr, give an empty
    // string.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "US"}, {"de_DE", "DE"}, {"pt_br.utf8@euro", "BR"}, {"C", ""}, {"POSIX", ""}, {"fr", ""},
    };
    for (const auto& [locale, country] : cases)
        EXPECT_EQ(Android::CountryFromLocaleName(locale), country) << locale;
    Android::SetCountryCode("JP");
    EXPECT_EQ(Android::DefaultCountryCode(), "JP");
}

TEST_F(AndroidTest, MessagesToObjectsArriveAtTheNextUpdate) {
    std::vector<device::ObjectMessage> received;
    Android::SetMessageSink([&](const std::string& o, const std::string& m, const std::string& text) {
        received.push_back({o, m, text});
        // The text check keeps the reply from setting off another reply when it is delivered in
        // turn.
        if (text == "first") Android::SendMessageToObject(o, m, "sent while delivering");
    });
    Android::SendMessageToObject("PushPlugin", "PushNotificationRegistered", "first");
    EXPECT_TRUE(received.empty());
    Android::Update();
    // The message sent during delivery is held for the next Update. Delivering it at once would
    // let objects that answer one another keep a single Update running without end.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (device::ObjectMessage{"PushPlugin", "PushNotificationRegistered", "first"}));
    Android::Update();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].message, "sent while delivering");
    EXPECT_EQ(Android::Record().messagesDelivered.size(), 2u);
}

TEST_F(AndroidTest, MessageWithoutReceiverIsDroppedWithAWarning) {
    // The capture must exist before Update, where the warning is logged. This test sets no sink,
    // so the message has no receiver.
    engine::LogCapture log;
    Android::SendMessageToObject("Nobody", "Hello", "x");
    Android::Update();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"Hello\" for \"Nobody\" is dropped"));
}

} // namespace
