// Registers the side arrow with the type registry, so content can place it.
#include "game/enemies/TargetIndicator.h"
