#pragma once
// A cubic Bezier spline through control points with handles, open or closed. Points and handles live in the
// spline object's local space; evaluation answers in world space. Positions along the spline are normalised:
// 0 is the first point, 1 the last (or the first again when closed), each segment an equal share.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

struct BezierPoint {
    Vector3 position{0.0f};
    // Handles as offsets from the point: the one the curve arrives along and the one it leaves along.
    Vector3 handleIn{0.0f};
    Vector3 handleOut{0.0f};
    static void Describe(TypeBuilder<BezierPoint>& t);
};

class BezierSpline : public Component {
    NAURO_TYPE(BezierSpline, Component)
public:
    std::vector<BezierPoint> points;
    // Closed: a last segment joins the last point back to the first.
    bool loop = false;
    static void Describe(TypeBuilder<BezierSpline>& t);

    int Count() const { return static_cast<int>(points.size()); }
    int SegmentCount() const;

    // World point at a normalised position (clamped when open, wrapped when closed). The origin of the spline
    // object with no points; the only point with one.
    Vector3 GetPoint(float normalizedT) const;
    // World derivative of the point by the normalised position (its length is the speed along the curve per
    // unit of normalised position; zero where the curve stops, e.g. at a point without handles).
    Vector3 GetTangent(float normalizedT) const;

    // Advances `normalizedT` by `distance` world units along the curve (negative goes back) in `accuracy`
    // sub-steps, and returns the point reached. `normalizedT` is left unclamped so a walker can wrap it.
    Vector3 MoveAlongSpline(float& normalizedT, float distance, int accuracy = 3) const;
    // Curve length between two normalised positions, summed over `samples` chords per segment.
    float GetLengthApproximately(float startT, float endT, int samples = 50) const;
    float Length() const { return GetLengthApproximately(0.0f, 1.0f); }

private:
    // Segment index and position within it for a normalised position.
    int Locate(float normalizedT, float& u) const;
    void Segment(int index, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
};

} // namespace engine
