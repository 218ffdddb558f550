// The tutorial, prize, episode-complete and earthquake panels: how each opens, what it waits for, how it closes
// and ends its part (once), and what it puts back when it goes.
#include "PanelTestSupport.h"

#include <memory>
#include <string>

#include "device/prefs/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/framework/SystemManager.h"
#include "game/input/InputManager.h"
#include "game/player/utilities/TransformScripts.h"
#include "game/saves/PlayerData.h"
#include "game/ui/EarthQuakePanel.h"
#include "game/ui/EpisodeCompletePanel.h"
#include "game/ui/GameplayPanel.h"
#include "game/ui/PrizePanel.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Common ground for the panel tests: a SystemManager, preferences in memory and a main camera. The
// camera stands away from the origin, so a panel that reset it to zero would not pass for one that
// left it alone.
class EpisodePanelsTest : public nauro::test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Switched before any component is created, so that whatever is saved through the
        // preferences during a test stays off the device.
        device::Prefs::UseInMemory();
        GameObject::Create("System")->AddComponent<SystemManager>();
        camera = GameObject::Create("Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition(Vector3(0.5f, 1.5f, -2.0f));
    }
    template <class T>
    T* Child(GameObject* parent, const char* name) {
        return GameObject::Create(name, &parent->GetTransform())->AddComponent<T>();
    }
    // Raises the event directly, so listeners answer inside the call. The vectors are the same for
    // each direction (100 - 500 = -400), so a panel can tell these swipes apart only by the
    // direction value.
    static void Swipe(EDIRECTION direction) {
        InputManager::EventSwipe.Raise(
            SwipeData(direction, Vector2(500.0f), Vector2(100.0f), Vector2(-400.0f, 0.0f), 0.2f, true));
    }

    GameObject* camera = nullptr;
};

// ---- tutorial ----

struct Tutorial {
    GameplayPanel* panel = nullptr;
    GameObject* go = nullptr;
    engine::ui::Button* left = nullptr;
    engine::ui::Button* right = nullptr;
    engine::ui::Button* centre = nullptr;
};

TEST_F(EpisodePanelsTest, TheTutorialStartsAtItsCoverAndTurnsPagesByTapsAndSwipes) {
    Tutorial t;
    t.panel = &Make<GameplayPanel>(t.go);
    t.panel->title = Child<engine::ui::Text>(t.go, "Title");
    t.panel->pageText = Child<engine::ui::Text>(t.go, "PageText");
    t.panel->pagesContainer = GameObject::Create("Pages", &t.go->GetTransform());
    t.panel->closeButton = GameObject::Create("Close", &t.go->GetTransform());
    t.panel->image = Child<engine::ui::Image>(t.go, "Image");
    t.centre = t.panel->image->GetGameObject().AddComponent<engine::ui::Button>();
    t.panel->leftArrow = Child<engine::ui::Image>(t.go, "Left");
    t.left = t.panel->leftArrow->GetGameObject().AddComponent<engine::ui::Button>();
    t.panel->rightArrow = Child<engine::ui::Image>(t.go, "Right");
    t.right = t.panel->rightArrow->GetGameObject().AddComponent<engine::ui::Button>();
    // Entry 0 is the cover and is not counted in the page text: with three entries, index 1 reads
    // "1/2" and index 2 would be the second of two.
    t.panel->gameplayPanelPages = {{"Cover", "", "cover"}, {"One", "", "one"}, {"Two", "", "two"}};
    // The references and pages are set before this line because switching the panel on opens the
    // cover at once and uses them.
    t.go->SetActive(true);
    EXPECT_EQ(t.panel->title->GetText(), "Cover");
    EXPECT_FALSE(t.panel->pagesContainer->IsActiveSelf());
    EXPECT_TRUE(t.centre->IsEnabled());

    // The tap moves from 0 to 1 and swipes count from the next frame on. If the swipe below were
    // heard already, one gesture could turn two pages and land on 2.
    t.panel->NextPage();     // the tap on the cover
    Swipe(EDIRECTION::LEFT); // the same frame: not heard yet
    EXPECT_EQ(t.panel->PageIndex(), 1);
    EXPECT_EQ(t.panel->pageText->GetText(), "1/2");
    EXPECT_TRUE(t.panel->pagesContainer->IsActiveSelf());
    EXPECT_FALSE(t.centre->IsEnabled());
    // Page 1 is the first one that can be returned to, so the left arrow is dead here, while the
    // close control waits for the last page.
    EXPECT_FALSE(t.left->GetInteractable());
    EXPECT_TRUE(t.right->GetInteractable());
    EXPECT_FALSE(t.panel->closeButton->IsActiveSelf());
    StepFrames(1);
    Swipe(EDIRECTION::LEFT);
    EXPECT_EQ(t.panel->PageIndex(), 2);
    EXPECT_EQ(t.panel->title->GetText(), "Two");
    EXPECT_TRUE(t.panel->closeButton->IsActiveSelf());
    EXPECT_FALSE(t.right->GetInteractable());
    Swipe(EDIRECTION::LEFT); // past the last page: stays
    EXPECT_EQ(t.panel->PageIndex(), 2);
    Swipe(EDIRECTION::UP); // ignored
    EXPECT_EQ(t.panel->PageIndex(), 2);
    // From index 2 the first swipe goes back to 1; the second would reach the cover at 0 and is
    // refused.
    Swipe(EDIRECTION::RIGHT);
    Swipe(EDIRECTION::RIGHT); // the cover never shows again
    EXPECT_EQ(t.panel->PageIndex(), 1);
    EXPECT_EQ(t.panel->title->GetText(), "One");

    t.panel->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(t.go->IsActiveSelf());
    // Closing has switched the object off, and with that the panel must have stopped listening, or
    // the index would move to 2.
    Swipe(EDIRECTION::LEFT); // no longer heard
    EXPECT_EQ(t.panel->PageIndex(), 1);
    t.go->SetActive(true); // every showing starts at the cover
    EXPECT_EQ(t.panel->PageIndex(), 0);
    EXPECT_FALSE(t.panel->pagesContainer->IsActiveSelf());
}

