// The overlays the HUD makes per enemy (health bar, attack and confused warnings), the warnings' reactions and
// the off-screen arrow.
#include "EnemyTestSupport.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/AttackWarning.h"
#include "game/enemies/ConfusedWarning.h"
#include "game/enemies/EnemyWeakPoint.h"
#include "game/enemies/HealthBar.h"
#include "game/enemies/TargetIndicator.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/ui/CanvasManager.h"

namespace nauro::test {
namespace {

// Checks the screen elements that belong to an enemy: the health bars and warnings listed by the
// CanvasManager, and the arrow that a TargetIndicator shows for a target out of view. The HUD is
// made first, since an enemy's overlays are expected in its lists as soon as the enemy is
// activated. The tests then move the enemy or raise its events by hand, step frames, and read
// positions, fill amounts and animator values. The arrow tests build on the same camera and add a
// container for the icons.
class OverlayTest : public EnemyOnScreenTest {
protected:
    CanvasManager* MakeHud() {
        GameObject* hud = GameObject::Create("HUD");
        // Kept inactive while the fields are filled, so that the manager starts with its
        // containers and prefabs in place.
        hud->SetActive(false);
        auto* manager = hud->AddComponent<CanvasManager>();
        manager->healthBarsContainer = &GameObject::Create("HealthBars", &hud->GetTransform())->GetTransform();
        manager->warningsContainer = &GameObject::Create("Warnings", &hud->GetTransform())->GetTransform();
        manager->healthBarPrefab = Resources::Load<Template>("Templates/HUD/HealthBar");
        manager->attackWarningPrefab = Resources::Load<Template>("Templates/HUD/AttackWarning");
        manager->confusedWarningPrefab = Resources::Load<Template>("Templates/HUD/ConfusedWarning");
        hud->SetActive(true);
        return manager;
    }
    // An enemy with an animator whose states the warnings list, in front of the camera.
    Enemy* MakeAnimatedEnemy(const std::string& name = "Ghost") {
        Enemy* enemy = MakeEnemy(name);
        enemy->GetGameObject().AddComponent<engine::Animator>()->controller =
            MakeController({}, {"idle", "attack", "confused"});
        // The warnings go by the names in these two lists. The state "idle" is in neither and
        // serves as the one they do not react to by showing.
        enemy->attackWarningAnimEnterNames = {"attack"};
        enemy->confusedWarningAnimEnterNames = {"confused"};
        // The waits in the tests are cut to these delays: 0.3 s lies inside the attack delay of
        // 0.5 s, and 0.6 s is past both.
        enemy->attackWarningDelay = 0.5f;
        enemy->confusedWarningDelay = 0.4f;
        enemy->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 4.0f));
        return Activate(enemy);
    }
    // Announces that the enemy's animator entered (or left) a state of that name.
    void State(Enemy* enemy, const std::string& name, bool enter = true) {
        // Only the events are raised; the enemy's animator itself is not moved to another state.
        engine::AnimatorState state;
        state.name = name;
        engine::AnimatorStateInfo info;
        // Points to a local, so the state is valid for listeners only while Raise runs.
        info.state = &state;
        (enter ? AnimatorStateMachineBehaviourEvents::EventOnStateEnter
               : AnimatorStateMachineBehaviourEvents::EventOnStateExit)
            .Raise(enemy->GetAnimator(), info, 0);
    }
};

