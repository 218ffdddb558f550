/*
 * Runs the game's real scenes and drives them by touch from the privacy card through the menu to
 * the game scene. What a scene shows depends on state set before it loads: the first-run flag and
 * progress in PlayerData, and the just-won index in the episode catalogue, which decides whether
 * the menu opens on the episodes page or the gallery. Tests set that state, load a scene, step
 * frames until it has settled, then tap or swipe and look at the page, the music or the next
 * scene. Several also require an error log that stays empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/android/Android.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/episodes/Episodes.h"
#include "game/media/AudioCaller.h"
#include "game/media/MenuMusicManager.h"
#include "game/saves/PlayerData.h"
#include "game/ui/TransitionMenu.h"
#include "game/ui/menus/ContainmentMenu.h"
#include "game/ui/menus/EpisodeUIPrefab.h"
#include "game/ui/menus/EpisodesMenu.h"
#include "game/ui/menus/EpisodesProgressBar.h"
#include "game/ui/menus/Footer.h"
#include "game/ui/menus/MenuManager.h"
#include "support/AndroidTest.h"

namespace {

using device::Android;

// The game's own scenes, from the intro to the game scene and back to the menu.
class GameScenesTest : public nauro::test::AndroidTest {
protected:
    // The base fixture comes first, then the real content, since the catalogue is loaded from it.
    // Any camera prompt is answered with a grant, so no run stops at it.
    void SetUp() override {
        AndroidTest::SetUp();
        UseGameContent();
        Android::SetPermissionAnswer(Android::CameraPermission, device::PermissionAnswer::Grant);
        catalogue = Resources::Load<Episodes>("Config/Episodes");
        catalogue->lastEpisodeIndexComplete = Episodes::NO_INDEX;
    }
    // The hand-off index lives in a loaded resource and not in the test, so it is cleared here as
    // well as in SetUp. A value left behind could make a later menu open on the gallery.
    void TearDown() override {
        catalogue->lastEpisodeIndexComplete = Episodes::NO_INDEX;
        AndroidTest::TearDown();
    }
    static std::string Scene() { return SceneManager::GetActiveScene().name; }
    // Steps until the scene is active (at most `seconds`); true when it is.
    bool StepUntilScene(const std::string& name, float seconds) {
        // Seconds are counted as 60 frames each, so 8 s allows 480 steps. The loop ends as soon as
        // the scene is active.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && Scene() != name; ++i)
            StepFrames(1);
        // Asked again after the loop, so a scene that arrives with the very last step still
        // counts.
        return Scene() == name;
    }
    // Looked up at each call, because loading a scene replaces the manager and an older pointer
    // would be stale.
    static Menus::MenuManager* Manager() { return engine::FindObjectOfType<Menus::MenuManager>(); }
    // Finds a card by the episode it carries, as the search promises no order; null when no card
    // has it.
    static Menus::EpisodeUIPrefab* Card(int index) {
        for (auto* card : engine::FindObjectsOfType<Menus::EpisodeUIPrefab>())
            if (card->episodeIndex == index) return card;
        return nullptr;
    }
    // Taps the screen where the rectangle's centre shows.
    void TapOn(const engine::ui::RectTransform& rect) {
        // The centre is taken in the rectangle's own space and then moved to world space, so it is
        // right for any pivot, parent or scale.
        const Vector3 world = rect.GetTransform().TransformPoint(Vector3(rect.GetRect().GetCenter(), 0.0f));
        const auto* canvas = rect.GetGameObject().GetComponentInParent<engine::ui::Canvas>();
        // The camera belongs to the root canvas, not to a nested one. Without a canvas, or with a
        // root that has no camera, the conversion gets null.
        const engine::Camera* camera = canvas ? canvas->GetRootCanvas().worldCamera.Get() : nullptr;
        Script().Tap(engine::ui::RectTransformUtility::WorldToScreenPoint(camera, world), 2);
        // A few frames after the tap let the press be delivered and the page react before the test
        // goes on.
        StepFrames(4);
    }
    // The menu as it opens after the first episode was won: on the gallery (null when it shows anything else).
    Menus::ContainmentMenu* OpenMenuAfterTheFirstWin() {
        // All three values have to be in place before the load, because the menu picks its opening
        // page from them. Index 0 is the first episode, which matches a progress of 1.
        PlayerData::IsFirstTimePlaying(false);
        PlayerData::PlayerEpisodeProgress(1);
        catalogue->lastEpisodeIndexComplete = 0;
        if (!SceneManager::LoadSceneNow("Menu")) return nullptr;
        StepFrames(4);
        return dynamic_cast<Menus::ContainmentMenu*>(Manager()->GetCurrentShowingMenu());
    }

    Episodes* catalogue = nullptr;
};

TEST_F(GameScenesTest, AFirstRunGoesFromTheIntroIntoTheFirstEpisode) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(SceneManager::GetSceneNameByBuildIndex(0)));
    EXPECT_EQ(Scene(), "KalventoCard");
    StepFrames(2);
    // The setting is made by the first scene, so two frames are enough to see it.
    EXPECT_EQ(Screen::sleepTimeout, Screen::NeverSleep);
    ASSERT_TRUE(StepUntilScene("Menu", 8.0f)) << "the privacy card, then the menu";
    StepSeconds(1.5f);
    ASSERT_TRUE(TransitionMenu::Instance);
    EXPECT_TRUE(TransitionMenu::Instance->IsLoading()) << "the camera allowed, the first episode loads";
    ASSERT_TRUE(TransitionMenu::Instance->_animator);
    EXPECT_TRUE(TransitionMenu::Instance->_animator->GetBool("LoadingScene")) << "the doors close";
    // The file name is ready while the menu is still the active scene, so the game scene can read
    // it from its first frame.
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode 1") << "set before the game scene loads";
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    ASSERT_TRUE(StepUntilScene("Main", 4.0f));
    // One more frame gives the loading screen time to notice the new scene, write 100% and open
    // its doors.
    StepFrames(1);
    EXPECT_EQ(TransitionMenu::Instance->_loadingPercentageText->GetText(), "100%");
    EXPECT_FALSE(TransitionMenu::Instance->_animator->GetBool("LoadingScene")) << "open as soon as the scene is in";
    EXPECT_EQ(engine::FindObjectsOfType<TransitionMenu>().size(), 1u) << "one loading screen across the scenes";
}

TEST_F(GameScenesTest, ALaterRunOpensTheEpisodesPageWithTheNextEpisodeUnlocked) {
    PlayerData::IsFirstTimePlaying(false);
    PlayerData::PlayerEpisodeProgress(1);
    // The last shown progress equals the present one, so the ring has nothing to animate and reads
    // its final value at once: 1/7 is 14.29, shown as 14.
    PlayerData::LastMenuPlayerEpisodeProgress(1);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    StepFrames(3);
    ASSERT_NE(dynamic_cast<Menus::EpisodesMenu*>(Manager()->GetCurrentShowingMenu()), nullptr);
    using Mode = Menus::EpisodeUIPrefab::Mode;
    ASSERT_NE(Card(0), nullptr);
    EXPECT_EQ(Card(0)->CurrentMode(), Mode::OpenMode);
    EXPECT_FALSE(Card(0)->unlockedVFX->IsActiveSelf());
    EXPECT_EQ(Card(1)->CurrentMode(), Mode::OpenMode);
    EXPECT_TRUE(Card(1)->unlockedVFX->IsActiveSelf()) << "the next episode to play glows";
    // Progress 1 makes card 0 completed, card 1 the next to play and card 2 locked, the same rule
    // as for cards built in code.
    EXPECT_EQ(Card(2)->CurrentMode(), Mode::LockedMode);
    EXPECT_EQ(Card(1)->openModeTitle->GetText(), "THE CELLAR");
    auto* ring = engine::FindObjectOfType<Menus::EpisodesProgressBar>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->percentageText->GetText(), "14<size=40>%</size>");

    // A tap on the glowing card starts its episode behind the loading screen.
    int opened = 0;
    engine::Subscriptions subs;
    subs.Add(Menus::EpisodeUIPrefab::OnOpen, [&opened](int number) { opened = number; });
    auto* cardRect = Card(1)->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(cardRect, nullptr);
    TapOn(*cardRect);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    ASSERT_TRUE(StepUntilScene("Main", 4.0f));
    // Card index 1 reports episode number 2, and the file name below follows the same count.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode 2");
}

TEST_F(GameScenesTest, AWonEpisodeOpensTheGalleryOnItsGhostAndTheFooterGoesBack) {
    auto* gallery = OpenMenuAfterTheFirstWin();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->greenLightOnObj->IsActiveSelf());
    EXPECT_EQ(gallery->ghostName->GetText(), "Pale Wisp");
    ASSERT_NE(gallery->ghostCamera, nullptr);
    // One model is loaded, that of the opening card; the other cards wait until they are selected.
    EXPECT_EQ(gallery->ghostCamera->GetChildCount(), 1);
    auto* music = engine::FindObjectOfType<MenuMusicManager>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->CurrentIndex(), 1) << "the gallery's music";

    GameObject* tab = GameObject::Find("EpisodesTab");
    ASSERT_NE(tab, nullptr);
    TapOn(*tab->GetComponent<engine::ui::RectTransform>());
    StepFrames(2);
    EXPECT_NE(dynamic_cast<Menus::EpisodesMenu*>(Manager()->GetCurrentShowingMenu()), nullptr);
    // The music follows the page: index 1 for the gallery, back to 0 for the episodes page.
    EXPECT_EQ(music->CurrentIndex(), 0);
    // Opening the episodes page clears the index, so the next visit to the menu does not go to the
    // gallery again for the same win.
    EXPECT_EQ(catalogue->lastEpisodeIndexComplete, Episodes::NO_INDEX) << "the episodes page used the hand-off";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace

namespace {

TEST_F(GameScenesTest, AFingerMovingOverTheEpisodesPageSlidesASoundAndOverTheGalleryNot) {
    PlayerData::IsFirstTimePlaying(false);
    for (const bool gallery : {false, true}) {
        SCOPED_TRACE(gallery ? "gallery" : "episodes page");
        // This index alone chooses the page for the round: 0 opens the gallery, NO_INDEX the
        // episodes page. Progress is 1 in both.
        catalogue->lastEpisodeIndexComplete = gallery ? 0 : Episodes::NO_INDEX;
        PlayerData::PlayerEpisodeProgress(1);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
        StepFrames(3);
        GameObject* slide = GameObject::Find("SlideSound");
        ASSERT_NE(slide, nullptr);
        auto* caller = slide->GetComponent<AudioCaller>();
        ASSERT_NE(caller, nullptr);
        // The finger moves 300 up the screen in six steps, so the sound has movement to follow
        // over several frames.
        Script().Swipe(Vector2(540.0f, 900.0f), Vector2(540.0f, 1200.0f), 6);
        StepFrames(4);
        // A caller that has not played may have no source yet, so an empty list is read as silence
        // and not as a failure.
        engine::AudioSource* source = caller->AudioSources().empty() ? nullptr : caller->AudioSources()[0].Get();
        EXPECT_EQ(source != nullptr && source->IsPlaying(), !gallery);
        if (source && !gallery) {
            // The pitch varies between plays or with the movement, so the check is on its range
            // and not on one value.
            EXPECT_GE(source->GetPitch(), 0.8f);
            EXPECT_LE(source->GetPitch(), 1.4f);
        }
        // Lets the swipe and its sound run out before the next round loads the menu again.
        StepFrames(20);
    }
}

TEST_F(GameScenesTest, AFooterWithoutAPageAboveIsReported) {
    GameObject* object = GameObject::Create("Footer");
    // The object is active and has no parent, so the search for a page above fails during
    // AddComponent and the message can be read without a frame.
    object->AddComponent<Menus::Footer>();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Footer couldn't find the parent Menu"));
}

} // namespace

namespace {

TEST_F(GameScenesTest, HoldingAFingerOnThePrivacyCardSkipsIt) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("KalventoCard"));
    StepFrames(2);
    // A finger goes down with no release, so the frames that follow count as holding it.
    Script().TouchFrame({{0, engine::TouchStepKind::Down, Vector2(540.0f, 960.0f)}});
    StepSeconds(1.2f); // the hold time, then the page closes
    // The finger is lifted only after the hold has done its work, which leaves no touch open for
    // the menu that follows.
    Script().TouchFrame({{0, engine::TouchStepKind::Up, Vector2(540.0f, 960.0f)}});
    ASSERT_TRUE(StepUntilScene("Menu", 2.5f)) << "two seconds after the skip, well before the card's 3 s end";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(GameScenesTest, TheFooterLightsThePageItShows) {
    PlayerData::IsFirstTimePlaying(false);
    // SetUp cleared the hand-off index, so the menu opens on the episodes page and that tab must
    // be the one that is on.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    StepFrames(3);
    auto* footer = engine::FindObjectOfType<Menus::Footer>();
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->episodesToggle->GetIsOn());
    EXPECT_FALSE(footer->containmentToggle->GetIsOn());
    // The first graphic of each tab stands for the rest: the tab that is on wears its pressed
    // colour and the other its normal one.
    const auto& lit = footer->episodesTargetGraphics->targetGraphics[0];
    const auto& dim = footer->containmentTargetGraphics->targetGraphics[0];
    EXPECT_EQ(lit.graphic->GetColor(), lit.pressedColor);
    EXPECT_EQ(dim.graphic->GetColor(), dim.normalColor);
    // The episodes tab tapped while its page shows turns it off, which does nothing.
    auto* episodesTab = footer->episodesToggle->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(episodesTab, nullptr);
    // A toggle also reports being switched off. If the footer acted on that, this tap would leave
    // or reload the page, so the page is checked before the other tab is tried.
    TapOn(*episodesTab);
    EXPECT_NE(dynamic_cast<Menus::EpisodesMenu*>(Manager()->GetCurrentShowingMenu()), nullptr);
    TapOn(*footer->containmentToggle->GetComponent<engine::ui::RectTransform>());
    StepFrames(2);
    EXPECT_NE(dynamic_cast<Menus::ContainmentMenu*>(Manager()->GetCurrentShowingMenu()), nullptr);
}

} // namespace

namespace {

TEST_F(GameScenesTest, TouchingTheContainmentUnitLeavesATapAndPlaysItsAnimation) {
    auto* gallery = OpenMenuAfterTheFirstWin();
    ASSERT_NE(gallery, nullptr);
    GameObject* unit = GameObject::Find("Unit");
    ASSERT_NE(unit, nullptr);
    TapOn(*unit->GetComponent<engine::ui::RectTransform>());
    // The effect is a copy made from a template, hence the suffix in its name, and it is looked
    // for as a child of the unit that was touched.
    EXPECT_NE(unit->GetTransform().Find("TapEffect(Clone)"), nullptr);
    EXPECT_TRUE(gallery->touchContainmentAnim->IsPlaying());
}

} // namespace
