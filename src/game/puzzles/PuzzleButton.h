#pragma once
// A tap on this object's collider (pressed and released on it) invokes a callback list bound in the content:
// the tower puzzle's dials and button.
#include "engine/physics/Collider.h"
#include "game/Prelude.h"

class PuzzleButton : public engine::Component {
    NAURO_TYPE(PuzzleButton, engine::Component)
public:
    CallbackList onClick;

    static void Describe(engine::TypeBuilder<PuzzleButton>& t) { t.Field("onClick", &PuzzleButton::onClick); }

protected:
    void Update() override;

private:
    // Whether the ray from the main camera through the screen point hits this object's collider first.
    bool HitsThisCollider(const Vector2& screenPoint) const;

    int _pressedFinger = -1;
};
