/*
 * Drives the social, advertising and game-services plug-ins and the achievements by stepping
 * frames and game time, and checks which callbacks and events come at once, later or not at all.
 * Where a plug-in is needed, it is made inactive, handed to a registry and then found through its
 * class's Instance. The events belong to the classes and outlive a test, so handlers that capture
 * local variables are removed by token before those variables go.
 */
#include "ServicesTest.h"
#include "game/input/InputManager.h"
#include "game/services/AchievementsManager.h"
#include "game/services/AdvertisingPlugin.h"
#include "game/services/GameServicesPlugin.h"
#include "game/services/SocialNetworkPlugin.h"

namespace {

class StorePluginsTest : public services_test::ServicesTest {};

// Two waits of ten game seconds overlap. Connect starts at 0 s and gives up at 10 s; the share
// starts its own wait at 2 s and gives up at 12 s. The steps look at 10.1 s, then after a pause
// that does not count, then at 12.2 s.
TEST_F(StorePluginsTest, ConnectsGiveUpAfterTenGameSecondsAndSaySo) {
    auto& social = MakePlugin<SocialNetworkPlugin>("Social");
    MakeRegistry({}, {&social});
    ASSERT_EQ(SocialNetworkPlugin::Instance(), &social);
    int failures = 0;
    const auto token = SocialNetworkPlugin::EventConnectFailed.Add([&] { ++failures; });
    // Starts as true, the opposite of the expected answer, so only the callback can make the last
    // check pass.
    bool shared = true;
    bool shareAnswered = false;
    social.Connect();
    StepSeconds(2.0f);
    social.ShareScreenshot("caption", "shot.png", [&](bool ok) {
        shareAnswered = true;
        shared = ok;
    });
    EXPECT_TRUE(social.IsConnecting());
    StepSeconds(8.1f);
    EXPECT_FALSE(social.IsConnecting()) << "the first wait's end clears the flag";
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(shareAnswered);
    // Stops game time while frames go on. It has to be set back to 1 before the next step, or the
    // share would never be answered.
    Time::timeScale = 0.0f;
    StepSeconds(5.0f);
    EXPECT_FALSE(shareAnswered) << "the wait stands still while the game is paused";
    Time::timeScale = 1.0f;
    StepSeconds(2.1f);
    EXPECT_TRUE(shareAnswered);
    EXPECT_FALSE(shared);
    EXPECT_EQ(failures, 2);
    // One line for each wait that ran out, the connect's and the share's.
    EXPECT_EQ(LogCount("Error initializing FB plugin."), 2);
    EXPECT_FALSE(social.SocialScreenOpen());
    SocialNetworkPlugin::EventConnectFailed.Remove(token);
}

TEST_F(StorePluginsTest, ProfilePictureAddresses) {
    SocialProfile empty;
    // The address is base, id and "/picture" in a row, so an empty id leaves just the last part.
    EXPECT_EQ(empty.GetImageUrl(), std::string(SocialProfile::GraphBase) + "/picture");
    // A picture one pixel wide is there before any has been loaded.
    EXPECT_EQ(empty.Image->GetWidth(), 1);
    // Derives from the profile only to set its id from outside.
    struct Named : SocialProfile {
        explicit Named(std::optional<std::string> id) { _id = std::move(id); }
    };
    EXPECT_EQ(Named("12345").GetImageUrl(), std::string(SocialProfile::GraphBase) + "12345/picture");
    // Slashes and the question mark are escaped and dots are kept, so the id stays a single path
    // segment and cannot start a query.
    EXPECT_EQ(Named("a/../b?x").GetImageUrl(), std::string(SocialProfile::GraphBase) + "a%2F..%2Fb%3Fx/picture");
    // No id at all gives no address, unlike the empty id above.
    EXPECT_EQ(Named(std::nullopt).GetImageUrl(), std::nullopt);
    EXPECT_EQ(SocialNetworkPlugin::Instance(), nullptr) << "no registry";
}

TEST_F(StorePluginsTest, TheBannerWaitsForTheFirstFrame) {
    auto& ads = MakePlugin<AdvertisingPlugin>("Ads");
    MakeRegistry({&ads}, {});
    ASSERT_EQ(AdvertisingPlugin::Instance(), &ads);
    // Asked for before the first frame, so the plug-in is not initialised yet and the status stays
    // DISABLED.
    ads.DisplayBanner(true);
    EXPECT_EQ(ads.BannerStatus(), AdvertisingPlugin::BANNER::DISABLED);
    std::vector<bool> statuses;
    // Added before any frame is stepped, so that it hears the statuses reported during
    // initialisation.
    const auto token = AdvertisingPlugin::AdStatusChanged.Add([&](bool s) { statuses.push_back(s); });
    StepFrames(2);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(statuses, (std::vector<bool>{false, false}));
    ads.DisplayBanner(false);
    EXPECT_EQ(ads.BannerStatus(), AdvertisingPlugin::BANNER::BOTTOM);
    ads.UndisplayBanner();
    // Taking the banner down does not change the reported status; BannerStatus keeps the last
    // position.
    EXPECT_EQ(ads.BannerStatus(), AdvertisingPlugin::BANNER::BOTTOM);
    EXPECT_FALSE(ads.VideoAvailable());
    AdvertisingPlugin::AdStatusChanged.Remove(token);
}

TEST_F(StorePluginsTest, GameServicesAnswerWhatTheyCanAtOnce) {
    auto& services = MakePlugin<GameServicesPlugin>("GameServices");
    MakeRegistry({}, {&services});
    ASSERT_EQ(GameServicesPlugin::Instance(), &services);
    EXPECT_FALSE(services.Authenticated());
    int answers = 0;
    // While not signed in, the callback runs inside the call with an empty list, so both answers
    // are counted before a frame has passed.
    services.GetAllAchievements([&](std::vector<AchievementDescription> all) {
        EXPECT_TRUE(all.empty());
        ++answers;
    });
    services.GetAllScores(1, [&](std::vector<Score> scores) {
        EXPECT_TRUE(scores.empty());
        ++answers;
    });
    EXPECT_EQ(answers, 2);
    // One frame is enough for the plug-in to sign in.
    StepFrames(1);
    EXPECT_TRUE(services.Authenticated());
    services.GetAllScores(1, [&](std::vector<Score>) { ++answers; });
    EXPECT_EQ(answers, 2) << "signed in, the answer would be the library's";
    services.Disconnect();
    EXPECT_FALSE(services.Authenticated());
    // Asking for the achievements screen while signed out signs in again within the call, with no
    // frame stepped.
    services.ShowAchievemets();
    EXPECT_TRUE(services.Authenticated());
}

// An achievement with the fixed id 7 that counts how often its pointer is removed, so the test can
// see completion happen once.
class CountingAchievement : public GameAchievement {
public:
    CountingAchievement(int goal, int value) : GameAchievement(7, "store.seven", goal, value) {}
    int removed = 0;

protected:
    void AddPointer() override {}
    void RemovePointer() override { ++removed; }
};

TEST_F(StorePluginsTest, AchievementsOnlyGoUpAndCompleteOnce) {
    auto* manager = GameObject::Create("Achievements")->AddComponent<AchievementsManager>();
    auto achievement = std::make_shared<CountingAchievement>(10, 3);
    manager->Add(achievement);
    EXPECT_EQ(manager->GetAchievment(7), achievement.get());
    EXPECT_EQ(manager->GetAchievment(8), nullptr);
    // Of the three store names, this build picks the second.
    EXPECT_EQ(manager->CurrentStore("apple", "google", "amazon"), "google");
    std::vector<GameAchievement*> completed;
    const auto token =
        AchievementsManager::EventAchievementCompleted.Add([&](GameAchievement* a) { completed.push_back(a); });

    // Each pair is the value set and the value expected. Starting at 3, setting 3 changes nothing,
    // 2 is refused as lower, 6 is taken, 25 is cut to the goal of 10 and completes, and 30 leaves
    // it at 10.
    const std::pair<int, int> steps[] = {{3, 3}, {2, 3}, {6, 6}, {25, 10}, {30, 10}};
    for (const auto& [set, expected] : steps) {
        achievement->CurrentValue(set);
        EXPECT_EQ(achievement->CurrentValue(), expected) << set;
    }
    EXPECT_TRUE(achievement->Completed());
    // Setting 30 after completion must not announce it a second time.
    EXPECT_EQ(completed, std::vector<GameAchievement*>{achievement.get()});
    EXPECT_EQ(achievement->removed, 1);
    AchievementsManager::EventAchievementCompleted.Remove(token);

    // Destroys the manager at once and not at the end of the frame, so the next achievement finds
    // none.
    engine::DestroyImmediate(&manager->GetGameObject());
    CountingAchievement orphan(2, 0);
    orphan.CurrentValue(5);
    EXPECT_TRUE(orphan.Completed()) << "no manager: completed without a crash, just not announced";
    // Created with its value already at the goal, it counts as completed without any value being
    // set.
    EXPECT_TRUE(CountingAchievement(4, 4).Completed());
}

} // namespace
