/*
 * Takes a pooled dynamite from the hand through the throw to an explosion or a quiet end. Setup
 * runs on activation, sets speed 0 and queues the attachment to the hand; the throw event detaches
 * it and gives it speed. DestroyBullet is redirected to Explode, while EndWithoutExplosion calls
 * the base version, which deactivates the object. An exploding dynamite stays active until its
 * animation ends and Disable runs. Speed 0 without _isExploding is read as still held.
 */
#include "game/enemies/DynamiteBullet.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/variants/MinerAnimationEvents.h"
#include "game/framework/SystemManager.h"
#include "game/player/Player.h"

namespace {
// The miner ghost by its registered kind, so that the dynamite needs nothing else of it.
Enemy* FirstMiner() {
    // The type is looked up on the first call only, and the answer is kept even when it is null.
    static const engine::TypeInfo* minerType = engine::TypeRegistry::Find("MinerEnemy");
    if (!minerType) return nullptr;
    for (Enemy* enemy : engine::FindObjectsOfType<Enemy>())
        if (enemy->IsA(*minerType)) return enemy;
    return nullptr;
}
} // namespace

void DynamiteBullet::Describe(TypeBuilder<DynamiteBullet>& t) {
    t.Field("explosionContainer", &DynamiteBullet::explosionContainer)
        .Field("explosionRadius", &DynamiteBullet::explosionRadius)
        .Field("damageMultiplierOnSelf", &DynamiteBullet::damageMultiplierOnSelf)
        .Field("enemyDamageDistance", &DynamiteBullet::enemyDamageDistance)
        .Field("playerDamageDistance", &DynamiteBullet::playerDamageDistance)
        .Field("holeTriggerName", &DynamiteBullet::holeTriggerName)
        .Field("minerHideTriggerName", &DynamiteBullet::minerHideTriggerName)
        .Field("rotateOnEnable", &DynamiteBullet::rotateOnEnable)
        .Field("dontChangeParentOnSetup", &DynamiteBullet::dontChangeParentOnSetup)
        .Field("disableWhenMinerChangesState", &DynamiteBullet::disableWhenMinerChangesState)
        .Field("jointRotationOffset", &DynamiteBullet::jointRotationOffset)
        .Field("framesDelayUntilDisappearByEvent", &DynamiteBullet::framesDelayUntilDisappearByEvent);
    // Explode invokes DisableColliders by this name, so the string here and the one there must
    // stay the same.
    t.Method("DisableColliders", &DynamiteBullet::DisableColliders)
        .Method("Explode", &DynamiteBullet::Explode)
        .Method("Disable", &DynamiteBullet::Disable);
}

Enemy* DynamiteBullet::Miner() const { return _minerEnemy.Get(); }

void DynamiteBullet::Miner(Enemy* miner) { _minerEnemy = miner; }

void DynamiteBullet::Awake() {
    PathBullet::Awake();
    for (engine::Animator* animator : GetGameObject().GetComponentsInChildren<engine::Animator>(true)) {
        _animator = animator;
        break;
    }
    // Setup switches exactly these colliders on and DisableColliders switches them off; one added
    // after Awake is not covered.
    for (engine::Collider* c : GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        _collidersList.emplace_back(c);
}

void DynamiteBullet::OnEnable() {
    PathBullet::OnEnable();
    Setup();
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, this, &DynamiteBullet::HandleEventOnStateEnded);
    if (disableWhenMinerChangesState) {
        _subs.Add(Enemy::EventEnemyDodged, this, &DynamiteBullet::DisableIfStopped);
        _subs.Add(Enemy::EventEnemyStunned, this, &DynamiteBullet::DisableIfStopped);
        _subs.Add(Enemy::EventEnemyGrabbed, this, &DynamiteBullet::DisableIfStopped);
        _subs.Add(Enemy::EventEnemyDamagedByOwnBullet, this, &DynamiteBullet::DisableIfStoppedOwnBullet);
        _subs.Add(Enemy::EventCustomTriggerFired, this, &DynamiteBullet::DisableIfStoppedCustomTrigger);
    }
    // Every held dynamite hears the throw, whether or not it also listens for the miner being stopped: one that
    // did not would stay in the hand until it blew up there.
    _subs.Add(MinerAnimationEvents::EventDynamiteThrown, this, &DynamiteBullet::BulletAnimationEventCallback);
    // The attachment queued by Setup tests this flag a frame later, so clearing it after Setup is
    // still in time.
    _interrupted = false;
}

void DynamiteBullet::OnDisable() {
    PathBullet::OnDisable();
    _subs.Clear();
    GetTransform().SetRotation(engine::QuaternionIdentity);
    // Stops an attachment still waiting in the queue from moving a dynamite that has already gone
    // back to the pool.
    _interrupted = true;
}

