#pragma once
// Decides what the menu scene shows first, before the menu manager's first frame: on the first run the camera
// permission request, then straight into the first episode (or, refused, the starting page with the
// permission pop-up); later runs the captured-ghost gallery or the episodes page after a won battle.
#include "game/Prelude.h"

class Episodes;

namespace Menus {

class MenuLinker;
class MenuManager;

class CheckStartingScreen : public engine::Component {
    NAURO_TYPE(CheckStartingScreen, engine::Component)
public:
    Ref<Menus::MenuManager> menuManager;
    Episodes* episodes = nullptr;
    // The pages that can be made the starting screen.
    MenuLinker* containmentMenu = nullptr;
    MenuLinker* episodesMenu = nullptr;

    static void Describe(engine::TypeBuilder<CheckStartingScreen>& t);

    // Selects the catalogue's first episode and loads the game scene two frames later.
    void StartOnEpisode1();
    void OnPermissionAccept();
    void OnPermissionDenied();
    void OpenPermissionDeniedPopup();

protected:
    void Awake() override;
};

} // namespace Menus
