#include "engine/spline/BezierSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void BezierPoint::Describe(TypeBuilder<BezierPoint>& t) {
    t.Field("position", &BezierPoint::position)
        .Field("handleIn", &BezierPoint::handleIn)
        .Field("handleOut", &BezierPoint::handleOut);
}

void BezierSpline::Describe(TypeBuilder<BezierSpline>& t) {
    t.Field("points", &BezierSpline::points).Field("loop", &BezierSpline::loop);
}

int BezierSpline::SegmentCount() const {
    const int n = Count();
    if (n < 2) return 0;
    return loop ? n : n - 1;
}

int BezierSpline::Locate(float normalizedT, float& u) const {
    const int segments = SegmentCount();
    float t = normalizedT;
    if (loop) {
        t -= std::floor(t);
        // Exactly 1 stays at the end of the last segment rather than wrapping to 0 (same point, other tangent).
        if (normalizedT >= 1.0f && t == 0.0f && normalizedT == std::floor(normalizedT)) t = 1.0f;
    } else {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const float s = t * static_cast<float>(segments);
    int index = static_cast<int>(std::floor(s));
    if (index >= segments) index = segments - 1;
    u = s - static_cast<float>(index);
    return index;
}

void BezierSpline::Segment(int index, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const {
    const BezierPoint& a = points[static_cast<size_t>(index)];
    const BezierPoint& b = points[static_cast<size_t>((index + 1) % Count())];
    const Transform& t = GetTransform();
    p0 = t.TransformPoint(a.position);
    p1 = t.TransformPoint(a.position + a.handleOut);
    p2 = t.TransformPoint(b.position + b.handleIn);
    p3 = t.TransformPoint(b.position);
}

Vector3 BezierSpline::GetPoint(float normalizedT) const {
    if (points.empty()) return GetTransform().GetPosition();
    if (SegmentCount() == 0) return GetTransform().TransformPoint(points[0].position);
    float u;
    Vector3 p0, p1, p2, p3;
    Segment(Locate(normalizedT, u), p0, p1, p2, p3);
    const float v = 1.0f - u;
    return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

Vector3 BezierSpline::GetTangent(float normalizedT) const {
    if (SegmentCount() == 0) return Vector3(0.0f);
    float u;
    Vector3 p0, p1, p2, p3;
    Segment(Locate(normalizedT, u), p0, p1, p2, p3);
    const float v = 1.0f - u;
    const Vector3 d = 3.0f * v * v * (p1 - p0) + 6.0f * v * u * (p2 - p1) + 3.0f * u * u * (p3 - p2);
    return d * static_cast<float>(SegmentCount());
}

Vector3 BezierSpline::MoveAlongSpline(float& normalizedT, float distance, int accuracy) const {
    const int segments = SegmentCount();
    if (segments == 0 || distance == 0.0f) return GetPoint(normalizedT);
    if (accuracy < 1) accuracy = 1;
    // Marches in small parameter steps, summing chords, and interpolates inside the step that passes the
    // distance. Unlike dividing by the local speed this stays sound where the curve slows to a stop.
    const float forward = distance > 0.0f ? 1.0f : -1.0f;
    const float h = forward / static_cast<float>(segments * 8 * accuracy);
    float remaining = std::fabs(distance);
    Vector3 previous = GetPoint(normalizedT);
    // A spline of zero length never covers the distance: give up after two whole passes.
    for (int guard = 2 * segments * 8 * accuracy; guard > 0; --guard) {
        if (!loop && (forward > 0.0f ? normalizedT >= 1.0f : normalizedT <= 0.0f)) {
            // Past an open end the rest is counted at the end's speed, so a walker sees how far it overshot.
            const float speed = glm::length(GetTangent(normalizedT));
            if (speed > 1e-6f) normalizedT += forward * remaining / speed;
            break;
        }
        float next = normalizedT + h;
        if (!loop) next = forward > 0.0f ? std::min(next, 1.0f) : std::max(next, 0.0f);
        const Vector3 p = GetPoint(next);
        const float chord = glm::length(p - previous);
        if (chord >= remaining) {
            normalizedT += (next - normalizedT) * (remaining / chord);
            return GetPoint(normalizedT);
        }
        remaining -= chord;
        normalizedT = next;
        previous = p;
    }
    return GetPoint(normalizedT);
}

float BezierSpline::GetLengthApproximately(float startT, float endT, int samples) const {
    const int segments = SegmentCount();
    if (segments == 0 || endT <= startT) return 0.0f;
    if (samples < 1) samples = 1;
    const int steps = samples * segments;
    float length = 0.0f;
    Vector3 previous = GetPoint(startT);
    for (int i = 1; i <= steps; ++i) {
        const Vector3 p = GetPoint(startT + (endT - startT) * static_cast<float>(i) / static_cast<float>(steps));
        length += glm::length(p - previous);
        previous = p;
    }
    return length;
}

} // namespace engine
