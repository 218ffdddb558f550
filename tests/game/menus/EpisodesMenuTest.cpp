/*
 * Checks episode cards, the episodes page and the progress ring against the progress stored in
 * PlayerData, the state they all share. A test fills the catalogue and stores the progress first,
 * then builds an object inactive, sets its fields, activates it and steps a frame, so its start-up
 * code sees finished data. Cards turn progress into an open, locked or coming-soon look and pass a
 * tap on to their page; the ring turns progress into a percentage and a fill. The preferences are
 * kept in memory.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/android/Android.h"
#include "device/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ar/PermissionsManager.h"
#include "game/episodes/Episodes.h"
#include "game/saves/PlayerData.h"
#include "game/ui/menus/EpisodeUIPrefab.h"
#include "game/ui/menus/EpisodesMenu.h"
#include "game/ui/menus/EpisodesProgressBar.h"
#include "support/EngineTest.h"

namespace {

using Menus::EpisodeUIPrefab;
using Mode = Menus::EpisodeUIPrefab::Mode;

// Cards and the ring built in code over a catalogue of `n` episodes.
class EpisodesMenuTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
        PlayerData::IsFirstTimePlaying(false);
    }
    // File names count from 1 and titles from 0: entry 1 is file "Episode 2" with the title "Ep
    // 1". The hand-off index is cleared so that no episode counts as just won.
    void Catalogue(int n) {
        catalogue.allEpisodes.clear();
        for (int i = 0; i < n; ++i)
            catalogue.allEpisodes.push_back({"Episode " + std::to_string(i + 1), "Ep " + std::to_string(i)});
        catalogue.lastEpisodeIndexComplete = Episodes::NO_INDEX;
    }
    // Plain pointers to a card and to the objects it switches on and off, kept so that a test can
    // look at each one.
    struct Card {
        EpisodeUIPrefab* card;
        GameObject *open, *locked, *soon, *vfx, *image;
    };
    Card MakeCard(int index, bool comingSoon = false) {
        GameObject* object = GameObject::Create("Card" + std::to_string(index));
        // A component added to an active object would wake before its fields are set, so the card
        // is held inactive until the last one is in place.
        object->SetActive(false);
        auto* card = object->AddComponent<EpisodeUIPrefab>();
        Card c{card,
               Child(object, "Open"),
               Child(object, "Locked"),
               Child(object, "Soon"),
               Child(object, "VFX"),
               Child(object, "Image")};
        card->allEpisodes = &catalogue;
        card->episodeIndex = index;
        card->isComingSoon = comingSoon;
        card->openMode = c.open;
        card->lockedMode = c.locked;
        card->comingSoonMode = c.soon;
        card->unlockedVFX = c.vfx;
        card->comingSoonImage = c.image;
        card->openModeTitle = c.open->AddComponent<engine::ui::MeshText>();
        object->SetActive(true);
        return c;
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        // The false keeps the child's local placement as it is, instead of adjusting it to hold
        // its place in the world.
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        return child;
    }

    Episodes catalogue;
};

TEST_F(EpisodesMenuTest, CardsFollowTheStoredProgress) {
    // One stored progress and one card, with the mode and the switched objects that must follow
    // from them.
    struct Case {
        int progress;
        int index;
        bool comingSoon;
        Mode mode;
        bool highlighted, unlockPlayed, extraPicture;
    };
    // A card below the progress is completed and open, the card equal to it is next to play and
    // open with its highlight, and a card above it is locked. With progress 2, card 1 is
    // completed, card 2 glows and card 3 is locked. Coming soon overrides the mode, and its extra
    // picture shows when the card is the next one.
    const Case cases[] = {
        {0, 0, false, Mode::OpenMode, true, false, false}, // the first card never plays the unlock
        {0, 1, false, Mode::LockedMode, false, false, false},
        {2, 1, false, Mode::OpenMode, false, false, false}, // completed
        {2, 2, false, Mode::OpenMode, true, true, false},   // the next to play
        {2, 3, false, Mode::LockedMode, false, false, false},
        {2, 2, true, Mode::ComingSoon, false, true, true}, // highlight left as made, animation still plays
        {1, 2, true, Mode::ComingSoon, false, false, false},
    };
    Catalogue(7);
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress) + " card " + std::to_string(c.index));
        PlayerData::PlayerEpisodeProgress(c.progress); // clears the unlock flag
        Card card = MakeCard(c.index, c.comingSoon);
        // The effect is switched off beforehand, so finding it on proves that the card lit it.
        card.vfx->SetActive(false);
        StepFrames(1);
        EXPECT_EQ(card.card->CurrentMode(), c.mode);
        EXPECT_EQ(card.soon->IsActiveSelf(), c.mode == Mode::ComingSoon);
        EXPECT_EQ(card.locked->IsActiveSelf(), c.mode == Mode::LockedMode);
        EXPECT_EQ(card.vfx->IsActiveSelf(), c.highlighted);
        EXPECT_EQ(PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu(), c.unlockPlayed);
        EXPECT_EQ(card.image->IsActiveSelf(), c.extraPicture);
        // The open object and title are read only when no unlock has played, since during that
        // animation the card need not show its open look yet.
        if (c.mode == Mode::OpenMode && !c.unlockPlayed) {
            EXPECT_TRUE(card.open->IsActiveSelf());
            // The title is drawn in capitals: the catalogue's "Ep 1" reads "EP 1".
            EXPECT_EQ(card.card->openModeTitle->GetText(), "EP " + std::to_string(c.index));
        }
        // Destroyed at once, so that the next row's progress change does not redraw this card as
        // well.
        engine::DestroyImmediate(&card.card->GetGameObject());
    }
}

TEST_F(EpisodesMenuTest, TheUnlockAnimationPlaysOncePerProgressValue) {
    Catalogue(7);
    PlayerData::PlayerEpisodeProgress(2);
    MakeCard(2);
    StepFrames(1);
    EXPECT_TRUE(PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu());
    // The same index and progress as before, but the stored flag now says that this progress value
    // has had its animation.
    Card again = MakeCard(2);
    again.open->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(again.open->IsActiveSelf()) << "a second showing plays nothing";
}

TEST_F(EpisodesMenuTest, AProgressChangeRedrawsEnabledCardsOnly) {
    Catalogue(7);
    PlayerData::PlayerEpisodeProgress(0);
    Card shown = MakeCard(1), hidden = MakeCard(1);
    StepFrames(1);
    // The card is switched off after its first draw, so it holds the locked mode it worked out at
    // progress 0.
    hidden.card->GetGameObject().SetActive(false);
    PlayerData::PlayerEpisodeProgress(1);
    // No frame is stepped after the change: enabled cards redraw within the setter call itself.
    EXPECT_EQ(shown.card->CurrentMode(), Mode::OpenMode);
    EXPECT_EQ(hidden.card->CurrentMode(), Mode::LockedMode);
}

TEST_F(EpisodesMenuTest, ATapStartsAnOpenEpisodeOnceAndALockedOneNot) {
    Catalogue(7);
    PlayerData::PlayerEpisodeProgress(1);
    device::Android::Reset();
    // The camera is granted in advance, so the tap can go straight on to the episode with no
    // permission prompt in between.
    device::Android::SetPermissionGranted(device::Android::CameraPermission, true);
    GameObject::Create("Permissions")->AddComponent<PermissionsManager>();
    GameObject* pageObject = GameObject::Create("Page");
    pageObject->AddComponent<engine::ui::Canvas>();
    auto* page = pageObject->AddComponent<Menus::EpisodesMenu>();
    int opened = 0, openedNumber = 0;
    // Declared after the two counters its handler captures by reference, so it is destroyed before
    // them.
    engine::Subscriptions subs;
    subs.Add(EpisodeUIPrefab::OnOpen, [&](int number) {
        ++opened;
        openedNumber = number;
    });
    // At progress 1, card 3 is still locked and card 1 is the next to play.
    Card locked = MakeCard(3), open = MakeCard(1);
    locked.card->myMenu = page;
    open.card->myMenu = page;
    StepFrames(1);
    locked.card->OnClick();
    EXPECT_FALSE(page->isLoadingScene) << "a locked card only sounds and flashes";
    EXPECT_EQ(opened, 0);
    // Both taps come within one frame, so the page must be marked as loading inside the first call
    // for the second to be turned away.
    open.card->OnClick();
    open.card->OnClick();
    EXPECT_TRUE(page->isLoadingScene);
    EXPECT_EQ(opened, 1) << "the second tap finds the page loading";
    // The event carries the episode number counted from 1, so card index 1 reports 2, in step with
    // the file "Episode 2".
    EXPECT_EQ(openedNumber, 2);
    StepSeconds(0.2f);
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode 2");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no TransitionMenu")) << "no loading screen here";
    device::Android::Reset();
}

TEST_F(EpisodesMenuTest, TheRingShowsTheShareOfEpisodesWon) {
    // The ring starts from the progress it showed last time and moves to the present one; the two
    // texts are what it reads before and after.
    struct Case {
        int episodes, progress, lastShown;
        std::string first, last;
        float fill;
    };
    // The percentage is rounded to the nearest whole number: 3/7 is 42.86 and reads 43, 2/7 is
    // 28.57 and reads 29, 1/7 is 14.29 and reads 14. With no episodes the share is taken as 0
    // rather than divided.
    const Case cases[] = {
        {7, 3, 3, "43", "43", 3.0f / 7.0f}, {8, 1, 1, "13", "13", 0.125f},      // 12.5 goes away from zero
        {7, 3, 2, "29", "43", 3.0f / 7.0f}, {7, 1, 3, "43", "14", 1.0f / 7.0f}, // downwards the same way
        {0, 0, 0, "0", "0", 0.0f},                                              // an empty catalogue reads as empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " of " + std::to_string(c.episodes) + " from " +
                     std::to_string(c.lastShown));
        Catalogue(c.episodes);
        PlayerData::PlayerEpisodeProgress(c.progress);
        PlayerData::LastMenuPlayerEpisodeProgress(c.lastShown);
        GameObject* object = GameObject::Create("Ring");
        object->SetActive(false);
        auto* ring = object->AddComponent<Menus::EpisodesProgressBar>();
        ring->episodes = &catalogue;
        ring->percentageText = object->AddComponent<engine::ui::MeshText>();
        ring->fillCircle = Child(object, "Fill")->AddComponent<engine::ui::Image>();
        ring->animSpeed = 2.0f;
        ring->delayBeforeAnim = 0.5f;
        object->SetActive(true);
        StepFrames(1);
        EXPECT_EQ(ring->percentageText->GetText(), c.first + "<size=40>%</size>");
        // The new progress is stored as shown in the first frame, while the text still holds the
        // old value. A page closed during the animation therefore does not replay it next time.
        EXPECT_EQ(PlayerData::LastMenuPlayerEpisodeProgress(), c.progress);
        // One frame and 0.4 s stay below the 0.5 s delay; the next 0.7 s go past it and leave time
        // for the movement.
        StepSeconds(0.4f);
        EXPECT_EQ(ring->percentageText->GetText(), c.first + "<size=40>%</size>") << "held for the delay";
        StepSeconds(0.7f);
        EXPECT_EQ(ring->percentageText->GetText(), c.last + "<size=40>%</size>");
        EXPECT_NEAR(ring->fillCircle->GetFillAmount(), c.fill, 1e-5f);
        StepFrames(2);
        EXPECT_FALSE(ring->IsAnimating());
        engine::DestroyImmediate(object);
    }
}

TEST_F(EpisodesMenuTest, ARingWithoutItsFillIsReported) {
    GameObject* object = GameObject::Create("Ring");
    // The object is active, so Awake runs inside AddComponent, before the fill could be assigned,
    // and the error is in the log at once.
    object->AddComponent<Menus::EpisodesProgressBar>();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "EpisodesProgressBar::Awake => fillCircle is null"));
}

} // namespace
