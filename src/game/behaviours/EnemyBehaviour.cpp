/*
 * Holds a node's running state, its switch-off clock and its link to the enemy that ticks it.
 * Enabling and resetting restart the clock, and the tick compares it with game time. A write that
 * really changes the flag passes through RunningFlag to the attached enemy, under the node's
 * index.
 */
#include "game/behaviours/EnemyBehaviour.h"

#include "game/enemies/Enemy.h"

void EnemyBehaviour::Describe(TypeBuilder<EnemyBehaviour>& t) {
    t.Field("Name", &EnemyBehaviour::Name)
        .Field("IsRunning", &EnemyBehaviour::IsRunning)
        .Field("AutoDisableTime", &EnemyBehaviour::AutoDisableTime)
        .Field("ShowLogs", &EnemyBehaviour::ShowLogs);
    t.Method("EnableBehaviour", &EnemyBehaviour::EnableBehaviour)
        .Method("DisableBehaviour", &EnemyBehaviour::DisableBehaviour)
        .Method("ForceDisableBehaviour", &EnemyBehaviour::ForceDisableBehaviour)
        .Method("Reset", &EnemyBehaviour::Reset);
}

void EnemyBehaviour::Awake() {
    _initIsRunning = IsRunning;
    _enemy = GetComponent<Enemy>();
    _currentAutoDisableTime = Time::time;
}

void EnemyBehaviour::BehaviourUpdate() {
    // With a time of 3 and enabling at 10, the first tick at 13 or later switches the node off; 0
    // does so on the next tick.
    if (IsRunning && AutoDisableTime >= 0.0f && Time::time - _currentAutoDisableTime >= AutoDisableTime)
        DisableBehaviour();
}

void EnemyBehaviour::Reset() {
    IsRunning = _initIsRunning;
    _currentAutoDisableTime = Time::time;
}

void EnemyBehaviour::EnableBehaviour() {
    IsRunning = true;
    _currentAutoDisableTime = Time::time;
    // The hook writes nothing; the message is built in reused storage so enabling a node allocates nothing.
    static thread_local std::string message;
    message.assign("Enabled: ").append(Name);
    PrintBehaviourLog(message);
}

void EnemyBehaviour::DisableBehaviour() { IsRunning = false; }

void EnemyBehaviour::ForceDisableBehaviour() {
    // The flag is cleared here first because an override of DisableBehaviour may leave it set, as
    // the collision-avoiding node's does.
    IsRunning = false;
    DisableBehaviour();
}

void RunningFlag::Changed() { _node.RunningChanged(); }

void EnemyBehaviour::RunningChanged() {
    // Before AttachToTick there is no enemy to tell, and the change stays in the flag alone.
    if (Enemy* enemy = _tickEnemy.Get()) enemy->NodeRunningChanged(_tickIndex, IsRunning);
}

bool EnemyBehaviour::AttachToTick(Enemy& enemy, int index) {
    const Enemy* current = _tickEnemy.Get();
    // The same enemy may attach again, which only updates the index.
    if (current && current != &enemy) return false;
    _tickEnemy = &enemy;
    _tickIndex = index;
    return true;
}

void EnemyBehaviour::SetCustomData(const Vector3&) {}

void EnemyBehaviour::PrintBehaviourLog(const std::string&, bool, bool) {}

void EnemyBehaviour::LogGraphError(const std::string& message) const {
    Debug::LogError("ERROR: Enemy '" + GetGameObject().name + "', behaviour '" + Name + "' (" + GetType().name +
                    "): " + message);
}
