#pragma once
// The panel of a Scanning part: shows the scanned share of the needed floor area as a percentage and a filling bar
// with a bright tip, and slides out once the whole area has been scanned.
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class ScanningPanel : public BasePanel {
    NAURO_TYPE(ScanningPanel, BasePanel)
public:
    Ref<engine::ui::Text> percentageText;
    Ref<engine::ui::Image> loadingFill;
    Ref<engine::ui::Image> barTip;
    // Smoothing rate of the bar, per second.
    float barFillSpeed = 1.0f;
    // Tip width at an empty bar.
    float barTipOffset = 1.0f;

    static void Describe(engine::TypeBuilder<ScanningPanel>& t) {
        t.Field("percentageText", &ScanningPanel::percentageText)
            .Field("loadingFill", &ScanningPanel::loadingFill)
            .Field("barTip", &ScanningPanel::barTip)
            .Field("barFillSpeed", &ScanningPanel::barFillSpeed)
            .Field("barTipOffset", &ScanningPanel::barTipOffset);
    }

    // Handler of the scan progress (square metres).
    void UpdateAreaLabel(float currentArea, float minAreaToGameplay);

    // The last scanned share, 0 to 1.
    float LastAreaScanned() const { return _lastAreaScanned; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float _lastAreaScanned = 0.0f;
    Ref<engine::Animator> _animator;
    Ref<engine::ui::RectTransform> _barTipRect;
    float _barTipInitWidth = 0.0f;
    Subscriptions _subs{this};
};
