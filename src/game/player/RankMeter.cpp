/*
 * Runs a rank meter that fills while the beam damages an enemy, or by kills in glorb mode, and
 * moves up a level when full. Update owns the fill, the idle timer and the level steps;
 * UpdateRankMeterAssets then empties the bar and dresses it for the current level. Damage, victory
 * and idling start routines for the shake, the white flash and the fade-out, whose handles are
 * kept so that a new event can stop the old run. HideAssets is the common reset: it hides the
 * images, returns to level 0 and stops the routines. Awake must register the live values before
 * Start reads the stored tuning.
 */
#include "game/player/RankMeter.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticle.h"
#include "game/enemies/EnemyManager.h"
#include "game/media/AudioCaller.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/WeaponSelector.h"
#include "game/saves/PlayerData.h"
#include "game/ui/GameoverPanel.h"

namespace {
// The same keys register the live values, clear them in OnDestroy and name them in warnings, so
// the three places stay in step.
constexpr const char* kIncreaseKey = "RankMeter_MeterIncreaseFillSpeed";
constexpr const char* kDecreaseKey = "RankMeter_MeterDecreaseFillSpeed";
constexpr const char* kThresholdKey = "RankMeter_ThresholdTimeBeforeResetting";
} // namespace

// One entry of rankAssetsLevels, where the index is the rank level. textWhite replaces text when
// the player is hurt.
void RankMeter::RankAssets::Describe(engine::TypeBuilder<RankAssets>& t) {
    t.Field("text", &RankAssets::text)
        .Field("textWhite", &RankAssets::textWhite)
        .Field("meter", &RankAssets::meter)
        .Field("glow", &RankAssets::glow)
        .Field("color", &RankAssets::color);
}

void RankMeter::Describe(engine::TypeBuilder<RankMeter>& t) {
    t.Field("text", &RankMeter::text)
        .Field("meter", &RankMeter::meter)
        .Field("meterBackground", &RankMeter::meterBackground)
        .Field("glow", &RankMeter::glow)
        .Field("meterIncreaseFillSpeed", &RankMeter::meterIncreaseFillSpeed)
        .Field("meterDecreaseFillSpeed", &RankMeter::meterDecreaseFillSpeed)
        .Field("thresholdTimeBeforeResetting", &RankMeter::thresholdTimeBeforeResetting)
        .Field("glowFillOffsetMultiplier", &RankMeter::glowFillOffsetMultiplier)
        .Field("thunderParticlesUI", &RankMeter::thunderParticlesUI)
        .Field("meterContainerRectTransform", &RankMeter::meterContainerRectTransform)
        .Field("meterBreakFxIntensity", &RankMeter::meterBreakFxIntensity)
        .Field("afterDamageFadeTime", &RankMeter::afterDamageFadeTime)
        .Field("whiteGlow", &RankMeter::whiteGlow)
        .Field("whiteMeterBar", &RankMeter::whiteMeterBar)
        .Field("rankAssetsLevels", &RankMeter::rankAssetsLevels)
        .Field("rankMeterGlowMat", &RankMeter::rankMeterGlowMat)
        .Field("rankMeterWinFlashSpeed", &RankMeter::rankMeterWinFlashSpeed)
        .Field("rankMeterWinSparks", &RankMeter::rankMeterWinSparks)
        .Field("audioCaller", &RankMeter::audioCaller);
    t.Method("ShowAssets", &RankMeter::ShowAssets)
        .Method("HideAssets", &RankMeter::HideAssets)
        .Method("HideAssetsSmoothFadeOut", &RankMeter::HideAssetsSmoothFadeOut)
        .Method("ResetRankMeter", &RankMeter::ResetRankMeter)
        .Method("GlorbKilled", &RankMeter::GlorbKilled)
        .Method("PlayTextAnim", &RankMeter::PlayTextAnim);
}

RankMeter::RankMeter() = default;
RankMeter::~RankMeter() = default;

// ---- creation and lifecycle ----

void RankMeter::RegisterLiveValues() {
    // The callbacks below copy this reference and test it on each call, so a call after the meter
    // is gone does not touch a dead object.
    const Ref<RankMeter> self = this;
    const auto live = [&self](const char* key, float RankMeter::*field) {
        // The -1000 answer stands for "no meter"; ReadStoredTuning turns away negative numbers, so
        // it can never become a speed or a time.
        PlayerData::SetLiveValue(key, {[self, field] { return self ? (*self).*field : -1000.0f; },
                                       [self, field](float v) {
                                           if (self) (*self).*field = v;
                                       }});
    };
    live(kIncreaseKey, &RankMeter::meterIncreaseFillSpeed);
    live(kDecreaseKey, &RankMeter::meterDecreaseFillSpeed);
    live(kThresholdKey, &RankMeter::thresholdTimeBeforeResetting);
}

