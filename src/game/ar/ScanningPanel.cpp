/*
 * Turns scan progress into a target share. The percentage text jumps to it at once, while the
 * per-frame update eases the bar and its tip towards it. Progress is heard from enabling until the
 * share reaches 1; then the handler unsubscribes and plays the slide-out.
 */
#include "game/ar/ScanningPanel.h"

#include <algorithm>

#include "game/ar/InfinitePlaneManager.h"

void ScanningPanel::Awake() {
    if (loadingFill) loadingFill->SetFillAmount(_lastAreaScanned);
    _animator = GetGameObject().GetComponent<engine::Animator>();
    if (barTip) _barTipRect = barTip->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Read once before the update starts resizing the tip; measuring it later would add each
    // growth to the next.
    if (_barTipRect) _barTipInitWidth = _barTipRect->GetRect().width;
}

void ScanningPanel::OnEnable() {
    _subs.Add(InfinitePlaneManager::OnAreaUpdated, this, &ScanningPanel::UpdateAreaLabel);
    UpdateAreaLabel(0.0f, 1.0f);
}

void ScanningPanel::UpdateAreaLabel(float currentArea, float minAreaToGameplay) {
    // No area needed (or a nonsensical negative need) means the scan is complete, not 0/0.
    const float share = minAreaToGameplay > 0.0f ? std::min(currentArea / minAreaToGameplay, 1.0f) : 1.0f;
    _lastAreaScanned = share;
    if (percentageText) percentageText->SetText(std::to_string(Mathf::RoundToInt(share * 100.0f)) + "%");
    if (share >= 1.0f) {
        // Dropping the subscription keeps further progress from restarting the slide-out.
        _subs.Clear();
        if (_animator) _animator->Play("ScanningSlideOutAnimation");
    }
}

void ScanningPanel::Update() {
    if (!loadingFill) return;
    // From 0.2 towards 0.6 at speed 1 with a 0.1 s frame, the fill becomes 0.24.
    const float fill = Mathf::Lerp(loadingFill->GetFillAmount(), _lastAreaScanned, barFillSpeed * Time::deltaTime);
    loadingFill->SetFillAmount(fill);
    if (_barTipRect)
        _barTipRect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, barTipOffset + _barTipInitWidth * fill);
}
