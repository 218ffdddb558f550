#pragma once
// The autopilot's patience with shields: it holds its fire while something solid stands between the phone and
// the ghost's body (a raised shield, which the beam cannot get through), and fires again once the way is clear,
// so the weapon does not heat up on the shield.
class Enemy;

#include "engine/math/Types.h"

namespace app {

class AutopilotShield {
public:
    // True while the line of sight from `eye` to `body`, the point of the ghost it aims at, first meets a solid
    // object that is neither the ghost nor another ghost the beam can hurt.
    bool Blocked(const engine::Vector3& eye, const engine::Vector3& body, const Enemy& ghost);
    // The times a clear view was lost to something in the way.
    int Waits() const { return _waits; }

private:
    bool _blocked = false;
    int _waits = 0;
};

} // namespace app