// Switching the object off and on announces the enemy as enabled a second time. The HUD has to
// recognise it, or every trip through the pool would add another bar and two more warnings.
TEST_F(OverlayTest, APooledEnemyEnabledAgainKeepsItsOneSetOfOverlays) {
    CanvasManager* hud = MakeHud();
    Enemy* enemy = MakeAnimatedEnemy();
    enemy->GetGameObject().SetActive(false);
    enemy->GetGameObject().SetActive(true);
    ASSERT_EQ(hud->HealthBarsOnScene().size(), 1u);
    EXPECT_EQ(hud->AttackWarningsOnScene().size(), 1u);
    EXPECT_EQ(hud->ConfusedWarningsOnScene().size(), 1u);
    EXPECT_EQ(hud->HealthBarsOnScene()[0]->GetEnemy(), enemy);
    EXPECT_EQ(hud->HealthBarsOnScene()[0]->GetTransform().GetParent(), hud->healthBarsContainer.Get());
    EXPECT_EQ(hud->AttackWarningsOnScene()[0]->GetTransform().GetParent(), hud->warningsContainer.Get());

    Enemy* quiet = MakeEnemy("Quiet");
    // Set before activation, because that is when the overlays are made. It leaves out the health
    // bar alone: both warning lists still grow to 2.
    quiet->showHealthBar = false;
    Activate(quiet);
    EXPECT_EQ(hud->HealthBarsOnScene().size(), 1u);
    EXPECT_EQ(hud->AttackWarningsOnScene().size(), 2u);
    EXPECT_EQ(hud->ConfusedWarningsOnScene().size(), 2u);
}

TEST_F(OverlayTest, AWeakPointSetUpAgainKeepsItsOneBarWhichFollowsIt) {
    CanvasManager* hud = MakeHud();
    GameObject* go = GameObject::Create("WeakPoint");
    go->GetTransform().SetPosition(Vector3(0.4f, 0.3f, 3.0f));
    auto* weakPoint = go->AddComponent<EnemyWeakPoint>();
    // 12 is the full health against which the bar is measured. The first of the three flags asks
    // for the bar; the plain weak point at the end passes false there and gets none.
    weakPoint->Setup(nullptr, 12, 0.0f, Color(1.0f), true, false, false);
    ASSERT_EQ(hud->WeakPointHealthBarsOnScene().size(), 1u);
    HealthBar* bar = hud->WeakPointHealthBarsOnScene()[0].Get();
    EXPECT_EQ(bar->GetWeakPoint(), weakPoint);
    EXPECT_EQ(bar->GetTransform().GetParent(), hud->healthBarsContainer.Get());
    EXPECT_TRUE(hud->HealthBarsOnScene().empty());
    StepFrames(4);
    EXPECT_TRUE(bar->healthBar->IsEnabled());
    const Vector3 s = camera->WorldToScreenPoint(Vector3(0.4f, 0.3f, 3.0f));
    EXPECT_NEAR(bar->GetTransform().GetPosition().x, s.x, 1e-2f);
    weakPoint->SetHealth(6);
    StepFrames(1);
    // 6 of 12 health left.
    EXPECT_FLOAT_EQ(bar->TargetFillAmount(), 0.5f);

    // The pooled ghost comes back and its weak points are set up again: still one bar, full again.
    weakPoint->Setup(nullptr, 8, 0.0f, Color(1.0f), true, false, false);
    weakPoint->Setup(nullptr, 8, 0.0f, Color(1.0f), true, false, false);
    ASSERT_EQ(hud->WeakPointHealthBarsOnScene().size(), 1u);
    StepFrames(1);
    // The full health is taken anew at each set-up: 8 of 8 fills the bar, while 8 against the
    // earlier 12 would leave it at about 0.67.
    EXPECT_FLOAT_EQ(bar->TargetFillAmount(), 1.0f);
    weakPoint->Kill();
    StepFrames(1);
    EXPECT_FALSE(bar->healthBar->IsEnabled());

    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<EnemyWeakPoint>()->Setup(nullptr, 12, 0.0f, Color(1.0f), false, false, false);
    EXPECT_EQ(hud->WeakPointHealthBarsOnScene().size(), 1u);
}

