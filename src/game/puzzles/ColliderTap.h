#pragma once
// A tap on one object's collider as a player makes it: a finger pressed on the collider and lifted on it again,
// seen from the main camera. Polled once a frame by the component that owns the object.
#include "game/Prelude.h"

class ColliderTap {
public:
    // True in the frame a finger that went down on `target` comes up on it.
    bool Update(const GameObject& target);

private:
    int _pressedFinger = -1;
};
