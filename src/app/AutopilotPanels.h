#pragma once
// The autopilot's way with a story panel that waits for an answer: it finds the button the panel shows and taps
// it, as a player would, through the touch screen.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace app {

// The screen point at the centre of the first button that shows on `panel` and that a finger there would reach
// (no other picture lies over it), or nothing when the panel shows no such button.
std::optional<engine::Vector2> PanelButtonPoint(const engine::GameObject& panel);

} // namespace app
