/*
 * Listens to finger moves while enabled and plays the slide sound only when the menu on show is
 * the episodes page.
 */
#include "game/ui/menus/SlideSound.h"

#include "engine/math/Random.h"
#include "game/input/InputManager.h"
#include "game/media/AudioCaller.h"
#include "game/ui/menus/MenuLinker.h"
#include "game/ui/menus/MenuManager.h"

namespace Menus {

void SlideSound::Describe(engine::TypeBuilder<SlideSound>& t) {
    t.Field("audioCaller", &SlideSound::audioCaller)
        .Field("menuManager", &SlideSound::menuManager)
        .Field("episodesMenu", &SlideSound::episodesMenu);
}

void SlideSound::OnEnable() { _subs.Add(InputManager::EventMove, this, &SlideSound::HandleEventMove); }

void SlideSound::OnDisable() { _subs.Clear(); }

void SlideSound::HandleEventMove(const MoveData&) {
    // The stack is checked for being empty before the current menu is asked for.
    if (!menuManager || menuManager->menuStack.empty() || !episodesMenu || !audioCaller) return;
    const Menus::Menu* showing = menuManager->GetCurrentShowingMenu();
    const engine::Template* page = episodesMenu->menu;
    // The page is recognised by its object name: a template called "Page" matches a showing menu
    // called "Page(Clone)". Renaming the opened object would silence the sound.
    if (!showing || !page || showing->GetGameObject().name != page->name + "(Clone)") return;
    audioCaller->Play(0);
    audioCaller->EditAudioSource(AudioSourceSettings::Pitch, engine::Random::Range(0.8f, 1.4f), 0);
}

} // namespace Menus
