/*
 * Checks two notification paths: a local schedule kept in a file, and a plugin reached by Java
 * class and method names. The local tests open a store in a temporary directory, switch to memory
 * to imitate a restart, and open the file again. The plugin tests make calls through the bridge
 * and then read a record of what arrived. Both sides keep static state, so the fixtures reset it
 * around each test. Replies from the plugin wait until Android::Update delivers them.
 */
#include "device/android/Android.h"
#include "device/android/JavaBridge.h"
#include "device/notifications/LocalNotifications.h"
#include "device/notifications/TavloNotifications.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace device;

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nauro-notes-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and pattern then holds the real directory name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _file = LocalNotifications::FileName(pattern);
        LocalNotifications::UseInMemory();
    }
    void TearDown() override {
        // Leaves the file before its directory is deleted, so the store no longer refers to it.
        LocalNotifications::UseInMemory();
        fs::remove_all(_file.parent_path());
    }
    fs::path _file;
};

// Serves both as the channel to register and as the value expected after reloading, so a field
// lost in the file shows up as a difference.
NotificationChannel StoryChannel() {
    NotificationChannel c;
    c.id = "story";
    c.name = "Story";
    c.description = "Messages from the agency";
    c.importance = NotificationImportance::High;
    c.enableVibration = false;
    return c;
}

LocalNotification Note(const std::string& title, TimePoint when) {
    LocalNotification n;
    n.title = title;
    n.text = "Text of " + title;
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.fireTime = when;
    n.style = NotificationStyle::BigTextStyle;
    return n;
}

TEST_F(LocalNotificationsTest, ScheduledNotificationsSurviveARestart) {
    const TimePoint tomorrow = Clock::FromUtcCivil({2024, 5, 2, 18, 30, 0, 0});
    LocalNotifications::Open(_file);
    LocalNotifications::RegisterChannel(StoryChannel());
    const int first = LocalNotifications::Schedule(Note("Ghost sighted", tomorrow), "story");
    const int second = LocalNotifications::Schedule(Note("Come back", tomorrow + std::chrono::hours(24)), "story");
    EXPECT_NE(first, second);
    // A copy, not a reference, so it outlives the switch to memory below and can be compared with
    // what the file gives back.
    const auto before = LocalNotifications::Scheduled();

    // A new run of the program reads the same file.
    LocalNotifications::UseInMemory();
    // Empty here means that whatever appears after the next Open was read from the file.
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    LocalNotifications::Open(_file);
    EXPECT_EQ(LocalNotifications::Scheduled(), before);
    EXPECT_EQ(LocalNotifications::Channels(), std::vector<NotificationChannel>{StoryChannel()});
    EXPECT_EQ(LocalNotifications::Describe(),
              "#1 2024-05-02T18:30:00Z [story] \"Ghost sighted\": Text of Ghost sighted\n"
              "#2 2024-05-03T18:30:00Z [story] \"Come back\": Text of Come back\n");
    // Ids keep counting after a restart.
    EXPECT_EQ(LocalNotifications::Schedule(Note("Third", tomorrow), "story"), 3);

    // Opening the file again shows that the cancellation was saved and not just applied in memory.
    // Channels are kept, so the one registered above is still there.
    LocalNotifications::CancelAll();
    LocalNotifications::Open(_file);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
}

TEST_F(LocalNotificationsTest, UnregisteredChannelIsWarnedAbout) {
    engine::LogCapture log;
    LocalNotifications::Schedule(Note("Lost", Clock::UtcNow()), "nowhere");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "channel \"nowhere\" is not registered"));
    // The missing channel leads to a warning, not a refusal: the notification is still scheduled.
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, BrokenFileIsMovedAsideAndTheScheduleStartsEmpty) {
    // An output stream does not create directories, so the parent must exist before the file is
    // written.
    fs::create_directories(_file.parent_path());
    // The JSON breaks off inside an array. The stream is a temporary that closes at the end of
    // this statement, so Open finds the text on disk.
    std::ofstream(_file) << "{\"nextId\": 2, \"channels\": [";
    engine::LogCapture log;
    LocalNotifications::Open(_file);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "could not be read"));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    int movedAside = 0;
    for (const auto& e : fs::directory_iterator(_file.parent_path()))
        movedAside += e.path().filename().string().starts_with("notifications.json.corrupt-");
    EXPECT_EQ(movedAside, 1);
}

