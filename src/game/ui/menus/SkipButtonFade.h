#pragma once
// Fades a skip control out a few seconds after it shows; each time it shows again the wait starts over.
#include "engine/anim/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Prelude.h"

namespace Dravenna {

class SkipButtonFade : public engine::Component {
    NAURO_TYPE(SkipButtonFade, engine::Component)
public:
    float timeToFade = 3.0f; // seconds of game time
    Ref<engine::ui::CanvasGroup> canvasGroup;
    Ref<engine::Animation> fadeAnim; // its default clip fades the control

    static void Describe(engine::TypeBuilder<SkipButtonFade>& t);

    // Hides the control (a clip event of the fade may call it).
    void Disable();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayFade();
};

} // namespace Dravenna
