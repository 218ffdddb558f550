#pragma once
// Marks a particle system as drawn inside the UI (in its canvas's order) rather than in the 3D world, and says
// how its particles are drawn there.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine::ui {

// Billboards face the camera; the others keep the particles' own orientation or stretch them along their motion.
enum class UIParticleRenderMode {
    Billboard = 0,
    StretchedBillboard = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4
};

class UIParticle : public Component {
    NAURO_TYPE(UIParticle, Component)
public:
    UIParticleRenderMode renderMode = UIParticleRenderMode::Billboard;
    // Drawn with this material (not owned: a content asset or a copy its user keeps).
    Material* material = nullptr;

    static void Describe(TypeBuilder<UIParticle>& t) {
        t.Field("renderMode", &UIParticle::renderMode).Field("material", &UIParticle::material);
    }
};

} // namespace engine::ui
