/*
 * Fires pooled projectiles, singly, in spreads or in bursts from the timed shooter, and one per
 * enabling from the arc shooter. A timed tick first announces a shot, waits out the startup, then
 * runs a volley or starts a burst routine. A shot takes an inactive projectile from the pool or
 * makes another. The projectile's destroyed event starts a delayed return, which makes it inactive
 * and so free again. The lists of projectiles and pending returns must keep matching positions.
 */
#include "game/behaviours/EnemyBehaviourShooter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LogLine.h"
#include "engine/math/Rotation.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PathBullet.h"
#include "game/framework/GameManager.h"
#include "game/framework/SystemManager.h"
#include "game/player/Player.h"

namespace {

const Vector3 kWorldUp(0.0f, 1.0f, 0.0f);
const Vector3 kWorldRight(1.0f, 0.0f, 0.0f);

// A projectile made from its template at the world origin, under the pool's holder, set up inactive by `setUp`.
template <class B>
B* MakePooledBullet(ShooterPool<B>& pool, const std::string& templateName, const std::string& owner) {
    // A failure is logged and gives null before the pool lists are touched, so callers have to
    // check the result.
    const Template* tpl = Resources::Load<Template>(templateName);
    if (!tpl) {
        Debug::LogError("ERROR: shooter '" + owner + "': no projectile template '" + templateName + "'");
        return nullptr;
    }
    GameObject* go = Instantiate(*tpl, Vector3(0.0f), engine::QuaternionIdentity);
    B* bullet = go ? go->GetComponent<B>() : nullptr;
    if (!bullet) {
        Debug::LogError("ERROR: shooter '" + owner + "': the template '" + templateName + "' has no " +
                        B::StaticType().name);
        // An instance without the wanted component never enters the pool, so nothing else here
        // would remove it from the scene.
        if (go) engine::DestroyImmediate(go);
        return nullptr;
    }
    go->GetTransform().SetParent(pool.holder.Get(), true);
    // Both lists grow together: returns[i] is the pending return of bullets[i].
    pool.bullets.emplace_back(bullet);
    pool.returns.emplace_back();
    return bullet;
}

// The damage a shot deals: the template's damage times the enemy's attack multiplier, to the nearest whole number,
// so that fractional multipliers scale damage instead of being cut to a whole multiplier first.
int ScaledDamage(int damage, float multiplier) {
    // A damage of 3 at multiplier 1.5 gives 4.5, which lround takes away from zero to 5.
    return static_cast<int>(std::lround(static_cast<double>(damage) * static_cast<double>(multiplier)));
}

// The set-up both shooter kinds share; `speed` is this shot's speed before the multiplier.
void SetUpBullet(Bullet& bullet, const Transform& self, bool active, float damageMultiplier, float speed,
                 float speedMultiplier, std::optional<Vector3> position, std::optional<Vector3> direction) {
    bullet.damage = ScaledDamage(bullet.damage, damageMultiplier);
    bullet.bulletSpeed = speed * speedMultiplier;
    GameObject& go = bullet.GetGameObject();
    // Switching off first and on last means that an activation finds the new damage, speed,
    // position and rotation already in place, even if the projectile was active before.
    go.SetActive(false);
    // Calls that only switch a projectile off give no place or direction; it is then put at the
    // shooter's own transform.
    const Vector3 p = position.value_or(self.GetPosition());
    const Vector3 d = direction.value_or(self.GetForward());
    go.GetTransform().SetPositionAndRotation(p, engine::LookRotation(d));
    go.SetActive(active);
}

GameObject* MakeHolder(const char* name) {
    GameObject* holder = GameObject::Create(name);
    return holder;
}

} // namespace

template <class B>
int ShooterPool<B>::IndexOf(const Bullet* bullet) const {
    // The position found here also picks the pending return, and -1 tells the callers that the
    // projectile is not theirs.
    for (size_t i = 0; i < bullets.size(); ++i)
        if (bullets[i].Get() == bullet) return static_cast<int>(i);
    return -1;
}

// IndexOf is defined in this source file rather than with its template, so both kinds have to be
// instantiated here for other files to link against it.
template struct ShooterPool<Bullet>;
template struct ShooterPool<PathBullet>;

