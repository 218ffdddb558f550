/*
 * Drives the intro's controls through scripted input and stepped time: hold-to-skip, a fading
 * prompt, the permission primer, the video page and the loading screen. Objects with references to
 * wire are created inactive, filled in, and then activated, so the component's enabling code finds
 * its fields set. IntroTest holds the shared set-up, and the video and loading fixtures derive
 * from it and add their own page builders. Weak Ref handles tell whether a page has destroyed
 * itself, which a raw pointer could not show.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/android/Android.h"
#include "device/prefs/Prefs.h"
#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/input/InputManager.h"
#include "game/ui/TransitionMenu.h"
#include "game/ui/menus/PrimerMenu.h"
#include "game/ui/menus/SkipButton.h"
#include "game/ui/menus/SkipButtonFade.h"
#include "game/ui/menus/VideoMenu.h"
#include "support/AndroidTest.h"

namespace {

using device::Android;

class IntroTest : public nauro::test::AndroidTest {
protected:
    void SetUp() override {
        AndroidTest::SetUp();
        device::Prefs::UseInMemory();
    }
    // The screen size is static and the video tests change it, so it goes back to 1080 x 1920
    // here; otherwise a width of 1440 would carry over into whichever test runs next.
    void TearDown() override {
        Screen::width = 1080;
        Screen::height = 1920;
        AndroidTest::TearDown();
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* child = GameObject::Create(name);
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        return child;
    }
    // The leading 0 and the position stay the same in every step, so a Down and a later Up read as
    // one finger that never moves.
    void Touch(engine::TouchStepKind kind) { Script().TouchFrame({{0, kind, Vector2(500.0f, 500.0f)}}); }
};

TEST_F(IntroTest, HoldingAFingerForTheHoldTimeSkipsOnce) {
    GameObject* object = GameObject::Create("Skip");
    object->SetActive(false);
    auto* skip = object->AddComponent<SkipButton>();
    skip->fillImage = object->AddComponent<engine::ui::Image>();
    skip->container = Child(object, "Container");
    skip->holdTime = 0.5f;
    int skipped = 0;
    skip->onSkip.AddListener([&skipped] { ++skipped; });
    object->SetActive(true);
    EXPECT_FALSE(skip->container->IsActiveSelf()) << "hidden when made";

    // Lifted early: the fill starts over.
    Touch(engine::TouchStepKind::Down);
    // Ten frames have to stay short of the 0.5 s hold, or lifting the finger would come after a
    // skip instead of before it.
    StepFrames(10);
    EXPECT_TRUE(skip->container->IsActiveSelf());
    EXPECT_GT(skip->fillImage->GetFillAmount(), 0.2f);
    Touch(engine::TouchStepKind::Up);
    StepFrames(2);
    EXPECT_EQ(skip->fillImage->GetFillAmount(), 0.0f);
    EXPECT_EQ(skipped, 0);

    // Held long enough: one skip, then a new hold starts.
    Touch(engine::TouchStepKind::Down);
    // 0.55 s is just over the hold time of 0.5 s, so exactly one skip is due.
    StepSeconds(0.55f);
    EXPECT_EQ(skipped, 1);
    // The finger has now been down for 0.85 s. A second skip would need a second full hold, about
    // 1.0 s, so the count stays at 1 although the new hold is already running.
    StepSeconds(0.3f);
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(skip->IsPressingFinger()) << "the finger still down starts a new hold";
}

TEST_F(IntroTest, ASkipControlFadesAfterItShowsAndStartsOverEachTime) {
    GameObject* object = GameObject::Create("SkipFade");
    object->SetActive(false);
    auto* fade = object->AddComponent<Dravenna::SkipButtonFade>();
    fade->canvasGroup = object->AddComponent<engine::ui::CanvasGroup>();
    fade->timeToFade = 1.0f;
    // Starting from 0.2 proves that activation itself puts the alpha back to 1, as it must when a
    // half-faded prompt is shown again.
    fade->canvasGroup->SetAlpha(0.2f);
    object->SetActive(true);
    EXPECT_EQ(fade->canvasGroup->GetAlpha(), 1.0f);
    EXPECT_TRUE(fade->IsInvoking("PlayFade"));
    // Deactivating has to cancel the pending PlayFade, or a call left from the last showing would
    // cut the next one short.
    object->SetActive(false);
    EXPECT_FALSE(fade->IsInvoking("PlayFade"));
    fade->Disable();
    EXPECT_FALSE(object->IsActiveSelf());
}

TEST_F(IntroTest, ThePrimerAsksOnceAndClosesWhateverTheAnswer) {
    GameObject* object = GameObject::Create("Primer");
    object->AddComponent<engine::ui::Canvas>();
    auto* primer = object->AddComponent<Menus::PrimerMenu>();
    // The Ref turns false once the object is destroyed, so it can still be tested after the page
    // has gone.
    const Ref<GameObject> page(object);
    primer->AcceptButton();
    // A second press before the page closes must not ask again, hence the single permission
    // request.
    primer->AcceptButton();
    EXPECT_EQ(Android::Record().permissionRequests.size(), 1u);
    // The two steps stand on either side of the 0.2 s closing delay: 0.1 s is before it, 0.3 s in
    // all is after it.
    StepSeconds(0.1f);
    EXPECT_TRUE(page) << "closes after 0.2 s";
    StepSeconds(0.2f);
    EXPECT_FALSE(page) << "a page without a manager destroys itself on Close";
}

class VideoPageTest : public IntroTest {
protected:
    Menus::VideoMenu* MakePage() {
        GameObject* object = GameObject::Create("Video");
        object->SetActive(false);
        object->AddComponent<engine::ui::Canvas>();
        auto* page = object->AddComponent<Menus::VideoMenu>();
        page->videoPlayer = object->AddComponent<engine::VideoPlayer>();
        // Without this the player could start on activation, before PlayVideo has given it a clip.
        page->videoPlayer->playOnAwake = false;
        target = std::make_unique<engine::RenderTexture>(64, 32, 0);
        page->videoPlayer->targetTexture = target.get();
        GameObject* image = Child(object, "Image");
        image->AddComponent<engine::ui::RectTransform>();
        page->videoRenderImage = image->AddComponent<engine::ui::RawImage>();
        object->SetActive(true);
        return page;
    }
    // The player gets a raw pointer, so the fixture owns the texture. Each MakePage call replaces
    // it and frees the one before.
    std::unique_ptr<engine::RenderTexture> target;
};

TEST_F(VideoPageTest, WideScreensGetAnInsetPicture) {
    struct Case {
        int width;
        bool inset;
    };
    // 1080 x 1920 is 0.5625 and keeps the content's offsets; 1440 x 1920 is 0.75.
    for (const Case c : {Case{1080, false}, Case{1440, true}}) {
        Screen::width = c.width;
        Menus::VideoMenu* page = MakePage();
        StepFrames(1);
        const auto& rect = page->videoRenderImage->GetRectTransform();
        // Read before PlayVideo, because the inset is applied there. The narrow case compares with
        // these values, while the wide one expects 200 from the left and -200 from the right with
        // y unchanged.
        const Vector2 min = rect.GetOffsetMin(), max = rect.GetOffsetMax();
        engine::VideoClip clip;
        page->PlayVideo(&clip, nullptr);
        EXPECT_EQ(rect.GetOffsetMin().x, c.inset ? 200.0f : min.x) << c.width;
        EXPECT_EQ(rect.GetOffsetMax().x, c.inset ? -200.0f : max.x) << c.width;
        EXPECT_EQ(rect.GetOffsetMin().y, min.y);
        EXPECT_NE(page->videoPlayer->targetTexture.Get(), target.get()) << "a render texture of its own";
        // The page's own texture takes its size from the 64 x 32 one it was given, and the image
        // must show that same new texture or the picture would not appear.
        EXPECT_EQ(page->videoPlayer->targetTexture->GetWidth(), 64);
        EXPECT_EQ(page->videoRenderImage->texture.Get(), page->videoPlayer->targetTexture.Get());
        // The clip is local to this pass of the loop, so the page that was handed its address is
        // destroyed at once, before the clip goes out of scope.
        engine::DestroyImmediate(&page->GetGameObject());
    }
}

TEST_F(VideoPageTest, TheEndOfTheClipClosesThePageAndCallsBack) {
    // The back key is tried below, so the input hub has to exist; without it the page staying open
    // would prove little.
    GameObject::Create("Input")->AddComponent<InputManager>();
    Menus::VideoMenu* page = MakePage();
    const Ref<GameObject> object(&page->GetGameObject());
    StepFrames(1);
    engine::VideoClip clip;
    clip.length = 0.5f;
    int closed = 0;
    page->PlayVideo(&clip, [&closed] { ++closed; });
    Script().PressKey(engine::KeyCode::Escape);
    StepFrames(3);
    EXPECT_TRUE(object) << "the back key can't leave the video";
    // Together with the three frames before, this outlasts the 0.5 s clip, so the page has closed
    // itself and run the callback once.
    StepSeconds(0.7f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(object);
}

// The loading screen built in code: bar, tip 40 wide, percentage, panel, over two test scenes.
class TransitionTest : public IntroTest {
protected:
    void SetUp() override {
        IntroTest::SetUp();
        GameObject* object = GameObject::Create("Transition");
        object->SetActive(false);
        transition = object->AddComponent<TransitionMenu>();
        transition->_loadingPanel = Child(object, "Panel");
        transition->_loadingBar = Child(object, "Bar")->AddComponent<engine::ui::Image>();
        GameObject* tip = Child(object, "Tip");
        // The tests rely on this width: a tip built 40 wide measures 10 at 0 % and 50 at 100 %.
        tip->AddComponent<engine::ui::RectTransform>()->SetSizeDelta(Vector2(40.0f, 8.0f));
        transition->_loadingBarTip = tip->AddComponent<engine::ui::Image>();
        transition->_loadingPercentageText = Child(object, "Percent")->AddComponent<engine::ui::Text>();
        object->SetActive(true);
    }
    std::string Shown() const { return transition->_loadingPercentageText->GetText(); }
    float TipWidth() const { return transition->_loadingBarTip->GetRectTransform().GetRect().width; }

    TransitionMenu* transition = nullptr;
};

TEST_F(TransitionTest, TheLoadingPanelShowsTheLoadAndHidesFiveFramesAfter) {
    EXPECT_EQ(Shown(), "0%");
    EXPECT_FLOAT_EQ(TipWidth(), 10.0f);
    transition->LoadScene("Second");
    EXPECT_TRUE(transition->IsLoading());
    StepSeconds(1.0f);
    EXPECT_TRUE(transition->_loadingPanel->IsActiveSelf());
    int frames = 0;
    // The limit of 120 frames ends the wait if the scene never arrives, and the ASSERT after the
    // loop then fails instead of the test hanging.
    while (SceneManager::GetActiveScene().name != "Second" && frames < 120) {
        StepFrames(1);
        ++frames;
        // Asked again because the step above may have just brought the scene in, and the text is
        // then free to go past 96 %.
        if (SceneManager::GetActiveScene().name != "Second") {
            // 0 % at first, then the load's progress + 6 %, held at 96 % until the scene is in.
            const int shown = std::stoi(Shown());
            // std::stoi stops at the percent sign, so "56%" reads as 56, which stands for a
            // progress of 50 % plus 6.
            EXPECT_TRUE(shown == 0 || (shown >= 6 && shown <= 96)) << shown;
        }
    }
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Second");
    StepFrames(1);
    EXPECT_EQ(Shown(), "100%");
    EXPECT_FLOAT_EQ(TipWidth(), 50.0f);
    EXPECT_TRUE(transition->_loadingPanel->IsActiveSelf());
    // With the frame above this makes eight since the scene was seen active, a little more than
    // the five the panel stays up.
    StepFrames(7);
    EXPECT_FALSE(transition->_loadingPanel->IsActiveSelf());
    EXPECT_FALSE(transition->IsLoading());
    EXPECT_EQ(TransitionMenu::Instance.Get(), transition) << "it lives across the load";
}

TEST_F(TransitionTest, ASecondLoadingScreenRemovesItself) {
    GameObject* copy = GameObject::Create("Copy");
    copy->AddComponent<TransitionMenu>();
    const Ref<GameObject> ref(copy);
    // The copy finds the instance already taken and has gone a frame later, while Instance still
    // points to the first screen.
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TransitionMenu::Instance.Get(), transition);
}

} // namespace
