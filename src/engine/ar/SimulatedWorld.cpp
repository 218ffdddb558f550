/*
 * Plays the part of the AR device: each frame OnInput settles the tracking state, moves the camera
 * to the device pose, looks for planes and hands the plane records to a manager. The room is
 * turned into flat surfaces cut into cells, with one bit for each cell not yet seen. Observe
 * clears the bits of cells that come into view, and Detect makes a plane record once enough area
 * has been seen and enlarges it as more appears. Planes added through AddPlane share the same
 * record list and reach the scene the same way.
 */
#include "engine/ar/SimulatedWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSessionOrigin.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"

namespace engine::ar {

namespace {
template <class T>
T* FirstLive(std::vector<Ref<T>>& list) {
    // Drops destroyed entries on the way, so the earliest registered object that still exists is
    // the one used.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    return list.empty() ? nullptr : list.front().Get();
}
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == item; });
}
} // namespace

SimulatedWorld& SimulatedWorld::Current() { return Engine::Current().GetSystem<SimulatedWorld>(); }

// The input snapshot must come first in the frame: making it here puts it ahead in the system order.
SimulatedWorld::SimulatedWorld() { Engine::Current().GetSystem<InputSystem>(); }

void SimulatedWorld::Register(ARSession* session) { _sessions.emplace_back(session); }
void SimulatedWorld::Unregister(ARSession* session) { Remove(_sessions, session); }
void SimulatedWorld::Register(ARSessionOrigin* origin) { _origins.emplace_back(origin); }
void SimulatedWorld::Unregister(ARSessionOrigin* origin) { Remove(_origins, origin); }
void SimulatedWorld::Register(ARPlaneManager* manager) { _managers.emplace_back(manager); }
void SimulatedWorld::Unregister(ARPlaneManager* manager) { Remove(_managers, manager); }

// Planes found in the old room are removed while its surfaces still hold their ids. Planes added
// through AddPlane stay.
void SimulatedWorld::SetRoom(const RoomDescription& room) {
    for (const Surface& s : _surfaces)
        if (s.plane.IsValid()) RemovePlane(s.plane);
    _room = room;
    // Keeps the cell size above zero, since BuildSurfaces divides by it.
    _room.cellSize = std::max(_room.cellSize, 0.01f);
    _hasRoom = true;
    BuildSurfaces();
}

