#pragma once
// A texture on the UI (a video's render texture, a captured photo), drawn through a UV rectangle.
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class RawImage : public Graphic {
    NAURO_TYPE(RawImage, Graphic)
public:
    // Not owned.
    Texture* texture = nullptr;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine::ui
