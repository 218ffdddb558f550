#pragma once
// Paints the image, plain text or rich-text label on its own object in a ColorLinker's colour, once, when
// created.
#include "game/Prelude.h"

class ColorLinker;
namespace engine::ui {
class Image;
class Text;
class MeshText;
} // namespace engine::ui

class ColorConnector : public engine::Component {
    NAURO_TYPE(ColorConnector, engine::Component)
public:
    ColorLinker* colorLinker = nullptr;

    static void Describe(engine::TypeBuilder<ColorConnector>& t);

protected:
    void Awake() override;

private:
    void OnSkinUI();

    Ref<engine::ui::Image> _image;
    Ref<engine::ui::Text> _text;
    Ref<engine::ui::MeshText> _meshText;
};
