/*
 * Two nodes that write to the enemy. The set-stats node looks a name up in a fixed table and
 * writes one field, then disables itself. The resetter holds a list of property sets: SetCanReset
 * applies the first, and each later run applies the set at the counter and moves the counter on.
 * Every set goes through ApplySet, which writes the properties and then soft-resets the enemy.
 */
#include "game/behaviours/EnemyBehaviourResetter.h"

#include <algorithm>
#include <array>
#include <functional>

#include "game/enemies/Enemy.h"

namespace {

// The fields the set-stats node may write, each with the value of the record that fits its type.
struct StatField {
    const char* name;
    // Takes the whole record; the setter itself knows which of its values to read.
    std::function<void(Enemy&, const EnemyBehaviourSetStats::StatData&)> set;
};

// The field's type is deduced from the member pointer and chooses the value at compile time:
// &Enemy::isUnkillable is a bool, so its setter reads bValue and ignores the rest. Any type other
// than bool, int or float takes strValue.
template <class V>
StatField Stat(const char* name, V Enemy::*field) {
    return {name, [field](Enemy& e, const EnemyBehaviourSetStats::StatData& d) {
                if constexpr (std::is_same_v<V, bool>)
                    e.*field = d.bValue;
                else if constexpr (std::is_same_v<V, int>)
                    e.*field = d.iValue;
                else if constexpr (std::is_same_v<V, float>)
                    e.*field = d.fValue;
                else
                    e.*field = d.strValue;
            }};
}

const std::array<StatField, 9>& StatTable() {
    // Built on the first call and shared by all nodes. A stat can be set only if it has a row
    // here.
    static const std::array<StatField, 9> table = {
        Stat("isUnkillable", &Enemy::isUnkillable),
        Stat("damageOnTouchPlayer", &Enemy::damageOnTouchPlayer),
        Stat("maxStunTime", &Enemy::maxStunTime),
        Stat("stunReleaseInvulTime", &Enemy::stunReleaseInvulTime),
        Stat("dodgeChance", &Enemy::dodgeChance),
        Stat("defenseModifier", &Enemy::defenseModifier),
        Stat("preventDefaultStun", &Enemy::preventDefaultStun),
        Stat("isShootable", &Enemy::isShootable),
        Stat("attackWarningDelay", &Enemy::attackWarningDelay),
    };
    return table;
}

} // namespace

// ---- set stats ----

void EnemyBehaviourSetStats::StatData::Describe(TypeBuilder<StatData>& t) {
    t.Field("varName", &StatData::varName)
        .Field("strValue", &StatData::strValue)
        .Field("fValue", &StatData::fValue)
        .Field("bValue", &StatData::bValue)
        .Field("iValue", &StatData::iValue);
}

EnemyBehaviourSetStats::EnemyBehaviourSetStats() {
    // The names come from the same table that EnableBehaviour searches, so the list and the
    // settable stats cannot drift apart.
    for (const StatField& f : StatTable())
        StatNames.emplace_back(f.name);
}

void EnemyBehaviourSetStats::Describe(TypeBuilder<EnemyBehaviourSetStats>& t) {
    t.Field("statData", &EnemyBehaviourSetStats::statData);
}

void EnemyBehaviourSetStats::EnableBehaviour() {
    const auto& table = StatTable();
    // The match is exact, letter case included.
    const auto it =
        std::find_if(table.begin(), table.end(), [this](const StatField& f) { return statData.varName == f.name; });
    if (it == table.end())
        LogGraphError("'" + statData.varName + "' is not one of the stats this node can set; nothing is set.");
    else if (Enemy* enemy = _enemy.Get())
        it->set(*enemy, statData);
    // Reached on every path, so an unknown name or an absent enemy ends the node too.
    DisableBehaviour();
}

// ---- resetter ----

EnemyBehaviourResetter::Properties::Properties(int initHealth, int scoreOnShoot, int scoreOnKill, bool isUnkillable,
                                               float attackMultiplier, float speedMultiplier, float defenseModifier)
    : initHealth(initHealth), scoreOnShoot(scoreOnShoot), scoreOnKill(scoreOnKill), defenseModifier(defenseModifier),
      isUnkillable(isUnkillable), attackMultiplier(attackMultiplier), speedMultiplier(speedMultiplier) {}

