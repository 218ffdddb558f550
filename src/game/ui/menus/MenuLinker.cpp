/*
 * Searches a page template's prototype data for its page class and its canvas, so nothing has to
 * be instantiated to learn either. The linker's accessors rest on the same search.
 */
#include "game/ui/menus/MenuLinker.h"

#include "engine/ui/Canvas.h"
#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuErrors.h"

namespace Menus {

namespace {
// A root that is itself an instance of another template carries that template's components.
const engine::ObjectPrototype& RootOf(const engine::Template& page) {
    // Nested roots are followed to the innermost template; components listed on the outer roots
    // are not looked at.
    const engine::ObjectPrototype* root = &page.root;
    while (root->nested)
        root = &root->nested->root;
    return *root;
}

const engine::TypeInfo* RootComponentOf(const engine::Template& page, const engine::TypeInfo& base) {
    for (const engine::ComponentPrototype& c : RootOf(page).components)
        if (c.type && c.type->IsA(base)) return c.type;
    return nullptr;
}
} // namespace

const engine::TypeInfo* PageClassOf(const engine::Template& page) {
    return RootComponentOf(page, Menus::Menu::StaticType());
}

bool HasCanvas(const engine::Template& page) {
    return RootComponentOf(page, engine::ui::Canvas::StaticType()) != nullptr;
}

const engine::Template& MenuLinker::Menu() const {
    if (!menu || !PageClassOf(*menu)) throw MissingReferenceException("MenuLinker " + name + " doesn't have a Menu");
    return *menu;
}

// Menu() has already thrown when there is no page class, so the pointer is not null here.
const engine::TypeInfo& MenuLinker::MenuClass() const { return *PageClassOf(Menu()); }

} // namespace Menus
