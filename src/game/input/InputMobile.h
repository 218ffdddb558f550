#pragma once
// The touch processor the hub runs: presses, moves, releases, pinches with two fingers, and swipes cut from the
// path of one finger (the swipe finger).
#include <map>

#include "game/input/InputBase.h"

class InputMobile : public InputBase {
public:
    // The base reset, both finger maps emptied and no swipe finger.
    void Reset() override;
    void ProcessInput() override;

    int SwipeFingerID() const { return _swipeFingerID; }

private:
    std::map<int, Vector2> _previous;
    std::map<int, Vector2> _currents;
    int _swipeFingerID = -1;
};
