#pragma once
// The row of battery icons that shows the player's lives during a battle: the battery just lost blinks, a healed
// one fades in, and a battery prize adds a slot at the left with its battery-won animation.
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

namespace engine::ui {
class Image;
} // namespace engine::ui

class LivesPanel : public engine::Component {
    NAURO_TYPE(LivesPanel, engine::Component)
public:
    // The rightmost slot, and the model of every other one; its first child's image is the blink overlay.
    Ref<engine::ui::Image> baseLifeImage;
    // Between neighbouring slots, in anchored units.
    float imageSpacing = 100.0f;
    std::string activeLifeSprite;
    std::string inactiveLifeSprite;
    // The overlay that blinks over a battery just lost.
    std::string damagedLifeSprite;
    float blinkingAnimTime = 4.5f;        // seconds
    float blinkingAnimSpeed = 4.0f;       // radians per second
    float afterBlinkingStaticTime = 2.5f; // seconds held before the row's visibility is set
    Ref<GameObject> livesPanelBatteryWonAnimation;
    // Switched off when the player then holds 4 lives.
    Ref<GameObject> livesPanelBatteryWonAnimationLife1;

    static void Describe(engine::TypeBuilder<LivesPanel>& t);

    // Adds a slot at the left (a battery prize raised the maximum lives). Called by the HUD.
    void HandleNewLifeAdded();
    // The end of the battery-won display; run by name.
    void DisableLivesPanelBatteryWonAnimation();
    // Every slot on or off, tinted plain white; the blink overlays are left alone.
    void SetSpritesVisibility(bool value);

    // The slots, leftmost first (the last is baseLifeImage).
    const std::vector<Ref<engine::ui::Image>>& LivesImages() const { return _livesImageList; }
    int MaxLives() const { return _maxLives; }
    int CurrentLives() const { return _currentLives; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReduceLives(int damage, bool isTouchDamage);
    void AddLives(int healAmmout);
    void HandleEventStartedEpisodePart(int index, EpisodePart::PartType partType);
    void HandleEventEpisodeRestarted();
    void RefreshFromPlayer();
    void StopLifeAnimation();
    // A new slot made as a copy of the base slot as it is now, under the same parent.
    engine::ui::Image* CopyBaseSlot();
    engine::ui::Image* Overlay(engine::ui::Image& slot) const;
    Routine LifeLostAnimation();
    Routine LifeGainedAnimation();
    Routine RefreshAtEndOfFrame();

    std::vector<Ref<engine::ui::Image>> _livesImageList;
    int _maxLives = 0;
    int _currentLives = 0;
    RoutineHandle _lifeAnimationCoroutine;
    RoutineHandle _restartRefresh;
    Subscriptions _subs{this};
};
