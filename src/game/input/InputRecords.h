#pragma once
// The gesture records the input hub publishes: one small read-only record per swipe, move, press, release or
// pinch. Screen values are pixels (origin bottom-left, y up); each has a world counterpart converted with the
// main camera when the record is made. Times are seconds of game time.
#include "game/Prelude.h"

namespace engine {
class Camera;
}

// Direction of a swipe; UP is towards the top of the screen.
enum class EDIRECTION { NONE = 0, RIGHT = 1, LEFT = 2, UP = 3, DOWN = 4 };

// The screen-to-world conversions the records share.
struct InputWorld {
    // The camera the records convert with: the system object's main camera, else the engine's main camera; null
    // when there is none, and the world values then read as zero.
    static engine::Camera* RecordCamera();
    // The camera's screen-to-world point of (p, depth 0), x and y.
    static Vector2 WorldPoint(const engine::Camera* camera, const Vector2& p);
    // The world point of d offset from the screen centre, minus the camera's position, x and y.
    static Vector2 WorldDistance(const engine::Camera* camera, const Vector2& d);
};

class SwipeData {
public:
    SwipeData(EDIRECTION direction, Vector2 init, Vector2 end, Vector2 distance, float deltaTime, bool onRelease);

    EDIRECTION Direction() const { return _direction; }
    Vector2 InitPos() const { return _initPos; }
    Vector2 InitPosWorld() const { return _initPosWorld; }
    Vector2 EndPos() const { return _endPos; }
    Vector2 EndPosWorld() const { return _endPosWorld; }
    Vector2 Distance() const { return _distance; }
    Vector2 DistanceWorld() const { return _distanceWorld; }
    float DeltaTime() const { return _deltaTime; }
    // Pixels per second; plain float division (infinite for a zero time).
    float Speed() const;
    float SpeedWorld() const;
    // Raised when the finger lifted; otherwise at a turn while it was still moving.
    bool OnRelease() const { return _onRelease; }
    bool OnMoving() const { return !_onRelease; }

private:
    EDIRECTION _direction;
    Vector2 _initPos, _initPosWorld, _endPos, _endPosWorld, _distance, _distanceWorld;
    float _deltaTime;
    bool _onRelease;
};

class MoveData {
public:
    MoveData(int fingerID, Vector2 previousPos, Vector2 currentPos, float deltaTime);

    int FingerID() const { return _fingerID; }
    Vector2 PreviousPos() const { return _previousPos; }
    Vector2 CurrentPos() const { return _currentPos; }
    Vector2 PreviousWorldPos() const { return _previousWorldPos; }
    Vector2 CurrentWorldPos() const { return _currentWorldPos; }
    // CurrentPos - PreviousPos.
    Vector2 Distance() const { return _distance; }
    Vector2 DistanceWorld() const { return _distanceWorld; }
    // Seconds since the swipe finger's current stroke began.
    float DeltaTime() const { return _deltaTime; }
    float Speed() const;
    float SpeedWorld() const;

private:
    int _fingerID;
    Vector2 _previousPos, _currentPos, _previousWorldPos, _currentWorldPos, _distance, _distanceWorld;
    float _deltaTime;
};

class PressData {
public:
    PressData(int fingerID, Vector2 currentPos);

    int FingerID() const { return _fingerID; }
    Vector2 CurrentPos() const { return _currentPos; }
    Vector2 CurrentWorldPos() const { return _currentWorldPos; }

private:
    int _fingerID;
    Vector2 _currentPos, _currentWorldPos;
};

class ReleaseData {
public:
    ReleaseData(int fingerID, Vector2 previousPos, Vector2 currentPos, bool swipped);

    int FingerID() const { return _fingerID; }
    // Where the finger was in the step before it lifted.
    Vector2 PreviousPos() const { return _previousPos; }
    // Where it lifted.
    Vector2 CurrentPos() const { return _currentPos; }
    Vector2 PreviousWorldPos() const { return _previousWorldPos; }
    Vector2 CurrentWorldPos() const { return _currentWorldPos; }
    // This release raised a swipe.
    bool Swipped() const { return _swipped; }

private:
    int _fingerID;
    Vector2 _previousPos, _currentPos, _previousWorldPos, _currentWorldPos;
    bool _swipped;
};

class PinchData {
public:
    PinchData(int fingerID0, int fingerID1, Vector2 previousPos0, Vector2 previousPos1, Vector2 currentPos0,
              Vector2 currentPos1, float deltaTime, float initAbsDistance);

    int FingerID0() const { return _fingerID0; }
    int FingerID1() const { return _fingerID1; }
    Vector2 PreviousPos0() const { return _previousPos0; }
    Vector2 PreviousPos1() const { return _previousPos1; }
    Vector2 CurrentPos0() const { return _currentPos0; }
    Vector2 CurrentPos1() const { return _currentPos1; }
    Vector2 PreviousWorldPos0() const { return _previousWorldPos0; }
    Vector2 PreviousWorldPos1() const { return _previousWorldPos1; }
    Vector2 CurrentWorldPos0() const { return _currentWorldPos0; }
    Vector2 CurrentWorldPos1() const { return _currentWorldPos1; }
    // CurrentPos1 - CurrentPos0.
    Vector2 CurrentDistance() const { return _currentDistance; }
    Vector2 CurrentDistanceWorld() const { return _currentDistanceWorld; }
    // PreviousPos1 - PreviousPos0.
    Vector2 PreviousDistance() const { return _previousDistance; }
    Vector2 PreviousDistanceWorld() const { return _previousDistanceWorld; }
    // Pixels between the fingers when the pinch began.
    float InitAbsDistance() const { return _initAbsDistance; }
    float CurrentAbsDistance() const { return _currentAbsDistance; }
    float DeltaTime() const { return _deltaTime; }
    float Speed() const;
    float SpeedWorld() const;

private:
    int _fingerID0, _fingerID1;
    Vector2 _previousPos0, _previousPos1, _currentPos0, _currentPos1;
    Vector2 _previousWorldPos0, _previousWorldPos1, _currentWorldPos0, _currentWorldPos1;
    Vector2 _currentDistance, _currentDistanceWorld, _previousDistance, _previousDistanceWorld;
    float _initAbsDistance, _currentAbsDistance, _deltaTime;
};
