/*
 * Builds one weak point per collider record, splits the ghost's initial health among them, and
 * passes damage, colours and the shootable flag on to them. RPCSetupWeakpoints has to run first:
 * it fills the list the other methods walk and sets the flag without which Reset stops early. The
 * list keeps the order of the records, so one index links a record, its weak point and its colour.
 * A hit comes in through DamageWeakSpot, which hurts the ghost and then the weak point found at
 * that index.
 */
#include "game/behaviours/EnemyBehaviourWeakPoints.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/ar/ARInteractable.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWeakPoint.h"

void EnemyBehaviourWeakPoints::ColoredColliders::Describe(TypeBuilder<ColoredColliders>& t) {
    t.Field("color", &ColoredColliders::color)
        .Field("collider", &ColoredColliders::collider)
        .Field("useSideArrow", &ColoredColliders::useSideArrow);
}

void EnemyBehaviourWeakPoints::Describe(TypeBuilder<EnemyBehaviourWeakPoints>& t) {
    t.Field("damagePushForce", &EnemyBehaviourWeakPoints::damagePushForce)
        .Field("weakPointColliders", &EnemyBehaviourWeakPoints::weakPointColliders)
        .Field("showHealthBars", &EnemyBehaviourWeakPoints::showHealthBars)
        .Field("setupWeakspotsOnEnable", &EnemyBehaviourWeakPoints::setupWeakspotsOnEnable)
        .Field("startWeakspotsUnshootable", &EnemyBehaviourWeakPoints::startWeakspotsUnshootable);
    // Content-bound calls reach only registered methods, so a method dropped from this list can no
    // longer be called from a custom action.
    t.Method("SendRPCSetWeakPointsShootable", &EnemyBehaviourWeakPoints::SendRPCSetWeakPointsShootable)
        .Method("RandomChangeColors", &EnemyBehaviourWeakPoints::RandomChangeColors)
        .Method("RPCSetupWeakpoints", &EnemyBehaviourWeakPoints::RPCSetupWeakpoints)
        .Method("RPCWeakpointDamage", &EnemyBehaviourWeakPoints::RPCWeakpointDamage)
        .Method("RPCWeakpointReset", &EnemyBehaviourWeakPoints::RPCWeakpointReset)
        .Method("RPCSetWeakPointsShootable", &EnemyBehaviourWeakPoints::RPCSetWeakPointsShootable);
}

void EnemyBehaviourWeakPoints::Awake() {
    EnemyBehaviour::Awake();
    _assignedEnemy = _enemy;
}

void EnemyBehaviourWeakPoints::OnEnable() {
    if (!setupWeakspotsOnEnable) return;
    // Setup comes before Reset, which does nothing to the weak points until the setup has marked
    // the data as set.
    SetupWeakspots();
    Reset();
}

void EnemyBehaviourWeakPoints::OnDisable() {
    Reset();
    // With no colours in use and the index at 0, the next shuffle hands out the records' colours
    // in their own order again.
    _weakspotsCurrentColorUsed.clear();
    _weakspotsDistributeIndex = 0;
}

void EnemyBehaviourWeakPoints::SetupWeakspots() {
    RPCSetupWeakpoints(1);
    // Colours are written through the weak point list, so they can only be given once the list is
    // built.
    RandomChangeColors();
}

// Builds the list aside and swaps it in at the end. numPlayers affects only the log lines: it is
// how many leading entries are checked for being missing or inactive.
void EnemyBehaviourWeakPoints::RPCSetupWeakpoints(int numPlayers) {
    Enemy* enemy = _assignedEnemy.Get();
    // Integer division drops the remainder: 100 health over 3 records gives 33 each. Records
    // without a collider still count in the divisor, and the emptiness test prevents a division by
    // zero.
    const int share =
        enemy && !weakPointColliders.empty() ? enemy->InitHealth() / static_cast<int>(weakPointColliders.size()) : 0;
    std::vector<Ref<EnemyWeakPoint>> built;
    built.reserve(weakPointColliders.size());
    for (size_t i = 0; i < weakPointColliders.size(); ++i) {
        const ColoredColliders& record = weakPointColliders[i];
        engine::Collider* collider = record.collider.Get();
        if (!collider) {
            LogGraphError("weak point record " + std::to_string(i) + " names no collider; it is left out.");
            // The empty entry keeps later indices in step with weakPointColliders; every loop over
            // the list must therefore test for it.
            built.emplace_back();
            continue;
        }
        GameObject& go = collider->GetGameObject();
        EnemyWeakPoint* weakPoint = go.GetComponent<EnemyWeakPoint>();
        // A repeated setup finds the component already there and only sets it up again, so neither
        // component is added twice by this code.
        if (!weakPoint) {
            weakPoint = go.AddComponent<EnemyWeakPoint>();
            go.AddComponent<ARInteractable>();
        }
        weakPoint->Setup(this, share, damagePushForce, record.color, showHealthBars, record.useSideArrow,
                         startWeakspotsUnshootable);
        built.emplace_back(weakPoint);
    }
    Debug::Log("_assignedEnemy.Health: " + std::to_string(enemy ? enemy->Health() : 0));
    for (int index = 0; index < numPlayers; ++index) {
        const bool missing = index >= static_cast<int>(built.size()) || !built[static_cast<size_t>(index)];
        if (missing)
            PrintBehaviourLog("RPCSetupWeakpoints(): weakPointList[" + std::to_string(index) +
                              "] is null! numPlayers: " + std::to_string(numPlayers));
        else if (!built[static_cast<size_t>(index)]->Active())
            PrintBehaviourLog("RPCSetupWeakpoints(): weakPointList[" + std::to_string(index) +
                              "] is disabled! numPlayers: " + std::to_string(numPlayers));
    }
    _weakPoints = std::move(built);
    _dataIsSet = true;
}

