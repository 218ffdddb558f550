// The tap hint: its visibility through the icon's animator, its adoption into the HUD's indicator container and
// where its icon stands on the screen.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/ui/InteractibleButtonHelper.h"
#include "support/EngineTest.h"

namespace {

// Puts a tap hint before, beside and behind a camera and checks the icon's place, size and
// visibility. Make builds a hint with its icon, and on activation the hint moves that icon into
// the indicator container. The container must therefore exist before Make is called, and a moved
// hint must be given a frame before its icon is read.
class TapHint : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        // The camera keeps its default place at the origin, so a hint's z is its depth: positive
        // is in front, negative behind.
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<engine::Camera>();
    }
    InteractibleButtonHelper* Make(const Vector3& at, const Vector2& compensation = Vector2(0.0f)) {
        GameObject* go = GameObject::Create("Hint");
        // Activated only once the icon and the multiplier are set, because the icon is adopted
        // during activation.
        go->SetActive(false);
        go->GetTransform().SetPosition(at);
        GameObject* icon = GameObject::Create("Icon");
        icon->GetTransform().SetParent(&go->GetTransform(), false);
        icon->AddComponent<engine::Animator>()->controller =
            Resources::Load<engine::AnimatorController>("Animators/TapHint");
        auto* hint = go->AddComponent<InteractibleButtonHelper>();
        hint->iconContainer = icon;
        hint->distanceFromScreenCenterCompensationMultiplier = compensation;
        go->SetActive(true);
        return hint;
    }
    // Once adopted, the icon's position is in screen pixels and can be compared with the camera's
    // screen points.
    Vector3 Icon(const InteractibleButtonHelper& hint) const {
        return hint.iconContainer->GetTransform().GetPosition();
    }
    engine::Camera* camera = nullptr;
};

TEST_F(TapHint, ShowAndHideAreTheAnimatorsVisibility) {
    GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    InteractibleButtonHelper* hint = Make(Vector3(0.0f, 0.0f, 2.0f));
    // A new hint is hidden until Show is called. Each change is visible at once, without a frame
    // in between.
    EXPECT_FALSE(hint->IsVisible());
    hint->Show();
    EXPECT_TRUE(hint->IsVisible());
    hint->Hide();
    EXPECT_FALSE(hint->IsVisible());
}

TEST_F(TapHint, TheIconIsAdoptedByTheContainerAndKeptOnTheScreenPoint) {
    auto* container = GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    InteractibleButtonHelper* hint = Make(Vector3(0.3f, 0.2f, 2.0f));
    EXPECT_EQ(hint->iconContainer->GetTransform().GetParent(), &container->GetTransform());
    StepFrames(1);
    // Computed from the hint's world position; only x and y are compared, as the depth does not
    // matter for the icon.
    const Vector3 s = camera->WorldToScreenPoint(Vector3(0.3f, 0.2f, 2.0f));
    EXPECT_NEAR(Icon(*hint).x, s.x, 1e-3f);
    EXPECT_NEAR(Icon(*hint).y, s.y, 1e-3f);
    // Behind the camera the icon is parked off-screen.
    hint->GetTransform().SetPosition(Vector3(0.0f, 0.0f, -2.0f));
    StepFrames(1);
    EXPECT_EQ(Icon(*hint), Vector3(-9999.0f, -9999.0f, 0.0f));
}

TEST_F(TapHint, BothCompensationTermsPushTheIconAlongXOnly) {
    GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    InteractibleButtonHelper* hint = Make(Vector3(0.0f), Vector2(0.1f, 0.1f));
    // Put the hint where it shows 100 px right of and 100 px above the centre.
    const engine::Ray ray =
        camera->ScreenPointToRay(Vector3(Screen::width * 0.5f + 100.0f, Screen::height * 0.5f + 100.0f, 0));
    // Any distance along the ray shows at the same pixel; it only has to be in front of the
    // camera.
    hint->GetTransform().SetPosition(ray.origin + ray.direction * 3.0f);
    StepFrames(1);
    // Each component of the multiplier takes 0.1 of a 100 px offset, one of the horizontal and one
    // of the vertical. Both 10 px shares go to x, while y stays at 100 px above the centre.
    EXPECT_NEAR(Icon(*hint).x, Screen::width * 0.5f + 100.0f + 10.0f + 10.0f, 0.05f);
    EXPECT_NEAR(Icon(*hint).y, Screen::height * 0.5f + 100.0f, 0.05f);
}

TEST_F(TapHint, WithoutAContainerItSaysWhatToAdd) {
    // Activation alone reports the missing container; no frame is needed.
    Make(Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error,
                     "TargetIndicatorsUIContainer component missing on a UI Panel Obj! Add one to a child on Canvas."));
}

TEST_F(TapHint, AParkedIconStaysOffScreenWhateverTheCompensation) {
    GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    // A negative multiplier would otherwise pull the parked point back to the middle of the screen.
    InteractibleButtonHelper* hint = Make(Vector3(0.0f, 0.0f, -2.0f), Vector2(-1.0f, 0.0f));
    // With the centre at x = c, the parked icon is -9999 - c away from it. Times -1 that gives
    // 9999 + c, and adding it to -9999 would land exactly on c.
    StepFrames(1);
    EXPECT_EQ(Icon(*hint), Vector3(-9999.0f, -9999.0f, 0.0f));
    // Exactly beside the camera counts as behind it.
    hint->GetTransform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    // The hint is now at depth 0, the border case between front and behind.
    StepFrames(1);
    EXPECT_EQ(Icon(*hint), Vector3(-9999.0f, -9999.0f, 0.0f));
}

TEST_F(TapHint, ProximityScalingShrinksTheIconWithTheDistance) {
    GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    InteractibleButtonHelper* hint = Make(Vector3(0.0f, 0.0f, 2.0f));
    hint->scaleButtonWithProximity = true;
    const Vector3 initial = hint->iconContainer->GetTransform().GetLocalScale();
    StepFrames(1);
    // The scale is the initial one divided by the distance: 1 / 2 = 0.5 here and 1 / 0.5 = 2
    // below. The second result also shows that the factor applies to the initial scale and not to
    // the last one, which would give 1.
    EXPECT_EQ(hint->iconContainer->GetTransform().GetLocalScale(), initial * 0.5f);
    hint->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.5f));
    StepFrames(1);
    EXPECT_EQ(hint->iconContainer->GetTransform().GetLocalScale(), initial * 2.0f);
}

} // namespace