TEST_F(OverlayTest, WarningsFollowTheEnemyAndAreParkedWhileItIsBehindTheCamera) {
    CanvasManager* hud = MakeHud();
    Enemy* enemy = MakeAnimatedEnemy();
    // Offset and scale are set after the warning was made and still count, so the warning has to
    // read them from the enemy as it runs and not once at creation.
    enemy->attackWarningOffset = Vector3(0.0f, 0.5f, 0.0f);
    enemy->attackWarningScale = 2.0f;
    AttackWarning* attack = hud->AttackWarningsOnScene()[0].Get();
    ConfusedWarning* confused = hud->ConfusedWarningsOnScene()[0].Get();
    StepFrames(1);
    // The anchor is the enemy's position plus the offset: (0, 0, 4) + (0, 0.5, 0).
    const Vector3 s = camera->WorldToScreenPoint(Vector3(0.0f, 0.5f, 4.0f));
    EXPECT_NEAR(attack->GetTransform().GetPosition().x, s.x, 1e-2f);
    EXPECT_NEAR(attack->GetTransform().GetPosition().y, s.y, 1e-2f);
    // The scale is given a further 0.3 s before it is read, whereas the position has to be right
    // after a single frame.
    StepSeconds(0.3f);
    EXPECT_EQ(attack->GetTransform().GetLocalScale(), Vector3(2.0f));

    const Vector3 parked(-9999.0f, -9999.0f, 0.0f);
    // Straight behind, behind and to the side, and exactly in the camera plane. In the last case
    // the depth is zero, so a perspective projection has nothing to divide by and gives no usable
    // screen point.
    const Vector3 places[] = {Vector3(0.0f, 0.0f, -4.0f), Vector3(3.0f, 0.0f, -0.5f), Vector3(2.0f, 0.0f, 0.0f)};
    for (const Vector3& at : places) {
        enemy->GetTransform().SetPosition(at);
        StepFrames(1);
        EXPECT_EQ(attack->GetTransform().GetPosition(), parked);
        EXPECT_EQ(confused->GetTransform().GetPosition(), parked);
    }
    // In front, but the offset puts the anchor behind the camera: parked too, never mirrored onto the screen.
    enemy->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.5f));
    // Along the view axis the anchor lies at 0.5 - 1.0 = -0.5 while the enemy itself is still in
    // front. The check therefore has to be made on the anchor, not on the enemy's position.
    enemy->attackWarningOffset = Vector3(0.0f, 0.0f, -1.0f);
    StepFrames(1);
    EXPECT_EQ(attack->GetTransform().GetPosition(), parked);
}

TEST_F(OverlayTest, TheAttackWarningRestartsAfterTheDelayAndFreezesOnAStagger) {
    CanvasManager* hud = MakeHud();
    Enemy* enemy = MakeAnimatedEnemy();
    AttackWarning* warning = hud->AttackWarningsOnScene()[0].Get();
    // A speed of 0 is how the warning is held still; the restart after the delay sets it to 1.
    EXPECT_EQ(warning->GetAnimator()->speed, 0.0f);
    State(enemy, "idle");
    EXPECT_FALSE(warning->IsWaitingToRestart());
    State(enemy, "attack");
    StepSeconds(0.3f);
    State(enemy, "attack"); // again within the delay: the wait starts over
    StepSeconds(0.3f);
    // 0.6 s after the first announcement, which alone would have restarted the warning at 0.5 s.
    // The second came at 0.3 s and moved the restart to 0.8 s, so it is running only at the next
    // check, at 0.9 s.
    EXPECT_EQ(warning->GetAnimator()->speed, 0.0f);
    StepSeconds(0.3f);
    EXPECT_EQ(warning->GetAnimator()->speed, 1.0f);
    // Another enemy's attack state is not this warning's.
    Enemy* other = MakeAnimatedEnemy("Other");
    State(other, "attack");
    EXPECT_FALSE(warning->IsWaitingToRestart());

    State(enemy, "attack");
    Enemy::EventEnemyStaggered.Raise(enemy, -1);
    EXPECT_EQ(warning->GetAnimator()->speed, 0.0f);
    // Twice the attack delay. The stagger came during a wait, so it has to cancel that wait as
    // well as stop the animation, or the speed would be back at 1 by now.
    StepSeconds(1.0f);
    EXPECT_EQ(warning->GetAnimator()->speed, 0.0f);
}

