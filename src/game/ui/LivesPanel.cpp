/*
 * Draws the player's lives as a row of images built in Awake by copying one base slot. The list
 * runs from left to right, and a slot is full when its index is below the current life count, so
 * the row empties from the right. Events from the player and the episode change the count and
 * start one life animation at a time, each stopping the one before. Enabling and restarting read
 * the count from the player again, while damage and heals adjust it locally.
 */
#include "game/ui/LivesPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"

namespace {

// A picture of the row and its children, copied as they are now: their rectangles and their images.
GameObject* CopyPicture(const GameObject& original, Transform* parent) {
    // Only rectangles and images are carried over, so any other component on the original stays
    // behind. Children are copied by recursion in their own order, which keeps the blink overlay
    // as the first child, where Overlay looks for it.
    GameObject* copy = GameObject::Create(original.name, parent);
    if (const auto* rect = original.GetComponent<engine::ui::RectTransform>()) {
        auto* to = copy->GetComponent<engine::ui::RectTransform>();
        // Added only when the new object does not already have a rectangle.
        if (!to) to = copy->AddComponent<engine::ui::RectTransform>();
        to->SetAnchorMin(rect->GetAnchorMin());
        to->SetAnchorMax(rect->GetAnchorMax());
        to->SetPivot(rect->GetPivot());
        to->SetSizeDelta(rect->GetSizeDelta());
        to->SetAnchoredPosition(rect->GetAnchoredPosition());
    }
    copy->GetTransform().SetLocalRotation(original.GetTransform().GetLocalRotation());
    copy->GetTransform().SetLocalScale(original.GetTransform().GetLocalScale());
    if (const auto* image = original.GetComponent<engine::ui::Image>()) {
        auto* to = copy->AddComponent<engine::ui::Image>();
        to->SetSprite(image->GetSprite());
        to->SetColor(image->GetColor());
        to->raycastTarget = image->raycastTarget;
        to->material = image->material;
        to->type = image->type;
        to->fillMethod = image->fillMethod;
        to->fillOrigin = image->fillOrigin;
        to->fillClockwise = image->fillClockwise;
        to->preserveAspect = image->preserveAspect;
        to->SetFillAmount(image->GetFillAmount());
        to->SetEnabled(image->IsEnabled());
    }
    const Transform& from = original.GetTransform();
    // The copies go under the new object, so the child count being looped over does not grow.
    for (int i = 0; i < from.GetChildCount(); ++i)
        CopyPicture(from.GetChild(i)->GetGameObject(), &copy->GetTransform());
    copy->SetActive(original.IsActiveSelf());
    return copy;
}

} // namespace

void LivesPanel::Describe(engine::TypeBuilder<LivesPanel>& t) {
    t.Field("baseLifeImage", &LivesPanel::baseLifeImage)
        .Field("imageSpacing", &LivesPanel::imageSpacing)
        .Field("activeLifeSprite", &LivesPanel::activeLifeSprite)
        .Field("inactiveLifeSprite", &LivesPanel::inactiveLifeSprite)
        .Field("damagedLifeSprite", &LivesPanel::damagedLifeSprite)
        .Field("blinkingAnimTime", &LivesPanel::blinkingAnimTime)
        .Field("blinkingAnimSpeed", &LivesPanel::blinkingAnimSpeed)
        .Field("afterBlinkingStaticTime", &LivesPanel::afterBlinkingStaticTime)
        .Field("livesPanelBatteryWonAnimation", &LivesPanel::livesPanelBatteryWonAnimation)
        .Field("livesPanelBatteryWonAnimationLife1", &LivesPanel::livesPanelBatteryWonAnimationLife1);
    t.Method("DisableLivesPanelBatteryWonAnimation", &LivesPanel::DisableLivesPanelBatteryWonAnimation)
        .Method("HandleNewLifeAdded", &LivesPanel::HandleNewLifeAdded);
}

