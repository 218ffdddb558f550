#pragma once
// The stand-in for the phone's AR tracking: a described room whose floor, tables and walls are discovered as the
// camera sweeps over them. Each frame, in the input phase (right after the input snapshot), it
//  1. works out the session's tracking state (initialising, tracking, or a scripted tracking loss);
//  2. while tracking, moves the session origin's camera to the device pose the input source reports;
//  3. while tracking and a plane manager is on, marks the cells of each surface that are in the camera's view;
//     a surface becomes a plane once `minPlaneArea` of it has been seen, and the plane grows to the bounding
//     rectangle of what has been seen;
//  4. hands the planes to the plane manager, which reports what was added, updated and removed.
// Nothing is random: the same room and camera path always give the same planes.
#include <vector>

#include "engine/ar/ARTypes.h"
#include "engine/ar/SimulatedRoom.h"
#include "engine/core/Engine.h"

namespace engine::ar {

class ARSession;
class ARSessionOrigin;
class ARPlaneManager;

// A plane as the world reports it, in the session's space.
struct PlaneDescription {
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f}; // local +Y is the normal
    Vector2 size{1.0f};
    PlaneAlignment alignment = PlaneAlignment::HorizontalUp;
    PlaneClassification classification = PlaneClassification::None;
    TrackableId subsumedBy;
};

struct PlaneRecord {
    TrackableId id;
    PlaneDescription plane;
    uint32_t version = 0; // bumped by every change
};

// The device camera as the detector sees it, in the session's space.
struct CameraView {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float verticalFov = 60.0f; // degrees
    float aspect = 1080.0f / 1920.0f;
    float nearClip = 0.1f;
};

class SimulatedWorld : public EngineSystem {
public:
    // The current engine's world.
    static SimulatedWorld& Current();

    SimulatedWorld();
    void OnInput() override;

    // Replaces the room: planes found in the old one are removed (at the next update), the scan starts over.
    void SetRoom(const RoomDescription& room);
    bool HasRoom() const { return _hasRoom; }
    const RoomDescription& GetRoom() const { return _room; }

    // Tracking is lost from the next update for `frames` frames (0: until RegainTracking), for `reason`.
    // While lost the camera is not moved and nothing is detected.
    void LoseTracking(NotTrackingReason reason, int frames = 0);
    void RegainTracking();
    ARSessionState GetSessionState() const { return _state; }
    NotTrackingReason GetNotTrackingReason() const { return _reason; }
    TrackingState GetTrackingState() const;

    // Forgets every plane (the plane manager reports them removed at the next update) and what has been seen;
    // the session initialises again.
    void ResetSession();

    // Planes placed by hand (tests), reported like detected ones from the next update.
    TrackableId AddPlane(const PlaneDescription& plane);
    bool UpdatePlane(TrackableId id, const PlaneDescription& plane);
    bool RemovePlane(TrackableId id);

    // Every plane the world holds now, in the order they were found.
    const std::vector<PlaneRecord>& GetPlanes() const { return _planes; }
    // Square metres of each surface seen so far (floor first, then tables, then walls).
    std::vector<float> GetSeenAreas() const;

    TrackableId NewTrackableId() { return TrackableId{_nextId++}; }

    // Registration of the AR components while they are enabled and active; the oldest one of each kind is used.
    void Register(ARSession* session);
    void Unregister(ARSession* session);
    void Register(ARSessionOrigin* origin);
    void Unregister(ARSessionOrigin* origin);
    void Register(ARPlaneManager* manager);
    void Unregister(ARPlaneManager* manager);

private:
    struct Surface {
        Vector3 center{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 u{1, 0, 0}, v{0, 0, 1}, normal{0, 1, 0};
        float halfU = 0.0f, halfV = 0.0f;
        int cellsU = 0, cellsV = 0;
        float cellArea = 0.0f;
        PlaneAlignment alignment = PlaneAlignment::HorizontalUp;
        PlaneClassification classification = PlaneClassification::None;
        // One bit a cell not yet seen, rows of `wordsPerRow` words, so a look skips what it has seen at once.
        std::vector<uint64_t> unseen;
        int wordsPerRow = 0;
        int seenCount = 0;
        // The view last looked through: the same view again can show nothing new.
        CameraView lastView;
        bool viewed = false;
        int minU = 0, maxU = -1, minV = 0, maxV = -1;
        TrackableId plane;
    };

    void BuildSurfaces();
    void UpdateTracking();
    void Detect(const CameraView& view);
    void Observe(Surface& surface, const CameraView& view);
    PlaneDescription PlaneOf(const Surface& surface) const;
    PlaneRecord* Find(TrackableId id);
    bool Tracking() const { return _state == ARSessionState::SessionTracking; }

    RoomDescription _room;
    bool _hasRoom = false;
    bool _warnedNoRoom = false;
    std::vector<Surface> _surfaces;
    std::vector<PlaneRecord> _planes;
    uint64_t _nextId = 1;

    ARSessionState _state = ARSessionState::None;
    NotTrackingReason _reason = NotTrackingReason::None;
    bool _sessionStarted = false;
    int _initialisingLeft = 0;
    bool _lost = false;
    NotTrackingReason _lossReason = NotTrackingReason::None;
    int _lossFramesLeft = 0; // 0 with _lost: until regained

    std::vector<Ref<ARSession>> _sessions;
    std::vector<Ref<ARSessionOrigin>> _origins;
    std::vector<Ref<ARPlaneManager>> _managers;
};

} // namespace engine::ar