// Unlike the attack warning this one shows at once, through the animator's IsActive. It is hidden
// by entering a state that is not listed, by leaving the listed one and by a stun of its own
// enemy; a release from a grab hides it only after the delay.
TEST_F(OverlayTest, TheConfusedWarningShowsInListedStatesAndHidesOnStunOrItsOwnRelease) {
    CanvasManager* hud = MakeHud();
    Enemy* enemy = MakeAnimatedEnemy();
    Enemy* other = MakeAnimatedEnemy("Other");
    ConfusedWarning* warning = hud->ConfusedWarningsOnScene()[0].Get();
    engine::Animator* animator = warning->GetAnimator();
    State(enemy, "confused");
    EXPECT_TRUE(animator->GetBool("IsActive"));
    State(enemy, "idle");
    EXPECT_FALSE(animator->GetBool("IsActive"));
    State(enemy, "confused");
    State(enemy, "confused", false);
    EXPECT_FALSE(animator->GetBool("IsActive"));
    State(enemy, "confused");
    Enemy::EventEnemyStunned.Raise(other);
    EXPECT_TRUE(animator->GetBool("IsActive"));
    Enemy::EventEnemyStunned.Raise(enemy);
    EXPECT_FALSE(animator->GetBool("IsActive"));

    // Another enemy let go of a grab leaves this warning alone; its own release hides it after the delay.
    State(enemy, "confused");
    Enemy::EventEnemyGrabReleased.Raise(other);
    // Longer than the delay of 0.4 s, so a hide wrongly started by the other enemy's release would
    // have run by now.
    StepSeconds(0.6f);
    EXPECT_TRUE(animator->GetBool("IsActive"));
    Enemy::EventEnemyGrabbed.Raise(enemy);
    // A grab freezes the warning as it stands; the release has to bring the speed back to 1
    // besides hiding it.
    EXPECT_EQ(animator->speed, 0.0f);
    Enemy::EventEnemyGrabReleased.Raise(enemy);
    StepSeconds(0.6f);
    EXPECT_FALSE(animator->GetBool("IsActive"));
    EXPECT_EQ(animator->speed, 1.0f);
}

class ArrowTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // Has to be there before an arrow is activated, since the arrow puts its icon under it and
        // otherwise logs that it is missing.
        container = GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    }
    TargetIndicator* MakeArrow(const Vector3& at, bool preventFade = false, const Color& color = Color(1.0f)) {
        GameObject* go = GameObject::Create("Target");
        // Inactive while it is set up, because the icon is made on activation from the sprite, the
        // fade setting and the colour.
        go->SetActive(false);
        go->GetTransform().SetPosition(at);
        auto* arrow = go->AddComponent<TargetIndicator>();
        arrow->m_targetIconOnScreen = "HUD/OffscreenArrow";
        arrow->preventFadeAnim = preventFade;
        arrow->arrowColor = color;
        go->SetActive(true);
        return arrow;
    }
    // Where the icon stands on the screen, not where the target stands in the world.
    static Vector3 At(const TargetIndicator& arrow) { return arrow.ArrowObject()->GetTransform().GetPosition(); }
    static float Alpha(const TargetIndicator& arrow) { return arrow.ArrowImage()->GetAlpha(); }
    TargetIndicatorsUIContainer* container = nullptr;
};

