#pragma once
// The mesh a renderer draws, by name: no geometry is kept headless, only which mesh it is, so copies of an
// object (holograms, outlines) can be matched with their source.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

class MeshFilter : public Component {
    NAURO_TYPE(MeshFilter, Component)
public:
    // The mesh asset's name; empty for none.
    std::string sharedMesh;
    std::string mesh;

    static void Describe(TypeBuilder<MeshFilter>& t) {
        t.Field("sharedMesh", &MeshFilter::sharedMesh).Field("mesh", &MeshFilter::mesh);
    }
};

} // namespace engine
