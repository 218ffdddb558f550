#pragma once
// Names a page template. Every request to open a page goes through one, so pages are never referenced
// directly; the stack knows a page by its class, which this linker reads from the template.
#include "game/Prelude.h"

namespace Menus {

class MenuLinker : public engine::Asset {
    NAURO_TYPE(MenuLinker, engine::Asset)
public:
    // The page template: its root carries a canvas and a component derived from Menus::Menu.
    engine::Template* menu = nullptr;

    static void Describe(engine::TypeBuilder<MenuLinker>& t) { t.Field("menu", &MenuLinker::menu); }

    // The template; throws MissingReferenceException when none is set or its root carries no page.
    const engine::Template& Menu() const;
    // The run-time class of the page the template makes (its root's Menus::Menu component); same throws.
    const engine::TypeInfo& MenuClass() const;
};

// The class of the page a template makes, or null when its root carries no Menus::Menu component.
const engine::TypeInfo* PageClassOf(const engine::Template& page);
// Whether the template's root carries a canvas.
bool HasCanvas(const engine::Template& page);

} // namespace Menus
