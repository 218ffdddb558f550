#pragma once
// A free-look camera for desktop tryouts (keys move, lean and turn it, the right mouse button looks around). It
// takes no part in the game: it removes itself before its first frame.
#include "game/Prelude.h"

class ARCameraMovementInputs : public engine::Component {
    NAURO_TYPE(ARCameraMovementInputs, engine::Component)
protected:
    void Start() override;
};
