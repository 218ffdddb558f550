// The resource sound manager: looping effects counted per record on pooled sources, music replaced and
// unloaded, stored mute switches, operations by kind, and eased fades that land on their goal.
#include <memory>
#include <set>
#include <string>

#include "device/prefs/Prefs.h"
#include "engine/audio/AudioListener.h"
#include "game/media/AudioCaller.h"
#include "game/media/SoundManager.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioDataLoadState;

// Each test gets its own manager, made in SetUp once the base fixture has run, so pool sizes and
// play counts begin from the same state whatever ran before.
class SoundManagerTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sounds = GameObject::Create("Sounds")->AddComponent<SoundManager>();
    }
    // Builds a new record at each call, so two calls with the same id still give two separate
    // pointers. The path leaves out the folder: "Loop2" here is the clip that the tests load as
    // "Sounds/Loop2".
    static SoundClipPtr Sound(int id, const char* path, float volume = 0.8f) {
        return std::make_shared<SoundClip>(id, path, volume);
    }
    SoundManager* sounds = nullptr;
};

TEST_F(SoundManagerTest, ALoopingEffectStopsOnItsLastStopAndTheSixthBorrowsANewSource) {
    // PoolSize tells how many sources are free, not how many exist, so it drops when a loop takes
    // one.
    EXPECT_EQ(sounds->PoolSize(), 5u);
    SoundClipPtr loop = Sound(1, "Loop1");
    sounds->Play(loop, ESOUND_TYPE::FX_LOOP, true);
    // A second play of the same record raises its count to 2 without taking another source, and
    // from then on two plain stops are needed to silence it.
    sounds->Play(loop, ESOUND_TYPE::FX_LOOP, true);
    EXPECT_EQ(sounds->EffectCount(loop), 2);
    EXPECT_EQ(sounds->PoolSize(), 4u) << "one source for both plays";
    engine::AudioSource* source = sounds->SourceOf(loop);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(source->GetSpatialBlend(), 0.0f);
    // The first stop takes the count from 2 to 1 and leaves the sound on; the second takes it to 0
    // and stops the source.
    sounds->Stop(loop, false);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(sounds->EffectCount(loop), 1);
    sounds->Stop(loop, false);
    EXPECT_FALSE(source->IsPlaying());
    // A count of 0 means the record is stopped but still holds its source. After an unload the
    // count reads -1 instead, as checked further down.
    EXPECT_EQ(sounds->EffectCount(loop), 0);

    // Replayed after a plain stop it keeps its source instead of stranding it.
    sounds->Play(loop, ESOUND_TYPE::FX_LOOP, false);
    EXPECT_EQ(sounds->SourceOf(loop), source);
    EXPECT_EQ(sounds->PoolSize(), 4u);
    // The last argument of Play picks the spatial blend: true gave 0 above, a flat sound, and
    // false gives 1, a fully positional one.
    EXPECT_FLOAT_EQ(source->GetSpatialBlend(), 1.0f);
    // This brings the count back to 2, so a plain stop would leave the loop playing and the
    // stopAll flag has to make the difference.
    sounds->Play(loop, ESOUND_TYPE::FX_LOOP, false);
    sounds->Stop(loop, true);
    EXPECT_FALSE(source->IsPlaying()) << "stopAll stops whatever the count";

    std::vector<SoundClipPtr> loops;
    // Loop1 still holds its source, which leaves four free. Records 2 to 5 take those, and record
    // 6, the sixth in all, finds the pool empty.
    for (int i = 2; i <= 6; ++i) {
        loops.push_back(Sound(i, ("Loop" + std::to_string(i)).c_str()));
        sounds->Play(loops.back(), ESOUND_TYPE::FX_LOOP, true);
    }
    EXPECT_EQ(sounds->PoolSize(), 0u);
    EXPECT_NE(sounds->SourceOf(loops.back()), nullptr) << "the sixth adds a source";
    sounds->UnloadSound(ESOUND_TYPE::FX_LOOP);
    // All six sources come back to the pool: the five it began with and the one added for the
    // sixth loop.
    EXPECT_EQ(sounds->PoolSize(), 6u);
    EXPECT_EQ(sounds->EffectCount(loops[0]), -1);
    EXPECT_EQ(sounds->SourceOf(loops[0]), nullptr);
    EXPECT_EQ(Resources::Load<engine::AudioClip>("Sounds/Loop2")->GetLoadState(), AudioDataLoadState::Unloaded)
        << "unloading releases the clip's data";
}

