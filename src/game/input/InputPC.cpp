/*
 * Turns the mouse and a few keys into commands for the hub. Stroke positions and times live in the
 * fields inherited from InputBase, and the pinch anchor is kept here. A press sets the positions
 * and start time that later drag and release steps measure from, so it has to come first.
 */
#include "game/input/InputPC.h"

#include "engine/input/Input.h"
#include "game/input/InputManager.h"

using engine::Input;
using engine::KeyCode;

void InputPC::StartPinch(const Vector2& to) {
    _onPinch = true;
    _initPinchDistance = glm::distance(_initPinchPos, to);
}

void InputPC::ProcessInput() {
    InputBase::ProcessInput();
    InputManager* hub = InputManager::Instance();
    const float now = Time::time;
    const Vector2 mouse = Input::MousePosition();

    struct ArrowSwipe {
        KeyCode key;
        EDIRECTION direction;
        Vector2 step;
    };
    static constexpr ArrowSwipe arrows[] = {{KeyCode::LeftArrow, EDIRECTION::LEFT, {-1.0f, 0.0f}},
                                            {KeyCode::RightArrow, EDIRECTION::RIGHT, {1.0f, 0.0f}},
                                            {KeyCode::UpArrow, EDIRECTION::UP, {0.0f, 1.0f}},
                                            {KeyCode::DownArrow, EDIRECTION::DOWN, {0.0f, -1.0f}}};
    for (const ArrowSwipe& a : arrows)
        if (Input::GetKeyDown(a.key)) {
            // A key has no path or duration, so the swipe runs from (0, 0) to a unit step in one
            // second.
            if (hub) hub->SwipeCommand(a.direction, Vector2(0.0f), a.step, a.step, 1.0f, true);
            break;
        }

    if (Input::GetMouseButtonDown(0)) {
        _currentPos = _previousPos = _initPos = mouse;
        _initTime = now;
        if (hub) hub->PressedCommand(MouseFingerID, mouse);
        if (!_onPinch) {
            // With the pinch key already held, the anchor stays where that key went down;
            // otherwise the press point becomes the anchor for a key pressed later. An anchor at
            // (100, 100) and a mouse at (400, 500) start 500 pixels apart.
            if (Input::GetKey(PINCH_DEBUG_KEY))
                StartPinch(mouse);
            else
                _initPinchPos = mouse;
        }
    } else if (Input::GetMouseButtonUp(0)) {
        _previousPos = _currentPos;
        _currentPos = mouse;
        // The release command carries this result, and both need the stroke's positions, so Reset
        // comes last.
        const bool swiped = ProcessSwipe(true);
        if (hub) hub->ReleasedCommand(MouseFingerID, _previousPos, _currentPos, swiped);
        Reset();
    } else if (Input::GetMouseButton(0)) {
        _previousPos = _currentPos;
        _currentPos = mouse;
        if (!_onPinch && Input::GetKeyDown(PINCH_DEBUG_KEY)) StartPinch(_currentPos);
        const Vector2 step = _previousPos - _currentPos;
        if (glm::dot(step, step) < 1e-10f) return;
        if (_onPinch) {
            // The anchor goes in as both the previous and the current point of the first finger,
            // so only the mouse finger moves.
            if (hub)
                hub->PinchCommand(MouseFingerID, PinchFingerID, _initPinchPos, _previousPos, _initPinchPos, _currentPos,
                                  now - _initTime, _initPinchDistance);
        } else {
            if (hub) hub->MoveCommand(MouseFingerID, _previousPos, _currentPos, now - _initTime);
            ProcessSwipe(false);
        }
    }

    if (_onPinch) {
        if (Input::GetKeyUp(PINCH_DEBUG_KEY)) _onPinch = false;
        return;
    }
    if (Input::GetKeyDown(PINCH_DEBUG_KEY)) _initPinchPos = mouse;
}
