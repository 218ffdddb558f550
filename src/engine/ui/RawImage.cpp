// Registers RawImage with the type registry.
#include "engine/ui/RawImage.h"
