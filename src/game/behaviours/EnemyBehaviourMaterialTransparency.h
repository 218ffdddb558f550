#pragma once
// Fades the enemy's material into or out of its stealth look, its outline glow going the other way.
#include "game/behaviours/EnemyBehaviour.h"

namespace engine {
class Material;
class OutlineGlowEffect;
} // namespace engine

class EnemyBehaviourMaterialTransparency : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourMaterialTransparency, EnemyBehaviour)
public:
    static constexpr const char* _STEALTH_PROPERTY = "_Stealth";
    static constexpr float _MAX_OUTERGLOW = 0.4f;
    static constexpr float _MIN_OUTERGLOW = 0.0f;

    // A shared asset: every object using it fades with it.
    engine::Material* materialToChange = nullptr;
    Ref<engine::OutlineGlowEffect> outlineGlow;
    float switchFadeSpeed = 1.2f;
    // Toward the stealth look (true) or back from it.
    bool turnTransparent = true;

    static void Describe(TypeBuilder<EnemyBehaviourMaterialTransparency>& t);

    void BehaviourUpdate() override;
    void EnableBehaviour() override;

    float CurrentLerpT() const { return _currentLerpT; }

protected:
    void Awake() override;

private:
    void Apply(float t);

    float _currentLerpT = 0.0f;
};
