#pragma once
// The steady-state game scenes that the frame benchmarks time and the allocation test counts: the battle (the
// beam weapon firing at a ghost) and the stress scene (animated, tweened ghosts, flying projectiles, ray casts).
// Shared so that the benchmark and the CTest case measure one and the same frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

class Enemy;
class QuorilGun;

namespace nauro::bench {

constexpr float kFrameStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 300;

// An engine over the game's content with the device services attached, as the program prepares it, printing
// nothing.
class GameEngine {
public:
    GameEngine();
    ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    void Step(int frames);

    std::unique_ptr<engine::Engine> engine;
};

struct BattleScene {
    Enemy* ghost = nullptr;
    QuorilGun* gun = nullptr;
    // Whether the beam is on the ghost and firing, as every measured frame needs.
    bool Firing() const;
};

// Builds the battle and warms it up; returns what went wrong, or an empty text.
std::string BuildBattle(GameEngine& game, BattleScene& scene);

struct StressOptions {
    int ghosts = 100;
    int projectiles = 200;
    int raysPerFrame = 100;
    // Every ghost a shooter running its template's graph, and the flying projectiles its pooled shots (about two
    // in flight per ghost) instead of free physics bodies.
    bool shooters = false;
};

struct StressScene {
    // Ray-cast hits and frames counted by the scene's caster since the last reset.
    int64_t* rayHits = nullptr;
    int64_t* rayFrames = nullptr;
    // Shots in flight at the end of the warm-up (shooter scenes).
    int flyingShots = 0;
};

// Shots of the scene's shooters in flight now.
int FlyingShots();

// Builds the stress scene and warms it up; returns what went wrong, or an empty text.
std::string BuildStress(GameEngine& game, const StressOptions& options, StressScene& scene);

} // namespace nauro::bench