TEST_F(EpisodePanelsTest, ACoverOnlyTutorialShowsItsCloseAndAnEmptyOneWarns) {
    GameObject* go = nullptr;
    GameplayPanel& panel = Make<GameplayPanel>(go);
    panel.pagesContainer = GameObject::Create("Pages", &go->GetTransform());
    panel.closeButton = GameObject::Create("Close", &go->GetTransform());
    // Switched off first, so the check below proves that the panel turns it on: a lone cover is
    // also the last page.
    panel.closeButton->SetActive(false);
    panel.gameplayPanelPages = {{"Cover", "", ""}};
    go->SetActive(true);
    EXPECT_TRUE(panel.closeButton->IsActiveSelf());
    // Pages are opened when the object is switched on, so the emptied list is tried by hiding and
    // showing again. Index 0 is then out of range and has to end in a warning, not in a read past
    // the list.
    go->SetActive(false);
    panel.gameplayPanelPages.clear();
    go->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Invalid GameplayPanel page 0"));
}

TEST_F(EpisodePanelsTest, ATutorialHiddenInTheFrameOfItsFirstTapNeverHearsSwipes) {
    GameObject* go = nullptr;
    GameplayPanel& panel = Make<GameplayPanel>(go);
    panel.pagesContainer = GameObject::Create("Pages", &go->GetTransform());
    panel.closeButton = GameObject::Create("Close", &go->GetTransform());
    panel.gameplayPanelPages = {{"Cover", "", ""}, {"One", "", ""}, {"Two", "", ""}};
    go->SetActive(true);
    panel.NextPage();
    // Listening for swipes is still due to start in the next frame, and hiding must cancel it.
    // Page "Two" leaves room to move, so a start that survived the hiding would show as index 2
    // instead of 1.
    go->SetActive(false);
    StepFrames(2);
    Swipe(EDIRECTION::LEFT);
    EXPECT_EQ(panel.PageIndex(), 1);
}

// ---- prize ----

class PrizePanelTest : public EpisodePanelsTest {
protected:
    // Builds the panel on an inactive object, so its opening does not run until the test switches
    // it on with all fields set. The fixture owns the template and the panel keeps a raw pointer
    // to it; a second call would free the template that an earlier panel still points to.
    PrizePanel* MakePrize(PrizePanel::PrizePanelData::EPRIZE_TYPE type) {
        prizeTemplate = std::make_unique<engine::Template>();
        prizeTemplate->root.name = "Battery";
        GameObject* go = GameObject::Create("PrizePanel");
        go->SetActive(false);
        go->AddComponent<engine::Animator>();
        container = GameObject::Create("RenderTexture", &go->GetTransform());
        GameObject* ref = GameObject::Create("ObjectRef", &container->GetTransform());
        // A height unlike that of the other objects, so the prize can be seen to appear at the
        // reference and not at the origin.
        ref->GetTransform().SetPosition(Vector3(0.0f, 10.0f, 0.0f));
        auto* panel = go->AddComponent<PrizePanel>();
        panel->renderTextureObjectContainer = container;
        panel->objectPositionReference = &ref->GetTransform();
        panel->prizePanelData.prizeObject = prizeTemplate.get();
        panel->prizePanelData.prizeType = type;
        panel->prizePanelData.title = "A battery";
        panel->title = Child<engine::ui::Text>(go, "Title");
        return panel;
    }
    static void Press() { InputManager::EventPress.Raise(PressData(0, Vector2(10.0f, 10.0f))); }