TEST_F(SoundManagerTest, MusicReplacesMusicAndStoredSwitchesMute) {
    SoundClipPtr theme = Sound(10, "Theme", 0.5f);
    SoundClipPtr next = Sound(11, "Kept", 0.7f);
    sounds->Play(theme, ESOUND_TYPE::MUSIC, true);
    engine::AudioSource* music = sounds->MusicSource();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetClip()->name, "Theme");
    EXPECT_FLOAT_EQ(sounds->GetVolume(theme), 0.5f);
    // One source serves all music, so starting the second record has to release the first one's
    // clip.
    sounds->Play(next, ESOUND_TYPE::MUSIC, true);
    EXPECT_EQ(sounds->CurrentMusic(), next);
    EXPECT_EQ(Resources::Load<engine::AudioClip>("Sounds/Theme")->GetLoadState(), AudioDataLoadState::Unloaded);
    sounds->UnloadSound(ESOUND_TYPE::MUSIC);
    EXPECT_EQ(sounds->CurrentMusic(), nullptr);
    EXPECT_EQ(Resources::Load<engine::AudioClip>("Sounds/Kept")->GetLoadState(), AudioDataLoadState::Loaded)
        << "a preloaded clip keeps its data";

    SoundManager::SetMusicMuted(true);
    EXPECT_EQ(device::Prefs::GetInt("MusicMute", 0), 1);
    // Muted music still becomes the current music. That is what lets the later Resume start it
    // without another Play.
    sounds->Play(theme, ESOUND_TYPE::MUSIC, true);
    EXPECT_FALSE(music->IsPlaying()) << "muted music is loaded but not started";
    // Resume checks the stored switch too, so it must not start the source while music is muted.
    sounds->Resume(ESOUND_TYPE::MUSIC);
    EXPECT_FALSE(music->IsPlaying());
    SoundManager::SetMusicMuted(false);
    sounds->Resume(ESOUND_TYPE::EVERYTHING);
    EXPECT_TRUE(music->IsPlaying());

    // Plain effects go through one shared one-shot source rather than the pool, and a muted effect
    // is dropped at Play, not kept for later.
    SoundManager::SetFXMuted(true);
    sounds->Play(Sound(20, "Shot"), ESOUND_TYPE::FX, true);
    EXPECT_FALSE(sounds->OneShotSource()->IsPlaying());
    SoundManager::SetFXMuted(false);
    sounds->Play(Sound(20, "Shot"), ESOUND_TYPE::FX, true);
    EXPECT_TRUE(sounds->OneShotSource()->IsPlaying());
    device::Prefs::SetInt("FXLoopMute", 2);
    EXPECT_FALSE(SoundManager::FXLoopMuted()) << "only 1 mutes";

    // Mute and Unmute work on the listener's volume, which covers every source at once, and not on
    // the stored switches.
    sounds->Mute();
    EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.0f);
    sounds->Unmute();
    EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 1.0f);
}

