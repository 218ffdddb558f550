/*
 * Checks when story panels announce that they closed, by stepping to just before and just after
 * the expected moment and reading `closed`, the count kept by the base fixture. A panel is made
 * inactive, filled in and then activated, so its timing starts from a complete setup. Where a
 * panel is shown twice, the second showing must start its timing again, and `closed` carries on
 * from the first.
 */
#include "PanelTestSupport.h"

#include <memory>

#include "game/media/AudioCaller.h"
#include "game/ui/MediaPanels.h"
#include "game/ui/StoryPanels.h"

namespace {

class StoryPanelsTest : public nauro::test::PanelTest {
protected:
    // An inactive assistant panel that narrates `linker`'s clip and shows `video` on a player of its own (a child)
    // or on one outside the panel.
    SiriPanel& MakeAssistant(GameObject*& go, AudioLinker& linker, engine::VideoClip& video, bool playerInPanel) {
        // The caller sits on the panel's own object, while the video player is either a child,
        // which goes inactive with the panel, or a root object that stays active when the panel
        // hides. `source` is left unset here; the tests read it after a few frames.
        auto& panel = Make<SiriPanel>(go);
        auto* caller = go->AddComponent<AudioCaller>();
        caller->audioLinkers = {&linker};
        panel.audioCaller = caller;
        panel.videoPlayer =
            GameObject::Create(playerInPanel ? "Video" : "Screen", playerInPanel ? &go->GetTransform() : nullptr)
                ->AddComponent<engine::VideoPlayer>();
        panel.androidVideo = &video;
        return panel;
    }
};

TEST_F(StoryPanelsTest, PhoneCallPicksUpAfterFourteenSecondsCountedAfreshEachShowing) {
    GameObject* go = nullptr;
    auto& panel = Make<PhoneCallPanel>(go);
    panel.callerName = GameObject::Create("Name", &go->GetTransform())->AddComponent<engine::ui::Text>();
    panel.phoneCallPanelData.callerName = "Agent";
    go->SetActive(true);
    // The name is in place as soon as the panel is activated, before a frame has run.
    EXPECT_EQ(panel.callerName->GetText(), "Agent");
    StepSeconds(13.9f);
    EXPECT_EQ(closed, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(go->IsActiveSelf());
    // Five idle seconds while hidden, then 13.9 s of a new showing: had the earlier time been
    // kept, the panel would already have closed again.
    StepSeconds(5.0f);
    go->SetActive(true);
    StepSeconds(13.9f);
    EXPECT_EQ(closed, 1);
    panel.Close(); // a bound control
    EXPECT_EQ(closed, 2);
}

TEST_F(StoryPanelsTest, MessageIgnoresEarlyClosesAndClosesItselfAfterItsTime) {
    GameObject* go = nullptr;
    auto& panel = Make<MessagePanel>(go);
    go->SetActive(true);
    StepFrames(4); // text layout done
    // With the four layout frames this is about 0.37 s into the showing, too early for Close to
    // count. After the next 0.3 s, at about 0.67 s, the same call is accepted.
    StepSeconds(0.3f);
    panel.Close();
    EXPECT_EQ(closed, 0);
    StepSeconds(0.3f);
    panel.Close();
    EXPECT_EQ(closed, 1);
    go->SetActive(true);
    // Left alone this time, the panel closes by itself between 4.9 s and 5.1 s.
    StepSeconds(4.9f);
    EXPECT_EQ(closed, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(closed, 2);
}

TEST_F(StoryPanelsTest, VoicemailShowsItsRunningTimeAndClosesAtTheClipsLength) {
    EXPECT_EQ(VoicemailPanel::FormatCallTime(0.0f), "00:00");
    // 75.4 s is one minute and 15 seconds; the fraction is dropped, not rounded up.
    EXPECT_EQ(VoicemailPanel::FormatCallTime(75.4f), "01:15");
    const auto clip = engine::AudioClip::Create("Voicemail", 1.0f);
    GameObject* go = nullptr;
    auto& panel = Make<VoicemailPanel>(go);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetClip(clip.get());
    panel.callTime = GameObject::Create("Time", &go->GetTransform())->AddComponent<engine::ui::Text>();
    go->SetActive(true);
    StepSeconds(0.9f);
    EXPECT_EQ(closed, 0);
    // At 0.9 s the time still reads zero for the same reason. The text must also reach the clip's
    // full second by the time the panel closes.
    EXPECT_EQ(panel.callTime->GetText(), "00:00");
    StepSeconds(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(panel.callTime->GetText(), "00:01");
}

TEST_F(StoryPanelsTest, CustomAudioRaisesItsEventOncePerShowing) {
    const auto clip = engine::AudioClip::Create("Song", 2.0f);
    struct Row {
        float skipAfter;
        float earlyAt; // when the part ends, seconds
        bool visibleAfterEvent;
    };
    // The clip lasts 2 s. A skip time of zero or below is ignored, and one of 5 s comes too late,
    // so the clip's end raises the event and hides the panel. A skip at 1 s raises it early while
    // the panel stays up for the rest of the clip.
    const Row rows[] = {
        {0.0f, 2.0f, false}, {-1.0f, 2.0f, false}, {2.0f, 2.0f, false}, {1.0f, 1.0f, true}, {5.0f, 2.0f, false}};
    for (const Row& row : rows) {
        closed = 0;
        GameObject* go = nullptr;
        auto& panel = Make<CustomAudioPanel>(go);
        go->AddComponent<engine::AudioSource>()->SetClip(clip.get());
        panel.skipEpisodePartAfterTime = row.skipAfter;
        go->SetActive(true);
        // The event must fall within 0.05 s either side of the expected time.
        StepSeconds(row.earlyAt - 0.05f);
        EXPECT_EQ(closed, 0) << row.skipAfter;
        StepSeconds(0.1f);
        EXPECT_EQ(closed, 1) << row.skipAfter;
        EXPECT_EQ(go->IsActiveSelf(), row.visibleAfterEvent) << row.skipAfter;
        // Long enough for the clip to finish in the early-skip row too, where the panel must then
        // hide without raising the event a second time.
        StepSeconds(3.0f);
        EXPECT_EQ(closed, 1) << row.skipAfter;
        EXPECT_FALSE(go->IsActiveSelf());
    }
}

TEST_F(StoryPanelsTest, AssistantClosesOnceWhenItsNarrationEnds) {
    const auto narration = engine::AudioClip::Create("Narration", 1.0f);
    const auto video = engine::VideoClip::Create("Assistant", 1.0f);
    AudioLinker linker;
    linker.clip = narration.get();
    GameObject* go = nullptr;
    auto& panel = MakeAssistant(go, linker, *video, true);
    panel.skipButton = GameObject::Create("Skip", &go->GetTransform());
    panel.skipButton->SetActive(false);
    go->SetActive(true);
    StepFrames(3);
    // An assertion rather than an expectation, because the next line dereferences the source.
    ASSERT_TRUE(panel.source);
    EXPECT_TRUE(panel.source->IsPlaying());
    StepSeconds(1.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(go->IsActiveSelf());
    // Narration and video are both one second long, so this extra second shows that the two
    // endings together still give a single close.
    StepSeconds(1.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains("GL RenderTexture Cleared!"));
}

// A video player outside the panel stays prepared between showings; each showing plays its narration and
// closes once at its end, not at the end left by the showing before.
TEST_F(StoryPanelsTest, AssistantShownAgainWithAPlayerOutsideThePanelNarratesAndClosesEachTime) {
    const auto narration = engine::AudioClip::Create("Narration", 1.5f);
    // Longer than the narration, so a close at about 2 s can't come from the video's end.
    const auto video = engine::VideoClip::Create("Assistant", 4.0f);
    AudioLinker linker;
    linker.clip = narration.get();
    GameObject* go = nullptr;
    auto& panel = MakeAssistant(go, linker, *video, false);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        go->SetActive(true);
        StepFrames(3);
        ASSERT_TRUE(panel.source);
        EXPECT_TRUE(panel.source->IsPlaying());
        EXPECT_TRUE(go->IsActiveSelf());
        // Checked right after the start, where an end left over from the previous showing would
        // close the panel at once.
        EXPECT_EQ(closed, showing - 1);
        // With the three frames above this is 1.05 s, short of the 1.5 s narration; the next
        // second passes it.
        StepSeconds(1.0f);
        EXPECT_EQ(closed, showing - 1);
        StepSeconds(1.0f);
        EXPECT_EQ(closed, showing);
        EXPECT_FALSE(go->IsActiveSelf());
    }
}

TEST_F(StoryPanelsTest, AssistantWithoutSoundPlayerStaysInert) {
    GameObject* go = nullptr;
    // No audio caller or video player is given, so there is no narration whose end could close the
    // panel, and it stays open.
    auto& panel = Make<SiriPanel>(go);
    go->SetActive(true);
    StepSeconds(3.0f);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(go->IsActiveSelf());
    EXPECT_FALSE(panel.source);
}

} // namespace
