/*
 * Registers the fields of both text types; the rich-text switch has a different name in each, and
 * the font size is whole in one, fractional in the other.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::_text)
        .Field("fontSize", &Text::fontSize)
        .Field("supportRichText", &Text::supportRichText)
        .Field("alignment", &Text::alignment);
}

void MeshText::Describe(TypeBuilder<MeshText>& t) {
    t.Field("text", &MeshText::_text)
        .Field("fontSize", &MeshText::fontSize)
        .Field("richText", &MeshText::richText)
        .Field("alignment", &MeshText::alignment);
}

} // namespace engine::ui