void LivesPanel::Awake() {
    _livesImageList.clear();
    const GameConfig* config = GameConfig::Instance();
    _maxLives = config ? config->GetPlayerHealthWithExtraBatteries() : 0;
    if (!baseLifeImage) {
        Debug::LogError("ERROR: the lives panel '" + GetGameObject().name +
                        "' has no baseLifeImage; it shows no lives");
        _maxLives = 0;
        return;
    }
    // The base slot is in the list whatever the maximum is, so even with a maximum of 0 the list
    // holds one slot.
    _livesImageList.emplace_back(baseLifeImage.Get());
    // Set before the copying below, so the copies start with the full battery as well.
    baseLifeImage->SetSprite(activeLifeSprite);
    auto& baseRect = baseLifeImage->GetRectTransform();
    // With 3 lives, spacing 100 and the base at x = 0, the copies go to -100 and -200. Each is
    // inserted at the front, so the list reads -200, -100, 0 and the base stays last.
    for (int i = 1; i < _maxLives; ++i) {
        engine::ui::Image* slot = CopyBaseSlot();
        if (!slot) break;
        slot->GetRectTransform().SetAnchoredPosition(baseRect.GetAnchoredPosition() -
                                                     Vector2(imageSpacing * static_cast<float>(i), 0.0f));
        _livesImageList.insert(_livesImageList.begin(), Ref<engine::ui::Image>(slot));
    }
}

void LivesPanel::OnEnable() {
    _subs.Add(Player::EventPlayerDamaged, this, &LivesPanel::ReduceLives);
    _subs.Add(Player::EventPlayerHealed, this, &LivesPanel::AddLives);
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &LivesPanel::HandleEventStartedEpisodePart);
    _subs.Add(EpisodeManager::EventEpisodeRestarted, this, &LivesPanel::HandleEventEpisodeRestarted);
    // Events raised while the row was disabled were not heard, so leftovers of an old blink are
    // cleared and the health is read anew.
    StopLifeAnimation();
    RefreshFromPlayer();
}

void LivesPanel::OnDisable() {
    _subs.Clear();
    // This also draws the slots again, so a row the HUD wakes from inside the battle announcement (which a
    // handler added then does not hear) shows its batteries.
    DisableLivesPanelBatteryWonAnimation();
}

void LivesPanel::HandleEventStartedEpisodePart(int, EpisodePart::PartType partType) {
    // A Battle part shows the row and any other type hides it.
    SetSpritesVisibility(partType == EpisodePart::PartType::Battle);
}

void LivesPanel::HandleEventEpisodeRestarted() {
    StopLifeAnimation();
    RefreshFromPlayer();
    // The player resets its health on this same announcement, maybe after this handler: read it again once
    // every handler has run.
    StopRoutine(_restartRefresh);
    _restartRefresh = StartRoutine(RefreshAtEndOfFrame());
}

Routine LivesPanel::RefreshAtEndOfFrame() {
    co_await EndOfFrame();
    RefreshFromPlayer();
}

void LivesPanel::RefreshFromPlayer() {
    const GameManager* game = GameManager::Instance();
    const Player* player = game ? game->player.Get() : nullptr;
    // With no game manager or no player the count is 0 and every battery is drawn empty.
    _currentLives = player ? player->Health() : 0;
    for (size_t i = 0; i < _livesImageList.size(); ++i)
        if (engine::ui::Image* slot = _livesImageList[i].Get())
            slot->SetSprite(static_cast<int>(i) < _currentLives ? activeLifeSprite : inactiveLifeSprite);
}

void LivesPanel::SetSpritesVisibility(bool value) {
    // Switches the image component and not the object, so the child overlay keeps its own state.
    // The white tint also restores a battery left half transparent by an interrupted fade.
    for (const auto& ref : _livesImageList) {
        if (engine::ui::Image* slot = ref.Get()) {
            slot->SetEnabled(value);
            slot->SetColor(engine::Colors::white);
        }
    }
}

