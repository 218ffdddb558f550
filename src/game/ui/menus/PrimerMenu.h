#pragma once
// A page that asks for the camera permission when its accept button is pressed, then closes whatever the
// answer.
#include "game/ui/menus/Menu.h"

namespace Menus {

class PrimerMenu : public Menu {
    NAURO_TYPE(PrimerMenu, Menu)
public:
    static void Describe(engine::TypeBuilder<PrimerMenu>& t);

    // Starts the permission routine once; later presses do nothing.
    void AcceptButton();

private:
    Routine AskPermissions();

    bool _asked = false;
};

} // namespace Menus
