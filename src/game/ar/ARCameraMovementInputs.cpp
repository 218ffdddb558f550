/*
 * Passes the component itself, not its object, to Destroy in Start.
 */
#include "game/ar/ARCameraMovementInputs.h"

void ARCameraMovementInputs::Start() { engine::Destroy(this); }