engine::ui::Image* LivesPanel::Overlay(engine::ui::Image& slot) const {
    const Transform& t = slot.GetTransform();
    return t.GetChildCount() > 0 ? t.GetChild(0)->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
}

void LivesPanel::StopLifeAnimation() {
    // The routine has to stop first, or it could go on tinting an overlay that is reset below. All
    // slots are swept because the blinking one is not recorded.
    StopRoutine(_lifeAnimationCoroutine);
    // A blink cut short would leave its overlay standing over the battery.
    for (const auto& ref : _livesImageList) {
        if (engine::ui::Image* slot = ref.Get()) {
            if (engine::ui::Image* overlay = Overlay(*slot)) {
                overlay->SetColor(engine::Colors::white);
                overlay->SetEnabled(false);
            }
        }
    }
}

void LivesPanel::ReduceLives(int damage, bool) {
    // Held at 0, so damage larger than the lives left still gives a valid slot index to the
    // animation.
    _currentLives = std::max(_currentLives - damage, 0);
    StopLifeAnimation();
    _lifeAnimationCoroutine = StartRoutine(LifeLostAnimation());
}

Routine LivesPanel::LifeLostAnimation() {
    // The count is used as an index next, and a count equal to the list size would read past its
    // end. That happens when 0 damage arrives at full health, and also when the list is empty.
    if (_currentLives >= static_cast<int>(_livesImageList.size())) {
        Debug::LogWarning("Damage done by enemy was 0 at full health. Was this intended");
        co_return;
    }
    SetSpritesVisibility(true);
    // The new count is the index of the leftmost battery lost: going from 3 lives to 1 makes slot
    // 1 blink, while slot 2 is simply drawn empty.
    const size_t lost = static_cast<size_t>(_currentLives);
    Ref<engine::ui::Image> overlay;
    if (engine::ui::Image* slot = _livesImageList[lost].Get()) {
        slot->SetSprite(inactiveLifeSprite);
        overlay = Overlay(*slot);
    }
    if (overlay) {
        overlay->SetSprite(damagedLifeSprite);
        overlay->SetEnabled(true);
        overlay->SetColor(engine::Colors::white);
    }
    for (size_t i = lost + 1; i < _livesImageList.size(); ++i)
        if (engine::ui::Image* slot = _livesImageList[i].Get()) slot->SetSprite(inactiveLifeSprite);
    // The overlay's opacity follows a cosine moved into the range 0 to 1. At speed 4 it starts at
    // 1, reaches 0 after about 0.79 seconds and is back at 1 after about 1.57, so 4.5 seconds give
    // nearly three blinks.
    for (float t = 0.0f; t < blinkingAnimTime; t += Time::deltaTime) {
        if (overlay) overlay->SetColor(Color(1.0f, 1.0f, 1.0f, std::cos(t * blinkingAnimSpeed) * 0.5f + 0.5f));
        co_await NextFrame();
    }
    if (overlay) {
        overlay->SetColor(engine::Colors::white);
        overlay->SetEnabled(false);
    }
    // The count is read again instead of reusing the earlier index, because a battery prize during
    // the blink shifts both: the blinking slot 2 becomes slot 3 as the count goes from 2 to 3.
    for (size_t i = static_cast<size_t>(_currentLives); i < _livesImageList.size(); ++i)
        if (engine::ui::Image* slot = _livesImageList[i].Get()) slot->SetSprite(inactiveLifeSprite);
    co_await Seconds(afterBlinkingStaticTime);
    SetSpritesVisibility(true);
}

void LivesPanel::AddLives(int healAmmout) {
    const GameConfig* config = GameConfig::Instance();
    // Asked of the config each time, since the maximum can rise after Awake; the stored value
    // serves only when there is no config.
    const int maximum = config ? config->GetPlayerHealthWithExtraBatteries() : _maxLives;
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires ordered
    // bounds. At 2 lives with a maximum of 3, a heal of 2 gives 3.
    _currentLives = std::clamp(healAmmout + _currentLives, 0, std::max(0, maximum));
    StopLifeAnimation();
    _lifeAnimationCoroutine = StartRoutine(LifeGainedAnimation());
}

