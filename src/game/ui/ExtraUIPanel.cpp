// Registers the overlay panel base with the type registry.
#include "game/ui/ExtraUIPanel.h"
