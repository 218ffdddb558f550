/*
 * Plays the dust flare by animating the alpha of the image's material. Start makes the material
 * transparent, and each explosion event restarts one routine that follows the alpha curve frame by
 * frame, while the image's parent gets a random turn and the particles play.
 */
#include "game/ui/DustCanvas.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/enemies/DynamiteBullet.h"
#include "game/enemies/Enemy.h"

void DustCanvas::Describe(engine::TypeBuilder<DustCanvas>& t) {
    t.Field("_dustImage", &DustCanvas::_dustImage)
        .Field("_alphaCurve", &DustCanvas::_alphaCurve)
        .Field("_duration", &DustCanvas::_duration)
        .Field("_explosionScreenFX", &DustCanvas::_explosionScreenFX);
}

void DustCanvas::OnEnable() {
    _subs.Add(DynamiteBullet::EventBulletExplodedOnPlayer, this, &DustCanvas::PlayerDamaged);
}

void DustCanvas::OnDisable() { _subs.Clear(); }

void DustCanvas::Start() {
    if (engine::Material* material = _dustImage ? _dustImage->material : nullptr) {
        Color color = material->GetColor(_COLOR_PARAM);
        // Only the alpha is cleared; the flare later reads this colour back and keeps its red,
        // green and blue.
        color.a = 0.0f;
        material->SetColor(_COLOR_PARAM, color);
    }
}

void DustCanvas::PlayerDamaged(DynamiteBullet*) {
    // Two flares running at once would both write the same alpha, so the old one ends first.
    StopRoutine(_showDustCor);
    _showDustCor = StartRoutine(ShowDust());
    if (_dustImage) {
        if (Transform* parent = _dustImage->GetTransform().GetParent())
            parent->SetLocalRotation(engine::Euler(0.0f, 0.0f, Random::Range(0.0f, 360.0f)));
    }
    if (_explosionScreenFX) _explosionScreenFX->Play();
}

Routine DustCanvas::ShowDust() {
    float t = 0.0f;
    engine::Material* material = _dustImage ? _dustImage->material : nullptr;
    Color color = material ? material->GetColor(_COLOR_PARAM) : Color(1.0f);
    while (true) {
        t = std::clamp(t + Time::deltaTime / _duration, 0.0f, 1.0f);
        // With the default two seconds, the peak at 0.1 comes after 0.2 s.
        color.a = _alphaCurve.Evaluate(t);
        if (material) material->SetColor(_COLOR_PARAM, color);
        co_await NextFrame();
        // Tested after the wait, so the curve's end value is written before the routine finishes.
        if (t >= 1.0f) break;
    }
}
