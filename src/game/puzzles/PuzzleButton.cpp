/*
 * Polls the tap tracker every frame and runs the bound callbacks when it reports one.
 */
#include "game/puzzles/PuzzleButton.h"

void PuzzleButton::Update() {
    if (_tap.Update(GetGameObject())) onClick.Invoke();
}