void EnemyBehaviourShooter::Describe(TypeBuilder<EnemyBehaviourShooter>& t) {
    t.Field("enemyBulletName", &EnemyBehaviourShooter::enemyBulletName)
        .Field("bulletPoolSize", &EnemyBehaviourShooter::bulletPoolSize)
        .Field("minShootingInterval", &EnemyBehaviourShooter::minShootingInterval)
        .Field("maxShootingInterval", &EnemyBehaviourShooter::maxShootingInterval)
        .Field("bulletBurst", &EnemyBehaviourShooter::bulletBurst)
        .Field("burstInterval", &EnemyBehaviourShooter::burstInterval)
        .Field("bulletSpeed", &EnemyBehaviourShooter::bulletSpeed)
        .Field("useRandomBulletSpeed", &EnemyBehaviourShooter::useRandomBulletSpeed)
        .Field("minRandomBulletSpeed", &EnemyBehaviourShooter::minRandomBulletSpeed)
        .Field("maxRandomBulletSpeed", &EnemyBehaviourShooter::maxRandomBulletSpeed)
        .Field("bulletSpeedDelay", &EnemyBehaviourShooter::bulletSpeedDelay)
        .Field("removeFromParentAfterDelay", &EnemyBehaviourShooter::removeFromParentAfterDelay)
        .Field("attackStartup", &EnemyBehaviourShooter::attackStartup)
        .Field("spreadBulletCount", &EnemyBehaviourShooter::spreadBulletCount)
        .Field("spreadAngle", &EnemyBehaviourShooter::spreadAngle)
        .Field("spreadAngleOffset", &EnemyBehaviourShooter::spreadAngleOffset)
        .Field("shootingFromTransform", &EnemyBehaviourShooter::shootingFromTransform)
        .Field("spawnAsChildOfTransform", &EnemyBehaviourShooter::spawnAsChildOfTransform)
        .Field("returnToPoolDelay", &EnemyBehaviourShooter::returnToPoolDelay)
        .Field("shootingDirections", &EnemyBehaviourShooter::shootingDirections)
        .Field("randomDirectionModifier", &EnemyBehaviourShooter::randomDirectionModifier)
        .Field("waitForAnimationStart", &EnemyBehaviourShooter::waitForAnimationStart)
        .Field("attackAnimationStateName", &EnemyBehaviourShooter::attackAnimationStateName)
        .Field("shootByAnimationEvent", &EnemyBehaviourShooter::shootByAnimationEvent);
    t.Method("AnimationEventShoot", &EnemyBehaviourShooter::AnimationEventShoot);
}

Bullet* EnemyBehaviourShooter::MakeBullet() {
    Bullet* bullet = MakePooledBullet(_pool, enemyBulletName, GetGameObject().name);
    if (bullet) CallRemoteBulletSetActive(bullet, false, 1.0f, 1.0f);
    return bullet;
}

void EnemyBehaviourShooter::Awake() {
    EnemyBehaviour::Awake();
    // The holder has to exist before the first MakeBullet, which places the new projectile under
    // it.
    _pool.holder = &MakeHolder(_BULLET_POOL_NAME)->GetTransform();
    _shootingInterval = Random::Range(minShootingInterval, maxShootingInterval);
    // A negative pool size reserves nothing and the loop below makes nothing; shots then create
    // their projectiles on demand.
    _pool.bullets.reserve(static_cast<size_t>(std::max(bulletPoolSize, 0)));
    for (int i = 0; i < bulletPoolSize; ++i)
        if (Bullet* bullet = MakeBullet()) bullet->GetGameObject().SetActive(false);
    _bulletsOnSpread.reserve(_pool.bullets.size());
}

void EnemyBehaviourShooter::OnEnable() {
    // This covers the projectiles that exist at activation, including those added during an
    // earlier active period. One made later is subscribed where it is made.
    for (const Ref<Bullet>& bullet : _pool.bullets)
        if (bullet) _subs.Add(bullet->EventBulletDestroyed, this, &EnemyBehaviourShooter::ReturnBulletToPool);
    if (waitForAnimationStart)
        _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
                  &EnemyBehaviourShooter::HandleEventAnimationOnStateEnter);
}

