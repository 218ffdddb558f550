/*
 * Drives a video player frame by frame with a half-second clip and checks when it prepares,
 * advances, ends, loops and pauses. Play on an unprepared player spends one frame on preparing;
 * after that each frame adds 1/60 of a second, so the clip ends after 30 more. The fixture counts
 * the prepare and end events through its own handlers, and EndListener does the same as a
 * component would. The last case reads a player's settings from a template instead.
 */
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Listens to the player on its own object, as the game's video manager does.
class EndListener : public Component {
    NAURO_TYPE(EndListener, Component)
public:
    int ends = 0;
    // A call from the player on the same object adds 1 and a call from another adds 100. A total
    // of 1 therefore proves both the number of calls and the sender.
    void HandleEnd(VideoPlayer& player) { ends += &player == GetComponent<VideoPlayer>() ? 1 : 100; }

protected:
    void OnEnable() override {
        // The player has to be on the object before this component is enabled, because the lookup
        // is used unchecked.
        _subs.Add(GetComponent<VideoPlayer>()->EventLoopPointReached, this, &EndListener::HandleEnd);
    }

private:
    // Bound to this component, so its handlers stop being called while it is disabled.
    Subscriptions _subs{this};
};

class VideoPlayerTest : public nauro::test::EngineTest {
protected:
    VideoPlayer* MakePlayer() {
        auto* go = GameObject::Create("Screen");
        // The object is inactive while the player is set up, so playOnAwake and the clip are in
        // place before the component wakes. Added to an active object, it would wake with its
        // default settings.
        go->SetActive(false);
        auto* p = go->AddComponent<VideoPlayer>();
        p->playOnAwake = false;
        p->SetClip(clip.get());
        go->SetActive(true);
        // The handlers capture the fixture, which therefore has to outlive the player's events.
        p->EventPrepareCompleted.Add([this](VideoPlayer&) { ++prepared; });
        p->EventLoopPointReached.Add([this](VideoPlayer& who) {
            ++ended;
            endedPlayer = &who;
        });
        return p;
    }
    // The fixture owns the clip and the player gets a plain pointer, so the clip must stay alive
    // as long as the player uses it.
    std::unique_ptr<VideoClip> clip = VideoClip::Create("Clip", 0.5f, 640, 360);
    int prepared = 0;
    int ended = 0;
    VideoPlayer* endedPlayer = nullptr;
};

TEST_F(VideoPlayerTest, PrepareCompletesOnALaterFrame) {
    VideoPlayer* p = MakePlayer();
    p->Prepare();
    EXPECT_FALSE(p->IsPrepared());
    EXPECT_EQ(prepared, 0);
    StepFrames(1);
    EXPECT_TRUE(p->IsPrepared());
    EXPECT_EQ(prepared, 1);
    // Preparing a player that is already prepared does nothing and raises no second event.
    p->Prepare();
    StepFrames(3);
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_DOUBLE_EQ(p->GetTime(), 0.0);
}

TEST_F(VideoPlayerTest, EndsAtItsLengthAndNotifiesOnce) {
    VideoPlayer* p = MakePlayer();
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    StepFrames(1); // prepares
    EXPECT_EQ(prepared, 1);
    EXPECT_DOUBLE_EQ(p->GetTime(), 0.0);
    // 29 frames reach 29/60, about 0.483 s, just short of the end. The next one reaches 0.5 s and
    // raises the event.
    StepFrames(29);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(ended, 0);
    StepFrames(1);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endedPlayer, p);
    // The time stays at the clip's length after the end and does not jump back to 0.
    EXPECT_DOUBLE_EQ(p->GetTime(), 0.5);
    StepFrames(60);
    EXPECT_EQ(ended, 1);
    // Played again from the end, it starts over.
    p->Play();
    // 30 frames are enough this time, since the player is still prepared and needs no frame for
    // that.
    StepFrames(30);
    EXPECT_EQ(ended, 2);
}

