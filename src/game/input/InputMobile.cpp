/*
 * Translates the frame's touches into press, move, release, swipe and pinch calls on the hub. Two
 * maps hold the previous and current position by finger id, while a single swipe finger also feeds
 * the base class fields that stroke cutting works on. A pinch starts when a second finger lands
 * and takes the place of swiping until the touch count is no longer two.
 */
#include "game/input/InputMobile.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/input/InputManager.h"

using engine::Input;
using engine::TouchPhase;

void InputMobile::Reset() {
    InputBase::Reset();
    _previous.clear();
    _currents.clear();
    // -1 means no finger owns the swipe, so the next one to land takes it.
    _swipeFingerID = -1;
}

void InputMobile::ProcessInput() {
    // Runs before the early return below, so the back key works with no finger on the screen.
    InputBase::ProcessInput();
    InputManager* hub = InputManager::Instance();
    const float now = Time::time;
    if (Input::TouchCount() != 2) _onPinch = false;
    if (Input::TouchCount() == 0) return;

    // A zero move or a pinch ends the frame's touch processing, but a landing or a lifted finger is reported in
    // one frame only, so its press and its release are still delivered; otherwise its first move would start from
    // (0, 0) and its release would end a press nobody saw, or listeners would wait for the release for good.
    bool stopped = false;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const engine::Touch touch = Input::GetTouch(i);
        const bool once =
            touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (stopped && !once) continue;
        const int id = touch.fingerId;
        Vector2& p = _previous[id];
        Vector2& c = _currents[id];

        switch (touch.phase) {
            case TouchPhase::Began: {
                c = p = touch.position;
                if (hub) hub->PressedCommand(id, touch.position);
                const auto& touches = Input::Touches();
                const bool swipeFingerDown = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
                    return t.fingerId == _swipeFingerID;
                });
                // A landing finger takes the swipe when nobody owns it, or when the recorded owner
                // is no longer among the touches and this is the sole one.
                if (_swipeFingerID == -1 || (!swipeFingerDown && Input::TouchCount() == 1)) {
                    _initPos = _previousPos = _currentPos = touch.position;
                    _initTime = now;
                    _swipeFingerID = id;
                }
                // The first finger must already have an entry, because pinch records read its
                // stored positions.
                if (i == 1 && Input::TouchCount() == 2 && _previous.contains(Input::GetTouch(0).fingerId)) {
                    _initPinchDistance = glm::distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
                    _onPinch = true;
                }
                break;
            }
            case TouchPhase::Moved: {
                p = c;
                c = touch.position;
                const Vector2 step = p - c;
                // Compares the squared length, so the limit is a step of 0.00001 pixels.
                if (glm::dot(step, step) < 1e-10f) {
                    stopped = true;
                    break;
                }
                if (id == _swipeFingerID) {
                    _previousPos = p;
                    _currentPos = c;
                    // The swipe finger's move alone raises the pinch, and it carries both fingers'
                    // stored positions; a move of the other finger goes out as a plain move.
                    if (_onPinch) {
                        const int id0 = Input::GetTouch(0).fingerId, id1 = Input::GetTouch(1).fingerId;
                        if (hub)
                            hub->PinchCommand(id0, id1, _previous[id0], _previous[id1], _currents[id0], _currents[id1],
                                              now - _initTime, _initPinchDistance);
                        stopped = true;
                        break;
                    }
                    // Must come before the move call: a turn restarts _initTime, so the move
                    // reported with it has a time of 0.
                    ProcessSwipe(false);
                }
                if (hub) hub->MoveCommand(id, p, c, Time::time - _initTime);
                break;
            }
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                p = c;
                c = touch.position;
                bool swiped = false;
                if (id == _swipeFingerID) {
                    _previousPos = p;
                    _currentPos = c;
                    _swipeFingerID = -1;
                    // Must run before the reset below, which wipes the start position and time it
                    // reads. Lifting out of a pinch is not a swipe.
                    if (!_onPinch) swiped = ProcessSwipe(true);
                    // Calls the base version on purpose of scope: this class's own Reset would
                    // clear the maps, dropping the other fingers' positions and leaving p and c
                    // dangling.
                    InputBase::Reset();
                }
                if (hub) hub->ReleasedCommand(id, p, c, swiped);
                // Zeroed after the release has been reported; the entry itself stays in the map
                // until a full Reset.
                p = c = Vector2(0.0f);
                break;
            }
        }
    }
}