// OnEnable subscribes to the whole pool again, so leaving the old subscriptions in place would
// double them.
void EnemyBehaviourShooter::OnDisable() { _subs.Clear(); }

void EnemyBehaviourShooter::OnDestroy() {
    // The holder stays in the scene; the projectiles go with their shooter.
    for (const Ref<Bullet>& bullet : _pool.bullets)
        if (bullet) engine::Destroy(&bullet->GetGameObject());
}

void EnemyBehaviourShooter::BehaviourUpdate() {
    // With animation events a tick never shoots, and a shooter waiting for its animation stays
    // idle until the named state has been entered.
    if (shootByAnimationEvent || (waitForAnimationStart && !_animationStateStarted)) return;
    if (!_preparingShot && GetTime() - _lastShootingTime >= _shootingInterval) {
        _preparingShot = true;
        if (EventPrepareShoot.HasListeners()) EventPrepareShoot.Raise(&GetGameObject());
        _beforeStartupTime = 0.0f;
        // Moving the clock on makes room for the startup. With the last shot at 10, an interval of
        // 2 and a startup of 0.5, preparation comes at 12, the clock moves to 10.5 and the shot is
        // due at 12.5.
        _lastShootingTime += attackStartup;
        return;
    }
    _beforeStartupTime += Time::deltaTime;
    // While no shot is being prepared this check ends the tick. Once one is, both the moved clock
    // and the time counted in ticks since the preparation must have run out.
    if (GetTime() - _lastShootingTime < _shootingInterval) return;
    if (_beforeStartupTime < attackStartup) return;
    Shoot();
    // The base tick runs only after a shot, not during the waiting ticks.
    EnemyBehaviour::BehaviourUpdate();
}

void EnemyBehaviourShooter::AnimationEventShoot() {
    if (shootByAnimationEvent) Shoot();
}

void EnemyBehaviourShooter::Shoot() {
    // Cleared once per shot, not per volley, so the later volleys of a burst also pass over
    // projectiles that its earlier ones used.
    _bulletsOnSpread.clear();
    _lastShootingTime = GetTime();
    if (EventShoot.HasListeners()) EventShoot.Raise(&GetGameObject());
    if (bulletBurst <= 1.0f) {
        Volley();
        if (EventShootEnded.HasListeners()) EventShootEnded.Raise(&GetGameObject());
    } else if (!_burstRoutine.IsRunning()) {
        _burstRoutine = StartRoutine(SpawnBurst());
    }
    _preparingShot = false;
    const float m = _enemy ? _enemy->EnemySpeedMultiplier() : 1.0f;
    // A faster enemy also shoots more often: at multiplier 2 an interval of 2 to 4 seconds becomes
    // 1 to 2.
    _shootingInterval = Random::Range(minShootingInterval / m, maxShootingInterval / m);
    _beforeStartupTime = 0.0f;
}

void EnemyBehaviourShooter::Volley() {
    if (spreadBulletCount <= 1.0f)
        SpawnBullet();
    else
        SpawnSpread();
}

void EnemyBehaviourShooter::SpawnBullet() {
    Vector3 dir = Muzzle().GetForward();
    if (randomDirectionModifier != Vector3(0.0f)) {
        // The values are half-widths in degrees: x 10 tilts the shot by -10 to 10 about the
        // world's right axis, and y then turns it about the vertical. The z value has no effect.
        const float x = randomDirectionModifier.x, y = randomDirectionModifier.y;
        dir = engine::AngleAxis(Random::Range(-x, x), kWorldRight) * dir;
        dir = engine::AngleAxis(Random::Range(-y, y), kWorldUp) * dir;
    }
    SpawnBullet(dir);
}

void EnemyBehaviourShooter::SpawnSpread() {
    const Vector3 forward = Muzzle().GetForward();
    const Vector3 right = GetTransform().GetRight();
    const Vector3 axis = GetTransform().GetForward();
    // The first projectile goes straight and the rest form a ring around it. The count is a float,
    // so 2.5 still gives three shots.
    for (int k = 1; static_cast<float>(k - 1) < spreadBulletCount; ++k) {
        if (k == 1) {
            SpawnBullet(forward);
            continue;
        }
        // The ring shares a full circle: a count of 5 puts four projectiles at 0, 90, 180 and 270
        // degrees plus the offset. Volley comes here only for counts above 1, so the divisor is
        // never zero.
        const float ring = 360.0f / (spreadBulletCount - 1.0f) * static_cast<float>(k - 2) + spreadAngleOffset;
        // The tilt away from the centre has to come first; turning the untilted direction about a
        // parallel axis would leave it where it was.
        SpawnBullet(engine::AngleAxis(ring, axis) * (engine::AngleAxis(spreadAngle, right) * forward));
    }
}

