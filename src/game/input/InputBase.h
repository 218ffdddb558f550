#pragma once
// The input processor base: the back key and the swipe logic that cuts a finger's path into straight strokes by
// their dominant direction, each stroke of at least 50 pixels becoming one swipe.
#include "engine/input/InputSource.h"
#include "game/Prelude.h"
#include "game/input/InputRecords.h"

class InputBase {
public:
    // Least stroke length for a swipe, pixels.
    static constexpr float SWIPE_THRESHOLD = 50.0f;
    // Turns mouse dragging into a pinch (mouse processor).
    static constexpr engine::KeyCode PINCH_DEBUG_KEY = engine::KeyCode::F5;

    InputBase();
    virtual ~InputBase() = default;

    // Positions to (0, 0), the stroke's start time to now, no direction; the pinch state stays.
    virtual void Reset();
    // One frame of input; the base handles the back key.
    virtual void ProcessInput();
    // Cuts the swipe finger's path (fingerUp: it lifted this frame); whether a swipe was raised.
    virtual bool ProcessSwipe(bool fingerUp);

    // The dominant direction of a difference; NONE for equal magnitudes or zero.
    static EDIRECTION ProcessDirection(const Vector2& d);

    Vector2 PreviousPos() const { return _previousPos; }
    Vector2 CurrentPos() const { return _currentPos; }
    Vector2 InitPos() const { return _initPos; }
    float InitTime() const { return _initTime; }
    EDIRECTION PreviousDir() const { return _previousDir; }
    bool OnPinch() const { return _onPinch; }

protected:
    Vector2 _previousPos{0.0f};
    Vector2 _currentPos{0.0f};
    Vector2 _initPos{0.0f};
    float _initTime = 0.0f;
    float _initPinchDistance = 0.0f;
    bool _onPinch = false;
    EDIRECTION _previousDir = EDIRECTION::NONE;
};
