/*
 * Runs one placement at a time, from StartPlacing to a successful PlaceObject. StartPlacing picks
 * the scene object or makes a copy of the template; each Update then casts a ray at the planes,
 * stores the hit, moves the marker and sets the ready flag, which also drives the marker's colour.
 * Press and release handlers read that flag and the stored hit, so a tap acts on the result of the
 * latest Update. Placing ends the run, and later taps are ignored until StartPlacing is called
 * again.
 */
#include "game/ar/ARObjectSpawner.h"

#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "game/ar/ARManager.h"
#include "game/ar/OnTopUtilities.h"
#include "game/input/InputManager.h"

ARObjectSpawner* ARObjectSpawner::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<ARObjectSpawner>();
    return _instance.Get();
}

void ARObjectSpawner::Awake() {
    _isPlacing = false;
    _isDistanceOK = false;
    SetIsReadyToPlace(false);
}

void ARObjectSpawner::Start() {
    _arManager = ARManager::Instance();
    _inputManager = InputManager::Instance();
}

void ARObjectSpawner::OnEnable() {
    _subs.Add(InputManager::EventPress, this, &ARObjectSpawner::HandlePress);
    _subs.Add(InputManager::EventRelease, this, &ARObjectSpawner::HandleRelease);
}

// Called on every frame while placing, so the early return limits the event to real changes. The
// scan object is shown exactly when the state turns not ready.
void ARObjectSpawner::SetIsReadyToPlace(bool value) {
    if (value == _isReadyToPlace) return;
    _isReadyToPlace = value;
    EventUpdateReadyToPlaceState.Raise(value);
    if (scanObject) scanObject->SetActive(!value);
}

// Call before StartPlacing, which picks the object to place. With isInstantiated true it takes
// this object; with false it copies objectToSpawnTemplate.
void ARObjectSpawner::SetObjectToSpawn(GameObject* object, bool isInstantiated, bool isVisibleWhilePlacing,
                                       bool isSpawnerObjectVisible) {
    objectToSpawn = object;
    isObjectInstantiated = isInstantiated;
    isObjectVisible = isVisibleWhilePlacing;
    showSpawnerObject = isSpawnerObjectVisible;
}

void ARObjectSpawner::SetObjectToSpawn(Template* object, bool isVisibleWhilePlacing, bool isSpawnerObjectVisible) {
    objectToSpawnTemplate = object;
    isObjectInstantiated = false;
    isObjectVisible = isVisibleWhilePlacing;
    showSpawnerObject = isSpawnerObjectVisible;
}

void ARObjectSpawner::StartPlacing() {
    _isPlacing = true;
    // In finger mode the marker starts hidden, and ShowMarkerForFinger reveals it at a press or
    // release.
    if (spawnerObject) spawnerObject->SetActive(showSpawnerObject && placeOnScreenCenter);
    if (scanObject) scanObject->SetActive(!_isReadyToPlace);
    if (isObjectInstantiated) {
        _placingObject = objectToSpawn.Get();
        if (_placingObject) _placingObject->SetActive(isObjectVisible);
    } else {
        // The copy to be placed is made now (shown only while placing visibly), so the event carries the object
        // being placed, not the one placed last time.
        _placingObject = objectToSpawnTemplate ? engine::Instantiate(*objectToSpawnTemplate) : nullptr;
        if (!_placingObject) {
            Debug::LogWarning("ARObjectSpawner.StartPlacing: no object could be made to place; set "
                              "\"objectToSpawnTemplate\" in the content.");
            return;
        }
        _placingObject->SetActive(isObjectVisible);
        // Tells PlaceObject to use this copy instead of making another.
        _copyPending = true;
    }
    EventStartPlacingObject.Raise(_placingObject.Get());
}

void ARObjectSpawner::Update() {
    if (!_isPlacing) return;
    // Runs first, so the waiting position and the colour below use this frame's ready state.
    TestRaycastHit();
    if (engine::Input::TouchCount() == 0 && !_isReadyToPlace && !placeOnScreenCenter && _arManager) {
        if (const engine::Camera* camera = _arManager->ARCamera()) {
            const Transform& t = camera->GetTransform();
            // With the camera at (0, 1.5, 0) looking along (0, 0, 1), the waiting point is (0,
            // 1.5, 5).
            const Vector3 waiting = t.GetPosition() + t.GetForward() * _PLACE_OBJECT_CAMERA_DISTANCE;
            if (isObjectVisible && _placingObject) _placingObject->GetTransform().SetPosition(waiting);
            if (showSpawnerObject && spawnerObject) spawnerObject->GetTransform().SetPosition(waiting);
        }
    }
    UpdateVisualFeedback();
}

