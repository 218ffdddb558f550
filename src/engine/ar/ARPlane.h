#pragma once
// A detected plane, as a scene object under the session origin on the "ARPlane" layer. Its transform sits at the
// plane's centre with local +Y along the plane's normal; size and boundary lie in the local XZ plane. The plane
// manager makes, updates and destroys these objects; game code only reads them.
#include <vector>

#include "engine/ar/ARTypes.h"
#include "engine/core/GameObject.h"

namespace engine::ar {

class ARPlaneManager;

class ARPlane : public Component {
    NAURO_TYPE(ARPlane, Component)
public:
    TrackableId GetTrackableId() const { return _id; }
    TrackingState GetTrackingState() const { return _trackingState; }
    // World position of the plane's centre.
    Vector3 GetCenter() const;
    Vector3 GetNormal() const;
    // The two sides of the bounding rectangle, metres (local x and z).
    Vector2 GetSize() const { return _size; }
    Vector2 GetExtents() const { return _size * 0.5f; }
    PlaneAlignment GetAlignment() const { return _alignment; }
    PlaneClassification GetClassification() const { return _classification; }
    // The plane that absorbed this one, or null while it stands alone.
    ARPlane* GetSubsumedBy() const { return _subsumedBy.Get(); }
    // The infinite plane it lies in, in world space.
    Plane GetInfinitePlane() const;
    // Corners in local XZ (x, z), going round the rectangle.
    const std::vector<Vector2>& GetBoundary() const { return _boundary; }

private:
    friend class ARPlaneManager;

    TrackableId _id;
    TrackingState _trackingState = TrackingState::Tracking;
    Vector2 _size{0.0f};
    PlaneAlignment _alignment = PlaneAlignment::HorizontalUp;
    PlaneClassification _classification = PlaneClassification::None;
    Ref<ARPlane> _subsumedBy;
    std::vector<Vector2> _boundary;
};

// The plain display of a plane's polygon. Switching it (with the object's renderers) shows or hides the plane.
class ARPlaneMeshVisualizer : public Component {
    NAURO_TYPE(ARPlaneMeshVisualizer, Component)
public:
    // The polygon last drawn, local XZ.
    const std::vector<Vector2>& GetBoundary() const { return _boundary; }
    void SetBoundary(std::vector<Vector2> boundary) { _boundary = std::move(boundary); }

private:
    std::vector<Vector2> _boundary;
};

// The display that fades out towards the plane's edge over `featheringWidth` metres.
class ARFeatheredPlaneMeshVisualizer : public Component {
    NAURO_TYPE(ARFeatheredPlaneMeshVisualizer, Component)
public:
    float featheringWidth = 0.2f;

    static void Describe(TypeBuilder<ARFeatheredPlaneMeshVisualizer>& t) {
        t.Field("featheringWidth", &ARFeatheredPlaneMeshVisualizer::featheringWidth);
    }
    const std::vector<Vector2>& GetBoundary() const { return _boundary; }
    void SetBoundary(std::vector<Vector2> boundary) { _boundary = std::move(boundary); }

private:
    std::vector<Vector2> _boundary;
};

// Keeps an object where it was placed in the real world. The simulated world does not drift, so an anchor
// only carries its id and tracking state.
class ARAnchor : public Component {
    NAURO_TYPE(ARAnchor, Component)
public:
    TrackableId GetTrackableId() const { return _id; }
    TrackingState GetTrackingState() const { return TrackingState::Tracking; }

protected:
    void Awake() override;

private:
    TrackableId _id;
};

} // namespace engine::ar
