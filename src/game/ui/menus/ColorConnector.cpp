/*
 * Looks up the graphics on its own object at creation and gives one of them the linked colour. An
 * unset colour makes the linker throw; the exception is logged and the graphic keeps the colour it
 * had.
 */
#include "game/ui/menus/ColorConnector.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/menus/ColorLinker.h"
#include "game/ui/menus/MenuErrors.h"

void ColorConnector::Describe(engine::TypeBuilder<ColorConnector>& t) {
    t.Field("colorLinker", &ColorConnector::colorLinker);
}

void ColorConnector::Awake() {
    _image = GetComponent<engine::ui::Image>();
    _text = GetComponent<engine::ui::Text>();
    _meshText = GetComponent<engine::ui::MeshText>();
    try {
        OnSkinUI();
    } catch (const std::exception& e) {
        Menus::LogMenuError(e);
    }
}

void ColorConnector::OnSkinUI() {
    if (!colorLinker) return;
    // One graphic at most is painted: the image first, then plain text, then rich text.
    engine::ui::Graphic* target = nullptr;
    if (_image)
        target = _image.Get();
    else if (_text)
        target = _text.Get();
    else if (_meshText)
        target = _meshText.Get();
    if (target) target->SetColor(colorLinker->Color());
}