void EnemyBehaviourShooter::SpawnBullet(const Vector3& direction) {
    if (shootingDirections.empty()) {
        SingleSpawnBullet(direction);
        return;
    }
    // Every direction of a spread is repeated for each angle in the list: a spread of 5 with
    // angles -30, 0 and 30 fires 15 projectiles.
    for (const float a : shootingDirections)
        SingleSpawnBullet(engine::AngleAxis(a, kWorldUp) * direction);
}

float EnemyBehaviourShooter::DrawSpeed() {
    return useRandomBulletSpeed ? Random::Range(minRandomBulletSpeed, maxRandomBulletSpeed) : bulletSpeed;
}

void EnemyBehaviourShooter::SingleSpawnBullet(const Vector3& dir) {
    Bullet* bullet = nullptr;
    for (size_t i = 0; i < _pool.bullets.size(); ++i) {
        Bullet* b = _pool.bullets[i].Get();
        // Being inactive is the only sign that a projectile is free; entries whose object is gone
        // are passed over.
        if (!b || b->GetGameObject().IsActiveSelf()) continue;
        // A projectile of this same shot may already be inactive again, and it must not be taken
        // twice.
        if (std::find_if(_bulletsOnSpread.begin(), _bulletsOnSpread.end(),
                         [b](const Ref<Bullet>& fired) { return fired.Get() == b; }) != _bulletsOnSpread.end())
            continue;
        bullet = b;
        // Its last life's return is still pending: cancelled, or it would pull this new flight back.
        StopRoutine(_pool.returns[i]);
        break;
    }
    Transform& muzzle = Muzzle();
    if (!bullet) {
        PrintBehaviourLog("Should instantiate bullet");
        bullet = MakeBullet();
        if (!bullet) return;
        // OnEnable ran before this projectile existed, so without this line its destruction would
        // never start a return.
        _subs.Add(bullet->EventBulletDestroyed, this, &EnemyBehaviourShooter::ReturnBulletToPool);
    } else {
        // The last flight may have left the projectile under the muzzle or with no parent at all,
        // so it goes back under the holder first.
        bullet->GetTransform().SetRotation(engine::QuaternionIdentity);
        bullet->GetTransform().SetParent(_pool.holder.Get(), true);
    }
    const float speed = DrawSpeed();
    const float attack = _enemy ? _enemy->EnemyAttackMultiplier() : 1.0f;
    const float speedMultiplier = _enemy ? _enemy->EnemySpeedMultiplier() : 1.0f;
    const Vector3 from = muzzle.GetPosition();
    CallRemoteBulletSetActive(bullet, true, attack, speedMultiplier, from, muzzle.GetForward());
    Transform& t = bullet->GetTransform();
    t.SetPosition(from);

    if (bulletSpeedDelay > 0.0f) {
        // The delay can outlast the projectile, the shooter or the muzzle, so the action holds
        // references that it checks instead of plain pointers.
        const Ref<Bullet> shot(bullet);
        const Ref<EnemyBehaviourShooter> self(this);
        const Ref<Transform> muzzleRef = shootingFromTransform;
        const bool detach = removeFromParentAfterDelay, child = spawnAsChildOfTransform;
        auto release = [shot, self, muzzleRef, speed, dir, detach, child] {
            Bullet* b = shot.Get();
            // A projectile that was destroyed or switched off in the meantime, or whose shooter
            // has stopped, is not released.
            if (!b || !self || b->IsDestroyingBullet() || !b->GetGameObject().IsActiveSelf() || !self->IsRunning)
                return;
            b->bulletSpeed = speed;
            if (detach) b->GetTransform().SetParent(nullptr, true);
            // With a muzzle set, the projectile is aimed where the muzzle points at the moment of
            // release, not where it pointed when the shot was made.
            b->GetTransform().SetRotation(engine::LookRotation(muzzleRef ? muzzleRef->GetForward() : dir));
            if (child) b->ResetInitScale();
        };
        // The system manager keeps the timer apart from this shooter's routines. The fallback is
        // one of those routines, so disabling the shooter ends it.
        if (SystemManager* system = SystemManager::Instance())
            system->TimeExecution(bulletSpeedDelay, std::move(release));
        else
            StartRoutine([](float delay, auto action) -> Routine {
                // Delay and action come in as parameters because a coroutine keeps its own copies
                // of those; captures would be lost with the temporary lambda at the first wait.
                co_await Seconds(delay);
                action();
            }(bulletSpeedDelay, std::move(release)));
    }

    // The set-up aimed the projectile along the muzzle; the spread and random turn in dir take
    // effect only here.
    t.SetRotation(engine::LookRotation(dir));
    if (spawnAsChildOfTransform) {
        t.SetParent(shootingFromTransform.Get(), true);
        bullet->ResetInitScale();
        // A projectile carried by the muzzle points exactly as the muzzle does, whatever dir was.
        if (shootingFromTransform) t.SetLocalRotation(engine::QuaternionIdentity);
    }
    _bulletsOnSpread.emplace_back(bullet);
}

