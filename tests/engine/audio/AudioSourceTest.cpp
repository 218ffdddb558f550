/*
 * Checks clip loading, playback timing and source settings by stepping game frames rather than
 * waiting for real sound. A frame is 1/60 s, so the expected positions are frames / 60 times the
 * pitch, and the shared one-second clip ends after 60 frames. Most tests make a source with
 * MakeSource, start it, step, then read its time and playing state; the later ones cover limits,
 * activation, data loading and templates.
 */
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AudioSourceTest : public nauro::test::EngineTest {
protected:
    // Only assigns the clip; each test starts playback itself.
    AudioSource* MakeSource(AudioClip* c) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(c);
        return source;
    }
    // Sources get a raw pointer to this clip. The fixture owns it and is destroyed only after
    // TearDown, so the clip outlives the scene.
    std::unique_ptr<AudioClip> clip = AudioClip::Create("Tone", 1.0f);
};

TEST_F(AudioSourceTest, ClipsLoadFromContentAndBrokenValuesFallBack) {
    const AudioClip* beep = Resources::Load<AudioClip>("Ui/Audio/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name, "Beep");
    EXPECT_FLOAT_EQ(beep->length, 0.5f);
    EXPECT_EQ(beep->channels, 1);
    // 11025 samples over 0.5 s is a rate of 22050 Hz.
    EXPECT_EQ(beep->GetSamples(), 11025);
    EXPECT_EQ(beep->GetLoadState(), AudioDataLoadState::Loaded);

    // Broken values don't make the load fail: the clip still arrives, with length 0, one channel
    // and 44100 Hz, and the bad fields are logged as errors.
    const AudioClip* broken = Resources::Load<AudioClip>("Ui/Audio/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FLOAT_EQ(broken->length, 0.0f);
    EXPECT_EQ(broken->channels, 1);
    EXPECT_EQ(broken->frequency, 44100);
    EXPECT_TRUE(log.Contains(LogType::Error, "length"));
    EXPECT_TRUE(log.Contains(LogType::Error, "channels"));
}

// Time advances by game time times pitch from the frame after Play.
TEST_F(AudioSourceTest, TimeAdvancesWithGameTimeAndPitch) {
    struct Case {
        float pitch;
        int frames;
        float expected;
    };
    // Each pair stays below the clip's 1 s, so the source is still playing: 15 frames at pitch 2
    // give 15 / 60 * 2 = 0.5. The last case shows that Play alone doesn't move the time.
    const Case cases[] = {{1.0f, 30, 0.5f}, {2.0f, 15, 0.5f}, {0.5f, 60, 0.5f}, {1.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        AudioSource* source = MakeSource(clip.get());
        source->SetPitch(c.pitch);
        source->Play();
        StepFrames(c.frames);
        EXPECT_NEAR(source->GetTime(), c.expected, 1e-4f) << "pitch " << c.pitch;
        EXPECT_TRUE(source->IsPlaying());
        Destroy(&source->GetGameObject());
    }
}

TEST_F(AudioSourceTest, StopsAtTheEndUnlessLooping) {
    AudioSource* once = MakeSource(clip.get());
    AudioSource* looping = MakeSource(clip.get());
    looping->loop = true;
    once->Play();
    looping->Play();
    // Frame 59 is at 0.983 s, just short of the end; frame 60 reaches it, which stops the source
    // and puts its time back to 0.
    StepFrames(59);
    EXPECT_TRUE(once->IsPlaying());
    StepFrames(1);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_FLOAT_EQ(once->GetTime(), 0.0f);
    StepFrames(15);
    EXPECT_TRUE(looping->IsPlaying());
    // 75 frames are 1.25 s, and the loop wraps that to 0.25.
    EXPECT_NEAR(looping->GetTime(), 0.25f, 1e-4f);
    EXPECT_FALSE(once->IsPlaying());
}

TEST_F(AudioSourceTest, PausedGameHoldsTheTime) {
    AudioSource* source = MakeSource(clip.get());
    source->Play();
    StepFrames(6);
    // A time scale of 0 stops the clock but doesn't pause the source: 6 frames give 0.1 s, the
    // next 60 add nothing, and IsPlaying stays true.
    Time::timeScale = 0.0f;
    StepFrames(60);
    EXPECT_NEAR(source->GetTime(), 0.1f, 1e-4f);
    EXPECT_TRUE(source->IsPlaying());
    Time::timeScale = 1.0f;
    StepFrames(6);
    EXPECT_NEAR(source->GetTime(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseStopAndPlayPositions) {
    AudioSource* source = MakeSource(clip.get());
    source->Play();
    StepFrames(12);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Paused frames add no time, so it stays at 0.2, and UnPause goes on from there to 0.3.
    StepFrames(12);
    EXPECT_NEAR(source->GetTime(), 0.2f, 1e-4f);
    source->UnPause();
    StepFrames(6);
    EXPECT_NEAR(source->GetTime(), 0.3f, 1e-4f);
    // Play while playing starts over.
    source->Play();
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // A set position is where the next Play begins.
    source->SetTime(0.75f);
    source->Play();
    // 0.75 plus 6 frames is 0.85.
    StepFrames(6);
    EXPECT_NEAR(source->GetTime(), 0.85f, 1e-4f);
    // A position past the end is held to the clip's length of 1 s.
    source->SetTime(5.0f);
    EXPECT_FLOAT_EQ(source->GetTime(), 1.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheMainClip) {
    auto blip = AudioClip::Create("Blip", 0.25f);
    AudioSource* source = MakeSource(clip.get());
    source->PlayOneShot(blip.get(), 0.5f);
    // A one-shot alone counts as playing, though the main clip hasn't started.
    EXPECT_TRUE(source->IsPlaying());
    StepFrames(6);
    source->Play();
    source->PlayOneShot(blip.get());
    // Play leaves the running one-shot alone, so both overlap.
    EXPECT_EQ(source->GetOneShotCount(), 2u);
    // Each blip lasts 15 frames. The first began 6 frames earlier, so it ends after these 9; the
    // second needs the 6 that follow. The main clip has by then run 15 frames, or 0.25 s.
    StepFrames(9);
    EXPECT_EQ(source->GetOneShotCount(), 1u);
    StepFrames(6);
    EXPECT_EQ(source->GetOneShotCount(), 0u);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.25f, 1e-4f);

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no clip"));
}

TEST_F(AudioSourceTest, ClipAtPointOutlivesItsCaller) {
    GameObject* caller = GameObject::Create("Caller");
    AudioSource* shot = AudioSource::PlayClipAtPoint(clip.get(), Vector3(1, 2, 3), 0.7f);
    ASSERT_NE(shot, nullptr);
    // Watches the object that PlayClipAtPoint made, to see when it goes away.
    Ref<GameObject> holder(&shot->GetGameObject());
    Destroy(caller);
    EXPECT_EQ(holder->name, "One shot audio");
    EXPECT_EQ(holder->GetTransform().GetPosition(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(shot->GetSpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(shot->GetVolume(), 0.7f);
    // Half the clip has played and the object is still there. The next 31 frames pass the 1 s end,
    // after which it is gone without anyone destroying it here.
    StepFrames(30);
    ASSERT_TRUE(holder);
    EXPECT_TRUE(shot->IsPlaying());
    StepFrames(31);
    EXPECT_FALSE(holder);
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vector3(0)), nullptr);
}

TEST_F(AudioSourceTest, SettingsAreClamped) {
    AudioSource* s = MakeSource(clip.get());
    s->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(s->GetVolume(), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(s->GetVolume(), 0.0f);
    s->SetPitch(9.0f);
    EXPECT_FLOAT_EQ(s->GetPitch(), 3.0f);
    s->SetPanStereo(-4.0f);
    EXPECT_FLOAT_EQ(s->GetPanStereo(), -1.0f);
    s->SetSpatialBlend(1.5f);
    EXPECT_FLOAT_EQ(s->GetSpatialBlend(), 1.0f);
    s->SetReverbZoneMix(2.0f);
    EXPECT_FLOAT_EQ(s->GetReverbZoneMix(), 1.1f);
    s->SetDopplerLevel(7.0f);
    EXPECT_FLOAT_EQ(s->GetDopplerLevel(), 5.0f);
    s->SetSpread(400.0f);
    EXPECT_FLOAT_EQ(s->GetSpread(), 360.0f);
    s->SetMaxDistance(10.0f);
    s->SetMinDistance(20.0f);
    // Raising the minimum above the maximum pushes the maximum up with it, from 10 to 20, so the
    // two never cross.
    EXPECT_FLOAT_EQ(s->GetMaxDistance(), 20.0f);
    AudioListener::SetVolume(1.4f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.25f);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisable) {
    GameObject* go = GameObject::Create("Radio");
    // Kept inactive until the clip is set, so activation finds something to play. No call to Play
    // is needed.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    go->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    StepFrames(3);
    go->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // Refused with a warning, since the object is inactive.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "disabled or inactive"));
}

TEST_F(AudioSourceTest, ReleasedAudioDataIsReloadedOnPlay) {
    AudioClip* song = Resources::Load<AudioClip>("Ui/Audio/Song");
    ASSERT_NE(song, nullptr);
    // Loading the asset doesn't load its audio data, unlike Beep above.
    EXPECT_EQ(song->GetLoadState(), AudioDataLoadState::Unloaded);
    song->LoadAudioData();
    EXPECT_EQ(song->GetLoadState(), AudioDataLoadState::Loaded);
    song->UnloadAudioData();
    EXPECT_EQ(song->GetLoadState(), AudioDataLoadState::Unloaded);
    // Play loads the data itself when it has been released.
    MakeSource(song)->Play();
    EXPECT_EQ(song->GetLoadState(), AudioDataLoadState::Loaded);
}

TEST_F(AudioSourceTest, SourcesLoadFromTemplatesWithClampedSettings) {
    const Template* speaker = Resources::Load<Template>("Ui/Templates/Speaker");
    ASSERT_NE(speaker, nullptr);
    GameObject* go = Instantiate(*speaker);
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->GetClip(), nullptr);
    EXPECT_EQ(source->GetClip()->name, "Song");
    ASSERT_NE(source->outputAudioMixerGroup, nullptr);
    // The group leads back to its mixer, so both references must be resolved when the template
    // loads.
    ASSERT_NE(source->outputAudioMixerGroup->audioMixer, nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup->audioMixer->name, "Mixer");
    // Instantiating this template doesn't start its source, even with a clip assigned.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->GetSpatialBlend(), 0.0f);
}

} // namespace