void ARObjectSpawner::TestRaycastHit() {
    Vector2 aim = OnTopUtilities::GetScreenCenter();
    // Without a current input, finger mode aims at the screen centre too.
    if (!placeOnScreenCenter && _inputManager && _inputManager->CurrentInput())
        aim = _inputManager->CurrentInput()->CurrentPos();
    Vector3 hitPosition;
    float hitDistance = 0.0f;
    const bool hit = _arManager && _arManager->GetWorldHitPosition(Vector3(aim, 0.0f), hitPosition, hitDistance);
    // On a miss the last hit position and distance are kept; the cleared ready flag is what holds
    // taps back.
    if (!hit) {
        SetIsReadyToPlace(false);
        return;
    }
    _hitPosition = hitPosition;
    _hitDistance = hitDistance;
    if (spawnerObject) {
        Transform& marker = spawnerObject->GetTransform();
        // The marker glides, with _velocity carrying its speed between frames, while a visible
        // object jumps straight to the hit point. Placement uses the hit point, not the marker's
        // position.
        marker.SetPosition(engine::SmoothDamp(marker.GetPosition(), _hitPosition, _velocity, lerpSpeed,
                                              engine::kInfinity, Time::deltaTime));
        if (placeFacingThePlayer) {
            if (const engine::Camera* camera = engine::Camera::Main()) {
                const Quaternion local = camera->GetTransform().GetLocalRotation();
                // Dropping x and z leaves only the turn about the vertical axis, so the marker
                // stays upright when the camera tilts. Normalizing restores unit length: w 0.3 and
                // y 0.4 become 0.6 and 0.8.
                Quaternion heading = glm::normalize(Quaternion(local.w, 0.0f, local.y, 0.0f));
                // The half turn points the marker back toward the camera; rotateBackwards leaves
                // it heading the way the camera does.
                if (!rotateBackwards) heading = heading * engine::Euler(0.0f, 180.0f, 0.0f);
                marker.SetRotation(heading);
            }
        }
    }
    if (isObjectVisible && _placingObject) _placingObject->GetTransform().SetPosition(_hitPosition);
    bool ready = true;
    if (checkDistance) {
        // Both limits are inclusive: with 0.5 and 3, a hit at 3.0 is allowed and one at 3.2 is
        // not. When distances are not checked, any plane hit is ready.
        ready = minPlacingDistance <= _hitDistance && _hitDistance <= maxPlacingDistance;
        _isDistanceOK = ready;
    }
    SetIsReadyToPlace(ready);
}

void ARObjectSpawner::UpdateVisualFeedback() {
    if (!meshToLerpColor) return;
    // The material is shared, so everything drawn with it changes colour as well.
    engine::Material* material = meshToLerpColor->GetSharedMaterial();
    if (!material) return;
    const Color target = _isReadyToPlace ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
    // Closes a quarter of the remaining gap per call, whatever the frame time: from pure red
    // toward green, red goes 1, 0.75, 0.5625.
    material->SetColor(engine::Lerp(material->GetColor(), target, 0.25f));
}

bool ARObjectSpawner::PlaceObject(const Vector3& position) {
    if (checkDistance && !_isDistanceOK) return false;
    // The copy made when placing started is the one placed, so no stray preview stays behind.
    GameObject* object = _placingObject.Get();
    // A scene object is used as it is and a pending copy is reused. Otherwise, such as when called
    // outside a placement or after the copy was destroyed, a new copy is made.
    if (!isObjectInstantiated && !(_copyPending && object)) {
        object = objectToSpawnTemplate ? engine::Instantiate(*objectToSpawnTemplate) : nullptr;
        _placingObject = object;
    }
    // Returning here leaves _isPlacing unchanged, so a placement under way continues.
    if (!object) return false;
    _copyPending = false;
    object->SetActive(true);
    _isPlacing = false;
    object->GetTransform().SetPosition(position);
    if (spawnerObject) spawnerObject->SetActive(false);
    // Raised once the state is final, so a handler may call StartPlacing for the next object
    // without it being undone here.
    EventSpawnedObject.Raise(object);
    return true;
}

void ARObjectSpawner::ShowMarkerForFinger() {
    if (!placeOnScreenCenter && showSpawnerObject && spawnerObject) spawnerObject->SetActive(true);
}

// Taps count only while placing; otherwise every later tap would place a further copy.
void ARObjectSpawner::HandlePress(const PressData&) {
    if (!_isPlacing) return;
    ShowMarkerForFinger();
    // Centre aiming places on the press, since the target is already under the screen centre.
    if (isPlaceWithScreenTap && placeOnScreenCenter && _isReadyToPlace) PlaceObject(_hitPosition);
}

void ARObjectSpawner::HandleRelease(const ReleaseData&) {
    if (!_isPlacing) return;
    ShowMarkerForFinger();
    // Finger aiming waits for the release, so the player can drag the marker to its spot first.
    if (isPlaceWithScreenTap && !placeOnScreenCenter && _isReadyToPlace) PlaceObject(_hitPosition);
}
