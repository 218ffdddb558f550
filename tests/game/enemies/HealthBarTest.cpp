// The enemy health bars: where they stand on the screen and when they hide, their segments, the delayed damage bar
// and the circle gauge of the HUD.
#include "EnemyTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/enemies/CircleHealthBar.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/HealthBar.h"
#include "game/framework/GameManager.h"

namespace nauro::test {
namespace {

using engine::ui::Image;

// Each test steps frames by hand, so the number of bar updates between an action and its check is
// known. This matters because a freshly activated bar stays hidden for its first three updates.
class HealthBarTest : public EnemyOnScreenTest {
protected:
    // A bar of the game's template bound to an enemy with the given health, at `at`.
    HealthBar* MakeBar(Enemy*& enemy, const Vector3& at, int health = 10) {
        // Handed back through the reference because tests need both the enemy and its bar. Health
        // and position are set before activation; the bar is bound afterwards, to an enemy that is
        // already created.
        enemy = MakeEnemy();
        enemy->initHealth = health;
        enemy->GetTransform().SetPosition(at);
        Activate(enemy);
        auto* prefab = Resources::Load<Template>("Templates/HUD/HealthBar");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_NE(prefab, nullptr);
        HealthBar* bar = engine::Instantiate(*prefab)->GetComponent<HealthBar>();
        bar->Setup(enemy);
        return bar;
    }
    // Visibility is read from the fill image, not from the object's active state: a hidden bar can
    // stay active and go on updating.
    static bool Shown(const HealthBar& bar) { return bar.healthBar->IsEnabled(); }
};

TEST_F(HealthBarTest, TheBarStandsAtTheProjectionOnlyWhileTheAnchorIsOnTheScreen) {
    const float w = static_cast<float>(Screen::width);
    // The anchor 5 m ahead, pushed sideways to a given screen x (the visibility test adds 100 px right and top).
    const auto atScreenX = [&](float x) {
        // Stretches the ray until it has covered 5 m in z. With direction.z = 0.8 the factor is
        // 6.25, and 0.8 * 6.25 = 5. Without the division, points near the screen's edge would lie
        // closer in depth.
        const engine::Ray ray = camera->ScreenPointToRay(Vector3(x, Screen::height * 0.5f, 0.0f));
        return ray.origin + ray.direction * (5.0f / ray.direction.z);
    };
    struct Row {
        const char* label;
        Vector3 at;
        bool shown;
    };
    // The rows sit on both sides of each limit. On the right, 60 px past the edge is within the
    // 100 px margin and 140 px is not; the left has no margin, so 20 px outside already hides the
    // bar. The last two rows have no valid projection in front of the camera.
    const Row rows[] = {
        {"in front", Vector3(0.3f, 0.2f, 5.0f), true},
        {"just past the right edge", atScreenX(w + 60.0f), true},
        {"past the right edge and its margin", atScreenX(w + 140.0f), false},
        {"just past the left edge", atScreenX(-20.0f), false},
        {"behind the camera", Vector3(0.0f, 0.0f, -5.0f), false},
        {"beside the camera, in its plane", Vector3(2.0f, 0.0f, 0.0f), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Enemy* enemy = nullptr;
        HealthBar* bar = MakeBar(enemy, row.at);
        // Puts the anchor exactly on the enemy, so row.at can be projected directly for the
        // expected position.
        enemy->healthBarOffset = Vector3(0.0f);
        // The fourth update is the first that can show the bar; with fewer frames the visible rows
        // would fail.
        StepFrames(4);
        EXPECT_EQ(Shown(*bar), row.shown);
        if (row.shown) {
            const Vector3 s = camera->WorldToScreenPoint(row.at);
            EXPECT_NEAR(bar->GetTransform().GetPosition().x, s.x, 1e-2f);
            EXPECT_NEAR(bar->GetTransform().GetPosition().y, s.y, 1e-2f);
        }
        // Removed at once, so the next row starts without this enemy and its bar.
        engine::DestroyImmediate(&bar->GetGameObject());
        engine::DestroyImmediate(&enemy->GetGameObject());
    }
}

TEST_F(HealthBarTest, TheAnchorFollowsTheEnemysOffsetAndTheFirstThreeUpdatesStayHidden) {
    Enemy* enemy = nullptr;
    HealthBar* bar = MakeBar(enemy, Vector3(0.0f, 0.0f, 4.0f));
    enemy->healthBarOffset = Vector3(0.2f, 0.5f, 0.0f);
    // Checks both sides of the limit: hidden after three updates, shown after the fourth.
    StepFrames(3);
    EXPECT_FALSE(Shown(*bar));
    StepFrames(1);
    EXPECT_TRUE(Shown(*bar));
    // The anchor is position plus offset: (0, 0, 4) + (0.2, 0.5, 0) = (0.2, 0.5, 4).
    const Vector3 s = camera->WorldToScreenPoint(Vector3(0.2f, 0.5f, 4.0f));
    EXPECT_NEAR(bar->GetTransform().GetPosition().x, s.x, 1e-2f);
    EXPECT_NEAR(bar->GetTransform().GetPosition().y, s.y, 1e-2f);
    // Each activation hides it again for three updates.
    bar->GetGameObject().SetActive(false);
    bar->GetGameObject().SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(Shown(*bar));
}

TEST_F(HealthBarTest, AnInactiveOrDeadOwnerHidesItsBar) {
    Enemy* enemy = nullptr;
    HealthBar* bar = MakeBar(enemy, Vector3(0.0f, 0.0f, 4.0f));
    StepFrames(4);
    ASSERT_TRUE(Shown(*bar));
    // The bar's own object stays active and picks up the owner's state on its next update.
    enemy->GetGameObject().SetActive(false);
    StepFrames(1);
    EXPECT_FALSE(Shown(*bar));
    enemy->GetGameObject().SetActive(true);
    // No frame runs between reactivation and death, so the next update meets an owner that is
    // active but dead. This keeps the check apart from the inactive case above.
    enemy->Kill();
    StepFrames(1);
    EXPECT_FALSE(Shown(*bar));
}

TEST_F(HealthBarTest, ACutsceneHidesAtOnceAndAForcedHideOutlastsIt) {
    Enemy* enemy = nullptr;
    HealthBar* bar = MakeBar(enemy, Vector3(0.0f, 0.0f, 4.0f));
    StepFrames(4);
    // Checked without stepping a frame: the event handler itself must hide the bar. The two frames
    // after it prove that the updates do not show it again.
    GameManager::EventSetEnemyCutsceneActive.Raise(true);
    EXPECT_FALSE(Shown(*bar));
    StepFrames(2);
    EXPECT_FALSE(Shown(*bar));
    // Requested while the cutscene still hides the bar. When the cutscene ends, this second reason
    // must hold on its own.
    Enemy::EventSetHealthbarsValue.Raise(enemy, false);
    GameManager::EventSetEnemyCutsceneActive.Raise(false);
    StepFrames(2);
    EXPECT_FALSE(Shown(*bar));
    // Another enemy's request is not this bar's.
    Enemy* other = Activate(MakeEnemy("Other"));
    Enemy::EventSetHealthbarsValue.Raise(other, true);
    StepFrames(1);
    EXPECT_FALSE(Shown(*bar));
    // One update is enough here, because the bar was not reactivated and the three hidden updates
    // do not apply again.
    Enemy::EventSetHealthbarsValue.Raise(enemy, true);
    StepFrames(1);
    EXPECT_TRUE(Shown(*bar));
}

TEST_F(HealthBarTest, SegmentsEmptyInTurnAndTheDamageBarRefillsOnTheNextOne) {
    Enemy* enemy = nullptr;
    HealthBar* bar = MakeBar(enemy, Vector3(0.0f, 0.0f, 4.0f), 30);
    const Color first(1, 0, 0, 1), second(0, 1, 0, 1), third(0, 0, 1, 1);
    // Three colours split the 30 health into segments of 10.
    bar->healthBarFullColors = {first, second, third};
    bar->damageAnimationSpeed = 20.0f;
    StepFrames(4);
    EXPECT_EQ(bar->nextHealthBar->GetColor(), second);
    // 15 health remain: the first segment is gone and the second holds 5 of 10. So the index is 1,
    // the next colour is the third, and the fill settles at 0.5. The damage bar starts again from
    // full for the new segment.
    enemy->Damage(15);
    StepFrames(1);
    EXPECT_EQ(bar->CurrentHealthBarIndex(), 1);
    EXPECT_EQ(bar->nextHealthBar->GetColor(), third);
    EXPECT_FLOAT_EQ(bar->damageBar->GetFillAmount(), 1.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(bar->healthBar->GetFillAmount(), 0.5f, 1e-3f);
    // Half empty: halfway from the segment's colour to the empty colour.
    EXPECT_NEAR(bar->healthBar->GetColor().g, (1.0f + bar->healthBarEmptyColor.g) * 0.5f, 1e-2f);
}

TEST_F(HealthBarTest, TheDamageBarWaitsForTheDelayAfterTheLastHit) {
    Enemy* enemy = nullptr;
    HealthBar* bar = MakeBar(enemy, Vector3(0.0f, 0.0f, 4.0f), 10);
    // Fast enough for the damage bar to reach its level within the half second waited at the end,
    // once the delay is over.
    bar->damageAnimationSpeed = 20.0f;
    StepSeconds(1.5f); // past the delay of any earlier hit
    // The two hits take the health from 10 to 8 and then to 6, so the damage bar must go from 1.0
    // to 0.6.
    enemy->Damage(2);
    StepFrames(1);
    EXPECT_TRUE(bar->IsBlinking());
    EXPECT_NEAR(bar->ShakeValue(), 4.0f, 0.1f);
    StepSeconds(0.5f);
    enemy->Damage(2);
    // More than 1.6 s have passed since the first hit. That the bar is still full shows that the
    // second hit restarted the wait.
    StepSeconds(1.15f);
    // 1.15 s after the second hit: the damage bar still holds the level before the first one.
    EXPECT_NEAR(bar->damageBar->GetFillAmount(), 1.0f, 1e-3f);
    // The bar counts as animating while it still waits out its delay.
    EXPECT_TRUE(bar->IsAnimatingDamageBar());
    StepSeconds(0.5f);
    EXPECT_NEAR(bar->damageBar->GetFillAmount(), 0.6f, 0.02f);
    EXPECT_FALSE(bar->IsBlinking());
}

TEST_F(HealthBarTest, TheCircleGaugeBindsToTheMainEnemyAndHidesOnItsDeath) {
    // Created before the gauge and the enemy, so both come up with a manager in place.
    GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    auto* prefab = Resources::Load<Template>("Templates/HUD/CircleHealthBar");
    ASSERT_NE(prefab, nullptr);
    GameObject* go = engine::Instantiate(*prefab);
    auto* gauge = go->GetComponent<CircleHealthBar>();
    ASSERT_NE(gauge, nullptr);
    Enemy* enemy = MakeEnemy();
    enemy->initHealth = 20;
    Activate(enemy);
    gauge->Setup(enemy);
    EXPECT_TRUE(log.Contains("CircleHealthBar.Setup() - Enemy: Ghost"));
    EXPECT_TRUE(gauge->healthBarGlow->IsEnabled());
    gauge->damageAnimationSpeed = 20.0f;
    // 15 of 20 health gives 0.75 for the bar and its glow. The background glow takes the rest, 1 -
    // 0.75 = 0.25.
    enemy->Damage(5);
    StepSeconds(1.0f);
    EXPECT_NEAR(gauge->healthBar->GetFillAmount(), 0.75f, 1e-3f);
    EXPECT_NEAR(gauge->healthBarGlow->GetFillAmount(), 0.75f, 1e-3f);
    EXPECT_NEAR(gauge->backgroundBarGlow->GetFillAmount(), 0.25f, 1e-3f);
    // The gauge hides during the call, with no frame in between, but it keeps its reference to the
    // dead enemy.
    enemy->Kill();
    EXPECT_FALSE(gauge->healthBar->IsEnabled());
    EXPECT_EQ(gauge->GetEnemy(), enemy);

    // The cast gives the null its type, so the call goes to the Setup that takes an enemy. The
    // result is a log line and not a crash.
    gauge->Setup(static_cast<Enemy*>(nullptr));
    EXPECT_TRUE(log.Contains("Trying to Setup Null Enemy!"));
}

} // namespace
} // namespace nauro::test