void EnemyBehaviourResetter::Properties::Describe(TypeBuilder<Properties>& t) {
    t.Field("initHealth", &Properties::initHealth)
        .Field("scoreOnShoot", &Properties::scoreOnShoot)
        .Field("scoreOnKill", &Properties::scoreOnKill)
        .Field("defenseModifier", &Properties::defenseModifier)
        .Field("isUnkillable", &Properties::isUnkillable)
        .Field("attackMultiplier", &Properties::attackMultiplier)
        .Field("speedMultiplier", &Properties::speedMultiplier);
}

void EnemyBehaviourResetter::Describe(TypeBuilder<EnemyBehaviourResetter>& t) {
    t.Field("resetPropertiesList", &EnemyBehaviourResetter::resetPropertiesList);
    t.Method("SetCanReset", &EnemyBehaviourResetter::SetCanReset);
}

void EnemyBehaviourResetter::Awake() {
    EnemyBehaviour::Awake();
    if (resetPropertiesList.size() < 2)
        LogGraphError("resetPropertiesList holds " + std::to_string(resetPropertiesList.size()) +
                      " set(s) but needs a base set and at least one phase; " +
                      (resetPropertiesList.empty() ? "a reset only restores the health." : "its one set is reused."));
}

void EnemyBehaviourResetter::BehaviourUpdate() {
    // IsRunning serves as a request for one reset and is cleared below, so each enabling applies
    // one set.
    if (!IsRunning) return;
    ApplySet(_counter);
    const int last = std::max(0, static_cast<int>(resetPropertiesList.size()) - 1);
    // The counter stops at the last set. With three sets and a counter of 1, successive runs apply
    // sets 1, 2, 2 and so on. The lower bound of 0 for last keeps the clamp's range valid for an
    // empty list.
    _counter = std::clamp(_counter + 1, 0, last);
    IsRunning = false;
}

// Writes one property set and soft-resets the enemy; without an enemy it does nothing. With an
// empty list the properties stay as they are, but the soft reset and the event still happen.
void EnemyBehaviourResetter::ApplySet(int index) {
    Enemy* enemy = _enemy.Get();
    if (!enemy) return;
    // A list shorter than the counter (a content error reported at creation) reuses its last set.
    if (!resetPropertiesList.empty()) {
        const Properties& p = resetPropertiesList[static_cast<size_t>(
            std::clamp(index, 0, static_cast<int>(resetPropertiesList.size()) - 1))];
        // The properties are written before SoftReset, so the reset already finds the new
        // initHealth in place.
        enemy->initHealth = p.initHealth;
        enemy->isUnkillable = p.isUnkillable;
        enemy->EnemyAttackMultiplier(p.attackMultiplier);
        enemy->EnemySpeedMultiplier(p.speedMultiplier);
        enemy->defenseModifier = p.defenseModifier;
    }
    Transform& t = enemy->GetTransform();
    // The facing is kept across the reset and put back last, after the listeners have run, so a
    // rotation set by either does not last.
    const Quaternion facing = t.GetRotation();
    enemy->SoftReset();
    if (EventEnemyResetWithParameters.HasListeners()) EventEnemyResetWithParameters.Raise();
    t.SetRotation(facing);
}

// Does nothing, not even the base reset, unless SetCanReset has opened the way. Each opening is
// used up by one reset.
void EnemyBehaviourResetter::Reset() {
    if (!_canResetSelf) return;
    EnemyBehaviour::Reset();
    // Set 0 was already applied by SetCanReset, so the next run continues with set 1.
    _counter = 1;
    _canResetSelf = false;
}

void EnemyBehaviourResetter::SetCanReset() {
    // Raised before ApplySet, so a Reset arriving during the soft reset would already be let
    // through.
    _canResetSelf = true;
    ApplySet(0);
}
