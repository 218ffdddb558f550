/*
 * Drives AudioCaller through its public calls and through the game's events, and watches the
 * AudioSources it creates on demand. A caller refers to its sounds by index into audioLinkers:
 * Play takes over the first source and silences the others, while PlayOneShot looks for a free
 * source and adds one if all are busy. Fades and clips advance only when the tests step frames, in
 * game time. The fixture owns the clips and linkers, because the caller holds plain pointers to
 * them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/episodes/EpisodeManager.h"
#include "game/media/AudioCaller.h"
#include "game/media/VideoManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/TransitionMenu.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

class AudioCallerTest : public nauro::test::EngineTest {
protected:
    // Both objects are held through unique_ptr, so the returned reference stays valid when later
    // calls make the vectors grow.
    AudioLinker& Linker(const char* name, float length, bool loop = false, float volume = 1.0f) {
        clips.push_back(AudioClip::Create(name, length));
        linkers.push_back(std::make_unique<AudioLinker>());
        AudioLinker& l = *linkers.back();
        l.name = name;
        l.clip = clips.back().get();
        l.loop = loop;
        l.volume = volume;
        return l;
    }
    // Asset i lasts 1 + i seconds, so three assets last 1, 2 and 3 s. Tests rely on this to tell a
    // sound that was stopped from one that ran out.
    AudioCaller& MakeCaller(int assets) {
        GameObject* go = GameObject::Create("Caller");
        auto* caller = go->AddComponent<AudioCaller>();
        for (int i = 0; i < assets; ++i)
            caller->audioLinkers.push_back(&Linker("Clip", 1.0f + static_cast<float>(i)));
        return *caller;
    }
    std::vector<std::unique_ptr<AudioClip>> clips;
    std::vector<std::unique_ptr<AudioLinker>> linkers;
};

TEST_F(AudioCallerTest, ExclusivePlayCutsOneShotsAndOneShotsReuseFinishedSources) {
    AudioCaller& caller = MakeCaller(3);
    caller.PlayOneShot(0);
    ASSERT_EQ(caller.AudioSources().size(), 1u);
    caller.PlayOneShot(1); // source 0 busy: a second source
    ASSERT_EQ(caller.AudioSources().size(), 2u);
    // Source 0 switches to asset 2 although it was still busy with a one-shot, and source 1 falls
    // silent.
    caller.Play(2);
    EXPECT_FALSE(caller.AudioSources()[1]->IsPlaying());
    EXPECT_TRUE(caller.AudioSources()[0]->IsPlaying());
    EXPECT_EQ(caller.AudioSources()[0]->GetClip(), caller.audioLinkers[2]->clip);

    caller.Stop();
    caller.PlayOneShot(0); // both free: the first is reused
    EXPECT_EQ(caller.AudioSources().size(), 2u);
    EXPECT_TRUE(caller.AudioSources()[0]->IsPlaying());
}

TEST_F(AudioCallerTest, MissingEntriesAndOutOfRangeIndexesAreLoggedAndPlayNothing) {
    AudioCaller& caller = MakeCaller(1);
    // Index 1 now exists but holds null, which is a different case from the indexes 7 and -1 that
    // lie outside the list.
    caller.audioLinkers.push_back(nullptr);
    caller.Play(1);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "ERROR: AudioLinker at position 1 does not exist or has no AudioClip"));
    caller.Play(7);
    caller.PlayOneShot(-1);
    // Sources are created only once there is something to play, so after three failed calls there
    // is none and asking for source 0 gives null.
    EXPECT_TRUE(caller.AudioSources().empty());
    EXPECT_EQ(caller.GetAudioSource(0), nullptr);
    // Asset 0 is valid but was never played, so no source carries its clip and the edit ends in a
    // warning.
    caller.EditAudioSource(AudioSourceSettings::Volume, 0.3f, caller.audioLinkers[0]);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "No AudioSource playing that sound"));
}

TEST_F(AudioCallerTest, LoopingOneShotLoopsUntilStoppedByIndex) {
    AudioCaller& caller = MakeCaller(0);
    caller.audioLinkers.push_back(&Linker("Float", 0.5f, true));
    caller.PlayOneShot(0);
    // Four times the clip's 0.5 s; without the loop flag it would have ended long before.
    StepSeconds(2.0f);
    EXPECT_TRUE(caller.IsPlaying());
    caller.Stop(0);
    EXPECT_FALSE(caller.IsPlaying());
}

TEST_F(AudioCallerTest, FadeStopReachesZeroThenStopsAndRestoresVolume) {
    AudioCaller& caller = MakeCaller(1);
    caller.Play(0);
    AudioSource* source = caller.AudioSources()[0].Get();
    caller.FadeStop(0.05f);
    // The 0.05 s fade is under way after two frames and over after five, which lets the test see
    // both the falling volume and the stop.
    StepFrames(2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->GetVolume(), 1.0f);
    StepFrames(3);
    EXPECT_FALSE(source->IsPlaying());
    // The volume returns to its value from before the fade, so the next sound on this source is
    // not silent.
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
}

TEST_F(AudioCallerTest, ASoundStartedDuringAFadeOutIsNotDraggedDownByIt) {
    AudioCaller& caller = MakeCaller(2);
    caller.Play(0);
    caller.FadeStop(0.5f);
    // The fade-out has most of its 0.5 s left when the new sound takes over the source.
    StepFrames(3);
    caller.Play(1); // a new sound on the same source
    // Long past the point where the old fade would have stopped the source, yet shorter than the 2
    // s of asset 1, so it must still be playing.
    StepSeconds(1.0f);
    AudioSource* source = caller.AudioSources()[0].Get();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetClip(), caller.audioLinkers[1]->clip);
}

TEST_F(AudioCallerTest, FadesStandStillWhileTheGameIsPaused) {
    AudioCaller& caller = MakeCaller(1);
    caller.PlayFade(0.5f, 0);
    StepFrames(3);
    const float volume = caller.AudioSources()[0]->GetVolume();
    // A time scale of 0 is how the game pauses: frames go on, but game time does not.
    Time::timeScale = 0.0f;
    StepFrames(10);
    EXPECT_FLOAT_EQ(caller.AudioSources()[0]->GetVolume(), volume);
    Time::timeScale = 1.0f;
    StepSeconds(1.0f);
    // Only the volume is checked, since the 1 s clip may have run out by now.
    EXPECT_FLOAT_EQ(caller.AudioSources()[0]->GetVolume(), 1.0f);
}

TEST_F(AudioCallerTest, PausesForVideoAndPauseMenuAndResumesOnlyWhatWasPaused) {
    AudioCaller& caller = MakeCaller(2);
    caller.PlayOneShot(0);
    caller.PlayOneShot(1);
    StepFrames(2);
    caller.AudioSources()[1]->Stop(); // stopped: must stay silent after a resume
    // A video start and the opening of the pause menu each pause the caller, and each has its own
    // counterpart that resumes it. Both pairs are tried in turn.
    EpisodeManager::OnVideoPlay.Raise();
    EXPECT_FALSE(caller.IsPlaying());
    StepFrames(5);
    VideoManager::EventVideoEnded.Raise();
    EXPECT_TRUE(caller.AudioSources()[0]->IsPlaying());
    EXPECT_FALSE(caller.AudioSources()[1]->IsPlaying());

    PausePanel::EventPauseMenuEnabled.Raise();
    EXPECT_FALSE(caller.IsPlaying());
    PausePanel::EventPauseMenuDisable.Raise();
    EXPECT_TRUE(caller.IsPlaying());

    caller.SetEnabled(false); // a disabled caller stops and ignores the events
    EpisodeManager::OnVideoPlay.Raise();
    EXPECT_FALSE(caller.IsPlaying());
}

TEST_F(AudioCallerTest, SceneLoadFadesEveryEnabledCaller) {
    AudioCaller& caller = MakeCaller(1);
    caller.Play(0);
    // The event carries the length of the fade, here 0.05 s. Six frames cover it and are far
    // shorter than the 1 s clip, so the silence comes from the fade.
    TransitionMenu::OnCloseDoors.Raise(0.05f);
    StepFrames(6);
    EXPECT_FALSE(caller.IsPlaying());
}

TEST_F(AudioCallerTest, PlayLoopAudioLinkerLeavesASourceHoldingTheClip) {
    AudioCaller& caller = MakeCaller(2);
    AudioLinker* a = caller.audioLinkers[0];
    // Asset 1 goes first so that it takes source 0 and the clip of a lands on source 1.
    caller.PlayOneShot(1);
    caller.PlayOneShot(0);
    caller.AudioSources()[1]->Stop(); // source 1 holds a's clip, stopped
    caller.PlayLoopAudioLinker(a);
    EXPECT_FALSE(caller.AudioSources()[0]->IsPlaying());
    EXPECT_FALSE(caller.AudioSources()[1]->IsPlaying());
}

TEST_F(AudioCallerTest, PlayOnAwakeStartsAssetZeroAtEveryEnable) {
    GameObject* go = GameObject::Create("Caller");
    // The object stays inactive while it is set up, because the caller reads playOnAwake when it
    // is enabled and needs its linker by then.
    go->SetActive(false);
    auto* caller = go->AddComponent<AudioCaller>();
    caller->audioLinkers.push_back(&Linker("Theme", 3.0f, false, 0.8f));
    caller->playOnAwake = true;
    caller->fade = true;
    go->SetActive(true);
    ASSERT_EQ(caller->AudioSources().size(), 1u);
    EXPECT_TRUE(caller->IsPlaying());
    StepSeconds(1.5f);
    // The fade-in ends at the linker's volume of 0.8, not at full volume. The clip lasts 3 s, so
    // it is still running here.
    EXPECT_FLOAT_EQ(caller->AudioSources()[0]->GetVolume(), 0.8f);
}

// Needs no engine fixture, as these are plain objects. A distance of 0 fails the minimum check,
// one exactly at minDistance fails the maximum check, and a list given no group takes the name
// null.
TEST(AudioLinkerTest, DistanceChecksAndListGroups) {
    AudioLinker l;
    EXPECT_FALSE(l.MinimumCallBack(0.0f));
    EXPECT_TRUE(l.MinimumCallBack(2.0f));
    EXPECT_FALSE(l.MaximumCallBack(l.minDistance));
    AudioList list;
    list.SetGroup(nullptr);
    EXPECT_EQ(list.name, "null");
}

} // namespace
