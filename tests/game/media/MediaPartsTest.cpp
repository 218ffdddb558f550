/*
 * Checks the two players behind an episode's video and audio parts, whose contract is that each
 * part announces its end exactly once. PlayNewClip starts a part; it then ends by its clip's
 * length, by a skip, or in the next frame if there is no clip. Both fixtures count the static end
 * event and step game time by hand, so the tests can look just before and just after a deadline. A
 * time scale of 0 must hold every timed end back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/media/AudioManager.h"
#include "game/media/VideoManager.h"
#include "support/EngineTest.h"

namespace {

using Fade = EpisodePart::VideoFadeType;

class VideoManagerTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("VideoManager");
        GameObject* playerGo = GameObject::Create("Player", &root->GetTransform());
        player = playerGo->AddComponent<engine::VideoPlayer>();
        playerGo->AddComponent<engine::AudioSource>();
        skip = GameObject::Create("Skip", &root->GetTransform());
        cover = GameObject::Create("Cover", &root->GetTransform())->AddComponent<engine::ui::RawImage>();
        full = GameObject::Create("Full", &root->GetTransform())->AddComponent<engine::ui::RawImage>();
        corner = GameObject::Create("Corner", &root->GetTransform())->AddComponent<engine::ui::RawImage>();
        // The root is switched off before the manager is added and on again once its fields are
        // filled, so that it wakes with all its references in place.
        root->SetActive(false);
        manager = root->AddComponent<VideoManager>();
        manager->videoPlayer = player;
        manager->skipButton = skip;
        manager->fadeForeground = cover;
        manager->fullscreenVideoRenderTexture = full;
        manager->cornerVideoRenderTexture = corner;
        root->SetActive(true);
        token = VideoManager::EventVideoEnded.Add([this] { ++ended; });
    }
    void TearDown() override {
        // The event is static and the listener writes to this fixture, so it has to go before the
        // fixture does.
        VideoManager::EventVideoEnded.Remove(token);
        EngineTest::TearDown();
    }
    // 0 is a clear picture, 1 a fully covered one.
    float CoverAlpha() const { return cover->GetColor().a; }

    // Fade and end times in the tests are counted against these 10 s.
    std::unique_ptr<engine::VideoClip> clip = engine::VideoClip::Create("Intro", 10.0f);
    VideoManager* manager = nullptr;
    engine::VideoPlayer* player = nullptr;
    GameObject* skip = nullptr;
    engine::ui::RawImage *cover = nullptr, *full = nullptr, *corner = nullptr;
    engine::EventToken token = 0;
    int ended = 0;
};

TEST_F(VideoManagerTest, FadeInOutOverATenSecondClipEndsOnceAtTheClipsEnd) {
    EXPECT_FALSE(skip->IsActiveSelf());
    manager->PlayNewClip(clip.get(), false, false, Fade::FadeInOut);
    EXPECT_TRUE(full->IsEnabled());
    EXPECT_FALSE(corner->IsEnabled());
    EXPECT_FLOAT_EQ(CoverAlpha(), 1.0f);
    // The steps add up to one clock: 0.4, 9.4, 9.95, 10.25 and finally 13.25 s. The fade-in is
    // over by the first of them, and the fade-out lies between the second and the third.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0.0f);
    StepSeconds(9.0f); // about 9.4 s in: still clear
    EXPECT_FLOAT_EQ(CoverAlpha(), 0.0f);
    StepSeconds(0.55f); // about 9.95 s: black
    EXPECT_NEAR(CoverAlpha(), 1.0f, 1e-4f);
    EXPECT_EQ(ended, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(full->IsEnabled());
    // Goes beyond 12 s, when the safety end would be due for a video that had not ended.
    StepSeconds(3.0f);
    EXPECT_EQ(ended, 1); // the safety end does not fire for an ended video
    EXPECT_TRUE(log.Contains("PlayNewClip: Intro"));
}

TEST_F(VideoManagerTest, FadeKindsDecideTheCover) {
    struct Row {
        Fade fade;
        float atStart, atMiddle, nearEnd;
    };
    const Row rows[] = {
        {Fade::FadeOut, 0.0f, 0.0f, 1.0f}, {Fade::FadeIn, 1.0f, 0.0f, 0.0f}, {Fade::None, 0.0f, 0.0f, 0.0f}};
    for (const Row& row : rows) {
        // The second argument selects the small corner picture instead of the full screen one.
        manager->PlayNewClip(clip.get(), true, false, row.fade);
        EXPECT_TRUE(corner->IsEnabled());
        EXPECT_FLOAT_EQ(CoverAlpha(), row.atStart);
        StepSeconds(5.0f);
        EXPECT_FLOAT_EQ(CoverAlpha(), row.atMiddle);
        // Brings the row to 9.95 s, just short of the clip's end, where a fade-out has closed the
        // cover.
        StepSeconds(4.95f);
        EXPECT_NEAR(CoverAlpha(), row.nearEnd, 1e-4f);
        // Ends the part by hand so that the next row starts from a finished one.
        manager->ForceVideoEnded();
    }
}

TEST_F(VideoManagerTest, SkipShowsAfterATouchAndEndsOnce) {
    manager->PlayNewClip(clip.get(), false, false, Fade::None);
    // Without a touch the button stays hidden, however many frames pass.
    StepFrames(5);
    EXPECT_FALSE(skip->IsActiveSelf());
    engine::Input::Scripted().Tap(Vector2(500.0f, 500.0f), 3);
    StepFrames(2);
    EXPECT_TRUE(skip->IsActiveSelf());
    manager->ForceVideoEnded(); // the skip button's binding
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(skip->IsActiveSelf());
    manager->ForceVideoEnded(); // nothing plays now: no second end
    EXPECT_EQ(ended, 1);
}

TEST_F(VideoManagerTest, AMissingClipEndsThePartInTheNextFrameWithAnError) {
    // A fade is asked for as well, to show that it does not delay the end of a part without a
    // clip.
    manager->PlayNewClip(nullptr, false, false, Fade::FadeInOut);
    EXPECT_EQ(ended, 0); // not inside the call that starts the part
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "ERROR: VideoManager.PlayNewClip was given no clip; the video part ends at once"));
    StepFrames(1);
    EXPECT_EQ(ended, 1);
    // No second end may follow from the fade or the safety timer.
    StepSeconds(5.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(VideoManagerTest, SafetyEndTwoSecondsPastTheLengthAndHeldByPause) {
    manager->PlayNewClip(clip.get(), false, false, Fade::None);
    player->Pause(); // a stalled player never reports its end
    Time::timeScale = 0.0f;
    // Twice the clip's length passes in frames but not in game time, so the safety timer must not
    // advance.
    StepSeconds(20.0f);
    EXPECT_EQ(ended, 0);
    Time::timeScale = 1.0f;
    // The limit is the clip's 10 s plus 2 s. After 11.9 s the part still waits, and the next step
    // takes it to 12.1 s.
    StepSeconds(11.9f);
    EXPECT_EQ(ended, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ended, 1);
}

class AudioManagerTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("AudioManager");
        skip = GameObject::Create("Skip", &root->GetTransform());
        // As with the video manager, the object is inactive until the audio source and the button
        // are assigned.
        root->SetActive(false);
        manager = root->AddComponent<AudioManager>();
        manager->audioPlayer = root->AddComponent<engine::AudioSource>();
        manager->skipButton = skip;
        root->SetActive(true);
        token = AudioManager::EventAudioEnded.Add([this] { ++ended; });
    }
    void TearDown() override {
        AudioManager::EventAudioEnded.Remove(token);
        EngineTest::TearDown();
    }
    std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::Create("Voice", 2.0f);
    AudioManager* manager = nullptr;
    GameObject* skip = nullptr;
    engine::EventToken token = 0;
    int ended = 0;
};

TEST_F(AudioManagerTest, EndsByLengthInGameTimeOnceAndPreventSkipHidesTheButton) {
    // The second argument prevents skipping, so the tap that follows must not bring up the button.
    manager->PlayNewClip(clip.get(), true);
    engine::Input::Scripted().Tap(Vector2(10.0f, 10.0f), 3);
    StepFrames(2);
    EXPECT_FALSE(skip->IsActiveSelf());
    Time::timeScale = 0.0f;
    // Longer than the 2 s clip, so an end timed by real time would show here.
    StepSeconds(5.0f);
    EXPECT_EQ(ended, 0);
    Time::timeScale = 1.0f;
    // Just over the clip's length in game time; the further 2 s below show that the end is not
    // repeated.
    StepSeconds(2.1f);
    EXPECT_EQ(ended, 1);
    StepSeconds(2.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioManagerTest, SkipAfterATouchEndsAtOnceAndAMissingClipCannotHoldThePart) {
    manager->PlayNewClip(clip.get(), false);
    engine::Input::Scripted().Tap(Vector2(10.0f, 10.0f), 3);
    StepFrames(2);
    EXPECT_TRUE(skip->IsActiveSelf());
    // Calls the method by its name, and checks the result so that a call which finds no such
    // method fails the test.
    EXPECT_TRUE(engine::CallMethod(*manager, "AudioEnded"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(skip->IsActiveSelf());

    // Skipping is prevented here, so the player could not leave this part by hand; it has to end
    // by itself in the next frame.
    manager->PlayNewClip(nullptr, true);
    StepFrames(1);
    EXPECT_EQ(ended, 2);
}

} // namespace