// Rebuilds the surfaces with no cell seen, so what was scanned before is forgotten.
void SimulatedWorld::BuildSurfaces() {
    _surfaces.clear();
    auto addSurface = [&](Vector3 center, Quaternion rotation, float halfU, float halfV, PlaneAlignment alignment,
                          PlaneClassification classification) {
        Surface s;
        s.center = center;
        s.rotation = rotation;
        s.u = rotation * Vector3(1, 0, 0);
        s.normal = rotation * Vector3(0, 1, 0);
        s.v = rotation * Vector3(0, 0, 1);
        s.halfU = halfU;
        s.halfV = halfV;
        // The cell count is rounded up and the cells shrink to fit: 2 m at 0.3 m gives 7 cells of
        // about 0.286 m. The small subtraction stops a quotient such as 10.00001 from adding an
        // eleventh cell, and a tiny surface still gets one.
        s.cellsU = std::max(1, static_cast<int>(std::ceil(2.0f * halfU / _room.cellSize - 1e-4f)));
        s.cellsV = std::max(1, static_cast<int>(std::ceil(2.0f * halfV / _room.cellSize - 1e-4f)));
        s.cellArea = (2.0f * halfU / static_cast<float>(s.cellsU)) * (2.0f * halfV / static_cast<float>(s.cellsV));
        s.alignment = alignment;
        s.classification = classification;
        // Each row starts on a new word, so 70 cells take (70 + 63) / 64 = 2 words.
        s.wordsPerRow = (s.cellsU + 63) / 64;
        s.unseen.assign(static_cast<size_t>(s.wordsPerRow) * static_cast<size_t>(s.cellsV), ~uint64_t{0});
        // Clears the bits past the row's end; for 70 cells the last word keeps its lowest 6. If
        // left set, they would stand for cells outside the surface and the row would never read as
        // all seen.
        if (const int tail = s.cellsU % 64; tail != 0)
            for (int iv = 0; iv < s.cellsV; ++iv)
                s.unseen[static_cast<size_t>(iv * s.wordsPerRow + s.wordsPerRow - 1)] = (uint64_t{1} << tail) - 1;
        _surfaces.push_back(std::move(s));
    };
    auto addRect = [&](const SimulatedSurface& r) {
        if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
        addSurface(Vector3(r.center.x, r.height, r.center.y), QuaternionIdentity, r.size.x * 0.5f, r.size.y * 0.5f,
                   PlaneAlignment::HorizontalUp, r.classification);
    };
    addRect(_room.floor);
    for (const SimulatedSurface& t : _room.tables)
        addRect(t);
    const Vector2 roomCenter = _room.floor.center;
    for (const SimulatedWall& w : _room.walls) {
        const Vector2 along = w.to - w.from;
        const float length = glm::length(along);
        if (length <= 0.0f || w.top <= w.bottom) continue;
        const Vector2 mid = (w.from + w.to) * 0.5f;
        // This is the wall's direction turned a quarter in the floor plane, then flipped if it
        // points away from the floor's centre. A wall from (0, 0) to (4, 0) starts with normal (0,
        // 0, 1); with the centre at (2, -2) the dot product is -2, so it becomes (0, 0, -1).
        Vector3 normal = glm::normalize(Vector3(-along.y, 0.0f, along.x));
        if (glm::dot(normal, Vector3(roomCenter.x - mid.x, 0.0f, roomCenter.y - mid.y)) < 0.0f) normal = -normal;
        const Vector3 up(0.0f, 1.0f, 0.0f);
        // This order of the cross product makes u, normal and up a right-handed set, which the
        // conversion to a quaternion needs. Local y becomes the normal and local z points up, so
        // the second half size is half the wall's height.
        const Vector3 u = glm::cross(normal, up);
        const Quaternion rotation = glm::normalize(glm::quat_cast(glm::mat3(u, normal, up)));
        addSurface(Vector3(mid.x, (w.bottom + w.top) * 0.5f, mid.y), rotation, length * 0.5f, (w.top - w.bottom) * 0.5f,
                   PlaneAlignment::Vertical, w.classification);
    }
}

void SimulatedWorld::LoseTracking(NotTrackingReason reason, int frames) {
    if (reason == NotTrackingReason::None) {
        Debug::LogWarning("SimulatedWorld.LoseTracking: a loss needs a reason other than None; "
                          "InsufficientFeatures is used.");
        reason = NotTrackingReason::InsufficientFeatures;
    }
    _lost = true;
    _lossReason = reason;
    // A count of zero or less means no time limit: the loss then lasts until RegainTracking or
    // ResetSession.
    _lossFramesLeft = std::max(0, frames);
}

void SimulatedWorld::RegainTracking() { _lost = false; }

TrackingState SimulatedWorld::GetTrackingState() const {
    switch (_state) {
        case ARSessionState::SessionTracking:
            return TrackingState::Tracking;
        case ARSessionState::SessionInitializing:
            return TrackingState::Limited;
        default:
            return TrackingState::None;
    }
}

// Unlike SetRoom, this drops planes added through AddPlane as well. The scene objects go at the
// next Sync, when their ids are missing from the records. Clearing `_sessionStarted` makes
// UpdateTracking load the initialising frames again.
void SimulatedWorld::ResetSession() {
    _planes.clear();
    BuildSurfaces();
    _sessionStarted = false;
    _lost = false;
}

TrackableId SimulatedWorld::AddPlane(const PlaneDescription& plane) {
    PlaneRecord record;
    record.id = NewTrackableId();
    record.plane = plane;
    _planes.push_back(record);
    return record.id;
}

bool SimulatedWorld::UpdatePlane(TrackableId id, const PlaneDescription& plane) {
    PlaneRecord* record = Find(id);
    if (!record) return false;
    record->plane = plane;
    // Sync compares this number to decide whether to refresh the object; without the step the new
    // values would stay unnoticed.
    ++record->version;
    return true;
}

bool SimulatedWorld::RemovePlane(TrackableId id) {
    // Unlinks the surface but keeps its seen cells, so if enough of it has been seen, Detect makes
    // a plane for it again under a new id.
    for (Surface& s : _surfaces)
        if (s.plane == id) s.plane = kInvalidTrackableId;
    return std::erase_if(_planes, [&](const PlaneRecord& r) { return r.id == id; }) > 0;
}

