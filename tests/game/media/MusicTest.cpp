// The game scene's music follows the part kinds with fade-outs and fade-ins in game time; the slime and death
// override it; a prize fades it out; the menu scene cross-fades between its two pages' tracks.
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/episodes/EpisodeManager.h"
#include "game/media/AudioCaller.h"
#include "game/media/MenuMusicManager.h"
#include "game/media/MusicManager.h"
#include "game/player/Player.h"
#include "game/ui/PrizePanel.h"
#include "game/ui/menus/MenuManager.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using Kind = EpisodePart::PartType;
using Generic = MusicManager::GenericMusicType;

// Drives a real MusicManager through the static events it listens to, with one looping source
// whose volume and clip are the visible result. A change of music fades the old clip out, swaps
// the clip and fades the new one in, so the tests step time between raising an event and looking
// at the source.
class MusicTest : public nauro::test::EngineTest {
protected:
    // The fixture keeps the clip alive; the music maps and the source only get its address. At 30
    // s a clip does not wrap around while a test compares playback times.
    AudioClip* Clip(const char* name) {
        clips.push_back(AudioClip::Create(name, 30.0f));
        return clips.back().get();
    }
    void SetUp() override {
        EngineTest::SetUp();
        battle = Clip("Battle");
        puzzle = Clip("Puzzle");
        slimed = Clip("Slimed");
        gameOver = Clip("GameOver");
        GameObject* go = GameObject::Create("Music");
        // The manager must wake with its maps filled and the source at 0.6, since 0.6 is the
        // volume that its fade-ins return to.
        go->SetActive(false);
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->SetVolume(0.6f);
        music = go->AddComponent<MusicManager>();
        // Video shares the puzzle clip, to test a change between parts with the same music.
        // Scanning and Audio are left out on purpose, as kinds without music.
        music->PartMusic.clips = {{Kind::Battle, battle}, {Kind::Puzzle, puzzle}, {Kind::Video, puzzle}};
        music->GenericMusic.clips = {{Generic::SLIMED, slimed}, {Generic::GAME_OVER, gameOver}};
        go->SetActive(true);
    }
    // Stands in for the episode starting a part. The index matters only to the test that also
    // provides an EpisodeManager.
    void StartPart(Kind kind, int index = 0) { EpisodeManager::EventStartedEpisodePart.Raise(index, kind); }
    // Frames until the volume stops changing, in seconds of game time.
    float SecondsUntilSettled() {
        int frames = 0;
        // No volume is negative, so the first comparison always lets the loop begin.
        float last = -1.0f;
        // One frame without a change ends the loop, so it measures a single unbroken fade. The
        // limit of 600 frames keeps a volume that never settles from hanging the test.
        while (frames < 600 && source->GetVolume() != last) {
            last = source->GetVolume();
            StepFrames(1);
            ++frames;
        }
        // The last frame is the one in which nothing changed, so it is not counted: with 15
        // changing frames the loop runs 16 times and 15 are returned.
        return static_cast<float>(frames - 1) * nauro::test::kFrameStep;
    }

    std::vector<std::unique_ptr<AudioClip>> clips;
    AudioClip *battle = nullptr, *puzzle = nullptr, *slimed = nullptr, *gameOver = nullptr;
    AudioSource* source = nullptr;
    MusicManager* music = nullptr;
};

TEST_F(MusicTest, EachPartKindPlaysItsClipAndAKindWithoutMusicFadesToSilence) {
    struct Row {
        Kind kind;
        AudioClip* expected;
        bool warns;
    };
    // The order matters. Kinds without music follow kinds with it, so the old clip has to be taken
    // away, and the last Battle shows that music returns after silence.
    const Row rows[] = {
        {Kind::Battle, battle, false}, {Kind::Puzzle, puzzle, false}, {Kind::Scanning, nullptr, true},
        {Kind::Video, puzzle, false},  {Kind::Audio, nullptr, true},  {Kind::Battle, battle, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        // Otherwise a warning from an earlier row would satisfy the check of a later one.
        log.Clear();
        StartPart(row.kind);
        // Enough for a whole change: 0.5 s to fade out and 0.3 s to fade in.
        StepSeconds(1.5f);
        AudioClip* expected = row.expected;
        EXPECT_EQ(source->GetClip(), expected);
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "There is no key assigned to music part type "), row.warns);
        if (expected) {
            EXPECT_TRUE(source->IsPlaying());
            EXPECT_FLOAT_EQ(source->GetVolume(), 0.6f);
        }
    }
}

