/*
 * Builds the gesture records from screen values and fills in their world counterparts. Each
 * constructor picks the camera once, then converts positions with WorldPoint and, where the record
 * has them, offsets with WorldDistance. The results are stored, so a camera that moves later does
 * not change a record already made. Speeds are worked out on request from the stored distance and
 * time.
 */
#include "game/input/InputRecords.h"

#include "engine/render/Camera.h"
#include "game/framework/SystemManager.h"

engine::Camera* InputWorld::RecordCamera() {
    if (const SystemManager* system = SystemManager::Instance(); system && system->mainCamera)
        return system->mainCamera.Get();
    return engine::Camera::Main();
}

Vector2 InputWorld::WorldPoint(const engine::Camera* camera, const Vector2& p) {
    if (!camera) return Vector2(0.0f);
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(p.x, p.y, 0.0f));
    return Vector2(world.x, world.y);
}

Vector2 InputWorld::WorldDistance(const engine::Camera* camera, const Vector2& d) {
    if (!camera) return Vector2(0.0f);
    // An offset has no place of its own, so it is laid out from the screen centre: on a 1080 by
    // 1920 screen, (100, 0) becomes the point (640, 960). An orthographic camera facing along z
    // maps the centre to its own x and y, so taking those away leaves the offset in world units.
    const Vector2 centered(d.x + static_cast<float>(engine::Screen::width) * 0.5f,
                           d.y + static_cast<float>(engine::Screen::height) * 0.5f);
    const Vector3 cameraPos = camera->GetTransform().GetPosition();
    return WorldPoint(camera, centered) - Vector2(cameraPos.x, cameraPos.y);
}

// The distance is taken as given and not derived from the two end points, so the caller must keep
// the three in step.
SwipeData::SwipeData(EDIRECTION direction, Vector2 init, Vector2 end, Vector2 distance, float deltaTime, bool onRelease)
    : _direction(direction), _initPos(init), _endPos(end), _distance(distance), _deltaTime(deltaTime),
      _onRelease(onRelease) {
    const engine::Camera* camera = InputWorld::RecordCamera();
    _initPosWorld = InputWorld::WorldPoint(camera, _initPos);
    _endPosWorld = InputWorld::WorldPoint(camera, _endPos);
    _distanceWorld = InputWorld::WorldDistance(camera, _distance);
}

// A distance of (300, 400) pixels covered in 0.5 seconds gives 500 / 0.5 = 1000.
float SwipeData::Speed() const { return glm::length(_distance) / _deltaTime; }
float SwipeData::SpeedWorld() const { return glm::length(_distanceWorld) / _deltaTime; }

MoveData::MoveData(int fingerID, Vector2 previousPos, Vector2 currentPos, float deltaTime)
    : _fingerID(fingerID), _previousPos(previousPos), _currentPos(currentPos), _distance(currentPos - previousPos),
      _deltaTime(deltaTime) {
    const engine::Camera* camera = InputWorld::RecordCamera();
    _previousWorldPos = InputWorld::WorldPoint(camera, _previousPos);
    _currentWorldPos = InputWorld::WorldPoint(camera, _currentPos);
    _distanceWorld = InputWorld::WorldDistance(camera, _distance);
}

float MoveData::Speed() const { return glm::length(_distance) / _deltaTime; }
float MoveData::SpeedWorld() const { return glm::length(_distanceWorld) / _deltaTime; }

// The world point is converted from the parameter, not from the member, so it does not depend on
// the order in which the fields are declared.
PressData::PressData(int fingerID, Vector2 currentPos)
    : _fingerID(fingerID), _currentPos(currentPos),
      _currentWorldPos(InputWorld::WorldPoint(InputWorld::RecordCamera(), currentPos)) {}

ReleaseData::ReleaseData(int fingerID, Vector2 previousPos, Vector2 currentPos, bool swipped)
    : _fingerID(fingerID), _previousPos(previousPos), _currentPos(currentPos), _swipped(swipped) {
    const engine::Camera* camera = InputWorld::RecordCamera();
    _previousWorldPos = InputWorld::WorldPoint(camera, _previousPos);
    _currentWorldPos = InputWorld::WorldPoint(camera, _currentPos);
}

// Both gaps run from finger 0 to finger 1: fingers at (100, 100) and (400, 500) give (300, 400),
// an absolute distance of 500. The starting distance must be passed in, because the record sees
// only a single step of the pinch.
PinchData::PinchData(int fingerID0, int fingerID1, Vector2 previousPos0, Vector2 previousPos1, Vector2 currentPos0,
                     Vector2 currentPos1, float deltaTime, float initAbsDistance)
    : _fingerID0(fingerID0), _fingerID1(fingerID1), _previousPos0(previousPos0), _previousPos1(previousPos1),
      _currentPos0(currentPos0), _currentPos1(currentPos1), _currentDistance(currentPos1 - currentPos0),
      _previousDistance(previousPos1 - previousPos0), _initAbsDistance(initAbsDistance),
      _currentAbsDistance(glm::distance(currentPos0, currentPos1)), _deltaTime(deltaTime) {
    const engine::Camera* camera = InputWorld::RecordCamera();
    _previousWorldPos0 = InputWorld::WorldPoint(camera, _previousPos0);
    _previousWorldPos1 = InputWorld::WorldPoint(camera, _previousPos1);
    _currentWorldPos0 = InputWorld::WorldPoint(camera, _currentPos0);
    _currentWorldPos1 = InputWorld::WorldPoint(camera, _currentPos1);
    // The gaps are differences, so they go through WorldDistance; WorldPoint would leave the
    // camera's position in them.
    _currentDistanceWorld = InputWorld::WorldDistance(camera, _currentDistance);
    _previousDistanceWorld = InputWorld::WorldDistance(camera, _previousDistance);
}

float PinchData::Speed() const { return glm::length(_currentDistance) / _deltaTime; }
float PinchData::SpeedWorld() const { return glm::length(_currentDistanceWorld) / _deltaTime; }
