#pragma once
// A spline walker that moves only when its owner steps it: the spawn path's crawl ticks it with the behaviour
// graph, so the walk stops with the graph (death, pause, a switched-off node).
#include "engine/spline/BezierWalkerWithSpeed.h"
#include "game/Prelude.h"

class BezierWalkerWithSpeedStepped : public engine::BezierWalkerWithSpeed {
    NAURO_TYPE(BezierWalkerWithSpeedStepped, engine::BezierWalkerWithSpeed)
public:
    static void Describe(TypeBuilder<BezierWalkerWithSpeedStepped>&) {}

    // One step of the walk over the current frame's game time.
    void SteppedUpdate() { Execute(Time::deltaTime); }

protected:
    void Update() override {}
};