void EnemyBehaviourWeakPoints::Reset() {
    EnemyBehaviour::Reset();
    if (!_dataIsSet) return;
    int active = 0;
    for (const Ref<EnemyWeakPoint>& w : _weakPoints)
        if (w && w->Active()) ++active;
    Enemy* enemy = _assignedEnemy.Get();
    // The total is rounded down to a multiple of the active count, so the parts add up exactly:
    // 100 initial health and 3 active points give 99, and a ghost at 60 then receives -39 damage.
    // With none active the total is 0.
    const int total = enemy && active > 0 ? active * (enemy->InitHealth() / active) : 0;
    if (!engine::net::Network::IsMasterClient()) return;
    // Through the normal damage path, as the game has it: a negative difference heals, and the ghost may be
    // stunned or die by it.
    if (enemy && total != enemy->Health()) enemy->DamageNoAnimation(enemy->Health() - total, -1);
    RPCWeakpointReset(total, active);
}

void EnemyBehaviourWeakPoints::RPCWeakpointReset(int totalHealth, int activeColliders) {
    Debug::Log("RPCWeakpointReset - totalHealth:" + std::to_string(totalHealth) + " activeColliders: " +
               std::to_string(activeColliders) + " _weakPoints.Length: " + std::to_string(_weakPoints.size()));
    // Keeps the division below from dividing by zero.
    if (activeColliders <= 0) return;
    for (const Ref<EnemyWeakPoint>& w : _weakPoints) {
        if (!w || !w->Active()) continue;
        w->SetInitHealth(totalHealth / activeColliders);
        w->Reset();
    }
}

// Finds the weak point's index by identity. A null or unlisted weak point only logs a warning, and
// the ghost takes no damage either.
void EnemyBehaviourWeakPoints::DamageWeakSpot(EnemyWeakPoint* weakPoint, int damage, int group) {
    const auto it = std::find_if(_weakPoints.begin(), _weakPoints.end(),
                                 [weakPoint](const Ref<EnemyWeakPoint>& w) { return w && w.Get() == weakPoint; });
    if (!weakPoint || it == _weakPoints.end()) {
        Debug::LogWarning("Weak spot not found...");
        return;
    }
    if (Enemy* enemy = _assignedEnemy.Get()) enemy->DamageNoAnimation(damage, group);
    RPCWeakpointDamage(damage, group, static_cast<int>(it - _weakPoints.begin()));
}

void EnemyBehaviourWeakPoints::RPCWeakpointDamage(int damage, int group, int weakpointIndex) {
    // An index outside the list is ignored, as is an entry left empty by the setup.
    if (weakpointIndex < 0 || weakpointIndex >= static_cast<int>(_weakPoints.size())) return;
    if (EnemyWeakPoint* w = _weakPoints[static_cast<size_t>(weakpointIndex)].Get()) w->ForcedDamage(damage, group);
}

// Nothing here is random: the result depends only on the record colours, the colours in use and
// the call count. With records R, G, B the first call gives R, G, B, the second B, R, G and the
// third G, B, R.
void EnemyBehaviourWeakPoints::RandomChangeColors() {
    _weakspotsColorPoolToDistribute.clear();
    // The pool holds the records' colours, so each shuffle hands every weak point another record's colour.
    for (const ColoredColliders& record : weakPointColliders)
        _weakspotsColorPoolToDistribute.push_back(record.color);
    std::vector<Color>& pool = _weakspotsColorPoolToDistribute;
    // Each turn moves the last colour to the front; whole rounds change nothing.
    if (!pool.empty()) {
        const size_t turns = static_cast<size_t>(_weakspotsDistributeIndex) % pool.size();
        std::rotate(pool.rbegin(), pool.rbegin() + static_cast<std::ptrdiff_t>(turns), pool.rend());
    }
    ++_weakspotsDistributeIndex;

    // The first shuffle after a disable has no earlier colours to avoid, so it takes the pool as
    // it is.
    if (_weakspotsCurrentColorUsed.empty()) {
        _weakspotsCurrentColorUsed = pool;
    } else {
        for (Color& used : _weakspotsCurrentColorUsed) {
            // Takes the first pool colour that differs from the one in use; if only equal colours
            // are left, the weak point keeps its colour.
            const auto other = std::find_if(pool.begin(), pool.end(), [&used](const Color& c) { return c != used; });
            if (other == pool.end()) continue;
            used = *other;
            // Removing the colour means each pool entry is handed out at most once per shuffle.
            pool.erase(other);
        }
    }
    RPCSetWeakpointsColors(_weakspotsCurrentColorUsed);
}

void EnemyBehaviourWeakPoints::RPCSetWeakpointsColors(const std::vector<Color>& colors) {
    // Stops at the shorter of the two lists, so colours without a weak point are dropped.
    for (size_t i = 0; i < colors.size() && i < _weakPoints.size(); ++i)
        if (EnemyWeakPoint* w = _weakPoints[i].Get()) w->SetColor(colors[i]);
}

void EnemyBehaviourWeakPoints::SendRPCSetWeakPointsShootable(bool value) { RPCSetWeakPointsShootable(value); }

void EnemyBehaviourWeakPoints::RPCSetWeakPointsShootable(bool value) {
    // Inactive weak points get the flag as well; only empty entries are skipped.
    for (const Ref<EnemyWeakPoint>& w : _weakPoints)
        if (w) w->isShootable = value;
}
