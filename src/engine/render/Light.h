/*
 * Keeps light and projector settings as plain component data, with no checks on the values and no
 * lighting computed.
 */
#pragma once
// Lights and projectors as state the game sets and tests read.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Types.h"

namespace engine {

class Material;

// The numbers are written out so that reordering the names cannot change a value kept as an
// integer.
enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    NAURO_TYPE(Light, Component)
public:
    // The default is Point, not the enum's zero value, so a zeroed LightType means Spot instead.
    LightType type = LightType::Point;
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f; // degrees
    LightShadows shadows = LightShadows::None;
    int cullingMask = LayerMask::Everything;

    static void Describe(TypeBuilder<Light>& t) {
        t.Field("type", &Light::type)
            .Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range)
            .Field("spotAngle", &Light::spotAngle)
            .Field("shadows", &Light::shadows)
            .Field("cullingMask", &Light::cullingMask);
    }
};

class Projector : public Component {
    NAURO_TYPE(Projector, Component)
public:
    bool orthographic = false;
    float orthographicSize = 10.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    int ignoreLayers = 0;
    // Not owned: the projector never frees it, and it stays null until set.
    Material* material = nullptr;

    // Only declared, because Material is an incomplete type in this header.
    static void Describe(TypeBuilder<Projector>& t);
};

} // namespace engine
