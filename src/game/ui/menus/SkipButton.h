#pragma once
// A press-and-hold skip control: a finger anywhere on the screen fills its indicator; holding for holdTime
// raises the skip event bound in the content, once per hold.
#include "engine/core/CallbackList.h"
#include "engine/ui/Image.h"
#include "game/Prelude.h"

class SkipButton : public engine::Component {
    NAURO_TYPE(SkipButton, engine::Component)
public:
    Ref<engine::ui::Image> fillImage;
    Ref<GameObject> container; // shown while a finger is down
    engine::CallbackList onSkip;
    float holdTime = 1.0f; // seconds of game time

    static void Describe(engine::TypeBuilder<SkipButton>& t);

    bool IsPressingFinger() const { return _isPressingFinger; }

protected:
    void Awake() override;
    void Update() override;

private:
    void EnableButton();
    void DisableButton();

    float _currentHoldTime = 0.0f;
    bool _isPressingFinger = false;
};