void RankMeter::Awake() {
    // The selector's gun is preferred, and the scene search runs only when that gives nothing.
    // With no gun at all, BeamDamaging is false and only glorb mode can fill the meter.
    if (WeaponSelector::Instance) _quorilGun = WeaponSelector::Instance->quorilGun;
    if (!_quorilGun) _quorilGun = engine::FindObjectOfType<QuorilGun>(true);
    if (!_quorilGun) Debug::LogError("No QuorilGun found on RankMeter!");
    if (text) _textAnimator = text->GetComponent<engine::Animator>();
    if (thunderParticlesUI && thunderParticlesUI->material) {
        // Its own copy, so the fades do not change the shared asset.
        _thunderParticlesUIMat = std::make_unique<engine::Material>(*thunderParticlesUI->material);
        thunderParticlesUI->material = _thunderParticlesUIMat.get();
        // The fade-out scales this starting glow down, and SetRankAssetsVisible puts it back.
        _thunderParticlesUIMatInitGlow = _thunderParticlesUIMat->GetFloat("_Glow");
    }
    // The rest position: the shake adds its offsets to it, and showing or hiding returns the
    // container to it.
    if (meterContainerRectTransform) _meterContainerInitPos = meterContainerRectTransform->GetAnchoredPosition();
    RegisterLiveValues();
}

void RankMeter::OnDestroy() {
    for (const char* key : {kIncreaseKey, kDecreaseKey, kThresholdKey})
        PlayerData::ClearLiveValue(key);
    // The particles must not keep a material that goes with this component.
    if (thunderParticlesUI && thunderParticlesUI->material == _thunderParticlesUIMat.get())
        thunderParticlesUI->material = nullptr;
}

void RankMeter::OnEnable() {
    _subs.Add(Player::EventPlayerDamaged, this, &RankMeter::HandlePlayerDamaged);
    _subs.Add(EnemyManager::EventAllEnemiesKilled, this, &RankMeter::HandleAllEnemiesKilled);
    _subs.Add(GameoverPanel::EventGameOverPanelEnabled, this, &RankMeter::HandleGameOverPanelEnabled);
}

void RankMeter::OnDisable() {
    _subs.Clear();
    HideAssets();
    // HideAssets has stopped the shake routine, whose last step clears this flag. Left set, it
    // would keep Update draining the bar after the meter is enabled again.
    _playerDamaged = false;
}

void RankMeter::ReadStoredTuning() {
    // Nothing stored reads back the meter's own value. A negative one (the "no value" mark of the settings when
    // no meter answers, or a bad entry) would leave the bar never filling or the meter fading at once.
    const auto read = [](const char* key, float stored, float& field) {
        // Zero passes, while NaN and infinity fail the finite test. A refused value leaves the
        // field as it was.
        if (std::isfinite(stored) && stored >= 0.0f) {
            field = stored;
            return;
        }
        Debug::LogWarning("RankMeter: stored '" + std::string(key) + "' is " + std::to_string(stored) +
                          ", which is no speed or time; keeping " + std::to_string(field) + ".");
    };
    read(kIncreaseKey, PlayerData::RankMeter_MeterIncreaseFillSpeed(), meterIncreaseFillSpeed);
    read(kDecreaseKey, PlayerData::RankMeter_MeterDecreaseFillSpeed(), meterDecreaseFillSpeed);
    read(kThresholdKey, PlayerData::RankMeter_ThresholdTimeBeforeResetting(), thresholdTimeBeforeResetting);
}

void RankMeter::Start() {
    ReadStoredTuning();
    HideAssets();
}

// ---- per frame ----

bool RankMeter::BeamDamaging() const { return _quorilGun && _quorilGun->CurrentEnemyBeingDamaged() != nullptr; }

