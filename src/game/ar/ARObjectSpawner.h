#pragma once
// Places an object on a detected plane: while placing, a marker follows the point where a ray from the screen
// centre (or the finger) meets a plane, green at an allowed distance and red otherwise, and a tap (or the finger's
// release) puts the object there. One per scene.
#include "engine/render/Renderer.h"
#include "game/Prelude.h"

class ARManager;
class InputManager;
class PressData;
class ReleaseData;

class ARObjectSpawner : public engine::Component {
    NAURO_TYPE(ARObjectSpawner, engine::Component)
public:
    static inline Event<GameObject*> EventStartPlacingObject;
    static inline Event<GameObject*> EventSpawnedObject;
    static inline Event<bool> EventUpdateReadyToPlaceState;
    // Metres in front of the camera where the marker waits when no plane is hit.
    static constexpr float _PLACE_OBJECT_CAMERA_DISTANCE = 5.0f;

    bool placeOnScreenCenter = true;
    bool showSpawnerObject = true;
    bool checkDistance = true;
    // `objectToSpawn` is already in the scene; otherwise copies of `objectToSpawnTemplate` are placed.
    bool isObjectInstantiated = false;
    bool isObjectVisible = false;
    float minPlacingDistance = 0.0f;
    float maxPlacingDistance = engine::kInfinity;
    bool isPlaceWithScreenTap = false;
    bool placeFacingThePlayer = true;
    bool rotateBackwards = false;
    // Smoothing time of the marker, seconds.
    float lerpSpeed = 0.2f;
    Ref<engine::Renderer> meshToLerpColor;
    Ref<GameObject> objectToSpawn;
    Template* objectToSpawnTemplate = nullptr;
    Ref<GameObject> spawnerObject;
    Ref<GameObject> scanObject;

    static void Describe(engine::TypeBuilder<ARObjectSpawner>& t) {
        t.Field("placeOnScreenCenter", &ARObjectSpawner::placeOnScreenCenter)
            .Field("showSpawnerObject", &ARObjectSpawner::showSpawnerObject)
            .Field("checkDistance", &ARObjectSpawner::checkDistance)
            .Field("isObjectInstantiated", &ARObjectSpawner::isObjectInstantiated)
            .Field("isObjectVisible", &ARObjectSpawner::isObjectVisible)
            .Field("minPlacingDistance", &ARObjectSpawner::minPlacingDistance)
            .Field("maxPlacingDistance", &ARObjectSpawner::maxPlacingDistance)
            .Field("isPlaceWithScreenTap", &ARObjectSpawner::isPlaceWithScreenTap)
            .Field("placeFacingThePlayer", &ARObjectSpawner::placeFacingThePlayer)
            .Field("rotateBackwards", &ARObjectSpawner::rotateBackwards)
            .Field("lerpSpeed", &ARObjectSpawner::lerpSpeed)
            .Field("meshToLerpColor", &ARObjectSpawner::meshToLerpColor)
            .Field("objectToSpawn", &ARObjectSpawner::objectToSpawn)
            .Field("objectToSpawnTemplate", &ARObjectSpawner::objectToSpawnTemplate)
            .Field("spawnerObject", &ARObjectSpawner::spawnerObject)
            .Field("scanObject", &ARObjectSpawner::scanObject);
        t.Method("StartPlacing", &ARObjectSpawner::StartPlacing);
    }

    // The cached placer; when empty, the first one found in the scene. Null when there is none.
    static ARObjectSpawner* Instance();

    // A plane is hit (at an allowed distance when distances are checked).
    bool IsReadyToPlace() const { return _isReadyToPlace; }
    bool IsPlacing() const { return _isPlacing; }
    void StartPlacing();
    // Places at the last hit point.
    bool PlaceObject() { return PlaceObject(_hitPosition); }
    // Whether the object was placed.
    virtual bool PlaceObject(const Vector3& position);
    void SetObjectToSpawn(GameObject* object, bool isInstantiated, bool isVisibleWhilePlacing,
                          bool isSpawnerObjectVisible);
    // The template form: copies are placed.
    void SetObjectToSpawn(Template* object, bool isVisibleWhilePlacing, bool isSpawnerObjectVisible);

    GameObject* PlacingObject() const { return _placingObject.Get(); }
    Vector3 HitPosition() const { return _hitPosition; }
    float HitDistance() const { return _hitDistance; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    virtual void TestRaycastHit();
    virtual void UpdateVisualFeedback();

private:
    void SetIsReadyToPlace(bool value);
    void HandlePress(const PressData& press);
    void HandleRelease(const ReleaseData& release);
    void ShowMarkerForFinger();

    Ref<ARManager> _arManager;
    Ref<InputManager> _inputManager;
    bool _isPlacing = false;
    bool _isDistanceOK = false;
    bool _isReadyToPlace = false;
    Vector3 _hitPosition{0.0f};
    float _hitDistance = 0.0f;
    Ref<GameObject> _placingObject;
    bool _copyPending = false; // _placingObject is the copy made for the placing under way
    Vector3 _velocity{0.0f};
    Subscriptions _subs{this};

    static inline Ref<ARObjectSpawner> _instance;
};
