#pragma once
// The episodes page: one card per episode in a vertical scroll list that scrolls to the next episode to play,
// the progress ring, and the camera-permission pop-up. The first tap that starts an episode locks every card.
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/menus/Menu.h"

class Episodes;

namespace Menus {

class EpisodeUIPrefab;
class MenuLinker;

class EpisodesMenu : public Menu {
    NAURO_TYPE(EpisodesMenu, Menu)
public:
    Episodes* episodes = nullptr;
    // The pop-up page.
    MenuLinker* popUp = nullptr;
    Ref<engine::ui::ScrollRect> episodesScroll;
    std::vector<Ref<EpisodeUIPrefab>> allEpisodePrefabs;
    // Set by the tap that starts an episode; stays set until the scene goes.
    bool isLoadingScene = false;

    static void Describe(engine::TypeBuilder<EpisodesMenu>& t);

    // Opens the pop-up explaining the camera permission; its OK opens the application's settings.
    void OnPermissionDenied();
    // Opens `popUp` from `from` with the camera-permission message (the page and its cards share it).
    static void ShowPermissionPopUp(Menu& from, const MenuLinker* popUp);
    // Scrolls the list so that the target's parent shows.
    void GoToPrefab(engine::ui::RectTransform* target);

protected:
    void Start() override;

private:
    void CheckFocusOnLastEpisode();
};

} // namespace Menus
