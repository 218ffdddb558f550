/*
 * Binds the gauge to the main enemy and feeds that enemy's current health to the inherited gauge
 * animation each frame. Binding is tried on activation and again in Update while nothing is bound,
 * so the bar may be enabled before any enemy has spawned. Either Setup stores the starting health,
 * fills the bars and shows them.
 */
#include "game/enemies/CircleHealthBar.h"

#include "engine/ui/Image.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyWeakPoint.h"

using engine::ui::Image;

void CircleHealthBar::Describe(engine::TypeBuilder<CircleHealthBar>& t) {
    t.Field("healthBarGlow", &CircleHealthBar::healthBarGlow)
        .Field("backgroundBarGlow", &CircleHealthBar::backgroundBarGlow);
}

CircleHealthBar::CircleHealthBar() = default;
CircleHealthBar::~CircleHealthBar() = default;

Enemy* CircleHealthBar::GetEnemy() const { return _enemy.Get(); }

EnemyManager* CircleHealthBar::Manager() {
    if (!_enemyManager) _enemyManager = engine::FindObjectOfType<EnemyManager>();
    return _enemyManager.Get();
}

bool CircleHealthBar::HasBinding() const { return _enemy || _enemyWeakpoint; }

void CircleHealthBar::OnEnable() {
    _subs.Add(Enemy::EventEnemyKilled, this, &CircleHealthBar::HandleEventEnemyKilled);
    // A dead main enemy is passed over here, so reopening the HUD does not show a full bar for it.
    if (!HasBinding())
        if (EnemyManager* manager = Manager())
            if (Enemy* main = manager->GetMainEnemy(); main && !main->IsDead()) Setup(main);
}

// OnEnable subscribes anew each time; without this a second activation would double the handler.
void CircleHealthBar::OnDisable() { _subs.Clear(); }

void CircleHealthBar::Setup(Enemy* enemy) {
    // Null keeps the earlier binding and starting health, yet the bars are still filled and shown
    // below.
    if (!enemy) {
        Debug::LogWarning("Trying to Setup Null Enemy!");
    } else {
        Debug::Log("CircleHealthBar.Setup() - Enemy: " + enemy->GetGameObject().name);
        _enemy = enemy;
        SetupHealthBar(enemy->initHealth, &enemy->GetTransform());
    }
    ResetHPBars();
    SetHealthBarVisible(true);
}

void CircleHealthBar::Setup(EnemyWeakPoint* enemyWeakpoint) {
    _enemyWeakpoint = enemyWeakpoint;
    if (enemyWeakpoint) SetupHealthBar(enemyWeakpoint->InitHealth(), &enemyWeakpoint->GetTransform());
    ResetHPBars();
    SetHealthBarVisible(true);
}

void CircleHealthBar::SetupHealthBar(int health, Transform*) { _initHealth = health; }

void CircleHealthBar::SetHealthBarVisible(bool value) {
    for (const Ref<Image>& image : {healthBar, nextHealthBar, damageBar, healthBarGlow, backgroundBarGlow})
        if (image) image->SetEnabled(value);
    // Showing the gauge must not light the blink bar by itself; it appears only if a blink is in
    // progress.
    if (blinkBar) blinkBar->SetEnabled(value && _isBlinking);
}

void CircleHealthBar::ResetHPBars() {
    for (const Ref<Image>& image : {healthBar, nextHealthBar, damageBar, blinkBar, healthBarGlow, backgroundBarGlow})
        if (image) image->SetFillAmount(1.0f);
}

void CircleHealthBar::HandleEventEnemyKilled(Enemy* enemy, int) {
    // Only hides the images: the binding stays, so Update does not look for another enemy while
    // this one's object lives.
    if (enemy && enemy == _enemy.Get()) SetHealthBarVisible(false);
}

void CircleHealthBar::Update() {
    if (!HasBinding())
        if (EnemyManager* manager = Manager(); manager && manager->SpawnedEnemyCount() > 0)
            Setup(manager->GetMainEnemy());
    // The enemy wins when both are bound; a weak point is read only while there is no enemy.
    if (Enemy* enemy = _enemy.Get())
        UpdateHealthBar(enemy->Health());
    else if (EnemyWeakPoint* weakPoint = _enemyWeakpoint.Get())
        UpdateHealthBar(weakPoint->Health());
    AnimateGauge();
}

void CircleHealthBar::FollowFill(float fill) {
    HealthGauge::FollowFill(fill);
    if (healthBarGlow) healthBarGlow->SetFillAmount(fill);
    // The background glow covers the lost part: a fill of 0.7 gives 0.3. Without a health glow it
    // becomes 0.
    if (backgroundBarGlow) backgroundBarGlow->SetFillAmount(1.0f - (healthBarGlow ? fill : 1.0f));
}