TEST_F(ArrowTest, TheArrowIsMadeUnderTheContainerAndOutsideTheScreen) {
    TargetIndicator* arrow = MakeArrow(Vector3(0.0f, 0.0f, 4.0f));
    GameObject* icon = arrow->ArrowObject();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "Target: Arrow Icon");
    EXPECT_EQ(icon->GetTransform().GetParent(), &container->GetTransform());
    // No frame has run yet. Until the first one places it, the icon waits far outside the screen
    // and cannot flash up in a wrong spot.
    EXPECT_EQ(At(*arrow), Vector3(-10000.0f, -10000.0f, 0.0f));
    EXPECT_EQ(arrow->ArrowImage()->GetSprite(), "HUD/OffscreenArrow");
    engine::DestroyImmediate(&arrow->GetGameObject());
    // The icon hangs under the container and not under the target, so it would stay behind if the
    // indicator did not ask for its removal. The removal is only requested at this point, which is
    // why the icon can still be read.
    EXPECT_TRUE(icon->IsDestroyRequested());
}

TEST_F(ArrowTest, WithoutAContainerItSaysWhatToAdd) {
    engine::DestroyImmediate(&container->GetGameObject());
    MakeArrow(Vector3(0.0f, 0.0f, 4.0f));
    EXPECT_TRUE(
        log.Contains("TargetIndicatorsUIContainer component missing on a UI Panel Obj! Add one to a child on Canvas."));
}

// Projection mirrors a point behind the camera, so its side has to be turned back. A target
// straight behind gives no direction at all, and one in the camera plane has zero depth. Even then
// the arrow must end up on the border with usable coordinates.
TEST_F(ArrowTest, ATargetOffTheScreenGetsItsArrowOnTheBorderOnItsSide) {
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    const float margin = 10.0f;
    struct Row {
        const char* label;
        Vector3 at;
        bool left;
    };
    const Row rows[] = {
        {"right, in front", Vector3(20.0f, 0.0f, 4.0f), false},
        {"left, in front", Vector3(-20.0f, 0.0f, 4.0f), true},
        {"behind and to the left", Vector3(-3.0f, 0.0f, -4.0f), true},
        {"behind and to the right", Vector3(3.0f, 0.0f, -4.0f), false},
        {"straight behind", Vector3(0.0f, 0.0f, -4.0f), false},
        {"behind, low and far left", Vector3(-30.0f, -40.0f, -1.0f), true},
        {"beside, in the camera plane", Vector3(-2.0f, 0.0f, 0.0f), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TargetIndicator* arrow = MakeArrow(row.at, true);
        StepFrames(1);
        const Vector3 p = At(*arrow);
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_TRUE(arrow->ArrowImage()->IsEnabled());
        // On the border: a coordinate at an edge, or beyond it by at most the margin.
        const bool onBorder = p.x <= 0.5f || p.x >= w - 0.5f || p.y <= 0.5f || p.y >= h - 0.5f;
        const bool withinMargin = p.x >= -margin && p.x <= w + margin && p.y >= -margin && p.y <= h + margin;
        EXPECT_TRUE(onBorder && withinMargin) << p.x << ", " << p.y;
        // These two have no side of their own, the one for lack of a sideways offset and the other
        // for lack of depth, so the value of left in their rows is not used.
        if (std::string(row.label) != "straight behind" && std::string(row.label) != "beside, in the camera plane") {
            EXPECT_EQ(p.x < w * 0.5f, row.left) << p.x;
        }
        engine::DestroyImmediate(&arrow->GetGameObject());
    }
}

TEST_F(ArrowTest, TheArrowFadesOutWhenTheTargetComesIntoViewAndBackInWhenItLeaves) {
    const Color tint(1.0f, 0.4f, 0.2f, 1.0f);
    TargetIndicator* arrow = MakeArrow(Vector3(20.0f, 0.0f, 4.0f), false, tint);
    // Enough frames for the whole fade-in, so the opacity is read at its end value.
    StepFrames(30);
    EXPECT_NEAR(Alpha(*arrow), 1.0f, 1e-3f);
    // The content's colour is kept through the fade-in.
    EXPECT_NEAR(arrow->ArrowImage()->GetColor().g, 0.4f, 1e-3f);
    arrow->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 4.0f));
    StepFrames(1); // the fade-out starts
    StepFrames(12);
    // The fade-out has to be as good as finished 13 frames after the target came into view.
    EXPECT_LT(Alpha(*arrow), 0.01f);
    arrow->GetTransform().SetPosition(Vector3(-20.0f, 0.0f, 4.0f));
    StepFrames(30);
    EXPECT_NEAR(Alpha(*arrow), 1.0f, 1e-3f);
    // In this mode the arrow may stand beyond the edge by up to the margin, hence a negative x on
    // the left.
    EXPECT_LT(At(*arrow).x, 0.0f);
}