TEST_F(MusicTest, FadesLastTheirTimeInGameTimeAndHaltWhilePaused) {
    // With a fade-out first, the helper would measure more than the fade-in.
    source->SetVolume(0.0f); // nothing to fade out first
    StartPart(Kind::Battle);
    EXPECT_NEAR(SecondsUntilSettled(), 0.3f, 0.02f) << "0.6 at 1 per 0.5 s";
    StartPart(Kind::Puzzle);
    // Three frames stop the change early in its fade-out. The source still holds the battle clip
    // then, because the new clip goes on only once the old one is silent.
    StepFrames(3);
    Time::timeScale = 0.0f;
    const float paused = source->GetVolume();
    StepFrames(30);
    EXPECT_FLOAT_EQ(source->GetVolume(), paused);
    EXPECT_EQ(source->GetClip(), battle);
    Time::timeScale = 1.0f;
    StepSeconds(1.0f);
    EXPECT_EQ(source->GetClip(), puzzle);

    // A fade-out from 0.6 lasts 0.5 s.
    PrizePanel::OnPanelEnable.Raise();
    // A fade-out takes the full 0.5 s from whatever volume it starts at, here 1.2 per second. At
    // the fade-in's rate of 2 per second it would be over in 0.3 s.
    EXPECT_NEAR(SecondsUntilSettled(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.0f);
    EXPECT_TRUE(source->IsPlaying()) << "the clip goes on silently";
}

TEST_F(MusicTest, TheSameClipIsNotRestartedButComesBackToItsVolume) {
    StartPart(Kind::Puzzle);
    StepSeconds(1.0f);
    // The playback position is the evidence: a restart would put it back near 0.
    const float playedFor = source->GetTime();
    StartPart(Kind::Video); // mapped to the same clip
    StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Music audio clips are the same, not changing them."));
    EXPECT_GT(source->GetTime(), playedFor) << "not restarted";

    // After a prize's fade-out, a part of the same clip brings the music back rather than leaving it silent.
    PrizePanel::OnPanelEnable.Raise();
    StepSeconds(1.0f);
    // The rest means something only if the music is really silent here, so the test stops if it is
    // not.
    ASSERT_FLOAT_EQ(source->GetVolume(), 0.0f);
    StartPart(Kind::Puzzle);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.6f);

    // Slime on and off again within the fade: the part's clip is still on the source, and its volume returns.
    Slime2DScreenEffect::EventSlimeActivated.Raise(true);
    // Ten frames fall inside the 0.5 s fade-out, so the slimed clip has not reached the source
    // when the slime ends.
    StepFrames(10);
    Slime2DScreenEffect::EventSlimeActivated.Raise(false);
    StepSeconds(1.0f);
    EXPECT_EQ(source->GetClip(), puzzle);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.6f);
}

TEST_F(MusicTest, SlimeAndDeathOverrideThePartMusic) {
    StartPart(Kind::Battle);
    StepSeconds(1.0f);
    Slime2DScreenEffect::EventSlimeActivated.Raise(true);
    StepSeconds(1.5f);
    EXPECT_EQ(source->GetClip(), slimed);
    Slime2DScreenEffect::EventSlimeActivated.Raise(false);
    StepSeconds(1.5f);
    EXPECT_EQ(source->GetClip(), battle);

    // The slime is on again before the death, so that the game over clip has to win over an active
    // override as well as over the part's music.
    Slime2DScreenEffect::EventSlimeActivated.Raise(true);
    StepSeconds(1.5f);
    Player::EventPlayerKilled.Raise();
    StepSeconds(1.5f);
    EXPECT_EQ(source->GetClip(), gameOver);
    // The slime ending would normally bring the part's clip back, as it did above.
    Slime2DScreenEffect::EventSlimeActivated.Raise(false);
    StepSeconds(1.5f);
    EXPECT_EQ(source->GetClip(), gameOver) << "after death the slime no longer moves the music";
}

