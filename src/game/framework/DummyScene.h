#pragma once
// Marks a test scene: its creation selects the dummy test episode in place of the puzzle's own creation step.
#include "game/puzzles/Puzzle.h"

class DummyScene : public Puzzle {
    NAURO_TYPE(DummyScene, Puzzle)
protected:
    void Awake() override;
};