Routine LivesPanel::LifeGainedAnimation() {
    SetSpritesVisibility(true);
    // With no life held there is no battery to fade in.
    const int highest = std::min(_currentLives, static_cast<int>(_livesImageList.size())) - 1;
    // The last full slot is one below the count, so 3 lives fade in slot 2. The min keeps the
    // index inside the list when the count exceeds the number of slots.
    Ref<engine::ui::Image> slot = highest >= 0 ? _livesImageList[static_cast<size_t>(highest)] : nullptr;
    if (slot) {
        slot->SetSprite(activeLifeSprite);
        slot->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
        float alpha = 0.0f;
        // Time and opacity grow by the same step, so the fade takes one second. The slot is
        // checked on each pass because it may be destroyed between frames.
        for (float t = 0.0f; t < 1.0f; t += Time::deltaTime) {
            alpha += Time::deltaTime;
            if (slot) slot->SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
            co_await NextFrame();
        }
        if (slot) slot->SetColor(engine::Colors::white);
    }
    co_await Seconds(afterBlinkingStaticTime);
    // A heal ends with the row hidden, where a loss ends with it shown.
    SetSpritesVisibility(false);
}

engine::ui::Image* LivesPanel::CopyBaseSlot() {
    if (!baseLifeImage) return nullptr;
    const GameObject& base = baseLifeImage->GetGameObject();
    // Placed beside the base, under the same parent, so anchored positions of the two can be
    // compared directly.
    GameObject* copy = CopyPicture(base, base.GetTransform().GetParent());
    return copy->GetComponent<engine::ui::Image>();
}

void LivesPanel::HandleNewLifeAdded() {
    Debug::Log("Player New HP slot Added!");
    // Raised first, because both the limit on the count and the new slot's offset use the new
    // maximum.
    _maxLives += 1;
    // The prize comes filled: 2 lives of 3 become 3 of 4.
    _currentLives = std::clamp(_currentLives + 1, 0, _maxLives);
    if (engine::ui::Image* slot = CopyBaseSlot()) {
        auto& rect = slot->GetRectTransform();
        // The copy starts at the base's position, so the shift is measured from there. With a new
        // maximum of 4 and spacing 100 it goes 300 to the left, one step beyond the old leftmost
        // slot at 200.
        rect.SetAnchoredPosition(rect.GetAnchoredPosition() -
                                 Vector2(imageSpacing * static_cast<float>(_maxLives - 1), 0.0f));
        _livesImageList.insert(_livesImageList.begin(), Ref<engine::ui::Image>(slot));
        // The copy shows what the base shows; the row's own rule decides: the new leftmost slot is a life held.
        for (size_t i = 0; i < _livesImageList.size(); ++i)
            if (engine::ui::Image* s = _livesImageList[i].Get())
                s->SetSprite(static_cast<int>(i) < _currentLives ? activeLifeSprite : inactiveLifeSprite);
    }
    // Done after the insertion so that the new slot is hidden too while the battery-won display is
    // up.
    SetSpritesVisibility(false);
    if (livesPanelBatteryWonAnimation) livesPanelBatteryWonAnimation->SetActive(true);
    if (_currentLives == 4 && livesPanelBatteryWonAnimationLife1) livesPanelBatteryWonAnimationLife1->SetActive(false);
    // The text must match the method's name. After 5 seconds that method hides the display and
    // shows the row again.
    Invoke("DisableLivesPanelBatteryWonAnimation", 5.0f);
}

void LivesPanel::DisableLivesPanelBatteryWonAnimation() {
    // Reached from the timer and from OnDisable, so it may run with the display already off;
    // repeating it changes nothing more.
    if (livesPanelBatteryWonAnimation) livesPanelBatteryWonAnimation->SetActive(false);
    SetSpritesVisibility(true);
}