TEST_F(VideoPlayerTest, LoopingNotifiesAtEachLoopPoint) {
    VideoPlayer* p = MakePlayer();
    p->isLooping = true;
    p->Prepare();
    StepFrames(1);
    p->Play();
    StepFrames(45);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(p->IsPlaying());
    // 45 frames are 0.75 s: one loop point at 0.5 s, with the remaining 0.25 s carried into the
    // next round. At 30 frames per second that is frame 7.5, reported as 7.
    EXPECT_NEAR(p->GetTime(), 0.25, 1e-6);
    EXPECT_EQ(p->GetFrame(), 7);
    // 15 more frames make 1.0 s in total, the second loop point.
    StepFrames(15);
    EXPECT_EQ(ended, 2);
}

TEST_F(VideoPlayerTest, PauseStopAndGamePause) {
    VideoPlayer* p = MakePlayer();
    p->Play();
    // One frame prepares and six play: 6/60 = 0.1 s.
    StepFrames(7);
    EXPECT_NEAR(p->GetTime(), 0.1, 1e-6);
    // With the time scale at 0 the player holds its position, yet it is not paused itself, and it
    // needs no new Play call afterwards.
    Time::timeScale = 0.0f;
    StepFrames(30);
    EXPECT_NEAR(p->GetTime(), 0.1, 1e-6);
    Time::timeScale = 1.0f;
    p->Pause();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsPaused());
    StepFrames(10);
    EXPECT_NEAR(p->GetTime(), 0.1, 1e-6);
    p->Play();
    // Play after Pause resumes at 0.1 s without preparing again, so six frames lead to 0.2 s.
    StepFrames(6);
    EXPECT_NEAR(p->GetTime(), 0.2, 1e-6);
    p->Stop();
    // Stop, unlike Pause, drops the preparation and rewinds to 0. It does not count as reaching
    // the end.
    EXPECT_FALSE(p->IsPrepared());
    EXPECT_DOUBLE_EQ(p->GetTime(), 0.0);
    EXPECT_EQ(ended, 0);
}

TEST_F(VideoPlayerTest, ComponentsSubscribeToTheEnd) {
    VideoPlayer* p = MakePlayer();
    auto* listener = p->GetGameObject().AddComponent<EndListener>();
    p->Play();
    // One frame to prepare plus 30 to play the clip through.
    StepFrames(31);
    EXPECT_EQ(listener->ends, 1);
    listener->SetEnabled(false);
    p->Play();
    StepFrames(31);
    EXPECT_EQ(listener->ends, 1);
    // The fixture's handler still hears the second end, which shows that the event was raised and
    // only the disabled listener missed it.
    EXPECT_EQ(ended, 2);
}

TEST_F(VideoPlayerTest, WithoutAClipItWarns) {
    auto* p = GameObject::Create("Empty")->AddComponent<VideoPlayer>();
    p->Play();
    // Play without a clip leaves the player stopped and reports the reason as a warning.
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "no clip"));
}

TEST_F(VideoPlayerTest, AudioTracksAndContent) {
    const Template* speaker = Resources::Load<Template>("Ui/Templates/Speaker");
    ASSERT_NE(speaker, nullptr);
    GameObject* go = Instantiate(*speaker);
    auto* p = go->GetComponent<VideoPlayer>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetClip(), nullptr);
    EXPECT_EQ(p->GetClip()->name, "Intro");
    EXPECT_EQ(p->GetClip()->width, 1920);
    EXPECT_EQ(p->GetClip()->GetFrameCount(), 30);
    EXPECT_TRUE(p->isLooping);
    EXPECT_EQ(p->audioOutputMode, VideoAudioOutputMode::AudioSource);
    EXPECT_EQ(p->GetControlledAudioTrackCount(), 1);
    // Track 0 is controlled but starts disabled in this template, so enabling it below is a real
    // change.
    EXPECT_FALSE(p->IsAudioTrackEnabled(0));
    EXPECT_EQ(p->GetTargetAudioSource(0), go->GetComponent<AudioSource>());
    p->EnableAudioTrack(0, true);
    EXPECT_TRUE(p->IsAudioTrackEnabled(0));
    // Only track 0 exists here. An index beyond the count reads as disabled and has no audio
    // source, rather than failing.
    EXPECT_FALSE(p->IsAudioTrackEnabled(3));
    EXPECT_EQ(p->GetTargetAudioSource(3), nullptr);
}

} // namespace