// With the fades prevented, one frame has to be enough for the image to be switched on or off.
TEST_F(ArrowTest, WithoutFadesTheArrowIsShownAndHiddenAtOnce) {
    TargetIndicator* arrow = MakeArrow(Vector3(0.0f, 0.0f, 4.0f), true);
    StepFrames(1);
    EXPECT_FALSE(arrow->ArrowImage()->IsEnabled());
    arrow->GetTransform().SetPosition(Vector3(20.0f, 0.0f, 4.0f));
    StepFrames(1);
    EXPECT_TRUE(arrow->ArrowImage()->IsEnabled());
    arrow->SetEnabled(false);
    // No frame is stepped in between: disabling the indicator hides the image by itself, since
    // nothing would update it afterwards.
    EXPECT_FALSE(arrow->ArrowImage()->IsEnabled());
}

// In this mode the arrow sits at half the screen's height, 10 inside the left or right edge, and
// not on or beyond the border as in the normal mode.
TEST_F(ArrowTest, InLeftRightModeATargetPassingBehindKeepsItsSide) {
    TargetIndicator* arrow = MakeArrow(Vector3(20.0f, 0.0f, 4.0f), true);
    arrow->useLeftRightIndicatorOnly = true;
    StepFrames(2); // the first frame takes the side (with a fade-out), the second places the arrow
    EXPECT_NEAR(At(*arrow).x, Screen::width - 10.0f, 1e-3f);
    EXPECT_NEAR(At(*arrow).y, Screen::height / 2, 1e-3f);
    // Behind and to the left: the dot product is below -0.6, so the arrow stays right.
    arrow->GetTransform().SetPosition(Vector3(-3.0f, 0.0f, -4.0f));
    // The target is 5 away, so the unit vector towards it is (-0.6, 0, -0.8) and its dot product
    // with the view direction is -0.8.
    StepFrames(1);
    EXPECT_NEAR(At(*arrow).x, Screen::width - 10.0f, 1e-3f);
    // In front on the left it switches sides, after a fade-out.
    arrow->GetTransform().SetPosition(Vector3(-20.0f, 0.0f, 4.0f));
    StepFrames(1);
    // Changing sides takes two frames even with fades prevented: during the first the arrow still
    // stands at the old edge, and the second puts it 10 in from the other one.
    EXPECT_NEAR(At(*arrow).x, Screen::width - 10.0f, 1e-3f);
    StepFrames(1);
    EXPECT_NEAR(At(*arrow).x, 10.0f, 1e-3f);
}

// The vector is divided by its largest component: 0.2 / 0.5 = 0.4 and 0.5 / 0.5 = 1. In the second
// case the larger of 0 and -0.5 is 0, which cannot be a divisor, so the vector comes back
// unchanged.
TEST(TargetIndicatorMaths, Vector3MaximizePushesOntoTheBorderAndNeverDividesByZero) {
    EXPECT_EQ(TargetIndicator::Vector3Maximize(Vector3(0.2f, 0.5f, 0.0f)), Vector3(0.4f, 1.0f, 0.0f));
    EXPECT_EQ(TargetIndicator::Vector3Maximize(Vector3(0.0f, -0.5f, 0.0f)), Vector3(0.0f, -0.5f, 0.0f));
}

} // namespace
} // namespace nauro::test
