/*
 * Turns a triangle list into a Bullet collision shape. The setters only store lists and bump a
 * version; that version is part of the shape key, so a changed key is what makes the next sync
 * call BuildShape. There the convex flag picks the path: a hull over the vertices alone, or a
 * static triangle mesh that checks every index first. A null result means there is nothing usable
 * to collide with.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"

namespace engine {
namespace {
// Bullet's mesh shape does not own its triangles; this one does.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// The order of the bases matters: MeshHolder is constructed first, so the triangles exist when
// Bullet builds its tree from them, and destroyed last, so they outlive the shape that points at
// them.
struct OwnedMeshShape : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};
} // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    ++_version;
}

void MeshCollider::SetPolygon(const std::vector<Vector2>& boundary) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    vertices.reserve(boundary.size());
    for (const Vector2& p : boundary)
        vertices.emplace_back(p.x, 0.0f, p.y);
    // A fan covers the outline exactly only if every point can be seen from the first, as in a
    // convex polygon. Fewer than three points give no triangles.
    for (int i = 1; i + 1 < static_cast<int>(boundary.size()); ++i) {
        // Wound so that cross(b - a, c - a) points along +Y for either winding of the boundary.
        const Vector3 n = glm::cross(vertices[i] - vertices[0], vertices[i + 1] - vertices[0]);
        // For (0,0), (1,0), (1,1) the cross product has y = -1, so the triangle is stored as 0, 2,
        // 1 and faces up.
        if (n.y >= 0.0f)
            triangles.insert(triangles.end(), {0, i, i + 1});
        else
            triangles.insert(triangles.end(), {0, i + 1, i});
    }
    SetMesh(std::move(vertices), std::move(triangles));
}

Collider::ShapeKey MeshCollider::GetShapeKey() const {
    // Content may fill the lists directly; their sizes catch that, the version catches SetMesh.
    return {static_cast<float>(_version), convex ? 1.0f : 0.0f, static_cast<float>(_vertices.size()),
            static_cast<float>(_triangles.size())};
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (convex) {
        if (_vertices.empty()) return nullptr;
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : _vertices)
            hull->addPoint(detail::ToBt(v), false);
        // The cached box includes the margin, so the margin is set before the box is worked out,
        // once for all points.
        hull->setMargin(0.005f);
        hull->recalcLocalAabb();
        hull->setLocalScaling(detail::ToBt(scale));
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    // Integer division drops an incomplete last triangle: 7 indices give 2 triangles.
    const int count = static_cast<int>(_triangles.size()) / 3;
    const int vertexCount = static_cast<int>(_vertices.size());
    for (int t = 0; t < count; ++t) {
        const int i0 = _triangles[t * 3], i1 = _triangles[t * 3 + 1], i2 = _triangles[t * 3 + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
            Debug::LogError("MeshCollider on '" + GetName() + "': triangle " + std::to_string(t) +
                            " uses a vertex that does not exist (skipped).");
            continue;
        }
        // Scale is baked into the vertices here, whereas the hull keeps raw points and a local
        // scaling.
        mesh->addTriangle(detail::ToBt(_vertices[i0] * scale), detail::ToBt(_vertices[i1] * scale),
                          detail::ToBt(_vertices[i2] * scale), false);
    }
    if (mesh->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

} // namespace engine
