// Registers the visibility relay with the type registry, so the enemy can add it by type.
#include "game/enemies/EnemyVisibilityTriggers.h"