Routine EnemyBehaviourShooter::SpawnBurst() {
    // The count is a float here too: a burst of 2.5 fires three volleys.
    for (int i = 0; static_cast<float>(i) < bulletBurst; ++i) {
        Volley();
        float waited = 0.0f;
        while (true) {
            // The current frame's time counts at once. With frames of 0.02 and an interval of 0.05
            // the next volley comes two frames later, and an interval of 0 fires the whole burst
            // in one frame.
            waited += Time::deltaTime;
            if (waited >= burstInterval) break;
            co_await NextFrame();
        }
    }
    // The wait also follows the last volley, so the end is reported one interval after it.
    if (EventShootEnded.HasListeners()) EventShootEnded.Raise(&GetGameObject());
}

void EnemyBehaviourShooter::StopBurst() {
    // The end event is left to the callers, which differ in when they raise it.
    if (_burstRoutine.IsRunning()) StopRoutine(_burstRoutine);
    _burstRoutine = {};
}

Routine EnemyBehaviourShooter::ReturnRoutine(Ref<Bullet> bullet, float delay) {
    co_await Seconds(delay);
    // The projectile may be gone once the delay is over, which is why the routine holds a
    // reference and not a pointer.
    if (bullet) ReturnBulletToPoolImmediate(bullet.Get());
}

void EnemyBehaviourShooter::ReturnBulletToPool(Bullet* bullet) {
    const int index = _pool.IndexOf(bullet);
    if (index < 0) return;
    RoutineHandle& pending = _pool.returns[static_cast<size_t>(index)];
    // A repeated report restarts the delay instead of leaving two returns under way, of which only
    // the later could still be cancelled.
    StopRoutine(pending);
    pending = StartRoutine(ReturnRoutine(Ref<Bullet>(bullet), returnToPoolDelay));
}

void EnemyBehaviourShooter::ReturnBulletToPoolImmediate(Bullet* bullet) {
    CallRemoteBulletSetActive(bullet, false, 1.0f, 1.0f);
}

void EnemyBehaviourShooter::CallRemoteBulletSetActive(Bullet* bullet, bool active, float damageMultiplier,
                                                      float speedMultiplier, std::optional<Vector3> position,
                                                      std::optional<Vector3> direction) {
    // Reset passes on pool entries whose object may be gone, so null has to be accepted.
    if (!bullet) return;
    SetUpBullet(*bullet, GetTransform(), active, damageMultiplier, DrawSpeed(), speedMultiplier, position, direction);
}

bool EnemyBehaviourShooter::IsBulletInPool(const Bullet* bullet) const {
    const bool found = _pool.IndexOf(bullet) >= 0;
    Debug::Log(engine::LogLine() << Name << " contains " << (bullet ? bullet->GetGameObject().name : std::string())
                                 << "? " << (found ? "True" : "False"));
    return found;
}

