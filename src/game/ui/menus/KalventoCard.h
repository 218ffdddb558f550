#pragma once
// The intro scene's opening card: keeps the screen awake and opens the cards page.
#include "engine/audio/AudioSource.h"
#include "game/Prelude.h"

namespace Menus {

class MenuLinker;
class MenuManager;

class KalventoCard : public engine::Component {
    NAURO_TYPE(KalventoCard, engine::Component)
public:
    Ref<engine::AudioSource> kalventoAudioSource;
    Ref<Menus::MenuManager> menuManager;
    MenuLinker* cardsMenu = nullptr;

    static void Describe(engine::TypeBuilder<KalventoCard>& t);

protected:
    void Start() override;

private:
    void OpenCardsMenu();
};

} // namespace Menus
