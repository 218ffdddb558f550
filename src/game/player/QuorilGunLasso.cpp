// The beam weapon's lasso: holding a staggered enemy at a fixed height after the lasso point, and the hand-off to
// the capture trap.
#include "device/android/Android.h"
#include "game/enemies/Enemy.h"
#include "game/player/QuorilGun.h"
#include "game/player/utilities/SmoothFollow.h"

using NauroAR::Utilities::ARSmoothFollow;

void QuorilGun::SetCurrentLassoedEnemy(Enemy* enemy) {
    if (enemy)
        enemy->SetGrabbed(true);
    else if (_currentLassoedEnemy)
        _currentLassoedEnemy->SetGrabbed(false);
    _currentLassoedEnemy = enemy;
}

namespace {
void CollectLassos(Transform& t, std::vector<Ref<GameObject>>& out) {
    GameObject& go = t.GetGameObject();
    if (go.tag.find(QuorilGun::_QUORILBEAM_LASSO_TAG) != std::string::npos) out.emplace_back(&go);
    for (Transform* child : t.Children())
        CollectLassos(*child, out);
}
} // namespace

Routine QuorilGun::QuorilGunLassoRoutine() {
    Debug::Log("QuorilGunLassoRoutine() Started!");
    Enemy* lassoed = dynamic_cast<Enemy*>(CurrentAimDamageable());
    SetCurrentLassoedEnemy(lassoed);
    device::Android::Vibrate();
    if (lassoed && _quorilBeamLassos.empty()) {
        CollectLassos(lassoed->GetTransform(), _quorilBeamLassos);
        if (_quorilBeamLassos.empty())
            Debug::LogError("Couldn't find Lassos in this Enemy!: " + lassoed->GetName() +
                            ". Make sure the Enemy has the QuorilBeam_Lasso objs with the 'QuorilBeam_Lasso' tag!");
    }
    for (const auto& lasso : _quorilBeamLassos)
        if (lasso) lasso->SetActive(true);
    EventEnemyLassoed.Raise(true);
    CancelInvoke("PlayAudio_BeamLoop");
    PlayAudio_LassoBeamLoop();
    float height = 0.0f;
    if (quorilBeamEnemyLassoedRef) quorilBeamEnemyLassoedRef->SetLocalPosition(_quorilBeamEnemyLassoedRefInitLocalPos);
    if (lassoed) {
        height = lassoed->GetTransform().GetPosition().y;
        auto* follow = lassoed->GetGameObject().AddComponent<ARSmoothFollow>();
        follow->target = quorilBeamEnemyLassoedRef;
        follow->smoothPosition = true;
    }
    while (true) {
        if (!_currentLassoedEnemy || !_currentLassoedEnemy->IsStaggered() || !CanShoot()) {
            Debug::Log("QuorilGunLassoRoutine() Stopped! Enemy NOT Staggered anymore!");
            // A ghost that is gone is not being trapped any more: the heat runs again.
            if (!_currentLassoedEnemy) _ghostBeingTrapped = false;
            ReleaseEnemyLasso();
            _quorilGunLassoRoutine = {};
            co_return;
        }
        if (quorilBeamEnemyLassoedRef) {
            const Vector3 p = quorilBeamEnemyLassoedRef->GetPosition();
            quorilBeamEnemyLassoedRef->SetPosition(Vector3(p.x, height, p.z));
        }
        co_await NextFrame();
    }
}

void QuorilGun::ReleaseEnemyLasso() {
    for (const auto& lasso : _quorilBeamLassos)
        if (lasso) lasso->SetActive(false);
    if (_currentLassoedEnemy)
        if (auto* follow = _currentLassoedEnemy->GetComponent<ARSmoothFollow>()) engine::Destroy(follow);
    SetCurrentLassoedEnemy(nullptr);
    EventEnemyLassoed.Raise(false);
}

void QuorilGun::HandleEventGhostBeingTrapped(Enemy*) { _ghostBeingTrapped = true; }

void QuorilGun::HandleEventGhostTrapped(Enemy* enemy) {
    SetCurrentLassoedEnemy(nullptr);
    _ghostBeingTrapped = false;
    _ghostTrappedComplete = true;
    if (_quorilGunLassoRoutine.IsRunning()) StopRoutine(_quorilGunLassoRoutine);
    _quorilGunLassoRoutine = {};
    // The hold is over: the player may be hurt again in later battles, the captured ghost keeps no follower for
    // its next spawn from the pool, and its lasso objects go dark. The trap stays out, because it is capturing.
    for (const auto& lasso : _quorilBeamLassos)
        if (lasso) lasso->SetActive(false);
    if (enemy)
        if (auto* follow = enemy->GetComponent<ARSmoothFollow>()) engine::Destroy(follow);
    EventEnemyLassoed.Raise(false);
}
