/*
 * Runs the card page from its start: it opens the video page, plays the card there and passes a
 * callback that schedules the scene load after a delay. With no video page set, it goes to that
 * delayed load at once.
 */
#include "game/ui/menus/CardsMenu.h"

#include "engine/assets/SceneManager.h"
#include "game/ui/menus/MenuErrors.h"
#include "game/ui/menus/MenuLinker.h"
#include "game/ui/menus/VideoMenu.h"

namespace Menus {

void CardsMenu::Describe(engine::TypeBuilder<CardsMenu>& t) {
    t.Field("timeToLoadNextScene", &CardsMenu::timeToLoadNextScene)
        .Field("nextScene", &CardsMenu::nextScene)
        .Field("videoMenu", &CardsMenu::videoMenu)
        .Field("privacyCard", &CardsMenu::privacyCard);
    t.Method("LoadNextScene", &CardsMenu::LoadNextScene);
}

void CardsMenu::Start() {
    if (!videoMenu) {
        Debug::LogError("CardsMenu " + GetName() + " has no videoMenu; going straight on");
        EndCards();
        return;
    }
    try {
        VideoMenu* video = OpenMenuOfType<VideoMenu>(*videoMenu);
        if (!video) return;
        // The page may be gone when the video ends, so the callback tests a Ref instead of using a
        // bare pointer.
        const Ref<CardsMenu> self(this);
        video->PlayVideo(privacyCard, [self] {
            if (self) self->EndCards();
        });
    } catch (const std::exception& e) {
        LogMenuError(e);
    }
}

// The load is requested by name, which must match the one registered in Describe.
void CardsMenu::EndCards() { Invoke("LoadNextScene", timeToLoadNextScene); }

void CardsMenu::LoadNextScene() {
    if (nextScene.empty()) {
        Debug::LogError("CardsMenu " + GetName() + " has no nextScene to load");
        return;
    }
    SceneManager::LoadScene(nextScene);
}

} // namespace Menus
