#pragma once
// The UI's rectangles are the engine's Rect; these read them as vectors. UI hit tests include the edges, so
// a touch on a button's border counts.
#include "engine/render/Rect.h"

namespace engine::ui {

using engine::Rect;

inline Vector2 RectMin(const Rect& r) { return {r.x, r.y}; }
inline Vector2 RectMax(const Rect& r) { return {r.x + r.width, r.y + r.height}; }
inline Vector2 RectSize(const Rect& r) { return {r.width, r.height}; }
inline bool RectContains(const Rect& r, const Vector2& p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

} // namespace engine::ui