class TavloTest : public ::testing::Test {
protected:
    void SetUp() override {
        Android::Reset();
        TavloNotifications::Reset();
    }
    void TearDown() override {
        // The sink may capture a test's local variables by reference, so it is removed before
        // another test can trigger it.
        Android::SetMessageSink(nullptr);
        Android::Reset();
    }
};

TEST_F(TavloTest, CallsByNameReachTheLibrary) {
    JavaClass library(TavloNotifications::JavaClassName);
    JavaObject plugin = library.CallStatic("Instance").TakeObject();
    ASSERT_FALSE(plugin.IsNull());
    // Arguments carry explicit types because the call is matched by them: the number 7 is accepted
    // as a 32-bit integer below and refused as a 64-bit one.
    EXPECT_TRUE(library
                    .CallStatic("ShowNotification", {std::string("Title"), std::string("Message"), std::string("large"),
                                                     std::string("big"), std::string("sound"), std::string("#FF0000"),
                                                     std::int32_t{7}, std::int64_t{1714674600000}})
                    .ok());
    EXPECT_TRUE(
        library
            .CallStatic("ShowNotification", {std::string("Other"), std::string(""), std::string(""), std::string(""),
                                             std::string(""), std::string(""), std::int32_t{8}, std::int64_t{0}})
            .ok());
    // A wrong argument type is a Java error, as on the phone.
    EXPECT_FALSE(library.CallStatic("CancelNotification", {std::int64_t{7}}).ok());
    EXPECT_TRUE(library.CallStatic("CancelNotification", {std::int32_t{7}}).ok());
    EXPECT_TRUE(library.CallStatic("ClearNotifications").ok());
    EXPECT_TRUE(plugin.Call("UnregisterGoogle").ok());

    auto record = TavloNotifications::Record();
    // Cancelling 7 leaves the notification with id 8. ClearNotifications raised its counter but
    // did not remove that one, unlike CancelAllNotifications further down. The refused 64-bit call
    // left no entry in the cancelled list.
    ASSERT_EQ(record.shown.size(), 1u);
    EXPECT_EQ(record.shown[0].title, "Other");
    EXPECT_EQ(record.cancelled, std::vector<std::int32_t>{7});
    EXPECT_EQ(record.clearCount, 1);
    EXPECT_EQ(record.unregisterCount, 1);
    EXPECT_TRUE(library.CallStatic("CancelAllNotifications").ok());
    // The record is a copy taken at the time of the call, so it has to be fetched again to see
    // later changes.
    record = TavloNotifications::Record();
    EXPECT_TRUE(record.shown.empty());
    EXPECT_EQ(record.cancelAllCount, 1);
}

TEST_F(TavloTest, RegistrationAnswersLaterWithThePlatformId) {
    std::vector<ObjectMessage> received;
    Android::SetMessageSink([&](const std::string& o, const std::string& m, const std::string& text) {
        received.push_back({o, m, text});
    });
    TavloNotifications::SetPlatformId("amzn1.device-42");
    JavaObject plugin = JavaClass(TavloNotifications::JavaClassName).CallStatic("Instance").TakeObject();
    EXPECT_TRUE(plugin.Call("RegisterAmazon", {std::string("PushNotificationsPlugin")}).ok());
    // Nothing may arrive during the call itself; the answer is queued until Update, so callers
    // must not expect it on return.
    EXPECT_TRUE(received.empty());
    Android::Update();
    ASSERT_EQ(received.size(), 1u);
    // The message goes to the object named at registration and carries the platform id set
    // beforehand as its text.
    EXPECT_EQ(received[0], (ObjectMessage{"PushNotificationsPlugin", "PushNotificationRegistered", "amzn1.device-42"}));
    EXPECT_EQ(TavloNotifications::Record().registeredObjects, std::vector<std::string>{"PushNotificationsPlugin"});
}

} // namespace
