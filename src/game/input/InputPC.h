#pragma once
// The mouse-and-keyboard processor: arrow keys swipe, the primary button presses, drags and releases as finger
// 9999, and holding the pinch key while dragging pinches around a fixed anchor (finger 9999) with the mouse as
// finger 9998. The hub does not make it; tools and desktop runs can.
#include "game/input/InputBase.h"

class InputPC : public InputBase {
public:
    static constexpr int MouseFingerID = 9999;
    static constexpr int PinchFingerID = 9998;

    void ProcessInput() override;

private:
    void StartPinch(const Vector2& to);

    Vector2 _initPinchPos{0.0f};
};
