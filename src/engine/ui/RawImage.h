#pragma once
// A texture on the UI (a video's render texture, a captured photo), drawn through a UV rectangle.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RawImage : public Graphic {
    NAURO_TYPE(RawImage, Graphic)
public:
    // Set by code (a video's render texture, a captured photo) or from content ("@Textures/Name").
    Ref<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Describe(TypeBuilder<RawImage>& t);

protected:
    void Awake() override;

private:
    Texture* _contentTexture = nullptr;
};

} // namespace engine::ui
