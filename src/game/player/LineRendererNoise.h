#pragma once
// One line of the beam weapon's beam (or of a coil's shock): a quadratic curve that leaves the object straight
// ahead along its local z axis and bends to its end point, shaken sideways by Perlin noise that keeps moving in
// real time, so the beam still crackles while the game is paused. The points are in this object's local space.
#include "engine/math/AnimationCurve.h"
#include "game/Prelude.h"

namespace engine {
class LineRenderer;
}

namespace NauroAR::Weapons {

class LineRendererNoise : public engine::Component {
    NAURO_TYPE(LineRendererNoise, engine::Component)
public:
    static constexpr int kFallbackPositionsCount = 32;

    Ref<engine::LineRenderer> lineRenderer; // found on this object at creation when not set
    float timeSpeed = 1.0f;                 // speed of the noise in time
    float timeScale = 1.0f;                 // spatial frequency of the noise along the line
    Vector3 bezierControlPoint{0.0f};       // only its z changes
    float bezierControlPointT = 0.75f;      // the control point's distance as a share of the end's distance
    Ref<Transform> lineEnd;                 // the end point to follow; none draws a straight beam of beamLength
    engine::AnimationCurve beamAccuracy;    // noise weight along the line (t from 0 to 1)
    engine::AnimationCurve lineWidthMultiplierWithDistance;
    engine::AnimationCurve amplitudeWithDistance;
    float beamLength = 1.0f;

    static void Describe(engine::TypeBuilder<LineRendererNoise>& t);

    LineRendererNoise();
    ~LineRendererNoise() override;

    void SetBeamEnd(Transform* beamEnd) { lineEnd = beamEnd; }
    void SetBeamLength(float length) { beamLength = length; }
    void SetAmplitude(float value) { _amplitude = value; }
    void SetPositionsSize(int length);
    // Restores the point count the line had at creation.
    void ResetPositionsSize();
    Vector3 GetCurvePoint(const Vector3& lineEndPosition, float t, float noiseTime);
    bool UpdateValues() const { return _updateValues; }
    void UpdateValues(bool value) { _updateValues = value; }
    engine::LineRenderer* LineRenderer() const { return lineRenderer.Get(); }
    float Amplitude() const { return _amplitude; }
    int InitPositionsCount() const { return _initPositionsCount; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TakeLine();
    void UpdateLine();

    int _initPositionsCount = 0;
    bool _updateValues = true;
    float _amplitude = 0.0f;
    float _reducedAmplitudeWithDistanceMultiplier = 0.75f;
    bool _ranAwake = false;
    Vector3 _lineEndPosition{0.0f};
};

} // namespace NauroAR::Weapons