    std::unique_ptr<engine::Template> prizeTemplate;
    GameObject* container = nullptr;
};

TEST_F(PrizePanelTest, ThePrizeSpinsInWaitsForATapClosesAndIsRedeemedAFrameLater) {
    PrizePanel* panel = MakePrize(PrizePanel::PrizePanelData::EPRIZE_TYPE::BATTERY_EP6);
    int enabled = 0;
    const engine::EventToken on = PrizePanel::OnPanelEnable.Add([&] { ++enabled; });
    panel->GetGameObject().SetActive(true);
    // The event is static and the listener refers to a local counter, so it is removed as soon as
    // the opening has been counted.
    PrizePanel::OnPanelEnable.Remove(on);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(panel->title->GetText(), "A battery");
    ASSERT_NE(panel->InstantiatedObject(), nullptr);
    EXPECT_EQ(panel->InstantiatedObject()->GetTransform().GetPosition(), Vector3(0.0f, 10.0f, 0.0f));
    // While the panel is shown its container stands at the scene root; it returns under the panel
    // on closing, which is checked further down.
    EXPECT_EQ(container->GetTransform().GetParent(), nullptr);
    EXPECT_FLOAT_EQ(panel->RotateComponent()->rotationSpeed, 600.0f);
    StepSeconds(1.0f);
    Press(); // still growing in: nothing
    StepSeconds(1.0f);
    // Two seconds in, the growing is over and the animator is off. The rotation drops from 600 to
    // 20 within the next frames, and from then on a tap counts.
    EXPECT_FALSE(panel->GetComponent<engine::Animator>()->IsEnabled());
    EXPECT_EQ(closed, 0);
    StepFrames(3);
    EXPECT_FLOAT_EQ(panel->RotateComponent()->rotationSpeed, 20.0f);
    Press();
    // The accepted tap switches the animator back on for the closing, which must end between 0.45
    // s and about 0.65 s later.
    EXPECT_TRUE(panel->GetComponent<engine::Animator>()->IsEnabled());
    Press(); // heard once
    StepSeconds(0.45f);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(StepUntil([&] { return closed == 1; }, 0.2f));
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf());
    EXPECT_EQ(container->GetTransform().GetParent(), &panel->GetTransform());
    // The close is announced before the prize is credited, so a listener to the closing cannot
    // count on the battery being stored yet.
    EXPECT_FALSE(PlayerData::BatteryCollectedEpisode6()); // a frame later
    StepFrames(2);
    EXPECT_TRUE(PlayerData::BatteryCollectedEpisode6());
    // The prize type picks which battery is stored; the one of the other episode must stay
    // untouched.
    EXPECT_FALSE(PlayerData::BatteryCollectedEpisode4());
}

TEST_F(PrizePanelTest, APrizeShownASecondTimeSpinsInAgainAndTakesItsTap) {
    PrizePanel* panel = MakePrize(PrizePanel::PrizePanelData::EPRIZE_TYPE::NONE);
    panel->GetGameObject().SetActive(true);
    // 2.2 s passes the spin-in of about 2 s, and the 0.6 s after the tap covers the closing.
    StepSeconds(2.2f);
    Press();
    StepSeconds(0.6f);
    ASSERT_EQ(closed, 1);
    panel->GetGameObject().SetActive(true);
    // The first showing ended at speed 20, so 600 here proves that opening resets the spin. The
    // tap must be accepted afresh as well, or the second close would not be counted.
    EXPECT_FLOAT_EQ(panel->RotateComponent()->rotationSpeed, 600.0f);
    StepSeconds(2.2f);
    EXPECT_FLOAT_EQ(panel->RotateComponent()->rotationSpeed, 20.0f);
    Press();
    StepSeconds(0.6f);
    EXPECT_EQ(closed, 2);
}

// ---- episode complete ----

