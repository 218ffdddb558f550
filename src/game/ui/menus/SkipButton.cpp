/*
 * Tracks touches each frame: the first finger shows the control and starts the timer, lifting all
 * fingers hides it and drops the progress, and a timer that reaches holdTime raises onSkip.
 */
#include "game/ui/menus/SkipButton.h"

#include "engine/input/Input.h"

void SkipButton::Describe(engine::TypeBuilder<SkipButton>& t) {
    t.Field("fillImage", &SkipButton::fillImage)
        .Field("container", &SkipButton::container)
        .Field("onSkip", &SkipButton::onSkip)
        .Field("holdTime", &SkipButton::holdTime);
}

void SkipButton::Awake() {
    if (container) container->SetActive(false);
}

void SkipButton::EnableButton() {
    if (container) container->SetActive(true);
    _isPressingFinger = true;
    _currentHoldTime = 0.0f;
    if (fillImage) fillImage->SetFillAmount(0.0f);
}

void SkipButton::DisableButton() {
    if (container) container->SetActive(false);
    _isPressingFinger = false;
    if (fillImage) fillImage->SetFillAmount(0.0f);
}

void SkipButton::Update() {
    const int touches = engine::Input::TouchCount();
    if (_isPressingFinger && touches == 0)
        DisableButton();
    else if (!_isPressingFinger && touches > 0)
        EnableButton();
    if (!_isPressingFinger) return;
    _currentHoldTime += Time::deltaTime;
    // With a hold time of 2, half a second fills a quarter. A hold time of 0 shows as full instead
    // of dividing by zero, and skips in the same frame.
    if (fillImage) fillImage->SetFillAmount(holdTime > 0.0f ? _currentHoldTime / holdTime : 1.0f);
    if (_currentHoldTime < holdTime) return;
    if (container) container->SetActive(false);
    _currentHoldTime = 0.0f;
    _isPressingFinger = false;
    // Raised last, so listeners find the control already hidden and the press state cleared.
    onSkip.Invoke();
}
