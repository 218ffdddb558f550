/*
 * Turns the finger positions kept in the shared fields into swipes and passes the back key on to
 * the input hub. A derived processor must update the previous and current positions before it
 * calls ProcessSwipe, which compares them with the stroke's start. A swipe is raised either when
 * the path turns or when the finger lifts.
 */
#include "game/input/InputBase.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/input/InputManager.h"

InputBase::InputBase() : _initTime(Time::time) {}

void InputBase::Reset() {
    _previousPos = _currentPos = _initPos = Vector2(0.0f);
    _initTime = Time::time;
    _previousDir = EDIRECTION::NONE;
}

void InputBase::ProcessInput() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        if (InputManager* hub = InputManager::Instance()) hub->AndroidBackCommand();
}

EDIRECTION InputBase::ProcessDirection(const Vector2& d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (ax > ay && d.x < 0.0f) return EDIRECTION::LEFT;
    if (ax > ay && d.x > 0.0f) return EDIRECTION::RIGHT;
    if (ax < ay && d.y < 0.0f) return EDIRECTION::DOWN;
    if (ax < ay && d.y > 0.0f) return EDIRECTION::UP;
    return EDIRECTION::NONE;
}

bool InputBase::ProcessSwipe(bool fingerUp) {
    const float now = Time::time;
    InputManager* hub = InputManager::Instance();
    if (!fingerUp) {
        const Vector2 stroke = _previousPos - _initPos;
        const EDIRECTION stepDir = ProcessDirection(_currentPos - _previousPos);
        // The first step after a reset sets the direction, so it cannot count as a turn. A later
        // diagonal or zero step gives NONE and does count as one.
        const EDIRECTION dir = _previousDir == EDIRECTION::NONE ? stepDir : _previousDir;
        _previousDir = dir;
        if (stepDir == dir) return false;
        // The direction turned: a new stroke starts here, and the one before counts if it was long enough.
        const Vector2 oldInit = _initPos;
        const float oldTime = _initTime;
        // The stroke ended at the previous position and the new one starts at the current one, so
        // the turning step belongs to neither. Going right from x = 100 to 160 and then up raises
        // RIGHT with length 60.
        _initPos = _currentPos;
        _initTime = now;
        _previousDir = stepDir;
        if (glm::length(stroke) < SWIPE_THRESHOLD) return false;
        if (hub) hub->SwipeCommand(dir, oldInit, _previousPos, stroke, now - oldTime, false);
        return true;
    }
    const Vector2 d = _currentPos - _initPos;
    const EDIRECTION dir = ProcessDirection(d);
    _previousDir = EDIRECTION::NONE;
    if (glm::length(d) < SWIPE_THRESHOLD) return false;
    if (hub) hub->SwipeCommand(dir, _initPos, _currentPos, d, now - _initTime, true);
    return true;
}
