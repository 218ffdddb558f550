#pragma once
// The sliding sound of the episodes page: every finger move over the page restarts it at a random pitch.
#include "game/Prelude.h"

class AudioCaller;
class MoveData;

namespace Menus {

class MenuLinker;
class MenuManager;

class SlideSound : public engine::Component {
    NAURO_TYPE(SlideSound, engine::Component)
public:
    Ref<AudioCaller> audioCaller; // asset 0: the slide sound
    Ref<Menus::MenuManager> menuManager;
    MenuLinker* episodesMenu = nullptr;

    static void Describe(engine::TypeBuilder<SlideSound>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEventMove(const MoveData& data);

    Subscriptions _subs{this};
};

} // namespace Menus
