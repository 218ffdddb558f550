#pragma once
// The combo gauge of the battle HUD: while the beam keeps damaging an enemy the bar fills, and a full bar raises
// the rank one level; without damage it drains and, after an idle time, fades out back to the first level. A hit
// on the player breaks the combo (red, shaking, fading); a won battle flashes it white. In the small-ghost waves
// it counts kills instead.
#include <memory>
#include <string>
#include <vector>

#include "game/Prelude.h"

namespace engine {
class Animator;
class Material;
} // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class UIParticle;
} // namespace engine::ui
class AudioCaller;
class QuorilGun;

class RankMeter : public engine::Component {
    NAURO_TYPE(RankMeter, engine::Component)
public:
    enum class E_RANK_LEVELS { GOOD = 0, GREAT = 1, AMAZING = 2, OUTSTANDING = 3, SPECTACULAR = 4 };

    // The pictures of one level.
    struct RankAssets {
        std::string text;      // sprite of the rank name
        std::string textWhite; // the same, white, while the combo breaks
        std::string meter;     // bar sprite
        std::string glow;      // glow sprite
        Color color{1.0f};     // colour of the lightning particles
        static void Describe(engine::TypeBuilder<RankAssets>& t);
    };

    // Kills that fill the bar once in kill-count mode.
    static constexpr int kGlorbKillsPerLevel = 20;

    Ref<engine::ui::Image> text; // enabled exactly while the meter shows
    Ref<engine::ui::Image> meter;
    Ref<engine::ui::Image> meterBackground;
    Ref<engine::ui::Image> glow;
    float meterIncreaseFillSpeed = 1.0f;       // fill per second while the beam damages
    float meterDecreaseFillSpeed = 1.0f;       // fill per second otherwise
    float thresholdTimeBeforeResetting = 1.0f; // idle seconds before the fade-out
    float glowFillOffsetMultiplier = 0.795f;
    Ref<engine::ui::UIParticle> thunderParticlesUI; // its material has "_Glow" and a colour
    Ref<engine::ui::RectTransform> meterContainerRectTransform;
    float meterBreakFxIntensity = 30.0f; // UI units of shake at the start of a break
    float afterDamageFadeTime = 5.0f;    // seconds
    std::string whiteGlow;
    std::string whiteMeterBar;
    std::vector<RankAssets> rankAssetsLevels;
    engine::Material* rankMeterGlowMat = nullptr; // win flash, "_WhiteBlend"
    float rankMeterWinFlashSpeed = 1.0f;
    Ref<GameObject> rankMeterWinSparks;
    Ref<AudioCaller> audioCaller; // clip n - 1 on reaching level n

    RankMeter();
    ~RankMeter() override;
    static void Describe(engine::TypeBuilder<RankMeter>& t);

    void SetGlorbMode(bool mode);
    void GlorbKilled() { ++_glorbKillCount; }
    void ShowAssets();
    void HideAssets();
    void HideAssetsSmoothFadeOut();
    void ResetRankMeter();
    bool IsAssetsVisible() const;
    void StopSmoothFadeRoutine();
    void StopShakeMeterRoutine();
    void UpdateRankMeterAssets();
    void SetAssetsColor(const Color& color);
    void SetRankAssetsVisible(bool enabled);
    void PlayTextAnim();

    int CurrentRankLevel() const { return _currentRankLevel; }
    float CurrentRankFillAmmount() const { return _currentRankFillAmmount; }
    bool PlayerDamaged() const { return _playerDamaged; }
    bool IsFading() const { return _hideAssetsSmoothFadeOutRoutine.IsRunning(); }
    bool IsShaking() const { return _shakeMeterContainerRoutine.IsRunning(); }
    bool IsFlashing() const { return _flashwhiteRoutine.IsRunning(); }
    int GlorbKillCount() const { return _glorbKillCount; }
    // The particles' own copy of their material.
    engine::Material* ThunderParticlesMaterial() const { return _thunderParticlesUIMat.get(); }

    void HandlePlayerDamaged(int damage, bool touch);
    void HandleAllEnemiesKilled();
    void HandleGameOverPanelEnabled();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadStoredTuning();
    void RegisterLiveValues();
    const RankAssets* Level() const;
    int LastLevel() const { return static_cast<int>(rankAssetsLevels.size()) - 1; }
    void SetAlphas(float alpha);
    void SetMaterials(engine::Material* material);
    void SetParticlesGlow(float glow);
    bool BeamDamaging() const;
    Routine ShakeMeterContainerRoutine();
    Routine HideAssetsSmoothFadeOutRoutine();
    Routine FlashWhiteRoutine();

    Ref<QuorilGun> _quorilGun;
    int _currentRankLevel = 0;
    float _currentRankFillAmmount = 0.0f;
    float _currentTimeBeforeResettingRankFillAmmout = 0.0f;
    Ref<engine::Animator> _textAnimator;
    RoutineHandle _hideAssetsSmoothFadeOutRoutine;
    RoutineHandle _shakeMeterContainerRoutine;
    RoutineHandle _flashwhiteRoutine;
    std::unique_ptr<engine::Material> _thunderParticlesUIMat;
    float _thunderParticlesUIMatInitGlow = 0.0f;
    Vector2 _meterContainerInitPos{0.0f};
    bool _playerDamaged = false;
    bool _glorbMode = false;
    int _glorbKillCount = 0;
    Subscriptions _subs{this};
};
