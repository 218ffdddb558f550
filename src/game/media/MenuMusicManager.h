#pragma once
// The menu scene's music: asset 0 of its caller for the episodes page, asset 1 for the captured-ghost gallery,
// cross-faded when the menu stack opens the other page.
#include "game/Prelude.h"
#include "game/media/AudioCaller.h"
#include "game/ui/menus/MenuLinker.h"

class MenuMusicManager : public engine::Component {
    NAURO_TYPE(MenuMusicManager, engine::Component)
public:
    Ref<AudioCaller> audioCaller;
    Menus::MenuLinker* episodesMenu = nullptr;
    Menus::MenuLinker* containmentMenu = nullptr;
    float fadeTime = 0.5f; // seconds of game time

    static void Describe(TypeBuilder<MenuMusicManager>& t);

    const Menus::MenuLinker* CurrentMenu() const { return currentMenu; }
    int CurrentIndex() const { return currentIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySound(const Menus::MenuLinker* linker);
    Routine PlayMusic(int index);

    RoutineHandle _crossFade;
    const Menus::MenuLinker* currentMenu = nullptr;
    int currentIndex = -1;
    Subscriptions _subs{this};
};
