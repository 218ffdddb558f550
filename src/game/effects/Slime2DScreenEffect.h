#pragma once
// The splash half of the screen slime: two full-canvas images take turns, the back one animating in the next
// level's splash while the front one fades, then they swap and the new front splash marks its cells dirty.
// The dirt grid, the mask and the wiping live in SlimeEffectManager.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/Prelude.h"

class SlimeEffectManager;

// The rectangle one level's splash covers, in its canvas's normalised anchor space.
struct SlimeAnchors {
    engine::Vector2 anchorMin{0.0f, 0.0f};
    engine::Vector2 anchorMax{1.0f, 1.0f};

    static void Describe(TypeBuilder<SlimeAnchors>& t) {
        t.Field("anchorMin", &SlimeAnchors::anchorMin).Field("anchorMax", &SlimeAnchors::anchorMax);
    }
};

class Slime2DScreenEffect : public engine::Component {
    NAURO_TYPE(Slime2DScreenEffect, engine::Component)
public:
    // True when the dirt crosses the level's threshold upward, false when the slime fades out or is cleared.
    static inline engine::Event<bool> EventSlimeActivated;

    static constexpr float GravityEffectDelay = 0.25f;

    // Indexed by level; entry 0 is never a splash.
    std::vector<SlimeAnchors> slimeAnchors;
    float tweenDurationGravity = 1.0f;
    engine::Vector2 targetValueGravity{-0.05f, 0.0f}; // "_gravity" from x to y
    float tweenDurationFrameAnimation = 0.25f;
    float targetValueFrameAnimation = 8.0f;
    float tweenDurationFade = 1.5f;
    Ref<engine::ui::Image> slimeImageFront;
    Ref<engine::ui::Image> slimeImageBack;

    static void Describe(TypeBuilder<Slime2DScreenEffect>& t);

    int CurrentIntensity() const { return currentIntensity; }
    int MaxIntensity() const { return maxIntensity; }
    bool ActiveSlime() const { return _activeSlime; }
    // Setting true announces the slime.
    void SetActiveSlime(bool value);

    // Shows the splash of `level` (a copy of `material` on it when given).
    void SetLevel(int level, engine::Material* material);
    void IncreaseEffectIntensity(engine::Material* material);
    // Fades the front splash out over tweenDurationFade seconds, announcing the clearing at once.
    void ClearEffect();
    // Hides every splash and cleans the whole grid at once (the try-again restart).
    void ClearEffectImmediately();

    bool IsAnimating() const { return backTweener.IsActive() || frontTweener.IsActive(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void FadeInLevel(int level, engine::Material* material);
    void HandleBackAnimated();
    SlimeEffectManager* Manager();
    engine::Tween FadeAlpha(engine::ui::Image& image, float duration);
    void ClearSlimeDirtMap();
    // The image's own copy of `source`, replacing an earlier copy of that image.
    engine::Material* GiveOwnMaterial(engine::ui::Image& image, const engine::Material& source);
    std::unique_ptr<engine::Material>& OwnedMaterialOf(const engine::ui::Image& image);

    int currentIntensity = 0;
    int maxIntensity = 0;
    bool _activeSlime = false;
    Ref<SlimeEffectManager> slimeEffectManager;
    engine::Tween backTweener;
    engine::Tween frontTweener;
    // The gravity settle of the front splash, killed before its material is replaced.
    engine::Tween _gravityTweener;
    const engine::Material* _gravityMaterial = nullptr;
    // Material copies owned per image; they swap with the images.
    std::unique_ptr<engine::Material> _frontOwned;
    std::unique_ptr<engine::Material> _backOwned;
};
