/*
 * Shared ground for the input tests. SetUp starts the engine, adds a hub and subscribes to its
 * static events, and each callback appends to a list that the tests compare. PlayScript then steps
 * the engine until the script is used up. TearDown has to drop the subscriptions first, because
 * the callbacks point into a fixture that is about to go.
 */
#pragma once
// The input hub in a scene, with every gesture it publishes written down as text, and a raw touch source for
// frames the scripted source cannot make (a moved phase without movement).
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/input/InputManager.h"
#include "support/EngineTest.h"

namespace nauro::test {

inline std::string PointText(const engine::Vector2& p) {
    char buffer[64];
    // %g leaves out trailing zeros, so whole pixels read as "100,100". It keeps six significant
    // digits, and two such numbers fit the buffer easily.
    std::snprintf(buffer, sizeof buffer, "%g,%g", p.x, p.y);
    return buffer;
}

inline const char* DirectionText(EDIRECTION d) {
    switch (d) {
        case EDIRECTION::RIGHT:
            return "RIGHT";
        case EDIRECTION::LEFT:
            return "LEFT";
        case EDIRECTION::UP:
            return "UP";
        case EDIRECTION::DOWN:
            return "DOWN";
        default:
            return "NONE";
    }
}

// Frames of touches given with their phases as they are.
class RawTouchSource : public engine::InputSource {
public:
    // One entry is used up by each Poll, from the front.
    std::deque<std::vector<engine::Touch>> frames;
    void Poll(engine::RawInput& out) override {
        // With no frames left, out stays as the caller passed it.
        if (frames.empty()) return;
        out.touches = frames.front();
        frames.pop_front();
    }
};

class InputHubTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hub = GameObject::Create("Input")->AddComponent<InputManager>();
        subs.Add(InputManager::EventPress, [this](const PressData& d) {
            presses.push_back("P" + std::to_string(d.FingerID()) + " " + PointText(d.CurrentPos()));
        });
        subs.Add(InputManager::EventRelease, [this](const ReleaseData& d) {
            releases.push_back("R" + std::to_string(d.FingerID()) + " " + PointText(d.PreviousPos()) + ">" +
                               PointText(d.CurrentPos()) + (d.Swipped() ? " swiped" : ""));
        });
        subs.Add(InputManager::EventSwipe, [this](const SwipeData& d) {
            // The first part is made a std::string because + can't join two plain C strings.
            swipes.push_back(std::string(DirectionText(d.Direction())) + (d.OnRelease() ? " lift " : " turn ") +
                             PointText(d.InitPos()) + ">" + PointText(d.EndPos()));
            swipeRecords.push_back(d);
        });
        subs.Add(InputManager::EventMove, [this](const MoveData& d) { moves.push_back(d); });
        subs.Add(InputManager::EventPinch, [this](const PinchData& d) { pinches.push_back(d); });
    }
    void TearDown() override {
        subs.Clear();
        EngineTest::TearDown();
    }
    // Leaves the hub and the subscriptions in place, so that one test can play several scripts.
    void ClearRecords() {
        presses.clear();
        releases.clear();
        swipes.clear();
        swipeRecords.clear();
        moves.clear();
        pinches.clear();
    }
    engine::ScriptedInput& Script() { return engine::Input::Scripted(); }
    // Plays the scripted input to its end, plus one frame.
    void PlayScript() { StepFrames(Script().PendingFrames() + 1); }

    // Not owned: it belongs to its object in the scene, and a test that destroys the object must
    // set this again.
    InputManager* hub = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> presses, releases, swipes;
    std::vector<SwipeData> swipeRecords;
    std::vector<MoveData> moves;
    std::vector<PinchData> pinches;
};

} // namespace nauro::test
