/*
 * Turns ray hits into enter and exit notifications for registered interactables. Enable and
 * disable events fill and empty a map keyed by object id, and a hit counts only if its object is
 * in that map. Update drives the gaze from the main camera, while press and release events drive
 * the touch; each keeps one current interactable and exits it before entering another. Plane hits
 * for placing are a separate query that uses the AR camera and leaves this state alone.
 */
#include "game/ar/ARManager.h"

#include "engine/physics/Physics.h"
#include "game/input/InputManager.h"

ARManager* ARManager::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<ARManager>();
    return _instance.Get();
}

void ARManager::Awake() { _arCamera = arCamera ? arCamera.Get() : engine::Camera::Main(); }

void ARManager::OnEnable() {
    _subs.Add(ARInteractable::EventEnabledInteractableObject, this, &ARManager::HandleEnabledInteractable);
    _subs.Add(ARInteractable::EventDisabledInteractableObject, this, &ARManager::HandleDisabledInteractable);
    _subs.Add(InputManager::EventPress, this, &ARManager::HandlePress);
    _subs.Add(InputManager::EventRelease, this, &ARManager::HandleRelease);
}

void ARManager::HandleEnabledInteractable(ARInteractable* interactable) {
    // The key is the object, so a second interactable on the same object replaces the first.
    if (interactable) _interactableObjects[interactable->GetGameObject().GetInstanceID()] = interactable;
}

void ARManager::HandleDisabledInteractable(ARInteractable* interactable) {
    if (interactable) _interactableObjects.erase(interactable->GetGameObject().GetInstanceID());
}

// The pointer converts to bool, so an entry whose reference yields null counts as absent.
bool ARManager::HasInteractableObject(const GameObject& object) const { return GetInteractableObject(object); }

ARInteractable* ARManager::GetInteractableObject(const GameObject& object) const {
    const auto it = _interactableObjects.find(object.GetInstanceID());
    return it != _interactableObjects.end() ? it->second.Get() : nullptr;
}

ARInteractable* ARManager::InteractableHitBy(const engine::Ray& ray) const {
    engine::RaycastHit hit;
    // The nearest hit decides: an unregistered collider in front of an interactable hides it.
    if (!engine::Physics::Raycast(ray, hit, engine::kInfinity, engine::Physics::DefaultRaycastLayers)) return nullptr;
    // Only the collider's own object counts, not its parents.
    const GameObject* object = hit.GetGameObject();
    return object ? GetInteractableObject(*object) : nullptr;
}

void ARManager::Update() {
    if (!findInteractablesWithGaze) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    ARInteractable* hit = InteractableHitBy(camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.0f)));
    // A gazed object that was disabled has left the register, so the ray no longer resolves to it
    // and its gaze ends here.
    if (!hit) {
        if (_gazedInteractable) GazeExit();
        return;
    }
    // Still the same target, so enter is reported once and not on every frame.
    if (_gazedInteractable.Get() == hit) return;
    if (_gazedInteractable) GazeExit();
    GazeEnter(*hit);
}

void ARManager::GazeEnter(ARInteractable& interactable) {
    _gazedInteractable = &interactable;
    interactable.OnGazeEnter();
    EventOnGazeEnterInteractable.Raise(&interactable);
}

// Callers check that something is gazed at first, since the pointer is used unchecked. The
// reference is cleared last, so exit handlers can still read the old target from
// GazedInteractable.
void ARManager::GazeExit() {
    ARInteractable* gazed = _gazedInteractable.Get();
    gazed->OnGazeExit();
    EventOnGazeExitInteractable.Raise(gazed);
    _gazedInteractable.Reset();
}

void ARManager::FindInteractablesOnTouch(Vector2 screenPoint) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    ARInteractable* hit = InteractableHitBy(camera->ScreenPointToRay(Vector3(screenPoint, 0.0f)));
    // A press that hits nothing leaves the current touch alone; HandleRelease is what ends it.
    if (!hit || _touchedInteractable.Get() == hit) return;
    if (_touchedInteractable) TouchExit();
    TouchEnter(*hit);
}

void ARManager::TouchEnter(ARInteractable& interactable) {
    _touchedInteractable = &interactable;
    interactable.OnTouchEnter();
    EventOnTouchEnterInteractable.Raise(&interactable);
}

// Has the same precondition and order as GazeExit: a touched interactable must exist, and it is
// cleared after the event.
void ARManager::TouchExit() {
    ARInteractable* touched = _touchedInteractable.Get();
    touched->OnTouchExit();
    EventOnTouchExitInteractable.Raise(touched);
    _touchedInteractable.Reset();
}

void ARManager::HandlePress(const PressData& press) { FindInteractablesOnTouch(press.CurrentPos()); }

void ARManager::HandleRelease(const ReleaseData&) {
    if (_touchedInteractable) TouchExit();
}

void ARManager::ToggleCursorVisibility(bool visible) {
    if (arCursor) arCursor->SetActive(visible);
}

bool ARManager::GetWorldHitPosition(const Vector3& screenPoint, Vector3& hitPosition, float& hitDistance,
                                    float maxDistance) const {
    // Written before the camera check, so the outputs are defined on every failing path.
    hitPosition = Vector3(0.0f);
    hitDistance = 0.0f;
    const engine::Camera* camera = ARCamera();
    if (!camera) return false;
    engine::RaycastHit hit;
    // The mask limits the ray to the plane layer, so objects on other layers standing in front of
    // a plane do not block it.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, maxDistance,
                                  LayerMask::GetMask({_AR_PLANES_LAYER})))
        return false;
    hitPosition = hit.point;
    hitDistance = hit.distance;
    return true;
}

void ARManager::QuitApplication() { Application::Quit(); }
