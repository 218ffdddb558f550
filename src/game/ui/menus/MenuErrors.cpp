/*
 * Writes a caught menu exception's message to the engine's error log.
 */
#include "game/ui/menus/MenuErrors.h"

#include "engine/core/Debug.h"

namespace Menus {

void LogMenuError(const std::exception& error) { engine::Debug::LogError(error.what()); }

} // namespace Menus