TEST_F(MusicTest, EpisodeMapsMergeOverTheDefaultsAndIgnoreAudioKeepsWhatPlays) {
    AudioClip* episodeBattle = Clip("EpisodeBattle");
    SerializedPartMusic parts;
    parts.clips[Kind::Battle] = episodeBattle;
    // The episode lists only one part clip and no generic ones. The lists are merged entry by
    // entry, so an empty map leaves the defaults in force.
    EpisodeManager::EventDefaultMusicUpdated.Raise(parts, SerializedGenericMusic{});
    EXPECT_EQ(music->PartMusic.Find(Kind::Battle), episodeBattle);
    EXPECT_EQ(music->PartMusic.Find(Kind::Puzzle), puzzle) << "kinds the episode does not list keep their clip";
    EXPECT_EQ(music->GenericMusic.Find(Generic::SLIMED), slimed);

    EpisodeStructure episode;
    episode.EpisodeParts.resize(2);
    // The index raised with a part start selects the entry in EpisodeParts, so only a part started
    // with index 1 ignores audio.
    episode.EpisodeParts[1].IgnoreAudio = true;
    GameObject* host = GameObject::Create("Episodes");
    // The host is never activated; the test assigns Instance itself, and the manager serves only
    // to give access to the episode.
    host->SetActive(false);
    EpisodeManager* manager = host->AddComponent<EpisodeManager>();
    manager->episode = &episode;
    EpisodeManager::Instance = manager;
    StartPart(Kind::Puzzle, 0);
    StepSeconds(1.0f);
    // Battle has a clip of its own, so without the flag the music would change here.
    StartPart(Kind::Battle, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(source->GetClip(), puzzle) << "a part that ignores audio changes nothing";
    // Going through the slime shows what the manager remembers: the ignored part must not have
    // replaced puzzle as the clip to return to.
    Slime2DScreenEffect::EventSlimeActivated.Raise(true);
    StepSeconds(1.5f);
    Slime2DScreenEffect::EventSlimeActivated.Raise(false);
    StepSeconds(1.5f);
    EXPECT_EQ(source->GetClip(), puzzle) << "the slime returns to the last part's clip";
    // The episode is a local variable and Instance is static, so a later test would otherwise
    // reach freed memory.
    EpisodeManager::Instance = nullptr;
}

// Adds the menu's music to the base fixture and reuses its clip storage. Here the music runs
// through an AudioCaller, and two linkers stand for the tracks of the two pages.
class MenuMusicTest : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        for (const char* name : {"EpisodesTrack", "GalleryTrack"}) {
            linkers.push_back(std::make_unique<AudioLinker>());
            linkers.back()->clip = Clip(name);
            linkers.back()->volume = 0.8f;
        }
        GameObject* go = GameObject::Create("MenuMusic");
        go->SetActive(false);
        caller = go->AddComponent<AudioCaller>();
        // The order fixes the indexes: 0 is the episodes track and 1 the gallery track, which is
        // what CurrentIndex reports.
        for (auto& l : linkers)
            caller->audioLinkers.push_back(l.get());
        menuMusic = go->AddComponent<MenuMusicManager>();
        menuMusic->audioCaller = caller;
        menuMusic->episodesMenu = &episodesPage;
        menuMusic->containmentMenu = &galleryPage;
        go->SetActive(true);
    }
    // A source that runs at volume 0 counts as silent, so this gives what can be heard rather than
    // what is merely running.
    AudioClip* Playing() const {
        for (const auto& s : caller->AudioSources())
            if (s && s->IsPlaying() && s->GetVolume() > 0.0f) return s->GetClip();
        return nullptr;
    }
    // Menus are told apart by address, so the same member has to be passed each time a page is
    // meant.
    void Open(const Menus::MenuLinker& page) { Menus::MenuManager::OnMenuChanged.Raise(&page); }

    std::vector<std::unique_ptr<AudioLinker>> linkers;
    Menus::MenuLinker episodesPage, galleryPage, popUp;
    AudioCaller* caller = nullptr;
    MenuMusicManager* menuMusic = nullptr;
};

TEST_F(MenuMusicTest, PagesCrossFadeTheirTracks) {
    Open(episodesPage);
    StepSeconds(1.0f);
    EXPECT_EQ(Playing(), linkers[0]->clip);
    Open(galleryPage);
    // Just past the 0.4 s fade-out, where the old track is gone and the new one is not yet
    // audible.
    StepSeconds(0.45f);
    EXPECT_EQ(Playing(), nullptr) << "the episodes track has faded out over 0.4 s";
    StepSeconds(0.4f);
    EXPECT_EQ(Playing(), linkers[1]->clip);
    EXPECT_EQ(menuMusic->CurrentIndex(), 1);
    // The gallery track has taken over source 0. A repeated cross-fade would first spend 0.4 s on
    // fading out and leave the new start at about 0.1 s, below this time.
    const float time = caller->AudioSources()[0]->GetTime();
    Open(galleryPage);
    StepSeconds(0.5f);
    EXPECT_GT(caller->AudioSources()[0]->GetTime(), time) << "announcing the same page again does nothing";
}

TEST_F(MenuMusicTest, AnotherPageOpenedDuringTheCrossFadeLeavesTheTrackComing) {
    Open(episodesPage);
    StepSeconds(1.0f);
    Open(galleryPage);
    // Halfway through the 0.4 s fade-out, so the gallery track is still to come when the next menu
    // opens.
    StepSeconds(0.2f);
    Open(popUp);
    StepSeconds(1.0f);
    EXPECT_EQ(Playing(), linkers[1]->clip) << "a pop-up must not leave the menu silent";
    // The pop-up is neither of the two pages. It is recorded as the current menu, but it has no
    // track and so leaves the running change alone.
    EXPECT_EQ(menuMusic->CurrentMenu(), &popUp);
}

} // namespace