void EnemyBehaviourShooter::HandleEventAnimationOnStateEnter(engine::Animator*, engine::AnimatorStateInfo info, int) {
    // The event is not tied to one animator, so the state name decides whether this shooter
    // reacts.
    if (!waitForAnimationStart || !info.IsName(attackAnimationStateName)) return;
    _animationStateStarted = true;
    _preparingShot = false;
    // The first interval is counted from the entry into the state, and each further entry starts
    // it anew.
    RearmClock();
}

void EnemyBehaviourShooter::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    // Here the clock is left to the animation handler, since ticks do nothing before the state is
    // entered.
    if (waitForAnimationStart) return;
    _preparingShot = false;
    RearmClock();
}

void EnemyBehaviourShooter::DisableBehaviour() {
    // This has to come before StopAllRoutines, after which a cut-off burst could no longer be told
    // from none and its listeners would miss the end.
    if (_burstRoutine.IsRunning()) {
        StopBurst();
        if (EventShootEnded.HasListeners()) EventShootEnded.Raise(&GetGameObject());
    }
    EnemyBehaviour::DisableBehaviour();
    _preparingShot = false;
    _animationStateStarted = false;
    StopAllRoutines();
    _burstRoutine = {};
}

void EnemyBehaviourShooter::ForceDisableBehaviour() {
    StopBurst();
    // Unlike a normal disable, this reports an end even when no burst was running, so listeners
    // must cope with one that had no shot before it.
    if (EventShootEnded.HasListeners()) EventShootEnded.Raise(&GetGameObject());
    _preparingShot = false;
    EnemyBehaviour::DisableBehaviour();
    StopAllRoutines();
}

void EnemyBehaviourShooter::Reset() {
    EnemyBehaviour::Reset();
    // Projectiles still in flight are switched off as well, not just the waiting ones.
    for (const Ref<Bullet>& bullet : _pool.bullets)
        CallRemoteBulletSetActive(bullet.Get(), false, 1.0f, 1.0f);
    _preparingShot = false;
    RearmClock();
}

// The arc shooter.

void EnemyBehaviourPathShooter::Describe(TypeBuilder<EnemyBehaviourPathShooter>& t) {
    t.Field("enemyBulletName", &EnemyBehaviourPathShooter::enemyBulletName)
        .Field("bulletPoolSize", &EnemyBehaviourPathShooter::bulletPoolSize)
        .Field("bulletAnimationTime", &EnemyBehaviourPathShooter::bulletAnimationTime)
        .Field("returnToPoolDelay", &EnemyBehaviourPathShooter::returnToPoolDelay)
        .Field("shootingFromTransform", &EnemyBehaviourPathShooter::shootingFromTransform)
        .Field("animDestinationTransform", &EnemyBehaviourPathShooter::animDestinationTransform)
        .Field("animHeight", &EnemyBehaviourPathShooter::animHeight)
        .Field("followNearestPlayerHeight", &EnemyBehaviourPathShooter::followNearestPlayerHeight)
        .Field("minAnimHeight", &EnemyBehaviourPathShooter::minAnimHeight)
        .Field("offsetHeight", &EnemyBehaviourPathShooter::offsetHeight);
}

PathBullet* EnemyBehaviourPathShooter::MakeBullet() {
    PathBullet* bullet = MakePooledBullet(_pool, enemyBulletName, GetGameObject().name);
    if (bullet) CallRemoteBulletSetActive(bullet, false, 1.0f, 1.0f);
    return bullet;
}

void EnemyBehaviourPathShooter::Awake() {
    EnemyBehaviour::Awake();
    // As in the straight shooter, the holder must come before the projectiles that are placed
    // under it.
    _pool.holder = &MakeHolder(_BULLET_POOL_NAME)->GetTransform();
    for (int i = 0; i < bulletPoolSize; ++i)
        if (PathBullet* bullet = MakeBullet()) bullet->GetGameObject().SetActive(false);
}

void EnemyBehaviourPathShooter::OnEnable() {
    for (const Ref<PathBullet>& bullet : _pool.bullets)
        if (bullet) _subs.Add(bullet->EventBulletDestroyed, this, &EnemyBehaviourPathShooter::ReturnBulletToPool);
}