TEST_F(EpisodePanelsTest, TheEpisodeCompletePanelShowsItsMainPanelAfterASecondAndEndsItsPartOnce) {
    GameObject* go = nullptr;
    EpisodeCompletePanel& panel = Make<EpisodeCompletePanel>(go);
    panel.mainPanelContainer = GameObject::Create("Main", &go->GetTransform());
    panel.renderTextureObjectReference = GameObject::Create("Display", &go->GetTransform());
    go->SetActive(true);
    EXPECT_FALSE(panel.mainPanelContainer->IsActiveSelf());
    // The display object leaves the panel while it is shown and takes a scale of 0.75 at the scene
    // root.
    EXPECT_EQ(panel.renderTextureObjectReference->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(panel.renderTextureObjectReference->GetTransform().GetLocalScale(), Vector3(0.75f));
    // The checks at 0.9 s and 1.1 s enclose the one-second delay of the main panel.
    StepSeconds(0.9f);
    EXPECT_FALSE(panel.mainPanelContainer->IsActiveSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(panel.mainPanelContainer->IsActiveSelf());
    panel.Close();
    panel.Close(); // the control stays live; the part ends once
    EXPECT_EQ(closed, 1);
    // Closing announces the end of the part but leaves the object on; hiding it is left to others,
    // here to the test.
    EXPECT_TRUE(go->IsActiveSelf());
    go->SetActive(false);
    // The display is looked for under its panel two frames after the hiding, so its return need
    // not happen inside the switch-off itself.
    StepFrames(2);
    EXPECT_EQ(panel.renderTextureObjectReference->GetTransform().GetParent(), &go->GetTransform());
    EXPECT_FALSE(panel.mainPanelContainer->IsActiveSelf());
    go->SetActive(true);
    panel.Close(); // a new showing ends its part again
    EXPECT_EQ(closed, 2);
}

// ---- earthquake ----

class EarthquakeTest : public EpisodePanelsTest {
protected:
    // Builds an earthquake panel whose camera, picture and particles all start off, so whatever is
    // found running later was started by the panel. With isEpisodePart false the same sequence
    // runs but no close is announced.
    EarthQuakePanel* MakeQuake(bool isEpisodePart) {
        GameObject* go = nullptr;
        EarthQuakePanel& panel = Make<EarthQuakePanel>(go);
        panel.isEpisodePart = isEpisodePart;
        panel.earthquakeCamera = Child<engine::Camera>(go, "QuakeCamera");
        panel.earthquakeCamera->SetEnabled(false);
        panel.cameraImage = Child<engine::ui::RawImage>(go, "Picture");
        panel.cameraImage->SetEnabled(false);
        panel.smokeParticles = Child<engine::ParticleSystem>(go, "Smoke");
        panel.worldEarthquakeParticles = Child<engine::ParticleSystem>(go, "Dust");
        panel.smokeParticles->playOnAwake = panel.worldEarthquakeParticles->playOnAwake = false;
        // An offset that must survive the move under the main camera: the test reads the same
        // local position after the change of parent.
        panel.worldEarthquakeParticles->GetTransform().SetLocalPosition(Vector3(0.0f, 0.5f, 1.5f));
        // The fixture owns the material and the panel holds a raw pointer, so Warp can read back
        // what the panel writes to it.
        material = std::make_unique<engine::Material>();
        panel.earthquakeEffectMaterial = material.get();
        return &panel;
    }
    float Warp() const { return material->GetFloat(EarthQuakePanel::_MATERIAL_PROPERTY); }
    std::unique_ptr<engine::Material> material;
};

TEST_F(EarthquakeTest, TheWarpRisesHoldsAndFallsThenThePartEndsAndThePanelHidesLater) {
    EarthQuakePanel* panel = MakeQuake(true);
    const Vector3 cameraAt = camera->GetTransform().GetPosition();
    panel->GetGameObject().SetActive(true);
    EXPECT_EQ(panel->earthquakeCamera->GetTransform().GetParent(), &camera->GetTransform());
    EXPECT_EQ(panel->worldEarthquakeParticles->GetTransform().GetParent(), &camera->GetTransform());
    EXPECT_EQ(panel->worldEarthquakeParticles->GetTransform().GetLocalPosition(), Vector3(0.0f, 0.5f, 1.5f));
    EXPECT_TRUE(panel->earthquakeCamera->IsEnabled());
    EXPECT_TRUE(panel->smokeParticles->IsPlaying());
    struct Row {
        float at, warp;
    };
    // The warp climbs to 0.3 in 2 s, holds until 6 s and falls back to zero by 8 s. At 1 s it is
    // half of 0.3, and at 7.9 s a twentieth is left, 0.015. One frame changes it by 0.0025, so the
    // tolerance of 0.012 allows for between four and five frames.
    const Row rows[] = {{1.0f, 0.15f}, {2.5f, 0.3f}, {5.9f, 0.3f}, {7.0f, 0.15f}, {7.9f, 0.015f}};
    float now = 0.0f;
    for (const Row& r : rows) {
        // The times in the table count from the opening, so only the difference is stepped: 1,
        // then 1.5, 3.4, 1.1 and 0.9 s.
        StepSeconds(r.at - now);
        now = r.at;
        EXPECT_NEAR(Warp(), r.warp, 0.012f) << "at " << r.at;
        EXPECT_EQ(closed, 0);
    }
    // Now at 8.05 s, just past the end of the fall. The part ends here and the borrowed camera
    // goes back under the panel, although the panel object itself stays on.
    StepSeconds(0.15f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->smokeParticles->IsPlaying());
    EXPECT_FALSE(panel->worldEarthquakeParticles->IsPlaying());
    EXPECT_EQ(panel->earthquakeCamera->GetTransform().GetParent(), &panel->GetTransform());
    EXPECT_FALSE(panel->earthquakeCamera->IsEnabled());
    EXPECT_FALSE(panel->cameraImage->IsEnabled());
    EXPECT_TRUE(panel->GetGameObject().IsActiveSelf());
    // This reaches 11.85 s and the next step 12.15 s, which enclose the hiding about 4 s after the
    // part has ended. The hiding must not announce a second close.
    StepSeconds(3.8f);
    EXPECT_TRUE(panel->GetGameObject().IsActiveSelf());
    StepSeconds(0.3f);
    EXPECT_FALSE(panel->GetGameObject().IsActiveSelf());
    EXPECT_EQ(closed, 1);
    // The camera rig is where it was.
    EXPECT_EQ(camera->GetTransform().GetPosition(), cameraAt);
    // Nothing that was hung under the main camera may stay there once the earthquake is over.
    EXPECT_EQ(camera->GetTransform().GetChildCount(), 0);
}

TEST_F(EarthquakeTest, TheStatuesEarthquakeEndsNoPartAndPausingHoldsIt) {
    EarthQuakePanel* panel = MakeQuake(false);
    panel->GetGameObject().SetActive(true);
    StepSeconds(1.0f);
    const float warp = Warp();
    // The warp is still climbing at 1 s, so a clock that ignored the pause would change it during
    // the next 3 s.
    Time::timeScale = 0.0f;
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(Warp(), warp);
    // The time scale is global and has to be restored for the sequence to go on. The paused
    // seconds do not count: 1 + 7.2 = 8.2 s, just past the end at 8 s.
    Time::timeScale = 1.0f;
    StepSeconds(7.2f);
    EXPECT_TRUE(panel->IsClosing());
    EXPECT_EQ(closed, 0);
}

TEST_F(EarthquakeTest, AnEarthquakeShownAgainBeforeItsHidingStaysShown) {
    EarthQuakePanel* panel = MakeQuake(true);
    panel->GetGameObject().SetActive(true);
    // At 8.1 s the part has ended and the hiding is pending for about 12 s.
    StepSeconds(8.1f);
    ASSERT_TRUE(panel->IsClosing());
    panel->GetGameObject().SetActive(false);
    panel->GetGameObject().SetActive(true);
    // This is 12.6 s after the first opening, so a hiding left over from that showing would have
    // struck. The new showing is 4.5 s old and still in its hold, so it is not closing either.
    StepSeconds(4.5f);
    EXPECT_TRUE(panel->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(panel->IsClosing());
}

} // namespace

namespace {

// The statue's tutorial from its content template: a cover and three pages, the close control on the last.
TEST_F(EpisodePanelsTest, TheStatueTutorialTemplateIsACoverAndThreePages) {
    // Makes the game's own templates loadable; the panel then comes with its pages and controls
    // wired by the template instead of by the test.
    UseGameContent();
    const auto* tmpl = Resources::Load<Template>("Templates/Panels/StatueTutorialPanel");
    ASSERT_NE(tmpl, nullptr);
    GameObject* go = engine::Instantiate(*tmpl);
    auto* panel = go->GetComponent<GameplayPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameplayPanelPages.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        panel->NextPage();
        // Three turns lead from the cover at 0 to the last index, 3, with a frame after each so
        // that any work due in the next frame is done before the checks.
        StepFrames(1);
    }
    EXPECT_EQ(panel->pageText->GetText(), "3/3");
    EXPECT_TRUE(panel->closeButton->IsActiveSelf());
    panel->Close();
    EXPECT_EQ(closed, 1);
    // The texts alone would not show everything wrong with a template, so the whole run must also
    // log no error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
