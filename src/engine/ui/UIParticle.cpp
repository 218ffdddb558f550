// Registers UIParticle with the type registry.
#include "engine/ui/UIParticle.h"