void RankMeter::Update() {
    const float dt = Time::deltaTime;
    const bool shown = IsAssetsVisible();
    if (_glorbMode) {
        // A hidden meter comes back at level 0 once there is a kill to show. The fill is worked
        // out after this block, because UpdateRankMeterAssets sets it to zero.
        if (!shown && (_glorbKillCount > 0 || _currentRankLevel >= 1)) {
            _currentRankLevel = 0;
            UpdateRankMeterAssets();
            ShowAssets();
        }
        // The casts keep the division from being a whole-number one, which would give 0 until the
        // level was complete.
        _currentRankFillAmmount =
            Mathf::Clamp01(static_cast<float>(_glorbKillCount) / static_cast<float>(kGlorbKillsPerLevel));
        _currentTimeBeforeResettingRankFillAmmout = 0.0f;
        // Kills start again from zero for the next level. On the last level the condition fails,
        // so the bar stays full and the count is kept.
        if (_currentRankFillAmmount >= 1.0f && _currentRankLevel < LastLevel()) {
            ++_currentRankLevel;
            _glorbKillCount = 0;
            UpdateRankMeterAssets();
        }
    } else if (!BeamDamaging() || _playerDamaged) {
        // Draining empties the bar but never lowers the level; the level is lost only when the
        // meter is hidden or reset.
        _currentRankFillAmmount = Mathf::Clamp01(_currentRankFillAmmount - dt * meterDecreaseFillSpeed);
        _currentTimeBeforeResettingRankFillAmmout += dt;
        // The timer keeps growing past the threshold, so this holds on later frames too. The
        // running check prevents a restart of the fade on each of them, which would hold it at its
        // beginning.
        if (_currentTimeBeforeResettingRankFillAmmout >= thresholdTimeBeforeResetting && shown &&
            !_hideAssetsSmoothFadeOutRoutine.IsRunning())
            HideAssetsSmoothFadeOut();
    } else {
        if (!shown) {
            _currentRankLevel = 0;
            UpdateRankMeterAssets();
            ShowAssets();
        }
        _currentRankFillAmmount = Mathf::Clamp01(_currentRankFillAmmount + dt * meterIncreaseFillSpeed);
        _currentTimeBeforeResettingRankFillAmmout = 0.0f;
        // UpdateRankMeterAssets empties the bar, so each level is filled from zero. At 0.25 per
        // second a level takes four seconds of beam damage.
        if (_currentRankFillAmmount >= 1.0f && _currentRankLevel < LastLevel()) {
            ++_currentRankLevel;
            UpdateRankMeterAssets();
        }
    }
    if (meter) meter->SetFillAmount(_currentRankFillAmmount);
    if (glow) {
        const float fill = meter ? meter->GetFillAmount() : _currentRankFillAmmount;
        // Stretches or squeezes the fill around the middle of the bar: with a multiplier of 0.8, a
        // fill of 0.25 gives 0.8 * -0.25 + 0.5 = 0.3. The two lines below pin the ends, which
        // would otherwise come out as 0.1 and 0.9.
        float glowFill = glowFillOffsetMultiplier * (fill - 0.5f) + 0.5f;
        if (fill == 1.0f) glowFill = 1.0f;
        if (fill == 0.0f) glowFill = 0.0f;
        glow->SetFillAmount(glowFill);
    }
}

// ---- showing and hiding ----

void RankMeter::SetGlorbMode(bool mode) {
    _glorbMode = mode;
    // Kills from an earlier spell do not carry over, whichever way the mode is switched. The level
    // and the fill stay as they are.
    _glorbKillCount = 0;
}

void RankMeter::ShowAssets() {
    // A fade still running would go on lowering the alpha of the images that are about to be
    // shown.
    StopSmoothFadeRoutine();
    SetRankAssetsVisible(true);
}

void RankMeter::HideAssets() {
    SetRankAssetsVisible(false);
    _currentRankLevel = 0;
    UpdateRankMeterAssets();
    // Stopping the routines does not empty the stored handles, so they are cleared one by one
    // below.
    StopAllRoutines();
    _hideAssetsSmoothFadeOutRoutine = {};
    _shakeMeterContainerRoutine = {};
    _flashwhiteRoutine = {};
}

void RankMeter::HideAssetsSmoothFadeOut() {
    StopSmoothFadeRoutine();
    _hideAssetsSmoothFadeOutRoutine = StartRoutine(HideAssetsSmoothFadeOutRoutine());
}

void RankMeter::ResetRankMeter() {
    _currentRankLevel = 0;
    UpdateRankMeterAssets();
}

bool RankMeter::IsAssetsVisible() const { return text && text->IsEnabled(); }

