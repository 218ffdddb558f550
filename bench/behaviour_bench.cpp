// Behaviour graphs in steady state: 100 ghosts, each driven by a 20-node graph (changers with trigger records, a
// timed selector, a group, variable and condition nodes), against the same states written by hand as one switch
// per ghost, in whole engine frames. Reports time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/net/Network.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourIfCondition.h"
#include "game/behaviours/EnemyBehaviourResetter.h"
#include "game/behaviours/EnemyBehaviourSelector.h"
#include "game/enemies/Enemy.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

// Compares 100 ghosts driven by behaviour graphs with 100 driven by one hand-written component
// each, inside otherwise equal engine frames. Both kinds take their durations from the same two
// tables and use the same limits for their counters. `RunGhosts` builds the world, fills it with
// one kind, steps it for ten simulated seconds, then measures. Each ghost is built inactive and
// activated once its parts are connected. The difference between the two times is the price of the
// graph, since both also include the enemies and the frame itself.
constexpr int kGhosts = 100;
constexpr float kStep = 1.0f / 60.0f;

// The ghost's states: four phases in a cycle, each for `kPhaseSeconds[i]`; within them one of four moves chosen
// in order every `kMoveSeconds`; a hit counter and a flag when the player is near.
constexpr float kPhaseSeconds[4] = {0.5f, 0.7f, 0.4f, 0.9f};
// One round of moves lasts about 1.1 s and one round of phases about 2.5 s, so the two cycles
// drift against each other and their changes fall on varying frames.
constexpr float kMoveSeconds[4] = {0.3f, 0.2f, 0.25f, 0.35f};

// The same states written by hand: one switch per ghost, ticked by the engine like a node.
class HandWrittenBrain : public Component {
    NAURO_TYPE(HandWrittenBrain, Component)
public:
    // Both references are read through `Get` and tested for null on each update, so an empty one
    // just skips its check.
    Ref<Enemy> enemy;
    Ref<Player> player;
    // Indexes `kPhaseSeconds`, so it must stay within 0 to 3. `move` has the same range for
    // `kMoveSeconds`.
    int phase = 0;
    int move = 0;
    float phaseTime = 0.0f;
    float moveTime = 0.0f;
    int phaseCount = 0;
    int frames = 0;
    bool near = false;
    bool wounded = false;

protected:
    void Update() override {
        const float dt = Time::deltaTime;
        // The four cases share one body on purpose: the switch stands for the state dispatch, and
        // only the table entry differs by phase.
        switch (phase) {
            case 0:
            case 1:
            case 2:
            case 3:
                phaseTime += dt;
                if (phaseTime >= kPhaseSeconds[phase]) {
                    // The timer restarts from zero and drops any overshoot, so a phase lasts a
                    // whole number of frames, about 30 for 0.5 s at 1/60 s.
                    phaseTime = 0.0f;
                    phase = (phase + 1) % 4;
                    ++phaseCount;
                    // Counterpart of the graph's `CheckCount` and `ResetCount` nodes: the eighth
                    // phase change brings the counter back to 0.
                    if (phaseCount >= 8) phaseCount = 0;
                }
                break;
        }
        // The move timer runs on its own and is not reset by a phase change.
        moveTime += dt;
        if (moveTime >= kMoveSeconds[move]) {
            moveTime = 0.0f;
            move = (move + 1) % 4;
        }
        switch (move) {
            case 0:
            case 1:
            case 2:
            case 3:
                // Counts 1 to 9 and then returns to 0 on the tenth update, the same limit of 10
                // that `CheckFrames` uses.
                if (++frames >= 10) frames = 0;
                break;
        }
        if (const Player* p = player.Get())
            near = glm::distance(GetTransform().GetPosition(), p->GetTransform().GetPosition()) < 1.0f;
        // Health at or below zero is the limit the graph's `HEALTH_REMAINING` records are given.
        // If the enemy reference is empty, the flag keeps its last value.
        if (const Enemy* e = enemy.Get()) wounded = e->Health() <= 0;
    }
};

// Builds one trigger with the nodes it switches, so the graph below can be written as nested
// lists. In each pair, true stands for switching the node on and false for off. The pairs keep
// their order. `fValue` is stored as given, and its meaning depends on the kind of trigger.
TriggerBehaviour Record(ETRIGGER kind, float fValue, std::vector<std::pair<EnemyBehaviour*, bool>> switches) {
    TriggerBehaviour r;
    r.trigger = kind;
    r.fValue = fValue;
    for (auto [node, on] : switches) {
        SubTriggerBehaviour s;
        s.behaviour = node;
        s.enabled = on;
        r.behaviours.push_back(s);
    }
    return r;
}

