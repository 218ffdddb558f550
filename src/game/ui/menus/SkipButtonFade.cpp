/*
 * Makes the control visible and usable whenever it is enabled, then starts its fade animation
 * after timeToFade; Disable switches the whole object off.
 */
#include "game/ui/menus/SkipButtonFade.h"

namespace Dravenna {

void SkipButtonFade::Describe(engine::TypeBuilder<SkipButtonFade>& t) {
    t.Field("timeToFade", &SkipButtonFade::timeToFade)
        .Field("canvasGroup", &SkipButtonFade::canvasGroup)
        .Field("fadeAnim", &SkipButtonFade::fadeAnim);
    t.Method("PlayFade", &SkipButtonFade::PlayFade).Method("Disable", &SkipButtonFade::Disable);
}

void SkipButtonFade::OnEnable() {
    if (canvasGroup) {
        // Undoes what an earlier fade may have left behind.
        canvasGroup->SetAlpha(1.0f);
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
    }
    Invoke("PlayFade", timeToFade);
}

// Without this, a call left pending from an earlier showing could cut the next wait short.
void SkipButtonFade::OnDisable() { CancelInvoke("PlayFade"); }

void SkipButtonFade::PlayFade() {
    if (fadeAnim) fadeAnim->Play();
}

void SkipButtonFade::Disable() { GetGameObject().SetActive(false); }

} // namespace Dravenna
