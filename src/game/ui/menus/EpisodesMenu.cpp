/*
 * Scrolls the episode list to the card whose index equals the saved progress and provides the
 * camera-permission pop-up for the page and its cards. Start does the scrolling once, then clears
 * the finished-episode index kept in the shared Episodes object. The pop-up is opened through the
 * menu that asks for it, so a card can pass its own page and linker.
 */
#include "game/ui/menus/EpisodesMenu.h"

#include "game/ar/PermissionsManager.h"
#include "game/episodes/Episodes.h"
#include "game/saves/PlayerData.h"
#include "game/ui/menus/EpisodeUIPrefab.h"
#include "game/ui/menus/MenuLinker.h"
#include "game/ui/menus/PopUp.h"

namespace Menus {

void EpisodesMenu::Describe(engine::TypeBuilder<EpisodesMenu>& t) {
    t.Field("episodes", &EpisodesMenu::episodes)
        .Field("popUp", &EpisodesMenu::popUp)
        .Field("episodesScroll", &EpisodesMenu::episodesScroll)
        .Field("allEpisodePrefabs", &EpisodesMenu::allEpisodePrefabs);
}

void EpisodesMenu::OnPermissionDenied() { ShowPermissionPopUp(*this, popUp); }

void EpisodesMenu::ShowPermissionPopUp(Menu& from, const MenuLinker* popUp) {
    if (!popUp) {
        Debug::LogError("EpisodesMenu " + from.GetName() + " has no popUp for the camera permission");
        return;
    }
    PopUp* page = from.OpenMenuOfType<PopUp>(*popUp);
    // No page came back from the menu, so there is nothing to fill in.
    if (!page) return;
    // The OK action is bound to the permission manager there is now, as the content would bind it.
    const Ref<PermissionsManager> permissions(PermissionsManager::Instance());
    if (!permissions) Debug::LogError("EpisodesMenu: no PermissionsManager for the pop-up's OK action");
    page->Initialize("We need the camera permission for AR usage", [permissions] {
        if (permissions) permissions->OpenPermissionSettings();
    });
}

void EpisodesMenu::Start() {
    CheckFocusOnLastEpisode();
    // The hand-off from the game scene has been used.
    if (episodes && episodes->lastEpisodeIndexComplete != Episodes::NO_INDEX && PlayerData::PlayerEpisodeProgress() > 0)
        episodes->lastEpisodeIndexComplete = Episodes::NO_INDEX;
}

// Takes the first matching card and stops. Empty entries are skipped, and when no card matches,
// for example when the progress is past the last card, the list keeps its position.
void EpisodesMenu::CheckFocusOnLastEpisode() {
    for (const Ref<EpisodeUIPrefab>& card : allEpisodePrefabs) {
        if (!card || !card->IsLastOneUnlocked()) continue;
        GoToPrefab(card->GetComponent<engine::ui::RectTransform>());
        return;
    }
}

// Measures the target's parent, not the target, and changes only the vertical position. Both
// heights are taken in the scroll view's space, so their difference stays the same however far the
// list has already moved.
void EpisodesMenu::GoToPrefab(engine::ui::RectTransform* target) {
    if (!target || !episodesScroll || !episodesScroll->content) return;
    engine::ui::RectTransform& content = *episodesScroll->content;
    const engine::Transform* parent = target->GetTransform().GetParent();
    if (!parent) return;
    // Positions are read from the transforms, which the layout keeps current on every read.
    const engine::Transform& view = episodesScroll->GetTransform();
    const float a = view.InverseTransformPoint(content.GetTransform().GetPosition()).y;
    const float b = view.InverseTransformPoint(parent->GetPosition()).y;
    const Vector2 at = content.GetAnchoredPosition();
    // With the content at 200 and the parent at -1000, the distance is 1200 and the content goes
    // to 400, which is 800 units short of the full distance.
    content.SetAnchoredPosition(Vector2(at.x, a - b - 800.0f));
}

} // namespace Menus
