/*
 * Simulates app starts against a settable clock and checks which reminder set NotificationsManager
 * leaves scheduled for the player's episode progress. Load creates the manager and steps frames
 * until its work is done; Unload destroys it. What links one start to the next is the state
 * outside the manager: the PlayerData flags, the progress value and the LocalNotifications list. A
 * test therefore changes progress between an Unload and the next Load, then compares the scheduled
 * texts with the manager's own lists.
 */
#include "game/services/NotificationsManager.h"

#include "ServicesTest.h"
#include "game/saves/PlayerData.h"

namespace {

using device::LocalNotifications;

class NotificationsManagerTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // With the 120 minute offset the local time is 00:30 on 7 May while UTC is still on 6 May.
        // A reminder one day ahead thus falls on 7 May in UTC but 8 May locally, so the two dates
        // can't be confused.
        device::Clock::Set(device::Clock::FromUtcCivil({2025, 5, 6, 22, 30, 0, 0}));
        device::Clock::SetLocalOffset(std::chrono::minutes(120));
    }
    void TearDown() override {
        device::Clock::SetLocalOffset(std::chrono::minutes(0));
        ServicesTest::TearDown();
    }
    // The manager's scene loads and runs a few frames.
    NotificationsManager& Load() {
        _manager = GameObject::Create("Notifications")->AddComponent<NotificationsManager>();
        StepFrames(3);
        return *_manager;
    }
    // _manager and any reference from the earlier Load must not be used after this; the next Load
    // sets the pointer again.
    void Unload() { engine::DestroyImmediate(&_manager->GetGameObject()); }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& n : LocalNotifications::Scheduled())
            out.push_back(n.text);
        return out;
    }
    // Keeps the list order and drops the delays, so a comparison with Texts() checks order as well
    // as wording.
    static std::vector<std::string> TextsOf(const NotificationsManager::NotificationList& list) {
        std::vector<std::string> out;
        for (const auto& [delay, text] : list)
            out.push_back(text);
        return out;
    }
    NotificationsManager* _manager = nullptr;
};

TEST_F(NotificationsManagerTest, TheFirstStartSchedulesTheFirstSetOnce) {
    NotificationsManager& manager = Load();
    const auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 4u);
    // From 6 May 22:30 UTC these give 7, 8, 10 and 13 May at the same hour. The exact comparison
    // needs the clock to stand still while Load steps its frames.
    const int days[] = {1, 2, 4, 7};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scheduled[i].fireTime, device::Clock::UtcNow() + std::chrono::days(days[i]));
        EXPECT_EQ(scheduled[i].title, "Vorax");
        EXPECT_EQ(scheduled[i].smallIcon, "vorax_icon_small");
        EXPECT_EQ(scheduled[i].largeIcon, "vorax_icon_large");
        EXPECT_EQ(scheduled[i].style, device::NotificationStyle::BigTextStyle);
        EXPECT_EQ(scheduled[i].channel, "vorax_notifications");
    }
    EXPECT_EQ(Texts(), TextsOf(manager._NOTIFICATION_LIST_EP1_INCOMPLETE));
    EXPECT_NE(Texts()[2].find("hid the \"equipment\" at your place"), std::string::npos);
    EXPECT_TRUE(PlayerData::HasRegisteredNotifications1());
    // 22:30 UTC is already the next day at +2 h: the log names the local day.
    EXPECT_TRUE(log.Contains("Notification registered and scheduled to 05/08/2025"));

    const device::NotificationChannel expected{"vorax_notifications",
                                               "Vorax Notifications",
                                               "Vorax Notifications",
                                               device::NotificationImportance::Default,
                                               false,
                                               false,
                                               false,
                                               false,
                                               0};
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::Channels()[0], expected);
    EXPECT_TRUE(log.Contains("Notification channel registered"));

    Unload();
    // Had the second start cancelled and rescheduled the same texts, each fire time would be three
    // hours later and the comparison with the first snapshot would fail.
    device::Clock::Advance(std::chrono::hours(3));
    Load();
    EXPECT_EQ(LocalNotifications::Scheduled(), scheduled) << "a second start with progress 0 leaves the set alone";
}

TEST_F(NotificationsManagerTest, WinningTheFirstEpisodeReplacesTheSetAndTheSecondCancelsAll) {
    NotificationsManager& first = Load();
    // Copied as strings now, because the list belongs to a manager that the next line destroys.
    const auto set2 = TextsOf(first._NOTIFICATION_LIST_EP2_INCOMPLETE);
    Unload();
    PlayerData::PlayerEpisodeProgress(1);
    Load();
    EXPECT_EQ(Texts(), set2);
    EXPECT_TRUE(PlayerData::HasRegisteredNotifications2());
    Unload();
    Load();
    EXPECT_EQ(Texts(), set2) << "scheduled once";
    Unload();
    PlayerData::PlayerEpisodeProgress(2);
    // Drops the channel message of the earlier starts; the check below must see only what the
    // cancelling start logs.
    log.Clear();
    Load();
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(PlayerData::HasRegisteredNotifications3());
    EXPECT_FALSE(log.Contains("Notification channel registered"));
}

TEST_F(NotificationsManagerTest, AnyProgressPastTwoCancelsTheRemindersForGood) {
    for (const int progress : {2, 3, 5}) {
        // Flags 3 and 1 and the progress go back to a first start, so each round schedules set 1
        // anew. Flag 2 needs no reset because no round sets it.
        PlayerData::HasRegisteredNotifications3(false);
        PlayerData::PlayerEpisodeProgress(0);
        PlayerData::HasRegisteredNotifications1(false);
        Load();
        Unload();
        // Without four pending reminders here, the empty list after the next start would prove
        // nothing.
        ASSERT_EQ(LocalNotifications::Scheduled().size(), 4u);
        PlayerData::PlayerEpisodeProgress(progress); // jumps past set 2 between two loads
        Load();
        Unload();
        EXPECT_TRUE(LocalNotifications::Scheduled().empty()) << progress;
        EXPECT_TRUE(PlayerData::HasRegisteredNotifications3()) << progress;
        EXPECT_FALSE(PlayerData::HasRegisteredNotifications2()) << "set 2 is never scheduled";
    }
}

TEST_F(NotificationsManagerTest, AnUnloadBeforeTheChannelIsReadyLeavesTheFlagForTheNextStart) {
    device::LocalNotifications::Schedule({0, "old", "old", "", "", device::Clock::UtcNow(), {}, ""}, "old");
    // Load isn't used because its three frames would let the scheduling finish before the unload.
    _manager = GameObject::Create("Notifications")->AddComponent<NotificationsManager>();
    Unload();
    // These frames run after the manager is gone, to show that its pending work doesn't carry on
    // and set the flag.
    StepFrames(3);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty()) << "the old set was cancelled first";
    EXPECT_FALSE(PlayerData::HasRegisteredNotifications1());
    Load();
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 4u);
}

} // namespace
