/*
 * Hands out the stored colour, and throws with the asset's name while it is unset.
 */
#include "game/ui/menus/ColorLinker.h"

#include "game/ui/menus/MenuErrors.h"

engine::Color ColorLinker::Color() const {
    if (color == engine::Colors::clear)
        throw Menus::MissingReferenceException("ColorLinker " + name + " doesn't have a Color");
    return color;
}
