#pragma once
// A collider made of triangles: AR planes (a flat polygon) and authored meshes. Front faces wind clockwise seen
// from the front, so the face normal is cross(b - a, c - a); rays hit front faces only unless
// Physics::SetQueriesHitBackfaces(true). A convex mesh collider uses the hull of its vertices and may move with a
// body; a concave one is static (left out of a moving body, with a warning).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    NAURO_TYPE(MeshCollider, Collider)
public:
    bool convex = false;

    static void Describe(TypeBuilder<MeshCollider>& t) {
        t.Field("convex", &MeshCollider::convex)
            .Field("vertices", &MeshCollider::_vertices)
            .Field("triangles", &MeshCollider::_triangles);
    }

    // Replaces the mesh (local units; three indices per triangle). Takes effect at the next physics sync.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // A flat polygon in the local XZ plane, facing +Y, fanned from its first point (an AR plane's boundary).
    void SetPolygon(const std::vector<Vector2>& boundary);
    const std::vector<Vector3>& GetVertices() const { return _vertices; }
    const std::vector<int>& GetTriangles() const { return _triangles; }

protected:
    ShapeKey GetShapeKey() const override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    bool CanMoveWithBody() const override { return convex; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    uint32_t _version = 0;
};

// A 2D box collider: carried as state only (size, offset, trigger); it takes no part in the 3D world.
class BoxCollider2D : public Component {
    NAURO_TYPE(BoxCollider2D, Component)
public:
    Vector2 size{1.0f};
    Vector2 offset{0.0f};
    bool isTrigger = false;

    static void Describe(TypeBuilder<BoxCollider2D>& t) {
        t.Field("size", &BoxCollider2D::size)
            .Field("offset", &BoxCollider2D::offset)
            .Field("isTrigger", &BoxCollider2D::isTrigger);
    }
};

} // namespace engine
