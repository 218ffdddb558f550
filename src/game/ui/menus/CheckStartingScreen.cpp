/*
 * Picks the first screen from the saved progress. On a first run the answer to the permission
 * request drives what follows: acceptance selects an episode and queues the game scene, refusal
 * opens the menu and then its pop-up. On later runs nothing is opened here; at most the manager's
 * starting screen is replaced, which has to happen before the manager uses it.
 */
#include "game/ui/menus/CheckStartingScreen.h"

#include <algorithm>

#include "game/ar/PermissionsManager.h"
#include "game/episodes/Episodes.h"
#include "game/framework/SystemManager.h"
#include "game/saves/PlayerData.h"
#include "game/ui/TransitionMenu.h"
#include "game/ui/menus/EpisodesMenu.h"
#include "game/ui/menus/MenuErrors.h"
#include "game/ui/menus/MenuManager.h"

namespace Menus {

void CheckStartingScreen::Describe(engine::TypeBuilder<CheckStartingScreen>& t) {
    t.Field("menuManager", &CheckStartingScreen::menuManager)
        .Field("episodes", &CheckStartingScreen::episodes)
        .Field("containmentMenu", &CheckStartingScreen::containmentMenu)
        .Field("episodesMenu", &CheckStartingScreen::episodesMenu);
}

void CheckStartingScreen::Awake() {
    if (PlayerData::IsFirstTimePlaying()) {
        PermissionsManager* permissions = PermissionsManager::Instance();
        if (!permissions) {
            Debug::LogError("CheckStartingScreen: no PermissionsManager in the scene; place it before this object");
            return;
        }
        // The answer comes at least a frame later; this object may have gone by then.
        const Ref<CheckStartingScreen> self(this);
        permissions->AskCameraPermission(
            [self] {
                if (self) self->OnPermissionAccept();
            },
            [self] {
                if (self) self->OnPermissionDenied();
            });
        // From here the callbacks take over, and the starting screen stays as it was.
        return;
    }
    if (!episodes || !menuManager) {
        Debug::LogError("CheckStartingScreen: set its episodes and menuManager in the content");
        return;
    }
    const int last = episodes->lastEpisodeIndexComplete;
    // With no completed episode the manager keeps the starting screen it already has.
    if (last == Episodes::NO_INDEX) return;
    const auto& excluded = episodes->episodesExcludedFromContainment;
    // An episode outside the exclusion list leads to the gallery. With 0 excluded, a last episode
    // of 2 gives the gallery, 0 with a progress of 1 gives the episodes page, and 0 with a
    // progress of 0 changes nothing.
    if (std::find(excluded.begin(), excluded.end(), last) == excluded.end())
        menuManager->startingScreen = containmentMenu;
    else if (PlayerData::PlayerEpisodeProgress() >= 1)
        menuManager->startingScreen = episodesMenu;
}

void CheckStartingScreen::OnPermissionAccept() {
    Debug::Log("CameraPermission.OnPermissionAccept");
    StartOnEpisode1();
}

void CheckStartingScreen::StartOnEpisode1() {
    if (!episodes || episodes->allEpisodes.empty()) {
        Debug::LogError("CheckStartingScreen: the episode catalogue is empty; can't start the first episode");
        return;
    }
    // Stored before the load is queued, so the choice is in place when the scene changes.
    PlayerData::CurrentEpisodeFile(episodes->allEpisodes[0].scriptableObjectName);
    SystemManager* system = SystemManager::Instance();
    if (!system) {
        Debug::LogError("CheckStartingScreen: no SystemManager to load the game scene with");
        return;
    }
    // The lambda captures nothing, so it doesn't depend on this object still existing two frames
    // later, and it looks up the loading screen at that moment.
    system->NextFramesExecution(2, [] {
        if (TransitionMenu* transition = TransitionMenu::Instance.Get())
            transition->LoadMainScene();
        else
            Debug::LogError("CheckStartingScreen: no TransitionMenu to load the game scene with");
    });
}

void CheckStartingScreen::OnPermissionDenied() {
    Debug::Log("CameraPermission.OnPermissionDenied");
    if (!menuManager) {
        Debug::LogError("CheckStartingScreen: set its menuManager in the content");
        return;
    }
    // The menu has to open first, because the pop-up's page is looked up among the manager's
    // children.
    menuManager->OpenMenu();
    OpenPermissionDeniedPopup();
}

void CheckStartingScreen::OpenPermissionDeniedPopup() {
    EpisodesMenu* page = menuManager ? menuManager->GetComponentInChildren<EpisodesMenu>() : nullptr;
    if (!page) {
        Debug::LogError("CheckStartingScreen: no EpisodesMenu open under the MenuManager for the permission pop-up");
        return;
    }
    page->OnPermissionDenied();
}

} // namespace Menus
