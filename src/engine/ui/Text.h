#pragma once
// Texts on the UI. The string is kept as given, rich-text tags included; nothing is laid out or measured.
// `Text` is the plain label; `MeshText` the mesh-based text the newer screens use.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class Text : public Graphic {
    NAURO_TYPE(Text, Graphic)
public:
    int fontSize = 14;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void Describe(TypeBuilder<Text>& t);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

class MeshText : public Graphic {
    NAURO_TYPE(MeshText, Graphic)
public:
    float fontSize = 36.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void Describe(TypeBuilder<MeshText>& t);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

} // namespace engine::ui
