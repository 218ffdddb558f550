#pragma once
// The floor model: keeps the detected horizontal planes that lie in a height window below the camera, sums the
// usable floor area, picks one plane as the floor and places the play-area centre on it, which every piece of
// AR content is then placed relative to. One per game scene.
#include <vector>

#include "engine/ar/ARPlane.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARSessionOrigin.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Prelude.h"

class InfinitePlaneManager : public engine::Component {
    NAURO_TYPE(InfinitePlaneManager, engine::Component)
public:
    // Depth of the height window below the camera, metres.
    static constexpr float _MIN_PLANE_PLAYER_DISTANCE = 2.5f;

    // The floor plane changed or was updated.
    static inline Event<> OnFloorPlaneUpdated;
    // The play-area centre was placed: a world point on the floor.
    static inline Event<Vector3> OnCenterPlaced;
    // Scan progress: current area, needed area (square metres).
    static inline Event<float, float> OnAreaUpdated;

    // Copied once when the floor is first known; receives the shadows of AR content.
    Template* shadowPlane = nullptr;
    // The persistent system object, made when none exists.
    Template* systemManager = nullptr;
    // Bring the floor to world height 0 by moving the AR origin whenever the floor plane is updated.
    bool applyGroundHeightDiffToArSessionOrigin = false;
    // The centre is placed by a tap on the floor instead of automatically.
    bool useTouchToPlaceCenter = false;
    // Least area (m²) of a horizontal plane that counts as floor.
    float minAreaPerPlane = 0.0f;
    // Scanned area (m²) needed before the centre is placed; the stored "ScanningAreaNeeded" replaces it.
    float minAreaForGameplay = 0.0f;
    // Growth of the simulated scan, m² per second of game time.
    float scanSimulationSpeed = 0.5f;
    bool showLogs = false;

    static void Describe(engine::TypeBuilder<InfinitePlaneManager>& t) {
        t.Field("shadowPlane", &InfinitePlaneManager::shadowPlane)
            .Field("systemManager", &InfinitePlaneManager::systemManager)
            .Field("applyGroundHeightDiffToArSessionOrigin",
                   &InfinitePlaneManager::applyGroundHeightDiffToArSessionOrigin)
            .Field("useTouchToPlaceCenter", &InfinitePlaneManager::useTouchToPlaceCenter)
            .Field("minAreaPerPlane", &InfinitePlaneManager::minAreaPerPlane)
            .Field("minAreaForGameplay", &InfinitePlaneManager::minAreaForGameplay)
            .Field("scanSimulationSpeed", &InfinitePlaneManager::scanSimulationSpeed)
            .Field("showLogs", &InfinitePlaneManager::showLogs);
        t.Method("SimulateScanning", &InfinitePlaneManager::SimulateScanning);
        t.Method("SetCanPlaceCenter", &InfinitePlaneManager::SetCanPlaceCenter);
        t.Method("SetARPlanesVisibility", &InfinitePlaneManager::SetARPlanesVisibility);
    }

    // The manager of the scene, set when it is created; null when there is none.
    static InfinitePlaneManager* Instance() { return _instance.Get(); }

    // Whether the episode part allows placing the centre.
    void SetCanPlaceCenter(bool value);
    // Replays the scan progress from 0 and places the centre again when it passes the needed area.
    void SimulateScanning();
    // The floor point under the player: (camera x, height of the largest floor plane, camera z), world metres.
    Vector3 GetCenterPosition() const;
    // Places the play-area centre at a world point.
    void SetNewCenter(const Vector3& centerPos);
    // The floor plane's transform; null before a floor plane is chosen.
    Transform* GetFloorPlane() const;
    // Shows or hides every listed plane; planes found later follow the choice.
    void SetARPlanesVisibility(bool value);
    // Sum of the areas of the valid floor planes, m².
    float GetCurrentArea() const { return _currentArea; }
    bool IsCenterPlaced() const { return _isCenterPlaced; }
    // The shadow plane copy; null before the floor is known.
    GameObject* ShadowPlane() const { return _instantiatedShadowPlane.Get(); }
    // Size x times size y, m².
    static float CalculateArea(const engine::ar::ARPlane& plane);

    bool IsSimulating() const { return _isSimulating; }
    float GetSimulationArea() const { return _simulationArea; }
    // The anchor object of the last placement; null before any.
    GameObject* GetCenterObject() const { return _centerObject.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    using ARPlane = engine::ar::ARPlane;
    using TrackableId = engine::ar::TrackableId;

    bool IsValidPlane(const ARPlane& plane) const;
    bool IsInHeightWindow(const ARPlane& plane) const;
    void SetTrackableFound(const engine::ar::ARPlanesChangedEventArgs& args);
    void CalculateFloorData();
    void GetMedianHeightPlane();
    bool GetTouchedInfinitePlanePosition(Vector3& point);
    void SetNewCenterFromCurrentPosition();
    void UpdateShadowsPlaneHeight();
    void SetPlaneVisibility(ARPlane& plane, bool value) const;
    void SetPlanesVisibility(const std::vector<ARPlane*>& planes, bool value);
    std::vector<ARPlane*> LivePlanes();
    ARPlane* FindPlane(TrackableId id) const;
    // The main camera's transform (the AR camera); null when the scene has none.
    Transform* CameraTransform() const;

    Ref<engine::ar::ARPlaneManager> _arPlaneManager;
    std::vector<Ref<ARPlane>> _planes;
    Ref<ARPlane> _floorPlane;
    engine::Ray _ray;
    bool _isShowingARPlanes = true;
    Ref<GameObject> _instantiatedShadowPlane;
    bool _isCenterPlaced = false;
    bool _canPlaceCenter = false;
    Ref<engine::ar::ARSessionOrigin> _arSessionOrigin;
    std::vector<TrackableId> _floorPlaneIds;
    float _currentArea = 0.0f;
    TrackableId _currentMainPlaneId;
    Ref<GameObject> _centerObject;
    bool _isSimulating = false;
    float _simulationArea = 0.0f;
    Subscriptions _subs{this};

    static inline Ref<InfinitePlaneManager> _instance;
};