// Works for any component type with `Name` and `IsRunning` fields. `running` decides whether the
// node is active from the start or waits for another node to switch it on.
template <class T>
T* Node(GameObject* go, const char* name, bool running) {
    T* n = go->AddComponent<T>();
    n->Name = name;
    n->IsRunning = running;
    return n;
}

// A ghost with its 20 nodes: 4 phase changers, a timed ordered selector over 4 move changers, 3 watchers, a group,
// 2 counters, 2 resets of them, 2 conditions and a stats setter.
void MakeGraphGhost(int i) {
    GameObject* go = GameObject::Create("Ghost");
    // Kept inactive until the wiring below is finished, so the nodes are not activated with empty
    // trigger lists.
    go->SetActive(false);
    go->tag = Enemy::ENEMY_TAG;
    // Lays the ghosts out in rows of ten. Ghost 37 stands at x = 37 % 10 = 7 and z = 2 + 37 / 10 =
    // 5, where the division drops the remainder.
    go->GetTransform().SetPosition(Vector3(static_cast<float>(i % 10), 0.0f, 2.0f + static_cast<float>(i / 10)));
    auto* enemy = go->AddComponent<Enemy>();
    enemy->initHealth = 50;
    enemy->ignoreSideArrowsWarningError = true;
    // Only phase 0 starts out running. The others wait for the phase before them to switch them
    // on.
    EnemyBehaviourChanger* phases[4];
    for (int p = 0; p < 4; ++p)
        phases[p] = Node<EnemyBehaviourChanger>(go, "Phase", p == 0);
    auto* selector = Node<EnemyBehaviourSelector>(go, "Moves", false);
    EnemyBehaviourChanger* moves[4];
    for (int m = 0; m < 4; ++m)
        moves[m] = Node<EnemyBehaviourChanger>(go, "Move", false);
    EnemyBehaviourChanger* watchers[3];
    for (int w = 0; w < 3; ++w)
        watchers[w] = Node<EnemyBehaviourChanger>(go, "Watch", true);
    auto* group = Node<EnemyBehaviourGroup>(go, "Group", false);
    auto* count = Node<EnemyBehaviourOperation>(go, "Count", false);
    auto* frames = Node<EnemyBehaviourOperation>(go, "Frames", false);
    auto* resetCount = Node<EnemyBehaviourCustomValue>(go, "ResetCount", false);
    auto* resetFrames = Node<EnemyBehaviourCustomValue>(go, "ResetFrames", false);
    auto* checkCount = Node<EnemyBehaviourIfCondition>(go, "CheckCount", false);
    auto* checkFrames = Node<EnemyBehaviourIfCondition>(go, "CheckFrames", false);
    auto* stats = Node<EnemyBehaviourSetStats>(go, "Stats", false);

    // Wiring is a second pass because the records point at nodes made later than their owner. When
    // its time is up, a phase switches itself off, the next one on, and starts the count and its
    // check. Phase 3 leads to (3 + 1) % 4 = 0, which closes the cycle.
    for (int p = 0; p < 4; ++p)
        phases[p]->triggersList = {
            Record(ETRIGGER::TIME_PASSED, kPhaseSeconds[p],
                   {{phases[p], false}, {phases[(p + 1) % 4], true}, {count, true}, {checkCount, true}}),
            Record(ETRIGGER::PLAYERS_NEAR, 1.0f, {{group, true}}),
            Record(ETRIGGER::HEALTH_REMAINING, 0.0f, {{stats, true}})};
    for (int m = 0; m < 4; ++m)
        moves[m]->triggersList = {Record(ETRIGGER::FRAMES_PASSED, 1.0f, {{frames, true}, {checkFrames, true}}),
                                  Record(ETRIGGER::PLAYERS_FAR, 50.0f, {{group, false}})};
    watchers[0]->triggersList = {Record(ETRIGGER::DAMAGE_TAKEN, 1.0f, {{stats, true}})};
    watchers[1]->triggersList = {Record(ETRIGGER::STUNNED, 0.0f, {{stats, true}}),
                                 Record(ETRIGGER::DODGED, 0.0f, {{stats, true}})};
    // The `ON_ENABLE` record is the graph's starting point: it switches on the selector, which was
    // created not running, and zeroes `count`.
    watchers[2]->triggersList = {Record(ETRIGGER::PLAYER_MOVED, 0.5f, {{group, true}}),
                                 Record(ETRIGGER::ON_ENABLE, 0.0f, {{selector, true}, {resetCount, true}})};
    selector->selectType = EnemyBehaviourSelector::ESELECT_TYPE::ORDERED;
    selector->useTimedBehaviours = true;
    // Entries are added in move order with the durations the hand-written version uses, so both
    // step through the same sequence.
    for (int m = 0; m < 4; ++m)
        selector->behaviours.emplace_back(moves[m], m, 0.0f, true, kMoveSeconds[m]);
    group->behaviours = {Ref<EnemyBehaviour>(watchers[0]), Ref<EnemyBehaviour>(watchers[1])};
    // Adds 1 to the variable `count` when run. Nodes find a variable by its name, so this string
    // must match the one in the reset, in the condition and in `SetCustomVar` below.
    count->operationContainer = {"count", EnemyBehaviourOperation::EOPERATION_TYPE::ADD, 1.0f, false, ""};
    frames->operationContainer = {"frames", EnemyBehaviourOperation::EOPERATION_TYPE::ADD, 1.0f, false, ""};
    // The value is written as text, and the type beside it says to treat it as an integer.
    resetCount->customValue = {"count", "0", EnemyBehaviourCustomValue::E_VARTYPE::INT};
    resetFrames->customValue = {"frames", "0", EnemyBehaviourCustomValue::E_VARTYPE::INT};
    // At 8 or more the then-list switches on `resetCount`, so the counter starts again from 0
    // instead of growing for the whole run.
    checkCount->ifConditionContainer = {"count", "8", EnemyBehaviourIfCondition::CompareType::GREATER_EQUAL_THAN};
    checkCount->thenList = {{Ref<EnemyBehaviour>(resetCount), true, {}}};
    checkFrames->ifConditionContainer = {"frames", "10", EnemyBehaviourIfCondition::CompareType::GREATER_EQUAL_THAN};
    checkFrames->thenList = {{Ref<EnemyBehaviour>(resetFrames), true, {}}};
    stats->statData = {"dodgeChance", "", 0.0f, false, 0};
    go->SetActive(true);
    enemy->SetCustomVar("count", 0);
    enemy->SetCustomVar("frames", 0);
    watchers[2]->EnableBehaviour(); // starts the selector and the counters
}

