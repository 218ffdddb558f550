// The render module's state-only components, defined in their headers, are registered from here.
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture.h"

namespace engine {

// Each name is a string separate from the member pointer beside it, so a member can be renamed in
// code while the name used from outside stays the same.
void Projector::Describe(TypeBuilder<Projector>& t) {
    t.Field("orthographic", &Projector::orthographic)
        .Field("orthographicSize", &Projector::orthographicSize)
        .Field("fieldOfView", &Projector::fieldOfView)
        .Field("aspectRatio", &Projector::aspectRatio)
        .Field("nearClipPlane", &Projector::nearClipPlane)
        .Field("farClipPlane", &Projector::farClipPlane)
        .Field("ignoreLayers", &Projector::ignoreLayers)
        .Field("material", &Projector::material);
}

// Member pointers refer to no particular object, so this only binds names to members; it neither
// reads nor sets a value.
void BloomEffect::Describe(TypeBuilder<BloomEffect>& t) {
    t.Field("intensity", &BloomEffect::intensity)
        .Field("threshold", &BloomEffect::threshold)
        .Field("downsample", &BloomEffect::downsample)
        .Field("maskTexture", &BloomEffect::maskTexture);
}

} // namespace engine
