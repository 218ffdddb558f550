#pragma once
// The two-tab footer of the episodes page and the captured-ghost gallery: a tab turned on opens its page
// through the menu stack and lights its graphics.
#include "engine/ui/Toggle.h"
#include "game/Prelude.h"
#include "game/ui/menus/AddTargetGraphics.h"

namespace Menus {

class Menu;
class MenuLinker;

class Footer : public engine::Component {
    NAURO_TYPE(Footer, engine::Component)
public:
    enum class StartingMenu { EpisodesMenu = 0, ContainmentMenu = 1 };

    StartingMenu startingMenu = StartingMenu::EpisodesMenu;
    MenuLinker* episodesMenu = nullptr;
    MenuLinker* containmentMenu = nullptr;
    Ref<engine::ui::Toggle> episodesToggle, containmentToggle;
    Ref<AddTargetGraphics> episodesTargetGraphics, containmentTargetGraphics;

    static void Describe(engine::TypeBuilder<Footer>& t);

    void OnClickEpisodes();
    void OnClickContainment();
    Menus::Menu* MyMenu() const { return myMenu.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void UpdateButtonsLayout(StartingMenu currentMenu);

    Ref<Menus::Menu> myMenu;
};

} // namespace Menus
