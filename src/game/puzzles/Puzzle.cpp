// Registers the puzzle base with the type registry, so content can place it.
#include "game/puzzles/Puzzle.h"
