#include "engine/ui/RawImage.h"

namespace engine::ui {

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    t.Field("texture", &RawImage::_contentTexture).Field("uvRect", &RawImage::uvRect);
}

void RawImage::Awake() {
    Graphic::Awake();
    // Content names texture assets; code may also hand over textures it made (and may end).
    if (_contentTexture && !texture) texture = _contentTexture;
}

} // namespace engine::ui