void RankMeter::StopSmoothFadeRoutine() {
    StopRoutine(_hideAssetsSmoothFadeOutRoutine);
    _hideAssetsSmoothFadeOutRoutine = {};
}

void RankMeter::StopShakeMeterRoutine() {
    StopRoutine(_shakeMeterContainerRoutine);
    _shakeMeterContainerRoutine = {};
}

// Null for a level outside the list, including when the list is empty; callers then leave the
// sprites as they are.
const RankMeter::RankAssets* RankMeter::Level() const {
    if (_currentRankLevel < 0 || _currentRankLevel >= static_cast<int>(rankAssetsLevels.size())) return nullptr;
    return &rankAssetsLevels[static_cast<size_t>(_currentRankLevel)];
}

void RankMeter::UpdateRankMeterAssets() {
    if (glow) glow->SetFillAmount(0.0f);
    if (meter) meter->SetFillAmount(0.0f);
    _currentRankFillAmmount = 0.0f;
    // Removes the red of a hit. It also paints the particle material white, so the level's own
    // colour has to be set after it.
    SetAssetsColor(engine::Colors::white);
    if (const RankAssets* level = Level()) {
        if (text) text->SetSprite(level->text);
        if (meter) meter->SetSprite(level->meter);
        if (glow) glow->SetSprite(level->glow);
        if (_thunderParticlesUIMat) _thunderParticlesUIMat->SetColor(level->color);
    }
    // Undoes what an interrupted white flash leaves behind, since a stopped routine never reaches
    // its own clean-up.
    if (rankMeterGlowMat) rankMeterGlowMat->SetFloat("_WhiteBlend", 0.0f);
    if (rankMeterWinSparks) rankMeterWinSparks->SetActive(false);
    PlayTextAnim();
    // Level 0 is silent and the sounds start at index 0, so reaching level 3 plays entry 2.
    if (_currentRankLevel > 0 && audioCaller) audioCaller->Play(_currentRankLevel - 1);
}

void RankMeter::SetAssetsColor(const Color& color) {
    for (engine::ui::Image* image : {text.Get(), meter.Get(), glow.Get()})
        if (image) image->SetColor(color);
    if (_thunderParticlesUIMat) _thunderParticlesUIMat->SetColor(color);
}

// Includes the meter background, which the colour and material setters leave alone: it fades with
// the rest but is never tinted or flashed.
void RankMeter::SetAlphas(float alpha) {
    for (engine::ui::Image* image : {text.Get(), meter.Get(), meterBackground.Get(), glow.Get()})
        if (image) image->SetAlpha(alpha);
}

void RankMeter::SetMaterials(engine::Material* material) {
    for (engine::ui::Image* image : {text.Get(), meter.Get(), glow.Get()})
        if (image) image->material = material;
}

void RankMeter::SetParticlesGlow(float value) {
    if (_thunderParticlesUIMat) _thunderParticlesUIMat->SetFloat("_Glow", value);
}

// Both showing and hiding restore position, material, alpha and particle glow, so whatever a
// shake, flash or fade left half done does not appear the next time.
void RankMeter::SetRankAssetsVisible(bool enabled) {
    if (meterContainerRectTransform) meterContainerRectTransform->SetAnchoredPosition(_meterContainerInitPos);
    for (engine::ui::Image* image : {text.Get(), meter.Get(), meterBackground.Get(), glow.Get()})
        if (image) image->SetEnabled(enabled);
    if (thunderParticlesUI) thunderParticlesUI->SetEnabled(enabled);
    SetMaterials(nullptr);
    SetAlphas(1.0f);
    SetParticlesGlow(_thunderParticlesUIMatInitGlow);
    PlayTextAnim();
    StopSmoothFadeRoutine();
}

void RankMeter::PlayTextAnim() {
    if (!_textAnimator) return;
    // The fade-out may have switched the animator off, so it is turned on before the clip is
    // played from its start.
    _textAnimator->SetEnabled(true);
    _textAnimator->Play("RankMeter_TextPop", -1, 0.0f);
}

// ---- events ----

