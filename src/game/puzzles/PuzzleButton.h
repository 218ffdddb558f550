#pragma once
// A tap on this object's collider (pressed and released on it) invokes a callback list bound in the content:
// the tower puzzle's dials and button.
#include "game/Prelude.h"
#include "game/puzzles/ColliderTap.h"

class PuzzleButton : public engine::Component {
    NAURO_TYPE(PuzzleButton, engine::Component)
public:
    CallbackList onClick;

    static void Describe(engine::TypeBuilder<PuzzleButton>& t) { t.Field("onClick", &PuzzleButton::onClick); }

protected:
    void Update() override;

private:
    ColliderTap _tap;
};
