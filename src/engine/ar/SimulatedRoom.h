#pragma once
// The room the simulated AR world stands for: a floor rectangle at a height, tables (raised rectangles) and
// walls, in the AR session's space (metres, y up). Described in code (RoomDescription) or in content
// ({"$type": "SimulatedRoom", "floor": {...}, "tables": [...], "walls": [...]}).
#include <vector>

#include "engine/ar/ARTypes.h"
#include "engine/assets/Asset.h"

namespace engine::ar {

// A horizontal rectangle facing up; a size of zero means there is none.
struct SimulatedSurface {
    Vector2 center{0.0f}; // x and z
    Vector2 size{0.0f};   // along x and z
    float height = 0.0f;
    PlaneClassification classification = PlaneClassification::None;

    static void Describe(TypeBuilder<SimulatedSurface>& t) {
        t.Field("center", &SimulatedSurface::center)
            .Field("size", &SimulatedSurface::size)
            .Field("height", &SimulatedSurface::height)
            .Field("classification", &SimulatedSurface::classification);
    }
};

// A vertical rectangle standing on the segment from `from` to `to` (x, z), between `bottom` and `top`; it faces
// the side where the floor's centre lies.
struct SimulatedWall {
    Vector2 from{0.0f};
    Vector2 to{0.0f};
    float bottom = 0.0f;
    float top = 2.5f;
    PlaneClassification classification = PlaneClassification::None;

    static void Describe(TypeBuilder<SimulatedWall>& t) {
        t.Field("from", &SimulatedWall::from)
            .Field("to", &SimulatedWall::to)
            .Field("bottom", &SimulatedWall::bottom)
            .Field("top", &SimulatedWall::top)
            .Field("classification", &SimulatedWall::classification);
    }
};

struct RoomDescription {
    SimulatedSurface floor;
    std::vector<SimulatedSurface> tables;
    std::vector<SimulatedWall> walls;
    // Detection: surfaces are seen in square cells of `cellSize` metres; a plane appears once `minPlaneArea`
    // square metres of its surface have been in view, within `detectionRange` metres of the camera.
    float cellSize = 0.1f;
    float minPlaneArea = 0.25f;
    float detectionRange = 5.0f;
    // Frames the session spends initialising after it starts or is reset, before it tracks.
    int initialisingFrames = 0;
};

class SimulatedRoom : public Asset, public RoomDescription {
    NAURO_TYPE(SimulatedRoom, Asset)
public:
    static void Describe(TypeBuilder<SimulatedRoom>& t) {
        t.Field("floor", &SimulatedRoom::floor)
            .Field("tables", &SimulatedRoom::tables)
            .Field("walls", &SimulatedRoom::walls)
            .Field("cellSize", &SimulatedRoom::cellSize)
            .Field("minPlaneArea", &SimulatedRoom::minPlaneArea)
            .Field("detectionRange", &SimulatedRoom::detectionRange)
            .Field("initialisingFrames", &SimulatedRoom::initialisingFrames);
    }
};

} // namespace engine::ar
