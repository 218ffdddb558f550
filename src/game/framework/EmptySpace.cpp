// Registers the marker with the type registry, so content can place it.
#include "game/framework/EmptySpace.h"
