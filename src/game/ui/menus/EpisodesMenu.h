#pragma once
// The episodes page: one card per episode and the progress ring. So far it carries what the start-up screen
// check needs of it: the camera-permission pop-up.
#include "game/ui/menus/Menu.h"

class Episodes;

namespace Menus {

class MenuLinker;

class EpisodesMenu : public Menu {
    NAURO_TYPE(EpisodesMenu, Menu)
public:
    Episodes* episodes = nullptr;
    // The pop-up page.
    MenuLinker* popUp = nullptr;

    static void Describe(engine::TypeBuilder<EpisodesMenu>& t);

    // Opens the pop-up explaining the camera permission; its OK opens the application's settings.
    void OnPermissionDenied();
};

} // namespace Menus