void RankMeter::HandlePlayerDamaged(int, bool) {
    if (!IsAssetsVisible()) return;
    // The flash stops where it stands; the fade-out hides what it left.
    StopRoutine(_flashwhiteRoutine);
    _flashwhiteRoutine = {};
    // Set before the fade-out starts, because that routine reads it to choose the text animation.
    // It also makes Update drain the bar even while the beam is hitting.
    _playerDamaged = true;
    if (const RankAssets* level = Level(); level && text) text->SetSprite(level->textWhite);
    if (meter) meter->SetSprite(whiteMeterBar);
    if (glow) glow->SetSprite(whiteGlow);
    SetAssetsColor(engine::Colors::red);
    // A second hit starts the full second of shaking again instead of running two shakes on one
    // container.
    StopShakeMeterRoutine();
    _shakeMeterContainerRoutine = StartRoutine(ShakeMeterContainerRoutine());
    if (_glorbMode) _glorbKillCount = 0;
    // Starts the fade over, so a hit during an earlier fade brings the meter back to full alpha
    // first.
    HideAssetsSmoothFadeOut();
}

void RankMeter::HandleAllEnemiesKilled() {
    // Two flashes at once would both write the same blend value.
    StopRoutine(_flashwhiteRoutine);
    _flashwhiteRoutine = StartRoutine(FlashWhiteRoutine());
}

void RankMeter::HandleGameOverPanelEnabled() { GetGameObject().SetActive(false); }

// ---- routines ----

Routine RankMeter::ShakeMeterContainerRoutine() {
    // One second of game time whatever the frame rate: each step takes off the time its wait really lasted.
    float remaining = 1.0f;
    float last = Time::time;
    while (true) {
        // The first pass has no elapsed time yet, so the frame's own delta is taken instead.
        remaining -= std::max(Time::time - last, Time::deltaTime);
        last = Time::time;
        // The shake weakens in a straight line: with half a second left and an intensity of 10,
        // each axis moves by up to 5.
        const float amplitude = std::max(remaining, 0.0f) * meterBreakFxIntensity;
        if (meterContainerRectTransform)
            meterContainerRectTransform->SetAnchoredPosition(
                _meterContainerInitPos +
                Vector2(Random::Range(-amplitude, amplitude), Random::Range(-amplitude, amplitude)));
        co_await Seconds(0.03f);
        // Tested after the wait, so the last pass has already run with an amplitude of zero and
        // left the container exactly at rest.
        if (remaining <= 0.0f) break;
    }
    _playerDamaged = false;
    _shakeMeterContainerRoutine = {};
}

Routine RankMeter::HideAssetsSmoothFadeOutRoutine() {
    if (_textAnimator) {
        // After damage the text plays its own animation; on an idle fade the animator is switched
        // off until PlayTextAnim enables it again.
        if (_playerDamaged)
            _textAnimator->SetTrigger("Damaged");
        else
            _textAnimator->SetEnabled(false);
    }
    float remaining = afterDamageFadeTime;
    // The meter's alpha decides when the fade is over. Without a meter image the loop is skipped
    // and everything is hidden at once.
    while (meter && meter->GetAlpha() > 0.0f) {
        remaining -= Time::deltaTime;
        // With a fade time of 2, half a second left gives an alpha of 0.25. A fade time of zero or
        // less goes straight to 0 and avoids the division.
        const float alpha = afterDamageFadeTime > 0.0f ? remaining / afterDamageFadeTime : 0.0f;
        SetAlphas(alpha);
        SetParticlesGlow(alpha * _thunderParticlesUIMatInitGlow);
        co_await NextFrame();
    }
    // Emptied first, because HideAssets stops whatever this handle refers to, and that would be
    // the routine now running.
    _hideAssetsSmoothFadeOutRoutine = {};
    HideAssets();
}

Routine RankMeter::FlashWhiteRoutine() {
    float remaining = 3.0f;
    if (thunderParticlesUI) thunderParticlesUI->SetEnabled(false);
    if (rankMeterWinSparks) rankMeterWinSparks->SetActive(true);
    // The flash needs this material on the images, since the blend written below is one of its
    // properties.
    SetMaterials(rankMeterGlowMat);
    while (remaining > 0.0f) {
        remaining -= Time::deltaTime;
        if (rankMeterGlowMat)
            rankMeterGlowMat->SetFloat("_WhiteBlend", std::abs(std::cos(remaining * rankMeterWinFlashSpeed)));
        co_await NextFrame();
    }
    // The cosine ends near 1 as the time runs out, so the white has to be taken off by hand. The
    // thunder particles stay off until SetRankAssetsVisible enables them.
    if (rankMeterGlowMat) rankMeterGlowMat->SetFloat("_WhiteBlend", 0.0f);
    if (rankMeterWinSparks) rankMeterWinSparks->SetActive(false);
    SetMaterials(nullptr);
    _flashwhiteRoutine = {};
}
