#pragma once
// Finding the raycast targets under a screen point across every active canvas.
#include <vector>

#include "engine/ui/PointerEvents.h"

namespace engine::ui::detail {

// Appends every hit graphic under `screenPoint` and sorts the list top-most first.
void RaycastCanvases(const Vector2& screenPoint, std::vector<RaycastResult>& results);

} // namespace engine::ui::detail
