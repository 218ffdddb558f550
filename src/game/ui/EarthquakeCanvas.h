#pragma once
// The full-screen warp overlay of earthquake scenes: its animator's clips drive the warp's speed and strength,
// which this canvas copies into the overlay material every frame. Started and stopped through the class-level
// calls, which reach the last canvas created.
#include "game/Prelude.h"

namespace engine {
class Animator;
class Material;
} // namespace engine

class EarthquakeCanvas : public engine::Component {
    NAURO_TYPE(EarthquakeCanvas, engine::Component)
public:
    static constexpr const char* SHAKESTART_PARAM = "EarthquakeStart";
    static constexpr const char* SHAKEEND_PARAM = "EarthquakeEnd";
    static constexpr const char* WARP_PARAM = "_warp";
    static constexpr const char* SPD_PARAM = "_AnimationSpeed";

    Ref<engine::Animator> _animator;
    // The overlay's material (a content asset).
    engine::Material* _warpMaterial = nullptr;
    // Written by the animator's clips.
    float _warpSpeed = 0.0f;
    float _warpIntensity = 0.0f;

    static void Describe(engine::TypeBuilder<EarthquakeCanvas>& t);

    // Fire the overlay animator's start / end trigger; nothing without a live canvas.
    static void StartEarthquake();
    static void StopEarthquake();
    // The canvas the two calls reach; empty once it is destroyed, so a later scene sees none.
    static EarthquakeCanvas* Current() { return _instance.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    // For animation events.
    void SetFloatParam(std::string name, float val);
    void Trigger(std::string s);
    // The material floats the warp shader reads.
    void WarpSpeed(float value);
    void WarpIntensity(float value);

    static inline Ref<EarthquakeCanvas> _instance;
};
