#pragma once
// Turns colliders on a ghost into weak points that share its health: keeps the ghost's health equal to the sum the
// active weak points hold, relays a weak point's damage to the ghost and switches them all shootable or not. The
// remote calls run here directly: this device is always the master.
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"

namespace engine {
class Collider;
}
class EnemyWeakPoint;

class EnemyBehaviourWeakPoints : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourWeakPoints, EnemyBehaviour)
public:
    struct ColoredColliders {
        Color color{1.0f};
        Ref<engine::Collider> collider;
        bool useSideArrow = false;
        static void Describe(TypeBuilder<ColoredColliders>& t);
    };

    float damagePushForce = 0.0f;
    std::vector<ColoredColliders> weakPointColliders;
    bool showHealthBars = false;
    bool setupWeakspotsOnEnable = false;
    bool startWeakspotsUnshootable = false;

    static void Describe(TypeBuilder<EnemyBehaviourWeakPoints>& t);

    // Nothing per tick, not even the automatic switch-off.
    void BehaviourUpdate() override {}
    // Shares the ghost's health out again over the active weak points.
    void Reset() override;

    // The damage path of a weak point: the ghost first (without animation), then the weak point itself.
    void DamageWeakSpot(EnemyWeakPoint* weakPoint, int damage, int group);
    void SendRPCSetWeakPointsShootable(bool value);
    // Hands the record colours round the weak points, one place further at each call.
    void RandomChangeColors();
    void SetupWeakspots();

    // The remote-call receivers.
    void RPCSetupWeakpoints(int numPlayers);
    void RPCWeakpointDamage(int damage, int group, int weakpointIndex);
    void RPCWeakpointReset(int totalHealth, int activeColliders);
    void RPCSetWeakpointsColors(const std::vector<Color>& colors);
    void RPCSetWeakPointsShootable(bool value);

    // In the order of weakPointColliders; an entry is empty where its record names no collider.
    const std::vector<Ref<EnemyWeakPoint>>& WeakPoints() const { return _weakPoints; }
    bool DataIsSet() const { return _dataIsSet; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Ref<EnemyWeakPoint>> _weakPoints;
    Ref<Enemy> _assignedEnemy;
    bool _dataIsSet = false;
    std::vector<Color> _weakspotsCurrentColorUsed;
    std::vector<Color> _weakspotsColorPoolToDistribute;
    int _weakspotsDistributeIndex = 0;
};
