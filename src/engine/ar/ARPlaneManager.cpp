/*
 * Mirrors the simulated world's plane records as scene objects and tells listeners what changed.
 * Sync matches records to the tracked objects by id and compares version numbers to see whether a
 * known plane needs a refresh. A new plane goes through MakePlaneObject, which gives it its
 * components and id, and then through Apply, which copies the record's values into it; an updated
 * one goes through Apply alone. The event is raised after the objects and their links are in
 * place, and removed objects are destroyed after that.
 */
#include "engine/ar/ARPlaneManager.h"

#include <algorithm>

#include "engine/ar/ARPhysicsBridge.h"
#include "engine/ar/ARRenderBridge.h"
#include "engine/ar/ARSessionOrigin.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"

namespace engine::ar {

namespace {
constexpr const char* kPlaneLayer = "ARPlane";

// Gives the corners in a fixed order round the rectangle: a size of (2, 1) yields (-1, -0.5), (-1,
// 0.5), (1, 0.5), (1, -0.5).
std::vector<Vector2> RectangleBoundary(Vector2 size) {
    const Vector2 h = size * 0.5f;
    return {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
}
} // namespace

// The map is ordered by id, so the planes are sorted by the number they got when tracked. Those
// numbers are unique, so the pointers in the pairs never decide the order. Planes whose object has
// been destroyed are skipped, which can make the list shorter than GetTrackableCount says.
std::vector<ARPlane*> ARPlaneManager::GetTrackables() const {
    std::vector<std::pair<size_t, ARPlane*>> ordered;
    for (const auto& [id, t] : _planes)
        if (ARPlane* p = t.plane.Get()) ordered.emplace_back(t.order, p);
    std::sort(ordered.begin(), ordered.end());
    std::vector<ARPlane*> out;
    out.reserve(ordered.size());
    for (const auto& entry : ordered)
        out.push_back(entry.second);
    return out;
}

ARPlane* ARPlaneManager::GetPlane(TrackableId id) const {
    auto it = _planes.find(id);
    return it == _planes.end() ? nullptr : it->second.plane.Get();
}

void ARPlaneManager::OnEnable() { SimulatedWorld::Current().Register(this); }

void ARPlaneManager::OnDisable() {
    // The world is looked up and may be absent, in which case there is no list to leave.
    if (auto* world = Engine::Current().FindSystem<SimulatedWorld>()) world->Unregister(this);
}

ARPlane* ARPlaneManager::MakePlaneObject(const PlaneRecord& record, ARSessionOrigin* origin) {
    // Without an origin the object gets no parent, and the session-space pose set by Apply is then
    // its pose in the scene.
    Transform* parent = origin ? &origin->GetTrackablesParent() : nullptr;
    GameObject* go = planeTemplate ? Instantiate(*planeTemplate, parent) : GameObject::Create("ARPlane", parent);
    if (!go) return nullptr;
    go->name = "ARPlane " + record.id.ToString();
    const int layer = LayerMask::NameToLayer(kPlaneLayer);
    if (layer >= 0)
        go->SetLayerRecursively(layer);
    else
        Debug::LogError("ARPlaneManager: there is no \"ARPlane\" layer, so planes stay on Default and placement ray "
                        "casts miss them. Add \"ARPlane\" to Config/Layers.json.");
    // A template may already carry some of these components, so each is added only where it is
    // missing.
    ARPlane* plane = go->GetComponent<ARPlane>();
    if (!plane) plane = go->AddComponent<ARPlane>();
    AddPlaneCollider(*go);
    AddPlaneRenderer(*go);
    if (!go->GetComponent<ARPlaneMeshVisualizer>()) go->AddComponent<ARPlaneMeshVisualizer>();
    if (!go->GetComponent<ARFeatheredPlaneMeshVisualizer>()) go->AddComponent<ARFeatheredPlaneMeshVisualizer>();
    plane->_id = record.id;
    return plane;
}

void ARPlaneManager::Apply(ARPlane& plane, const PlaneRecord& record) {
    const PlaneDescription& d = record.plane;
    plane.GetTransform().SetLocalPosition(d.center);
    plane.GetTransform().SetLocalRotation(d.rotation);
    plane._size = d.size;
    plane._alignment = d.alignment;
    plane._classification = d.classification;
    plane._trackingState = TrackingState::Tracking;
    plane._boundary = RectangleBoundary(d.size);
    UpdatePlaneCollider(plane.GetGameObject(), plane._boundary);
    UpdatePlaneRenderer(plane.GetGameObject(), d.size);
    if (auto* v = plane.GetComponent<ARPlaneMeshVisualizer>()) v->SetBoundary(plane._boundary);
    if (auto* v = plane.GetComponent<ARFeatheredPlaneMeshVisualizer>()) v->SetBoundary(plane._boundary);
}

void ARPlaneManager::Sync(const std::vector<PlaneRecord>& records, ARSessionOrigin* origin) {
    ARPlanesChangedEventArgs args;
    args.manager = this;

    // Removed: tracked planes the world no longer holds.
    for (auto it = _planes.begin(); it != _planes.end();) {
        const bool gone =
            std::none_of(records.begin(), records.end(), [&](const PlaneRecord& r) { return r.id == it->first; });
        if (gone) {
            if (ARPlane* p = it->second.plane.Get()) {
                // The state changes before the event, so a listener sees None on a removed plane.
                // Its map entry goes at once too: GetPlane no longer finds it during the event,
                // though the object is still alive.
                p->_trackingState = TrackingState::None;
                args.removed.push_back(p);
            }
            it = _planes.erase(it);
        } else {
            ++it;
        }
    }

    for (const PlaneRecord& r : records) {
        auto it = _planes.find(r.id);
        // A plane object destroyed behind the manager's back is made again.
        if (it == _planes.end() || !it->second.plane) {
            ARPlane* plane = MakePlaneObject(r, origin);
            if (!plane) continue;
            // A plane that is made again takes a new order number, so it moves to the end of
            // GetTrackables and is reported as added.
            _planes[r.id] = Tracked{plane, r.version, _nextOrder++};
            Apply(*plane, r);
            args.added.push_back(plane);
        } else if (it->second.version != r.version) {
            // Several updates to a record between two syncs end up as one Apply and one entry in
            // the event.
            it->second.version = r.version;
            Apply(*it->second.plane, r);
            args.updated.push_back(it->second.plane.Get());
        }
    }

    // Subsumed-by links, once every plane of this report exists.
    for (const PlaneRecord& r : records)
        if (ARPlane* p = GetPlane(r.id)) p->_subsumedBy = GetPlane(r.plane.subsumedBy);

    if (!args.added.empty() || !args.updated.empty() || !args.removed.empty()) planesChanged.Raise(args);
    // A listener may have destroyed a removed plane itself, hence the check.
    for (ARPlane* p : args.removed)
        if (IsAlive(p)) Destroy(&p->GetGameObject());
}

} // namespace engine::ar
