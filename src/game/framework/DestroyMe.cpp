/*
 * Destroys the whole owning game object, not just this component.
 */
#include "game/framework/DestroyMe.h"

void DestroyMe::DestroyMePlease() { engine::Destroy(&GetGameObject()); }