TEST_F(SoundManagerTest, FadesEaseToTheirGoalAndCallBack) {
    // One fade: its direction, its length, the length of the frames that drive it and the volume
    // it must land on.
    struct Row {
        const char* what;
        bool fadeOut;
        float time;
        float frameStep;
        float endVolume;
    };
    // The overshoot rows take 0.2 s frames over 0.5 s, so time runs 0.2, 0.4, 0.6 and the last
    // frame passes the end. The volume must then be held at the goal and not carried beyond it.
    const Row rows[] = {
        {"fade-in over 1 s", false, 1.0f, nauro::test::kFrameStep, 0.8f},
        {"fade-out over 1 s", true, 1.0f, nauro::test::kFrameStep, 0.0f},
        {"fade-out whose last frame overshoots", true, 0.5f, 0.2f, 0.0f},
        {"fade-in whose last frame overshoots", false, 0.5f, 0.2f, 0.8f},
        {"fade-in of no length", false, 0.0f, nauro::test::kFrameStep, 0.8f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SoundClipPtr loop = Sound(1, "Loop1");
        sounds->Play(loop, ESOUND_TYPE::FX_LOOP, true);
        int calls = 0;
        sounds->FadeSound(loop, row.fadeOut, row.time, [&calls] { ++calls; });
        // A fade-out begins at the record's own 0.8 and a fade-in at 0. A fade-in of no length is
        // at its goal as soon as the call returns, before any frame.
        const bool startsFull = row.fadeOut || row.time == 0.0f;
        EXPECT_FLOAT_EQ(sounds->GetVolume(loop), startsFull ? 0.8f : 0.0f);
        if (!row.fadeOut && row.time > 0.0f) {
            // In the overshoot row this is one frame (0.5 / 0.2 / 2 = 1.25, cut to 1), or 40% of
            // the time. A straight line would give 0.32 there, so passing 0.4 takes an ease-out.
            StepFrames(static_cast<int>(row.time / row.frameStep / 2), row.frameStep);
            EXPECT_GT(sounds->GetVolume(loop), 0.4f) << "the ease-out rises fast at first";
        }
        // The two spare frames run past the end of the fade, which also proves that the callback
        // is not repeated.
        StepFrames(static_cast<int>(row.time / row.frameStep) + 2, row.frameStep);
        EXPECT_FLOAT_EQ(sounds->GetVolume(loop), row.endVolume);
        EXPECT_EQ(calls, 1);
        sounds->UnloadSound(loop);
    }
}

TEST_F(SoundManagerTest, AFadeByKindFadesEverySoundAndMusicIsCutByTheNextMusic) {
    SoundClipPtr a = Sound(1, "Loop1"), b = Sound(2, "Loop2"), theme = Sound(10, "Theme");
    sounds->Play(a, ESOUND_TYPE::FX_LOOP, true);
    sounds->Play(b, ESOUND_TYPE::FX_LOOP, true);
    sounds->Play(theme, ESOUND_TYPE::MUSIC, true);
    int calls = 0;
    // The callback is handed to each fading sound, so two loops and one music give three calls.
    sounds->FadeSound(true, 1.0f, ESOUND_TYPE::EVERYTHING, [&calls] { ++calls; });
    StepSeconds(1.2f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(sounds->GetVolume(a), 0.0f);
    EXPECT_FLOAT_EQ(sounds->GetVolume(theme), 0.0f);

    calls = 0;
    sounds->FadeSound(true, 1.0f, ESOUND_TYPE::MUSIC, [&calls] { ++calls; });
    StepSeconds(0.3f);
    SoundClipPtr next = Sound(11, "Theme2", 0.6f);
    sounds->Play(next, ESOUND_TYPE::MUSIC, true);
    // The old fade would have ended 0.7 s into this second. No call by now means it was dropped,
    // not merely late, and the new music keeps its own 0.6.
    StepSeconds(1.0f);
    EXPECT_EQ(calls, 0) << "the next music stops the music's fade";
    EXPECT_FLOAT_EQ(sounds->GetVolume(next), 0.6f);
}

TEST_F(SoundManagerTest, ARecordWithSeveralPathsPicksOneAtEachPlay) {
    auto varied = std::make_shared<SoundClip>(5, std::vector<std::string>{"VarA", "VarB", "VarC"}, 1.0f);
    std::set<std::string> heard;
    // If the three paths are equally likely, the chance that forty plays miss one of them is about
    // 3 in ten million.
    for (int i = 0; i < 40; ++i) {
        sounds->Play(varied, ESOUND_TYPE::MUSIC, true);
        heard.insert(sounds->MusicSource()->GetClip()->name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"VarA", "VarB", "VarC"}));
    sounds->Play(Sound(6, "Missing"), ESOUND_TYPE::MUSIC, true);
    EXPECT_EQ(sounds->MusicSource()->GetClip(), nullptr) << "a path that names no clip plays nothing";
}

TEST_F(SoundManagerTest, TheAudioTestScriptRestartsAssetZeroAtEachPress) {
    auto clip = engine::AudioClip::Create("Test", 10.0f);
    AudioLinker linker;
    linker.clip = clip.get();
    GameObject* go = GameObject::Create("AudioTest");
    // The object stays inactive until its linkers are filled in, because activating it runs the
    // start-up code that reads them.
    go->SetActive(false);
    auto* caller = go->AddComponent<AudioCaller>();
    caller->audioLinkers.push_back(&linker);
    go->AddComponent<AudioTestScript>();
    go->SetActive(true);
    StepFrames(1);
    ASSERT_FALSE(caller->AudioSources().empty());
    engine::AudioSource* source = caller->AudioSources()[0].Get();
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(1.0f);
    EXPECT_GT(source->GetTime(), 0.9f);
    // The clip lasts 10 s and is about one second in, so a time below 0.1 can come only from a
    // restart, not from the clip reaching its end.
    Script().Click({100, 100});
    StepFrames(3);
    EXPECT_LT(source->GetTime(), 0.1f);
    engine::CallMethod(*go->GetComponent<AudioTestScript>(), "Pause");
    EXPECT_FALSE(source->IsPlaying());
    engine::CallMethod(*go->GetComponent<AudioTestScript>(), "Resume");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Resume"));
}

} // namespace