void DynamiteBullet::Setup() {
    bulletSpeed = 0.0f; // waits in the hand
    _wasThrown = _isExploding = false;
    SetExplosionRadius(explosionRadius);
    if (GameObject* explosion = explosionContainer.Get()) explosion->SetActive(false);
    for (const Ref<engine::Collider>& c : _collidersList)
        if (c) c->SetEnabled(true);
    if (!_minerEnemy) _minerEnemy = FirstMiner();
    if (!_player) _player = engine::FindObjectOfType<Player>();
    _lerpValue = 0.0f;
    if (engine::Animator* animator = _animator.Get()) {
        // Explode leaves this raised, so a reused dynamite would otherwise begin with its
        // explosion.
        animator->SetBool("Explode", false);
        animator->Rebind();
        animator->SetBool("Rotate", rotateOnEnable);
    }
    SystemManager* system = SystemManager::Instance();
    if (!system) return;
    // The queued call can outlive the dynamite, so it holds a Ref and checks it instead of
    // capturing this.
    const Ref<DynamiteBullet> self(this);
    system->NextFramesExecution(1, [self] {
        DynamiteBullet* d = self.Get();
        if (!d || d->_interrupted || d->_followJointRotation || d->_followPath) return;
        Transform& t = d->GetTransform();
        d->_originalParent = t.GetParent();
        // The joint is the grandparent: a dynamite under P, itself under J, remembers P as its
        // original parent and takes J as the joint.
        Transform* joint = t.GetParent() ? t.GetParent()->GetParent() : nullptr;
        d->_jointTransform = joint;
        t.SetParent(joint, true);
        d->_followJointRotation = true;
        // Angles are added per axis: a joint at (0, 90, 0) with offset (0, 0, 45) gives (0, 90,
        // 45). Going back to the original parent comes after this, so the alignment is made either
        // way.
        if (joint) t.SetRotation(engine::Euler(joint->GetEulerAngles() + d->jointRotationOffset));
        if (d->dontChangeParentOnSetup) t.SetParent(d->_originalParent.Get(), true);
    });
}

// Changes only the size of the explosion object; who gets hurt depends on enemyDamageDistance and
// playerDamageDistance.
void DynamiteBullet::SetExplosionRadius(float radius) {
    explosionRadius = radius;
    if (GameObject* explosion = explosionContainer.Get()) explosion->GetTransform().SetLocalScale(Vector3(radius));
}

void DynamiteBullet::DestroyBullet() {
    Debug::Log("obj: " + GetGameObject().name + " DestroyBullet()");
    Explode();
}

void DynamiteBullet::Explode() {
    // One explosion per flight: a beam hit or a touch during it would hurt the miner and the player again.
    if (_isExploding) return;
    Invoke("DisableColliders", 0.1f);
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("Explode", true);
    // Set before any damage is dealt: hurting the miner can fire events this dynamite listens to,
    // and their handlers do nothing once it is exploding.
    _isExploding = true;
    const Vector3 here = GetTransform().GetPosition();
    if (Enemy* miner = _minerEnemy.Get();
        miner && glm::distance(miner->GetTransform().GetPosition(), here) <= enemyDamageDistance) {
        // The cast drops the fraction: damage 3 with a factor of 1.5 gives 4.
        const int n = static_cast<int>(damageMultiplierOnSelf * static_cast<float>(damage));
        Debug::Log("Miner got hit by Dynamite Explosion! Damage taken: " + std::to_string(n));
        miner->DamageByOwnBullet(n);
    }
    if (Player* player = _player.Get()) {
        Vector3 a = player->GetTransform().GetPosition(), b = here;
        // With heights removed, a player 0.6 m away on the floor and 2 m lower counts as 0.6 m
        // away.
        a.y = b.y = 0.0f;
        if (glm::distance(a, b) <= playerDamageDistance) {
            Debug::Log("Player got hit by Dynamite Explosion! Damage taken: " + std::to_string(damage));
            // Checked and raised before the damage, so a blow that kills the player still counts
            // as hitting a living one.
            if (!player->IsDead() && EventBulletExplodedOnPlayer.HasListeners())
                EventBulletExplodedOnPlayer.Raise(this);
            player->Damage(damage, false);
        }
    }
    bulletSpeed = 0.0f;
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
    // It may blow up while held; detached, the explosion stays in place instead of moving with the
    // hand.
    GetTransform().SetParent(nullptr, true);
}

void DynamiteBullet::DisableColliders() {
    for (const Ref<engine::Collider>& c : _collidersList)
        if (c) c->SetEnabled(false);
}

