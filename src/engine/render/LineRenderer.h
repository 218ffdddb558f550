/*
 * Stores a line's points and styling; the position methods are thin, index-checked access to one
 * public vector. The point count is that vector's size, so direct edits and the methods cannot
 * disagree.
 */
#pragma once
// A line through points, as state: positions, width and colours.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    NAURO_TYPE(LineRenderer, Renderer)
public:
    std::vector<Vector3> positions;
    float widthMultiplier = 1.0f;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor{1.0f};
    Color endColor{1.0f};
    // The position methods do not convert between spaces: points are stored and returned as given,
    // and changing this flag leaves them untouched.
    bool useWorldSpace = true;
    // Closing the line adds no point, so the count stays the same.
    bool loop = false;

    static void Describe(TypeBuilder<LineRenderer>& t) {
        t.Field("positions", &LineRenderer::positions)
            .Field("widthMultiplier", &LineRenderer::widthMultiplier)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("startColor", &LineRenderer::startColor)
            .Field("endColor", &LineRenderer::endColor)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("loop", &LineRenderer::loop);
    }

    int GetPositionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin; existing ones are kept.
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0.0f)); }
    // Out-of-range indices are ignored (reads give the origin).
    void SetPosition(int index, const Vector3& p) {
        // The sign is tested before the cast, since -1 as size_t would become a huge index.
        if (index >= 0 && index < GetPositionCount()) positions[static_cast<size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < GetPositionCount() ? positions[static_cast<size_t>(index)] : Vector3(0.0f);
    }
    // Replaces the whole list, so the count changes to match and earlier points are dropped.
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
};

} // namespace engine