// The pointer goes into the vector, so adding or removing a plane can invalidate it.
PlaneRecord* SimulatedWorld::Find(TrackableId id) {
    for (PlaneRecord& r : _planes)
        if (r.id == id) return &r;
    return nullptr;
}

// Gives one area per surface in build order: floor, tables, walls. Those skipped for having no
// size take no place in the list.
std::vector<float> SimulatedWorld::GetSeenAreas() const {
    std::vector<float> areas;
    for (const Surface& s : _surfaces)
        areas.push_back(static_cast<float>(s.seenCount) * s.cellArea);
    return areas;
}

void SimulatedWorld::UpdateTracking() {
    if (!_sessionStarted) {
        _sessionStarted = true;
        _initialisingLeft = std::max(0, _room.initialisingFrames);
    }
    // A loss comes before initialising, whose countdown stands still meanwhile.
    if (_lost) {
        _state = ARSessionState::SessionInitializing;
        _reason = _lossReason;
        // The flag is cleared after this frame's state is set, so a loss of 2 frames covers
        // exactly two updates and the third can track. A count already at 0 is left alone, which
        // keeps an unlimited loss going.
        if (_lossFramesLeft > 0 && --_lossFramesLeft == 0) _lost = false;
    } else if (_initialisingLeft > 0) {
        --_initialisingLeft;
        _state = ARSessionState::SessionInitializing;
        _reason = NotTrackingReason::Initializing;
    } else {
        _state = ARSessionState::SessionTracking;
        _reason = NotTrackingReason::None;
    }
}

void SimulatedWorld::OnInput() {
    ARSession* session = FirstLive(_sessions);
    if (!session) {
        // No session runs: nothing is tracked, and nothing is reported as wrong either.
        _state = _sessionStarted ? ARSessionState::Ready : ARSessionState::None;
        _reason = NotTrackingReason::None;
        return;
    }
    // A room already set from code is kept, and the session's own is then ignored.
    if (!_hasRoom && session->simulatedRoom) SetRoom(*session->simulatedRoom);
    UpdateTracking();

    ARSessionOrigin* origin = FirstLive(_origins);
    // The pose is applied before the view is read below, so detection works with this frame's
    // camera. While tracking is lost the camera is not moved.
    if (Tracking() && origin)
        if (const auto& pose = Input::GetDevicePose()) origin->ApplyDevicePose(*pose);

    ARPlaneManager* manager = FirstLive(_managers);
    // Without a manager no cells are observed, and the records wait until one registers.
    if (!manager) return;
    if (Tracking() && origin) {
        if (!_hasRoom && _planes.empty() && !_warnedNoRoom) {
            _warnedNoRoom = true;
            Debug::LogWarning("SimulatedWorld: no room is set, so no planes will be found. Give the ARSession a "
                              "\"simulatedRoom\" or call SimulatedWorld::SetRoom.");
        }
        CameraView view;
        if (origin->ReadCameraView(view)) Detect(view);
    }
    // Runs even when tracking is lost, so planes changed or removed through the calls above still
    // reach the scene. Planes already found stay through a loss, as their records do.
    manager->Sync(_planes, origin);
}

void SimulatedWorld::Detect(const CameraView& view) {
    for (Surface& s : _surfaces) {
        // The old bounds are kept to tell whether the seen rectangle grows. A newly seen cell
        // inside it changes nothing in the plane, so no update is reported.
        const int minU = s.minU, maxU = s.maxU, minV = s.minV, maxV = s.maxV;
        Observe(s, view);
        // With cells of 0.1 m by 0.1 m, each 0.01 square metres, an area of 0.25 takes about 25
        // seen cells.
        if (static_cast<float>(s.seenCount) * s.cellArea < _room.minPlaneArea) continue;
        if (!s.plane.IsValid()) {
            s.plane = AddPlane(PlaneOf(s));
        } else if (s.minU != minU || s.maxU != maxU || s.minV != minV || s.maxV != maxV) {
            // Keep what a test may have set by hand (subsumed-by) and change only what was seen.
            PlaneRecord* record = Find(s.plane);
            if (!record) continue;
            // UpdatePlane replaces the whole description, and PlaneOf does not fill in this link.
            // The record pointer stays good, as nothing is added or removed in between.
            const TrackableId subsumedBy = record->plane.subsumedBy;
            UpdatePlane(s.plane, PlaneOf(s));
            record->plane.subsumedBy = subsumedBy;
        }
    }
}