// Position, tag, health and the inactive build repeat those of the graph ghost, so that only the
// brain differs. A change to one builder's enemy setup belongs in the other too, or the comparison
// stops being fair.
void MakeHandWrittenGhost(int i, Player* player) {
    GameObject* go = GameObject::Create("Ghost");
    go->SetActive(false);
    go->tag = Enemy::ENEMY_TAG;
    go->GetTransform().SetPosition(Vector3(static_cast<float>(i % 10), 0.0f, 2.0f + static_cast<float>(i / 10)));
    auto* enemy = go->AddComponent<Enemy>();
    enemy->initHealth = 50;
    enemy->ignoreSideArrowsWarningError = true;
    auto* brain = go->AddComponent<HandWrittenBrain>();
    brain->enemy = enemy;
    brain->player = player;
    go->SetActive(true);
}

void RunGhosts(benchmark::State& state, bool graph) {
    Debug::SetPrintEnabled(false);
    {
        // The inner block destroys the engine before printing is switched on again, which keeps
        // its teardown quiet.
        Engine engine;
        net::Network::SetOfflineMode(true);
        // A fixed seed gives both versions and repeated runs the same random sequence to start
        // from.
        Random::InitState(7);
        auto* gmObject = GameObject::Create("GameManager");
        auto* gm = gmObject->AddComponent<GameManager>();
        auto* player = GameObject::Create("Player")->AddComponent<Player>();
        // Set before any ghost exists. Graph ghosts are not handed the player, unlike the
        // hand-written ones, which get it as an argument.
        gm->player = player;
        for (int i = 0; i < kGhosts; ++i)
            graph ? MakeGraphGhost(i) : MakeHandWrittenGhost(i, player);
        // Warm up past every phase and move change, so reused storage has grown.
        for (int f = 0; f < 600; ++f)
            engine.StepFrame(kStep);
        // Opened after the 600 warm-up frames, or ten simulated seconds, so building the ghosts
        // and growing their storage do not count.
        nauro::bench::AllocationScope allocs;
        for (auto _ : state)
            engine.StepFrame(kStep);
        state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    }
    Debug::SetPrintEnabled(true);
}

void BM_BehaviourGraphs(benchmark::State& state) { RunGhosts(state, true); }
BENCHMARK(BM_BehaviourGraphs);

void BM_BaselineHandWrittenSwitch(benchmark::State& state) { RunGhosts(state, false); }
BENCHMARK(BM_BaselineHandWrittenSwitch);

} // namespace
