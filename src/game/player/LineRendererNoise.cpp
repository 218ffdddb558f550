/*
 * Redraws a line each frame as a noisy quadratic curve from the object's origin to an end point.
 * Update hands over to UpdateLine, which works out the end, the control point, the width and the
 * amplitude, then asks GetCurvePoint for the place of each point. GetCurvePoint reads the control
 * point and the amplitude from fields, so both have to be set before it is called.
 */
#include "game/player/LineRendererNoise.h"

#include "engine/math/VectorMath.h"
#include "engine/render/LineRenderer.h"

namespace NauroAR::Weapons {

void LineRendererNoise::Describe(engine::TypeBuilder<LineRendererNoise>& t) {
    t.Field("lineRenderer", &LineRendererNoise::lineRenderer)
        .Field("timeSpeed", &LineRendererNoise::timeSpeed)
        .Field("timeScale", &LineRendererNoise::timeScale)
        .Field("bezierControlPoint", &LineRendererNoise::bezierControlPoint)
        .Field("bezierControlPointT", &LineRendererNoise::bezierControlPointT)
        .Field("lineEnd", &LineRendererNoise::lineEnd)
        .Field("beamAccuracy", &LineRendererNoise::beamAccuracy)
        .Field("lineWidthMultiplierWithDistance", &LineRendererNoise::lineWidthMultiplierWithDistance)
        .Field("amplitudeWithDistance", &LineRendererNoise::amplitudeWithDistance)
        .Field("beamLength", &LineRendererNoise::beamLength);
    t.Method("ResetPositionsSize", &LineRendererNoise::ResetPositionsSize);
}

LineRendererNoise::LineRendererNoise() = default;
LineRendererNoise::~LineRendererNoise() = default;

// Notes the point count that ResetPositionsSize restores; _ranAwake lets a reset that comes before
// Awake take the line first.
void LineRendererNoise::TakeLine() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    _initPositionsCount = lineRenderer ? lineRenderer->GetPositionCount() : 0;
    _ranAwake = true;
}

void LineRendererNoise::Awake() { TakeLine(); }

void LineRendererNoise::Start() {
    bezierControlPoint = Vector3(0.0f);
    if (engine::LineRenderer* line = lineRenderer.Get())
        for (int i = 0; i < line->GetPositionCount() - 1; ++i)
            line->SetPosition(i, Vector3(0.0f));
}

void LineRendererNoise::SetPositionsSize(int length) {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(length);
}

void LineRendererNoise::ResetPositionsSize() {
    if (!_ranAwake) TakeLine();
    if (_initPositionsCount == 0) {
        Debug::LogError("LineRendererNoise _initPositionsCount == 0! Forcing to 32, or else we won't be able to see "
                        "the beam!");
        // The count is 0 without a line or with an empty one; the fallback stays in the field for
        // later resets.
        _initPositionsCount = kFallbackPositionsCount;
    }
    SetPositionsSize(_initPositionsCount);
}

void LineRendererNoise::Update() {
    if (_updateValues && lineRenderer) UpdateLine();
}

void LineRendererNoise::UpdateLine() {
    engine::LineRenderer& line = *lineRenderer;
    const float noiseTime = Time::realtimeSinceStartup * timeSpeed;
    if (Transform* end = lineEnd.Get()) {
        _lineEndPosition = GetTransform().InverseTransformPoint(end->GetPosition());
        // With the end at local (3, 0, 4) the distance is 5, and a share of 0.75 puts the control
        // point at z = 3.75.
        bezierControlPoint.z = glm::length(_lineEndPosition) * bezierControlPointT;
    } else {
        _lineEndPosition = Vector3(0.0f, 0.0f, beamLength);
        bezierControlPoint.z = beamLength * bezierControlPointT;
    }
    bezierControlPoint.x = bezierControlPoint.y = 0.0f;
    // Both curves are read at the control point's z, not at the full distance: at 3.75 rather than
    // 5 in the case above. The amplitude replaces whatever SetAmplitude stored.
    line.widthMultiplier = lineWidthMultiplierWithDistance.Evaluate(bezierControlPoint.z);
    _amplitude = amplitudeWithDistance.Evaluate(bezierControlPoint.z);
    const int n = line.GetPositionCount();
    for (int i = 0; i < n; ++i) {
        // Five points give t = 0, 0.25, 0.5, 0.75 and 1; a single point gets 0 instead of a
        // division by zero.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        line.SetPosition(i, GetCurvePoint(_lineEndPosition, t, noiseTime));
    }
}

Vector3 LineRendererNoise::GetCurvePoint(const Vector3& lineEndPosition, float t, float noiseTime) {
    _reducedAmplitudeWithDistanceMultiplier = 0.75f;
    const float c = Mathf::Clamp01(t);
    const Vector3& control = bezierControlPoint;
    // Blending the two legs gives the quadratic curve: for control (0, 0, 3.75), end (3, 0, 4) and
    // c = 0.5, the legs give (0, 0, 1.875) and (1.5, 0, 3.875), and their middle is (0.75, 0,
    // 2.875).
    Vector3 p = engine::LerpUnclamped(engine::LerpUnclamped(Vector3(0.0f), control, c),
                                      engine::LerpUnclamped(control, lineEndPosition, c), c);
    const float weight = beamAccuracy.Evaluate(t) * _reducedAmplitudeWithDistanceMultiplier * _amplitude;
    // Taking off 0.5 centres the noise, so the line shakes to both sides; y swaps the two noise
    // inputs so that it does not simply copy x.
    p.x += weight * (Mathf::PerlinNoise(noiseTime, timeScale * t) - 0.5f);
    p.y += weight * (Mathf::PerlinNoise(timeScale * t, noiseTime) - 0.5f);
    return p;
}

} // namespace NauroAR::Weapons
