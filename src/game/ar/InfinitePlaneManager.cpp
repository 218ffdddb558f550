/*
 * Turns the plane tracker's change events into a floor model and, from that, a play-area centre.
 * Each event edits two lists, the planes inside the height window and the ids of the floor planes,
 * then the area is summed and the plane of median height becomes the floor plane. Update compares
 * the scanned area, or a simulated one that grows with time, with the needed area and places the
 * centre. The largest floor plane and the median one are separate: the first gives an automatic
 * centre its height, the second carries the shadow height and the touch target.
 */
#include "game/ar/InfinitePlaneManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/SystemManager.h"
#include "game/saves/PlayerData.h"

using engine::ar::ARFeatheredPlaneMeshVisualizer;
using engine::ar::ARPlaneManager;
using engine::ar::ARPlaneMeshVisualizer;
using engine::ar::ARSessionOrigin;
using engine::ar::PlaneAlignment;
using engine::ar::PlaneClassification;

namespace {

// Registering and clearing the live value must use the same key, or the entry would outlive its
// manager.
constexpr const char* kAreaNeededKey = "ScanningAreaNeeded";

// "(x, y, z)" with a fixed number of decimals, as the log lines show points.
std::string PointText(const Vector3& p, int decimals) {
    char buffer[96];
    // Each %.*f takes its precision from the int before the value. Text longer than the buffer is
    // cut, not written past its end.
    std::snprintf(buffer, sizeof buffer, "(%.*f, %.*f, %.*f)", decimals, p.x, decimals, p.y, decimals, p.z);
    return buffer;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

} // namespace

float InfinitePlaneManager::CalculateArea(const ARPlane& plane) {
    const Vector2 size = plane.GetSize();
    return size.x * size.y;
}

void InfinitePlaneManager::Awake() {
    _instance = this;
    if (!SystemManager::Instance()) {
        if (systemManager)
            engine::Instantiate(*systemManager);
        else
            Debug::LogWarning("InfinitePlaneManager: there is no system object and \"systemManager\" names no "
                              "template; set it in the content so one is made.");
    }
    _arPlaneManager = engine::FindObjectOfType<ARPlaneManager>(true);
    _arSessionOrigin = engine::FindObjectOfType<ARSessionOrigin>(true);

    // The stored setting defaults to the content value and, when written, reaches this manager.
    const Ref<InfinitePlaneManager> self(this);
    // The callbacks outlive this call, so they test the Ref before using it: with no manager left,
    // the getter gives 0 and the setter does nothing.
    PlayerData::SetLiveValue(kAreaNeededKey, {[self] { return self ? self->minAreaForGameplay : 0.0f; },
                                              [self](float value) {
                                                  if (self) self->minAreaForGameplay = value;
                                              }});
    // Comes after the registration because the getter above still returns the content value here,
    // which serves as the default.
    minAreaForGameplay = PlayerData::ScanningAreaNeeded();
}

void InfinitePlaneManager::OnDestroy() {
    // Only the current instance clears the key. If a newer manager has already run Awake, the
    // registered callbacks are its own and must stay.
    if (_instance.Get() == this) PlayerData::ClearLiveValue(kAreaNeededKey);
}

void InfinitePlaneManager::OnEnable() {
    _subs.Add(ARPlaneManager::planesChanged, this, &InfinitePlaneManager::SetTrackableFound);
    if (!_arPlaneManager) return;
    // Planes tracked before this manager listened count towards the area; the height window is not applied.
    for (ARPlane* plane : _arPlaneManager->GetTrackables())
        if (IsValidPlane(*plane) &&
            std::find(_floorPlaneIds.begin(), _floorPlaneIds.end(), plane->GetTrackableId()) == _floorPlaneIds.end())
            _floorPlaneIds.push_back(plane->GetTrackableId());
    // Gives the area and the main plane at once. The median floor plane waits for the first change
    // event, since only that fills _planes.
    if (!_floorPlaneIds.empty()) CalculateFloorData();
}

void InfinitePlaneManager::OnDisable() {
    // The ids are dropped because OnEnable rebuilds them from the tracker. The listed planes, the
    // floor plane and the placed state survive a disable.
    _subs.Clear();
    _currentArea = 0.0f;
    _floorPlaneIds.clear();
}

void InfinitePlaneManager::SetCanPlaceCenter(bool value) {
    _canPlaceCenter = value;
    Debug::Log(std::string("SetCanPlaceCenter(): ") + BoolText(value));
}

void InfinitePlaneManager::SimulateScanning() {
    // The simulated branch of Update ignores _canPlaceCenter. Clearing the placed flag matters
    // when the simulation stops early, as the normal placement can then take over.
    _isCenterPlaced = false;
    _isSimulating = true;
    _simulationArea = 0.0f;
}

Transform* InfinitePlaneManager::CameraTransform() const {
    if (engine::Camera* camera = engine::Camera::Main()) return &camera->GetTransform();
    if (_arSessionOrigin)
        if (Component* camera = _arSessionOrigin->GetCamera()) return &camera->GetTransform();
    return nullptr;
}

engine::ar::ARPlane* InfinitePlaneManager::FindPlane(TrackableId id) const {
    return _arPlaneManager && id.IsValid() ? _arPlaneManager->GetPlane(id) : nullptr;
}

Vector3 InfinitePlaneManager::GetCenterPosition() const {
    const Transform* camera = CameraTransform();
    const Vector3 cameraPos = camera ? camera->GetPosition() : Vector3(0.0f);
    // The main plane's id is stale once every floor plane has gone (and unset before the first one), so a
    // re-centre or a simulated scan without floor planes falls back to the floor plane, then to height 0.
    float height = 0.0f;
    if (const ARPlane* main = FindPlane(_currentMainPlaneId))
        height = main->GetCenter().y;
    else if (_floorPlane)
        height = _floorPlane->GetCenter().y;
    else
        Debug::LogWarning("InfinitePlaneManager.GetCenterPosition: no floor plane is known yet; the centre is put "
                          "at height 0.");
    // With the camera at (1, 1.6, 2) and the main plane at height 0.1, the result is (1, 0.1, 2).
    return Vector3(cameraPos.x, height, cameraPos.z);
}

Transform* InfinitePlaneManager::GetFloorPlane() const { return _floorPlane ? &_floorPlane->GetTransform() : nullptr; }

// A subsumed plane is refused first, since its surface now belongs to another plane and would
// count twice. A plane classified as floor passes whatever its size; others must face up and reach
// minAreaPerPlane, so with a minimum of 0.5 a plane of 1 by 0.4 fails.
bool InfinitePlaneManager::IsValidPlane(const ARPlane& plane) const {
    if (plane.GetSubsumedBy()) return false;
    if (plane.GetClassification() == PlaneClassification::Floor) return true;
    return plane.GetAlignment() == PlaneAlignment::HorizontalUp && CalculateArea(plane) >= minAreaPerPlane;
}

// Both ends of the window are included: a camera at height 1.5 accepts centres from -1.0 to 1.5.
// Without a camera there is nothing to measure from, and each plane passes.
bool InfinitePlaneManager::IsInHeightWindow(const ARPlane& plane) const {
    const Transform* camera = CameraTransform();
    if (!camera) return true;
    const float c = camera->GetPosition().y;
    const float y = plane.GetCenter().y;
    return !(y < c - _MIN_PLANE_PLAYER_DISTANCE || y > c);
}

// Drops the references whose plane is gone before handing out raw pointers, so callers need no
// null test. The pointers are for immediate use and should not be stored.
std::vector<engine::ar::ARPlane*> InfinitePlaneManager::LivePlanes() {
    std::erase_if(_planes, [](const Ref<ARPlane>& p) { return !p; });
    std::vector<ARPlane*> planes;
    planes.reserve(_planes.size());
    for (const Ref<ARPlane>& p : _planes)
        planes.push_back(p.Get());
    return planes;
}

void InfinitePlaneManager::SetTrackableFound(const engine::ar::ARPlanesChangedEventArgs& args) {
    // FindPlane needs the manager to resolve ids, so one missed in Awake is taken from the event.
    if (!_arPlaneManager) _arPlaneManager = args.manager;

    for (ARPlane* plane : args.removed) {
        // The floor plane itself is not touched here; GetMedianHeightPlane picks again from the
        // shortened list at the end of the event.
        std::erase_if(_planes, [&](const Ref<ARPlane>& p) { return !p || p.Get() == plane; });
        std::erase(_floorPlaneIds, plane->GetTrackableId());
    }

    std::vector<ARPlane*> addedInWindow;
    for (ARPlane* plane : args.added) {
        // A plane added outside the window is hidden and stays out of _planes for good, as the
        // update loop adds ids only.
        if (!IsInHeightWindow(*plane)) {
            SetPlaneVisibility(*plane, false);
            continue;
        }
        _planes.emplace_back(plane);
        addedInWindow.push_back(plane);
        // OnEnable may have listed this id already, and a second entry would count the plane's
        // area twice.
        if (IsValidPlane(*plane) &&
            std::find(_floorPlaneIds.begin(), _floorPlaneIds.end(), plane->GetTrackableId()) == _floorPlaneIds.end())
            _floorPlaneIds.push_back(plane->GetTrackableId());
    }
    if (!addedInWindow.empty()) SetPlanesVisibility(addedInWindow, _isShowingARPlanes);

    for (ARPlane* plane : args.updated) {
        if (!IsInHeightWindow(*plane)) {
            SetPlaneVisibility(*plane, false);
            continue;
        }
        if (_floorPlane.Get() == plane) {
            if (applyGroundHeightDiffToArSessionOrigin && _arSessionOrigin) {
                Transform& origin = _arSessionOrigin->GetTransform();
                const Vector3 position = origin.GetPosition();
                // The height is taken in the origin's local space, which does not change when the
                // origin moves, so repeated updates settle instead of adding up. For an upright,
                // unscaled origin, a floor at local height -1.4 puts the origin at 1.4 and the
                // floor at 0.
                const float relative = origin.InverseTransformPoint(plane->GetCenter()).y;
                origin.SetPosition(Vector3(position.x, -relative, position.z));
            }
            OnFloorPlaneUpdated.Raise();
        }
        const TrackableId id = plane->GetTrackableId();
        const bool listed = std::find(_floorPlaneIds.begin(), _floorPlaneIds.end(), id) != _floorPlaneIds.end();
        // Validity is tested again on each update, because a plane can grow past the minimum area
        // or be subsumed by another.
        if (IsValidPlane(*plane)) {
            if (!listed) _floorPlaneIds.push_back(id);
        } else {
            std::erase(_floorPlaneIds, id);
        }
    }

    // Runs after the three loops, so that the sum and the median see the lists in their final
    // state for this event.
    CalculateFloorData();
    GetMedianHeightPlane();
}

void InfinitePlaneManager::CalculateFloorData() {
    _currentArea = 0.0f;
    // Without floor planes the area becomes 0 and no OnAreaUpdated is raised.
    if (_floorPlaneIds.empty()) return;
    _currentMainPlaneId = _floorPlaneIds.front();
    // Starting at -1 lets a found plane win even with area 0 when the first id cannot be resolved.
    // Areas of 2, 5 and 3 give a total of 10 and make the second plane the main one; on a tie the
    // earlier stays.
    float mainArea = -1.0f;
    if (const ARPlane* first = FindPlane(_currentMainPlaneId)) mainArea = CalculateArea(*first);
    for (const TrackableId id : _floorPlaneIds) {
        const ARPlane* plane = FindPlane(id);
        if (!plane) continue;
        const float area = CalculateArea(*plane);
        _currentArea += area;
        if (area > mainArea) {
            _currentMainPlaneId = id;
            mainArea = area;
        }
    }
    // During a simulated scan listeners get only the simulated progress from Update, not a mix of
    // both values.
    if (!_isSimulating) OnAreaUpdated.Raise(_currentArea, minAreaForGameplay);
}

void InfinitePlaneManager::GetMedianHeightPlane() {
    std::vector<ARPlane*> sorted = LivePlanes();
    if (sorted.empty()) {
        _floorPlane.Reset();
        return;
    }
    // Takes every listed plane, not only valid floor planes. The stable sort keeps list order for
    // equal heights, so the choice does not flicker between them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ARPlane* a, const ARPlane* b) { return a->GetCenter().y < b->GetCenter().y; });
    const size_t n = sorted.size();
    // An even count takes the lower of the two middle planes: index 1 of 4, and index 2 of 5.
    ARPlane* median = sorted[n % 2 == 0 ? n / 2 - 1 : n / 2];
    // Updates of an unchanged floor plane are announced by SetTrackableFound, so the event is
    // raised here only for a new one.
    if (median == _floorPlane.Get()) return;
    _floorPlane = median;
    UpdateShadowsPlaneHeight();
    OnFloorPlaneUpdated.Raise();
    Debug::Log("New FloorPlane Set!: " + PointText(median->GetCenter(), 2));
}

void InfinitePlaneManager::Update() {
    const bool ready = _floorPlane && _canPlaceCenter && !_isCenterPlaced;
    if (ready && !_isSimulating) {
        if (useTouchToPlaceCenter) {
            // A held touch is tested on each frame, so one that misses the floor can still hit
            // later. After a placement, ready is false and the tests stop.
            if (engine::Input::TouchCount() == 1 || engine::Input::GetMouseButtonDown(0)) {
                Vector3 point;
                if (GetTouchedInfinitePlanePosition(point)) SetNewCenter(point);
            }
        } else if (_currentArea > minAreaForGameplay) {
            SetNewCenterFromCurrentPosition();
        }
    }
    if (_isSimulating) {
        // At 0.5 m² per second and 10 m² needed, the simulated scan takes a little over 20
        // seconds.
        _simulationArea += scanSimulationSpeed * Time::deltaTime;
        OnAreaUpdated.Raise(_simulationArea, minAreaForGameplay);
        if (_simulationArea > minAreaForGameplay) {
            // The flag is cleared after the placement, so OnCenterPlaced handlers still read
            // IsSimulating() as true.
            SetNewCenterFromCurrentPosition();
            _isSimulating = false;
        } else if (_simulationArea > _currentArea) {
            // The simulation may not outgrow the real scan. With 6 m² scanned and 10 needed it
            // stops just past 6, and the normal branch above waits for the real area.
            _isSimulating = false;
        }
    }
}

// Follows height changes of the same floor plane, on which GetMedianHeightPlane returns early.
void InfinitePlaneManager::LateUpdate() { UpdateShadowsPlaneHeight(); }

bool InfinitePlaneManager::GetTouchedInfinitePlanePosition(Vector3& point) {
    // With the mouse and no touch, the mouse position stands in for the first touch.
    const Vector2 screen =
        engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::MousePosition();
    bool hit = false;
    if (engine::Camera* camera = engine::Camera::Main(); camera && _floorPlane) {
        _ray = camera->ScreenPointToRay(Vector3(screen, 0.0f));
        float enter = 0.0f;
        const engine::ui::EventSystem* events = engine::ui::EventSystem::GetCurrent();
        const bool uiSelected = events && events->GetCurrentSelectedGameObject();
        // The ray meets the endless plane, so a tap beyond the detected outline counts too. A
        // selected UI object blocks it, and point is written only on a hit.
        if (_floorPlane->GetInfinitePlane().Raycast(_ray, enter) && !uiSelected) {
            point = _ray.GetPoint(enter);
            hit = true;
        }
    }
    Debug::Log(hit ? "Plane Hit!: " + PointText(point, 2) : std::string("Plane NOT Hit!: "));
    return hit;
}

void InfinitePlaneManager::SetNewCenterFromCurrentPosition() { SetNewCenter(GetCenterPosition()); }

void InfinitePlaneManager::SetNewCenter(const Vector3& centerPos) {
    _isCenterPlaced = true;
    SetPlanesVisibility(LivePlanes(), false);
    // Handlers see IsCenterPlaced() as true, but GetCenterObject() still gives the previous
    // anchor, since the new one is made below.
    OnCenterPlaced.Raise(centerPos);
    // Each placement keeps its own anchor; earlier ones stay in the scene.
    GameObject* anchor = GameObject::Create("ARAnchor");
    anchor->GetTransform().SetPosition(centerPos);
    anchor->AddComponent<engine::ar::ARAnchor>();
    _centerObject = anchor;
    const Vector3 anchorPos = anchor->GetTransform().GetPosition();
    if (_floorPlane) _floorPlane->GetTransform().SetPosition(anchorPos + Vector3(0.0f, 0.001f, 0.0f));
    Debug::Log("New center was placed!: " + PointText(anchorPos, 3));
}

void InfinitePlaneManager::UpdateShadowsPlaneHeight() {
    if (!_floorPlane) return;
    // The copy is made once, on first need. Later calls move only its height and leave x and z
    // alone.
    if (!_instantiatedShadowPlane) {
        if (!shadowPlane) return;
        _instantiatedShadowPlane = engine::Instantiate(*shadowPlane);
        if (!_instantiatedShadowPlane) return;
    }
    Transform& t = _instantiatedShadowPlane->GetTransform();
    const Vector3 p = t.GetPosition();
    t.SetPosition(Vector3(p.x, _floorPlane->GetCenter().y, p.z));
}

// Leaves _isShowingARPlanes alone, so hiding one plane outside the window does not change the
// choice for planes found later.
void InfinitePlaneManager::SetPlaneVisibility(ARPlane& plane, bool value) const {
    GameObject& go = plane.GetGameObject();
    if (auto* mesh = go.GetComponent<ARPlaneMeshVisualizer>()) mesh->SetEnabled(value);
    if (auto* feathered = go.GetComponent<ARFeatheredPlaneMeshVisualizer>()) feathered->SetEnabled(value);
    for (engine::MeshRenderer* renderer : go.GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(value);
}

void InfinitePlaneManager::SetPlanesVisibility(const std::vector<ARPlane*>& planes, bool value) {
    if (showLogs)
        Debug::Log("SetARPlanesVisibility() count: " + std::to_string(planes.size()) + " : " + BoolText(value));
    for (ARPlane* plane : planes)
        SetPlaneVisibility(*plane, value);
    // Recorded even for an empty list, so a choice made before the first plane still applies to
    // it.
    _isShowingARPlanes = value;
    if (showLogs) Debug::Log(std::string("Renderers turned ") + (value ? "on" : "off"));
}

void InfinitePlaneManager::SetARPlanesVisibility(bool value) { SetPlanesVisibility(LivePlanes(), value); }