void EnemyBehaviourPathShooter::OnDisable() { _subs.Clear(); }

void EnemyBehaviourPathShooter::OnDestroy() {
    for (const Ref<PathBullet>& bullet : _pool.bullets)
        if (bullet) engine::Destroy(&bullet->GetGameObject());
}

void EnemyBehaviourPathShooter::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    // The node stops itself within this call, so it makes the base tick here instead of waiting
    // for one.
    EnemyBehaviour::BehaviourUpdate();
    if (EventShoot.HasListeners()) EventShoot.Raise(&GetGameObject());
    SpawnBullet();
    DisableBehaviour();
}

void EnemyBehaviourPathShooter::SpawnBullet() {
    // A call fires one projectile, so no list of those already used is needed.
    PathBullet* bullet = nullptr;
    for (size_t i = 0; i < _pool.bullets.size(); ++i) {
        PathBullet* b = _pool.bullets[i].Get();
        if (!b || b->GetGameObject().IsActiveSelf()) continue;
        bullet = b;
        StopRoutine(_pool.returns[i]); // see the straight shooter
        break;
    }
    if (!bullet) {
        PrintBehaviourLog("Should instantiate bullet");
        bullet = MakeBullet();
        if (!bullet) return;
        _subs.Add(bullet->EventBulletDestroyed, this, &EnemyBehaviourPathShooter::ReturnBulletToPool);
    }
    Transform& muzzle = Muzzle();
    const Vector3 from = muzzle.GetPosition();
    const Vector3 direction = muzzle.GetForward();
    // The player is looked up at the first shot that needs it and then kept; the search is
    // repeated only while the reference is empty.
    if (followNearestPlayerHeight && !_playerTransform)
        if (GameManager* gm = GameManager::Instance(); gm && gm->player) _playerTransform = &gm->player->GetTransform();
    bullet->animTime = bulletAnimationTime;
    // With an offset of 1 and a minimum of 3, a player at height 1.5 gives 3 and one at height 4
    // gives 5. Without a player the fixed height applies.
    bullet->animHeight = followNearestPlayerHeight && _playerTransform
                             ? std::max(_playerTransform->GetPosition().y + offsetHeight, minAnimHeight)
                             : animHeight;
    const float attack = _enemy ? _enemy->EnemyAttackMultiplier() : 1.0f;
    const float speedMultiplier = _enemy ? _enemy->EnemySpeedMultiplier() : 1.0f;
    CallRemoteBulletSetActive(bullet, true, attack, speedMultiplier, from, direction);
    // Without a destination the path ends where it starts, at the muzzle.
    const Vector3 to = animDestinationTransform ? animDestinationTransform->GetPosition() : from;
    bullet->SetPath(from, to);
    bullet->GetTransform().SetPosition(from);
}

Routine EnemyBehaviourPathShooter::ReturnRoutine(Ref<Bullet> bullet, float delay) {
    co_await Seconds(delay);
    if (bullet) ReturnBulletToPoolImmediate(bullet.Get());
}

void EnemyBehaviourPathShooter::ReturnBulletToPool(Bullet* bullet) {
    const int index = _pool.IndexOf(bullet);
    // Only projectiles of this pool have a return slot, so a report about another one is ignored.
    if (index < 0) return;
    RoutineHandle& pending = _pool.returns[static_cast<size_t>(index)];
    StopRoutine(pending);
    pending = StartRoutine(ReturnRoutine(Ref<Bullet>(bullet), returnToPoolDelay));
}

void EnemyBehaviourPathShooter::ReturnBulletToPoolImmediate(Bullet* bullet) {
    // Multipliers of 1 leave damage and speed unchanged; switching off is what offers the
    // projectile to the next shot.
    CallRemoteBulletSetActive(bullet, false, 1.0f, 1.0f);
}

void EnemyBehaviourPathShooter::CallRemoteBulletSetActive(Bullet* bullet, bool active, float damageMultiplier,
                                                          float speedMultiplier, std::optional<Vector3> position,
                                                          std::optional<Vector3> direction) {
    if (!bullet) return;
    SetUpBullet(*bullet, GetTransform(), active, damageMultiplier, bullet->bulletSpeed, speedMultiplier, position,
                direction);
}
