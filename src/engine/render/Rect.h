#pragma once
// A 2D rectangle: position of its lower-left corner and its size (pixels or viewport units, y up).
#include "engine/core/TypeBuilder.h"
#include "engine/math/Types.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 GetCenter() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;

    static void Describe(TypeBuilder<Rect>& t) {
        t.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
    }
};

} // namespace engine
