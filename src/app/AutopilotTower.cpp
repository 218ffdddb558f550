/*
 * Plays the tower puzzle as a chain of steps: light the LED row of every dial, walk up to the
 * tower, tap its button until the swipe prompt appears, then swipe until the prompt goes. Play
 * does at most one step's work per call, and only when the scripted input is idle and the wait has
 * run out, so each action can show its result before the scene is read again. The prompt arrives
 * through a message subscription that keeps the latest text for the last two steps.
 */
#include "app/AutopilotTower.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "game/framework/MessageSystem.h"
#include "game/puzzles/tower/TowerPuzzle.h"
#include "game/puzzles/tower/TowerPuzzleCell.h"
#include "game/puzzles/tower/TowerPuzzleDial.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

engine::ScriptedInput& Script() { return engine::Input::Scripted(); }

constexpr int kWalkFrames = 60;
constexpr int kSwipeFrames = 4;

// Without a main camera this gives (0, 0), the corner of the screen.
Vector2 ScreenPointOf(const Vector3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    const Vector3 s = camera ? camera->WorldToScreenPoint(world) : Vector3(0.0f);
    return Vector2(s.x, s.y);
}

// Where a tap lands on an object: the middle of its box.
Vector3 TargetOf(const engine::GameObject& go) {
    if (const auto* box = go.GetComponent<engine::BoxCollider>()) return go.GetTransform().TransformPoint(box->center);
    return go.GetTransform().GetPosition();
}

// Whether the LED row beside the dial is lit: its plain LEDs show.
bool RowLit(const TowerPuzzleDial& dial) {
    const TowerPuzzleCell* cell = dial.GetGameObject().GetComponentInParent<TowerPuzzleCell>();
    if (!cell) return false;
    const auto& row =
        dial.dialSide == TowerPuzzleDial::E_DIAL_SIDE::LEFT ? cell->leftLedIndicators : cell->rightLedIndicators;
    // One active LED is enough to count the row as lit; empty slots are skipped.
    for (const auto& led : row)
        if (led && led->GetGameObject().IsActiveInHierarchy()) return true;
    return false;
}

void LookAt(const Vector3& eye, engine::Quaternion& look, const Vector3& target) {
    const engine::Quaternion wanted = engine::LookRotation(target - eye);
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit is
    // about half a degree of turn; below it no new pose is queued.
    if (std::abs(glm::dot(wanted, look)) >= 0.99999f) return;
    look = wanted;
    Script().SetCameraPose(eye, look);
}

} // namespace

AutopilotTower::AutopilotTower() {
    _subs.Add(MessageSystem::EventSetScreenBottomMessage, [this](const std::string& text) { _message = text; });
}

// The handler captures this object, so it must be unsubscribed before the object goes.
AutopilotTower::~AutopilotTower() { _subs.Clear(); }

bool AutopilotTower::Play(Vector3& eye, engine::Quaternion& look) {
    TowerPuzzle* tower = engine::FindObjectOfType<TowerPuzzle>();
    if (!tower) return false;
    if (!Script().IsIdle()) return true; // walking, turning or touching
    // The wait runs down only while the script is idle, so the 10 frames set with the walk begin
    // after its 60 are over.
    if (_waitFrames > 0) {
        --_waitFrames;
        return true;
    }
    const Vector3 base = tower->GetTransform().GetPosition();
    const engine::GameObject* button = tower->unlockButton.Get();

    switch (_step) {
        case Step::Dials: {
            LookAt(eye, look, base + Vector3(0.0f, 0.8f, 0.0f));
            TowerPuzzleDial* next = nullptr;
            // The rows are read again after each tap, so a dial that needs several turns is tapped
            // until its row lights.
            for (TowerPuzzleDial* dial : engine::FindObjectsOfType<TowerPuzzleDial>())
                if (!RowLit(*dial)) {
                    next = dial;
                    break;
                }
            if (!next) {
                _step = Step::Approach;
                break;
            }
            Script().Tap(ScreenPointOf(TargetOf(next->GetGameObject())), 2);
            _waitFrames = kTurnFrames;
            break;
        }
        case Step::Approach: {
            // In front of the tower is where the player stood to step back: the side the tower faces him from.
            Vector3 front = -tower->GetTransform().GetForward();
            front.y = 0.0f;
            front = glm::length(front) > 1e-3f ? glm::normalize(front) : Vector3(0.0f, 0.0f, -1.0f);
            // The eye takes the end of the walk at once, at its present height, while the script
            // spreads the camera's move over the frames.
            eye = Vector3(base.x, eye.y, base.z) + front * kFrontDistance;
            if (button) look = engine::LookRotation(TargetOf(*button) - eye);
            Script().MoveCamera(eye, look, kWalkFrames);
            _step = Step::Button;
            _waitFrames = 10;
            break;
        }
        case Step::Button: {
            if (!button) break;
            // The prompt is checked before tapping, so the button gets no further tap once it
            // shows.
            if (_message.find("Swipe down") != std::string::npos) {
                _step = Step::Swipe;
                break;
            }
            LookAt(eye, look, TargetOf(*button));
            Script().Tap(ScreenPointOf(TargetOf(*button)), 2);
            _waitFrames = 30;
            break;
        }
        case Step::Swipe: {
            if (_message.find("Swipe down") == std::string::npos) {
                _step = Step::Done;
                break;
            }
            const Vector2 c(engine::Screen::width * 0.5f, engine::Screen::height * 0.5f);
            // On a screen 2000 high the finger goes from 1300 down to 500, as y counts from the
            // bottom.
            Script().Swipe(Vector2(c.x, c.y * 1.3f), Vector2(c.x, c.y * 0.5f), kSwipeFrames);
            _waitFrames = 30;
            break;
        }
        case Step::Done:
            break;
    }
    return true;
}

} // namespace app