void SimulatedWorld::Observe(Surface& s, const CameraView& view) {
    // With all cells seen there is nothing left to find.
    if (s.seenCount == s.cellsU * s.cellsV) return;
    const CameraView& last = s.lastView;
    // The same view would test the same cells with the same result, so a camera at rest costs
    // almost nothing. The view is stored before the front test, so a view from behind is skipped
    // next time too.
    if (s.viewed && last.position == view.position && last.rotation == view.rotation &&
        last.verticalFov == view.verticalFov && last.aspect == view.aspect && last.nearClip == view.nearClip)
        return;
    s.lastView = view;
    s.viewed = true;
    // A surface is seen from its front only.
    if (glm::dot(view.position - s.center, s.normal) <= 0.0f) return;
    const Vector3 forward = view.rotation * Vector3(0, 0, 1);
    const Vector3 right = view.rotation * Vector3(1, 0, 0);
    const Vector3 up = view.rotation * Vector3(0, 1, 0);
    // Half the width of the view at depth 1: a vertical field of 60 degrees gives tanV of about
    // 0.577, and an aspect of 0.5 makes tanH about 0.289.
    const float tanV = std::tan(glm::radians(view.verticalFov) * 0.5f);
    const float tanH = tanV * view.aspect;
    const float range2 = _room.detectionRange * _room.detectionRange;
    const float cellU = 2.0f * s.halfU / static_cast<float>(s.cellsU);
    const float cellV = 2.0f * s.halfV / static_cast<float>(s.cellsV);
    const Vector3 stepU = s.u * cellU;
    for (int iv = 0; iv < s.cellsV; ++iv) {
        const auto rowBegin = s.unseen.begin() + static_cast<std::ptrdiff_t>(iv) * s.wordsPerRow;
        if (std::all_of(rowBegin, rowBegin + s.wordsPerRow, [](uint64_t word) { return word == 0; }))
            continue; // a row all seen is not looked at again
        // Along a row every frustum test is linear in the cell index, so the cells that can be in view form one
        // run; only that run (widened by a cell against rounding) gets the exact per-cell test below.
        const Vector3 d0 = s.center + s.u * (-s.halfU + 0.5f * cellU) +
                           s.v * (-s.halfV + (static_cast<float>(iv) + 0.5f) * cellV) - view.position;
        // The range of cell indices that may be in view starts as the whole row, and each
        // condition below narrows it.
        float lo = 0.0f, hi = static_cast<float>(s.cellsU - 1);
        // With a = -3 and b = 0.5 the condition holds up to i = 6, which lowers `hi`; with a = 2
        // and b = -0.5 it holds from i = 4, which raises `lo`. When b is 0 the index has no
        // influence, so a positive a empties the range.
        const auto keep = [&lo, &hi](float a, float b) { // cells with a + b * i <= 0
            if (b == 0.0f) {
                if (a > 0.0f) hi = -1.0f;
            } else if (b > 0.0f) {
                hi = std::min(hi, -a / b);
            } else {
                lo = std::max(lo, -a / b);
            }
        };
        const float depth0 = glm::dot(d0, forward), depthStep = glm::dot(stepU, forward);
        const float right0 = glm::dot(d0, right), rightStep = glm::dot(stepU, right);
        const float up0 = glm::dot(d0, up), upStep = glm::dot(stepU, up);
        // Each condition is rearranged to "at most 0": first depth >= nearClip, then the right,
        // left, top and bottom sides of the view. The two signs of each side replace the absolute
        // values of the exact test.
        keep(view.nearClip - depth0, -depthStep);
        keep(right0 - depth0 * tanH, rightStep - depthStep * tanH);
        keep(-right0 - depth0 * tanH, -rightStep - depthStep * tanH);
        keep(up0 - depth0 * tanV, upStep - depthStep * tanV);
        keep(-up0 - depth0 * tanV, -upStep - depthStep * tanV);
        // The detection range: |d0 + stepU i|^2 <= range^2 holds between the two roots.
        const float qa = glm::dot(stepU, stepU), qb = 2.0f * glm::dot(d0, stepU), qc = glm::dot(d0, d0) - range2;
        if (qa > 0.0f) {
            const float disc = qb * qb - 4.0f * qa * qc;
            // No real root means the row's whole line lies beyond the detection range.
            if (disc < 0.0f) continue;
            const float root = std::sqrt(disc);
            lo = std::max(lo, (-qb - root) / (2.0f * qa));
            hi = std::min(hi, (-qb + root) / (2.0f * qa));
        }
        if (hi < lo) continue;
        // A range of 3.2 to 7.5 becomes cells 2 to 9, cut to the row's ends. The extra cells cost
        // a test each but cannot be counted wrongly, since the exact test decides.
        const int first = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int last = std::min(s.cellsU - 1, static_cast<int>(std::ceil(hi)) + 1);
        for (int w = first / 64; w <= last / 64; ++w) {
            uint64_t& word = s.unseen[static_cast<size_t>(iv * s.wordsPerRow + w)];
            const int w0 = w * 64;
            uint64_t candidates = word;
            // Masks off cells before `first` and after `last`. For cells 70 to 100 in the word
            // starting at 64, the first mask clears bits 0 to 5 and the second keeps bits 0 to 36.
            // The conditions hold both shifts below 64, as a shift by the full width is undefined.
            if (first > w0) candidates &= ~uint64_t{0} << (first - w0);
            if (last < w0 + 63) candidates &= ~uint64_t{0} >> (63 - (last - w0));
            // Walks the set bits from the lowest up, on a copy, so clearing bits in `word` does
            // not disturb the loop.
            while (candidates) {
                const int bit = std::countr_zero(candidates);
                candidates &= candidates - 1;
                const int iu = w0 + bit;
                const Vector3 p = s.center + s.u * (-s.halfU + (static_cast<float>(iu) + 0.5f) * cellU) +
                                  s.v * (-s.halfV + (static_cast<float>(iv) + 0.5f) * cellV);
                const Vector3 d = p - view.position;
                const float depth = glm::dot(d, forward);
                if (depth < view.nearClip || glm::dot(d, d) > range2) continue;
                if (std::abs(glm::dot(d, right)) > depth * tanH || std::abs(glm::dot(d, up)) > depth * tanV) continue;
                // A cleared bit is never a candidate again, so each cell is counted once and
                // `seenCount` can be compared with the total number of cells.
                word &= ~(uint64_t{1} << bit);
                ++s.seenCount;
                // A maximum below the minimum stands for empty bounds, so the first cell sets both
                // ends.
                if (s.maxU < s.minU) {
                    s.minU = s.maxU = iu;
                    s.minV = s.maxV = iv;
                } else {
                    s.minU = std::min(s.minU, iu);
                    s.maxU = std::max(s.maxU, iu);
                    s.minV = std::min(s.minV, iv);
                    s.maxV = std::max(s.maxV, iv);
                }
            }
        }
    }
}

