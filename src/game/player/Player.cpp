// Registers the player with the type registry, so content can place it.
#include "game/player/Player.h"