void DynamiteBullet::Disable() {
    GetTransform().SetParent(nullptr, true);
    // Must follow the detachment: local scale depends on the parent, and OnDisable restores the
    // value recorded here.
    ResetInitScale();
    EndWithoutExplosion();
}

void DynamiteBullet::Update() {
    if (_destroyingBullet || _isExploding) return;
    const float dt = Time::deltaTime;
    FlightStep(dt);
    _bulletInitLifetime += dt;
    // The clock runs from activation, in the hand too.
    if ((!_followPath && _bulletInitLifetime - _bulletCurrentLifetime >= bulletLifetime) || _lerpValue > 1.0f)
        DestroyBullet();
}

void DynamiteBullet::OnTriggerEnter(engine::Collider& other) {
    GameObject& touched = other.GetGameObject();
    Debug::Log("DynamiteBullet touched '" + touched.name + "' (tag '" + touched.tag + "'): " + GetGameObject().name);
    if (!touched.CompareTag(tagToHit)) return;
    if (destroyOnHit) {
        if (destroyInFrontOfTagObject) {
            const Transform& t = touched.GetTransform();
            // Moved before exploding because Explode measures its damage distances from the
            // current position. A target at z = 4 facing +z with an offset of 0.5 puts the blast
            // at z = 4.5.
            GetTransform().SetPosition(t.GetPosition() + t.GetForward() * destroyForwardOffset);
        }
        Explode();
    }
    // Also reached when destroyOnHit is off, so this collider reports no further touch during the
    // flight.
    if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
}

void DynamiteBullet::HandleEventOnStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    // The event is shared by other animators, so both the animator and the state name must match
    // before the explosion is closed.
    if (animator && animator == _animator.Get() && info.IsName("DynamiteExplosion")) Disable();
}

void DynamiteBullet::VanishLater() {
    SystemManager* system = SystemManager::Instance();
    const Ref<DynamiteBullet> self(this);
    const auto vanish = [self] {
        // Checked again after the wait, since the dynamite may have been destroyed or deactivated
        // in the meantime.
        if (DynamiteBullet* d = self.Get(); d && d->GetGameObject().IsActiveSelf()) d->EndWithoutExplosion();
    };
    if (system)
        system->NextFramesExecution(framesDelayUntilDisappearByEvent, vanish);
    else
        vanish();
}

void DynamiteBullet::DisableIfStopped(Enemy* enemy) {
    // A speed other than 0 means it has left the hand, and stopping the miner no longer matters.
    // The exact comparison works because Setup assigns a plain 0.
    if (!enemy || enemy != _minerEnemy.Get() || _isExploding || bulletSpeed != 0.0f) return;
    VanishLater();
}

void DynamiteBullet::DisableIfStoppedOwnBullet(Enemy* enemy, int, int) {
    // The miner may be hurt by another dynamite, and then the held one vanishes; a hit from this
    // one's own blast is ignored.
    if (!_isExploding) DisableIfStopped(enemy);
}

void DynamiteBullet::DisableIfStoppedCustomTrigger(std::string trigger) {
    if (_isExploding) return;
    // The event carries a name and no enemy, so the name alone decides. An unset field is skipped
    // and matches nothing.
    if ((!holeTriggerName.empty() && trigger == holeTriggerName) ||
        (!minerHideTriggerName.empty() && trigger == minerHideTriggerName))
        VanishLater();
}

void DynamiteBullet::BulletAnimationEventCallback(EnemyBehaviourShooter* shooter) {
    // Every active dynamite hears every throw; the pool check limits it to the shooter's own, and
    // _wasThrown keeps one in flight from being launched again.
    if (_followPath || _wasThrown || !shooter || !shooter->IsBulletInPool(this)) return;
    bulletSpeed = shooter->useRandomBulletSpeed
                      ? Random::Range(shooter->minRandomBulletSpeed, shooter->maxRandomBulletSpeed)
                      : shooter->bulletSpeed;
    Transform& t = GetTransform();
    t.SetParent(nullptr, true);
    // Swaps the pose of the hand for the forward direction of the remembered parent, so the
    // animation does not decide where the throw points. Without that parent the current rotation
    // stays.
    if (const Transform* parent = _originalParent.Get()) t.SetRotation(engine::LookRotation(parent->GetForward()));
    ResetInitScale();
    _wasThrown = true;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("Rotate", true);
    // The attachment queued by Setup is skipped while this is set, so clearing it lets the next
    // use attach to the hand again.
    _followJointRotation = false;
}

void DynamiteBullet::DisableIfPlayerHit(int, bool) {
    if (!_isExploding && bulletSpeed == 0.0f) EndWithoutExplosion();
}