// Turns the bounds of the seen cells into a rectangle, which may take in cells not yet seen. On a
// surface 2 m wide with 0.1 m cells, seen columns 5 to 9 run from u0 = -0.5 to u1 = 0: the plane
// is 0.5 m wide and its centre lies 0.25 m from the surface's centre. The + 1 reaches the far edge
// of the last cell.
PlaneDescription SimulatedWorld::PlaneOf(const Surface& s) const {
    const float cellU = 2.0f * s.halfU / static_cast<float>(s.cellsU);
    const float cellV = 2.0f * s.halfV / static_cast<float>(s.cellsV);
    const float u0 = -s.halfU + static_cast<float>(s.minU) * cellU,
                u1 = -s.halfU + static_cast<float>(s.maxU + 1) * cellU;
    const float v0 = -s.halfV + static_cast<float>(s.minV) * cellV,
                v1 = -s.halfV + static_cast<float>(s.maxV + 1) * cellV;
    PlaneDescription p;
    p.center = s.center + s.u * ((u0 + u1) * 0.5f) + s.v * ((v0 + v1) * 0.5f);
    p.rotation = s.rotation;
    p.size = Vector2(u1 - u0, v1 - v0);
    p.alignment = s.alignment;
    p.classification = s.classification;
    return p;
}

} // namespace engine::ar
