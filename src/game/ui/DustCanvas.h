#pragma once
// A full-screen dust cloud that flares up and fades when a dynamite explodes on the player, with an explosion
// burst; each explosion turns the cloud at random and starts the flare again.
#include "engine/math/AnimationCurve.h"
#include "game/Prelude.h"

namespace engine {
class ParticleSystem;
} // namespace engine
namespace engine::ui {
class Image;
} // namespace engine::ui
class DynamiteBullet;

class DustCanvas : public engine::Component {
    NAURO_TYPE(DustCanvas, engine::Component)
public:
    static constexpr const char* _COLOR_PARAM = "_TextureColor";

    // Its material carries the colour; its parent is turned for each explosion.
    Ref<engine::ui::Image> _dustImage;
    // Opacity over the flare's normalised time.
    engine::AnimationCurve _alphaCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}});
    float _duration = 2.0f; // seconds of game time
    Ref<engine::ParticleSystem> _explosionScreenFX;

    static void Describe(engine::TypeBuilder<DustCanvas>& t);

    void PlayerDamaged(DynamiteBullet* dynamite);
    bool IsFlaring() const { return _showDustCor.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine ShowDust();

    RoutineHandle _showDustCor;
    Subscriptions _subs{this};
};
