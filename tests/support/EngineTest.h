#pragma once
// A fresh engine per test (with an empty in-memory settings store), a content root of small test assets, a
// frame stepper and a log capture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace nauro::test {

inline constexpr float kFrameStep = 1.0f / 60.0f;

// Folder of the test assets (tests/content) and of the game's own content (content/).
std::string TestContentRoot();
std::string GameContentRoot();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `n` whole frames of `step` real seconds each.
    void StepFrames(int n, float step = kFrameStep);
    // Runs frames of kFrameStep until `seconds` of real time have passed (rounded up to a frame).
    void StepSeconds(float seconds);
    // Steps frames of kFrameStep until `done` holds (tested before each frame); false after `maxSeconds`.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);
    // Called before each frame with the frame number about to run: the seam for scripted input.
    std::function<void(int64_t frame)> beforeFrame;
    // This engine's scripted input source (touches, swipes, keys, camera moves), played frame by frame.
    engine::ScriptedInput& Script() { return engine::Input::Scripted(); }
    // Switches to the game's content folder (and its project tables) instead of the test assets.
    void UseGameContent();

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace nauro::test
