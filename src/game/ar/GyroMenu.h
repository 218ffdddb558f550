#pragma once
// Turns the 360-degree room's camera with the phone's gyroscope; the first heading read is shown as 180 degrees,
// so the room opens facing its door (the world's back).
#include "game/Prelude.h"

namespace engine {
class Camera;
}

class GyroMenu : public engine::Component {
    NAURO_TYPE(GyroMenu, engine::Component)
public:
    // The cached room camera, or the first one in the scene.
    static GyroMenu* Instance();
    // The phone's attitude turned into the engine's camera axes.
    static Quaternion ReadGyroscopeRotation();

    static void Describe(engine::TypeBuilder<GyroMenu>&) {}

    bool GotFirstYAngle() const { return _gotFirstYAngle; }
    float YOffset() const { return _yOffset; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline Ref<GyroMenu> _instance;
    Ref<engine::Camera> _thisCamera;
    float _yOffset = 0.0f;
    bool _gotFirstYAngle = false;
};
