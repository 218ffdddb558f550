#pragma once
// The AR hub: keeps the register of interactables and tells them when the player looks at them (the ray through
// the screen centre) or touches them, and casts rays against the detected planes for placing. One per scene.
#include <map>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "game/Prelude.h"
#include "game/ar/ARInteractable.h"

class PressData;
class ReleaseData;

class ARManager : public engine::Component {
    NAURO_TYPE(ARManager, engine::Component)
public:
    static inline Event<ARInteractable*> EventOnGazeEnterInteractable;
    static inline Event<ARInteractable*> EventOnGazeExitInteractable;
    static inline Event<ARInteractable*> EventOnTouchEnterInteractable;
    static inline Event<ARInteractable*> EventOnTouchExitInteractable;
    static constexpr const char* _AR_PLANES_LAYER = "ARPlane";

    // Run the gaze test each frame.
    bool findInteractablesWithGaze = false;
    // The AR camera; the main camera when unset.
    Ref<engine::Camera> arCamera;
    Ref<GameObject> arCursor;

    static void Describe(engine::TypeBuilder<ARManager>& t) {
        t.Field("findInteractablesWithGaze", &ARManager::findInteractablesWithGaze)
            .Field("arCamera", &ARManager::arCamera)
            .Field("arCursor", &ARManager::arCursor);
        t.Method("QuitApplication", &ARManager::QuitApplication);
        t.Method("ToggleCursorVisibility", &ARManager::ToggleCursorVisibility);
    }

    // The cached hub; when empty, the first one found in the scene. Null when there is none.
    static ARManager* Instance();

    // `arCamera`, or the main camera when none was set; fixed when the hub was created.
    engine::Camera* ARCamera() const { return _arCamera.Get(); }
    bool HasInteractableObject(const GameObject& object) const;
    // The interactable registered under the object, or null.
    ARInteractable* GetInteractableObject(const GameObject& object) const;
    // Touch enter or exit for the interactable under a screen point (pixels).
    void FindInteractablesOnTouch(Vector2 screenPoint);
    void SetCursor(GameObject* cursor) { arCursor = cursor; }
    void ToggleCursorVisibility(bool visible);
    // A ray from the AR camera through a screen point against the detected planes only, up to maxDistance metres.
    // On a miss the outputs are the zero point and 0.
    bool GetWorldHitPosition(const Vector3& screenPoint, Vector3& hitPosition, float& hitDistance,
                             float maxDistance = engine::kInfinity) const;
    void QuitApplication();

    ARInteractable* GazedInteractable() const { return _gazedInteractable.Get(); }
    ARInteractable* TouchedInteractable() const { return _touchedInteractable.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void HandleEnabledInteractable(ARInteractable* interactable);
    void HandleDisabledInteractable(ARInteractable* interactable);
    void HandlePress(const PressData& press);
    void HandleRelease(const ReleaseData& release);
    ARInteractable* InteractableHitBy(const engine::Ray& ray) const;
    void GazeEnter(ARInteractable& interactable);
    void GazeExit();
    void TouchEnter(ARInteractable& interactable);
    void TouchExit();

    // Keyed by the object's instance id.
    std::map<int, Ref<ARInteractable>> _interactableObjects;
    Ref<ARInteractable> _gazedInteractable;
    Ref<ARInteractable> _touchedInteractable;
    Ref<engine::Camera> _arCamera;
    Subscriptions _subs{this};

    static inline Ref<ARManager> _instance;
};
