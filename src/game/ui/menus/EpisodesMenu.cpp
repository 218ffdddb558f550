#include "game/ui/menus/EpisodesMenu.h"

#include "game/ar/PermissionsManager.h"
#include "game/episodes/Episodes.h"
#include "game/ui/menus/MenuLinker.h"
#include "game/ui/menus/PopUp.h"

namespace Menus {

void EpisodesMenu::Describe(engine::TypeBuilder<EpisodesMenu>& t) {
    t.Field("episodes", &EpisodesMenu::episodes).Field("popUp", &EpisodesMenu::popUp);
}

void EpisodesMenu::OnPermissionDenied() {
    if (!popUp) {
        Debug::LogError("EpisodesMenu " + GetName() + " has no popUp for the camera permission");
        return;
    }
    PopUp* page = OpenMenuOfType<PopUp>(*popUp);
    if (!page) return;
    // The OK action is bound to the permission manager there is now, as the content would bind it.
    const Ref<PermissionsManager> permissions(PermissionsManager::Instance());
    if (!permissions) Debug::LogError("EpisodesMenu: no PermissionsManager for the pop-up's OK action");
    page->Initialize("We need the camera permission for AR usage", [permissions] {
        if (permissions) permissions->OpenPermissionSettings();
    });
}

} // namespace Menus
