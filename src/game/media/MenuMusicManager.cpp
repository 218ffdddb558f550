#include "game/media/MenuMusicManager.h"

#include "game/ui/menus/MenuManager.h"

void MenuMusicManager::Describe(TypeBuilder<MenuMusicManager>& t) {
    t.Field("audioCaller", &MenuMusicManager::audioCaller)
        .Field("episodesMenu", &MenuMusicManager::episodesMenu)
        .Field("containmentMenu", &MenuMusicManager::containmentMenu)
        .Field("fadeTime", &MenuMusicManager::fadeTime);
}

void MenuMusicManager::OnEnable() { _subs.Add(Menus::MenuManager::OnMenuChanged, this, &MenuMusicManager::PlaySound); }

void MenuMusicManager::OnDisable() { _subs.Clear(); }

void MenuMusicManager::PlaySound(const Menus::MenuLinker* linker) {
    if (linker == currentMenu) return;
    currentMenu = linker;
    int index = -1;
    if (linker && linker == episodesMenu)
        index = 0;
    else if (linker && linker == containmentMenu)
        index = 1;
    // Any other page (a pop-up over the gallery, say) leaves the music as it is, including a track still
    // waiting to fade in: cancelling it would leave the menu silent.
    if (index < 0) return;
    StopRoutine(_crossFade);
    _crossFade = StartRoutine(PlayMusic(index));
    currentIndex = index;
}

Routine MenuMusicManager::PlayMusic(int index) {
    if (audioCaller) audioCaller->FadeStop(fadeTime - 0.1f);
    co_await Seconds(fadeTime);
    if (audioCaller) audioCaller->PlayFade(fadeTime * 0.5f, index);
}
