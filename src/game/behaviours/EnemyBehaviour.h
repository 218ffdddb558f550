#pragma once
// The base of every behaviour-graph node: a component beside the enemy's `Enemy`, ticked by the enemy while
// `IsRunning`, with an optional automatic switch-off. Node kinds override the virtual operations.
#include <string>
#include <vector>

#include "engine/net/NetworkBehaviour.h"
#include "game/Prelude.h"
#include "game/behaviours/ETRIGGER.h"

class Enemy;
class EnemyBehaviour;

// A node's running flag. It reads and writes as a bool; every change also reaches the enemy that ticks the node,
// so the enemy's walk visits running nodes only instead of every node of the graph.
class RunningFlag {
public:
    explicit RunningFlag(EnemyBehaviour& node) : _node(node) {}
    // Bound to its node for life: read it as a bool rather than copying it.
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag& other) { return *this = other._on; }
    RunningFlag& operator=(bool on) {
        if (on != _on) {
            _on = on;
            Changed();
        }
        return *this;
    }
    operator bool() const { return _on; }

private:
    void Changed();

    EnemyBehaviour& _node;
    bool _on = true;
};

namespace engine {
template <>
struct Serializer<RunningFlag> {
    static Applier<RunningFlag> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        Applier<bool> read = Serializer<bool>::Compile(j, ctx, field);
        if (!read) return nullptr;
        return [read = std::move(read)](RunningFlag& dst, BindContext& b) {
            bool on = dst;
            read(on, b);
            dst = on;
        };
    }
};
template <>
inline constexpr bool IsValueType<RunningFlag> = true;
} // namespace engine
// Read and written by name as a bool.
inline engine::Value ToValue(const RunningFlag& flag) { return engine::Value(static_cast<bool>(flag)); }
inline bool ValueTo(const engine::Value& v, RunningFlag& out) {
    bool on = out;
    if (!engine::ValueTo(v, on)) return false;
    out = on;
    return true;
}

// What the enemy's graph walk calls on a node.
class IEnemyBehaviour {
public:
    virtual ~IEnemyBehaviour() = default;
    virtual void BehaviourUpdate() = 0;
    virtual void Reset() = 0;
};

class EnemyBehaviour : public engine::net::NetworkBehaviour, public IEnemyBehaviour {
    NAURO_TYPE(EnemyBehaviour, engine::net::NetworkBehaviour)
public:
    // Offered to content tools; nothing raises it.
    static inline Event<> EventValueChanged;

    std::string Name = "BehaviourName";
    RunningFlag IsRunning{*this};
    // Seconds of game time after enabling until the node switches itself off; negative for never.
    float AutoDisableTime = -1.0f;
    // Kept for content; it has no effect.
    bool ShowLogs = true;

    static void Describe(TypeBuilder<EnemyBehaviour>& t);

    // The per-tick work; the base does the automatic switch-off.
    void BehaviourUpdate() override;
    // Back to the configured running state, switch-off clock restarted.
    void Reset() override;
    virtual void EnableBehaviour();
    virtual void DisableBehaviour();
    // Stops the node, then runs the most derived DisableBehaviour.
    virtual void ForceDisableBehaviour();
    // A target position for nodes that take one; the base ignores it.
    virtual void SetCustomData(const Vector3& pos);
    // The nodes' diagnostic hook; it writes nothing.
    virtual void PrintBehaviourLog(const std::string& message, bool isError = false, bool isWarning = false);

    // The trigger kinds of the node's entries, in list order (empty for nodes without entries). The enemy's
    // death shut-down reads them for the changer and custom-action nodes to keep those that react to death.
    virtual std::vector<ETRIGGER> GetTriggerKinds() const { return {}; }

    Enemy* GetEnemy() const { return _enemy.Get(); }
    // The enemy whose walk ticks this node, at that place in its list; the enemy calls it when it lists its nodes.
    // False when another enemy already ticks the node.
    bool AttachToTick(Enemy& enemy, int index);

protected:
    // Node kinds that override the creation hook run this one first.
    void Awake() override;
    // A content error in the graph, naming the ghost's object and this node.
    void LogGraphError(const std::string& message) const;

    bool _initIsRunning = true;
    Ref<Enemy> _enemy;
    float _currentAutoDisableTime = 0.0f;

private:
    friend class RunningFlag;
    void RunningChanged();

    Ref<Enemy> _tickEnemy;
    int _tickIndex = -1;
};
