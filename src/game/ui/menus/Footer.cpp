/*
 * Opens one of two pages when its tab is turned on and keeps the toggles and their graphics in
 * agreement. Awake finds the menu on the direct parent, and both click handlers open their page
 * through it. UpdateButtonsLayout is the shared last step: Start uses it to show the starting tab
 * without opening a page, and the handlers call it after the open call returns.
 */
#include "game/ui/menus/Footer.h"

#include <stdexcept>

#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuErrors.h"
#include "game/ui/menus/MenuLinker.h"

namespace Menus {

void Footer::Describe(engine::TypeBuilder<Footer>& t) {
    t.Field("startingMenu", &Footer::startingMenu)
        .Field("episodesMenu", &Footer::episodesMenu)
        .Field("containmentMenu", &Footer::containmentMenu)
        .Field("episodesToggle", &Footer::episodesToggle)
        .Field("containmentToggle", &Footer::containmentToggle)
        .Field("episodesTargetGraphics", &Footer::episodesTargetGraphics)
        .Field("containmentTargetGraphics", &Footer::containmentTargetGraphics);
    t.Method("OnClickEpisodes", &Footer::OnClickEpisodes).Method("OnClickContainment", &Footer::OnClickContainment);
}

void Footer::Awake() {
    const engine::Transform* parent = GetTransform().GetParent();
    myMenu = parent ? parent->GetGameObject().GetComponent<Menus::Menu>() : nullptr;
    // Lifecycle hooks have no handler above them: the set-up fault is logged where it happens.
    if (!myMenu) LogMenuError(std::runtime_error("Footer couldn't find the parent Menu"));
}

void Footer::Start() { UpdateButtonsLayout(startingMenu); }

// Exactly one tab ends up on: its toggle is set and its graphics selected, while the other gets
// the opposite.
void Footer::UpdateButtonsLayout(StartingMenu currentMenu) {
    const bool episodes = currentMenu == StartingMenu::EpisodesMenu;
    // Set without notifying, so that changing the toggles from code doesn't run the click handlers
    // and open a page again.
    if (episodesToggle) episodesToggle->SetIsOnWithoutNotify(episodes);
    if (containmentToggle) containmentToggle->SetIsOnWithoutNotify(!episodes);
    AddTargetGraphics* on = (episodes ? episodesTargetGraphics : containmentTargetGraphics).Get();
    AddTargetGraphics* off = (episodes ? containmentTargetGraphics : episodesTargetGraphics).Get();
    if (on) on->ChangeToSelectedState();
    if (off) off->ChangeToNormalState();
}

void Footer::OnClickEpisodes() {
    // A toggle can also report being turned off; only the tab that is now on may open its page.
    if (!myMenu || !episodesToggle || !episodesToggle->GetIsOn() || !episodesMenu) return;
    try {
        myMenu->OpenMenu(*episodesMenu);
    } catch (const std::exception& e) {
        LogMenuError(e);
        // Leaves before the layout update, so a page that failed to open doesn't get its graphics
        // lit.
        return;
    }
    UpdateButtonsLayout(StartingMenu::EpisodesMenu);
}

void Footer::OnClickContainment() {
    if (!myMenu || !containmentToggle || !containmentToggle->GetIsOn() || !containmentMenu) return;
    try {
        myMenu->OpenMenu(*containmentMenu);
    } catch (const std::exception& e) {
        LogMenuError(e);
        return;
    }
    UpdateButtonsLayout(StartingMenu::ContainmentMenu);
}

} // namespace Menus
