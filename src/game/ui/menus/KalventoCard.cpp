/*
 * Disables the screen's sleep timeout at Start, stops the intro audio and opens the cards page
 * through the menu manager.
 */
#include "game/ui/menus/KalventoCard.h"

#include "engine/core/Application.h"
#include "game/ui/menus/MenuErrors.h"
#include "game/ui/menus/MenuLinker.h"
#include "game/ui/menus/MenuManager.h"

namespace Menus {

void KalventoCard::Describe(engine::TypeBuilder<KalventoCard>& t) {
    t.Field("kalventoAudioSource", &KalventoCard::kalventoAudioSource)
        .Field("menuManager", &KalventoCard::menuManager)
        .Field("cardsMenu", &KalventoCard::cardsMenu);
}

void KalventoCard::Start() {
    Screen::sleepTimeout = Screen::NeverSleep;
    OpenCardsMenu();
}

void KalventoCard::OpenCardsMenu() {
    // Comes before the reference check, so the audio stops even when no page can be opened.
    if (kalventoAudioSource) kalventoAudioSource->Stop();
    if (!menuManager || !cardsMenu) {
        Debug::LogError("KalventoCard: set its menuManager and cardsMenu in the content");
        return;
    }
    try {
        menuManager->OpenMenu(*cardsMenu);
    } catch (const std::exception& e) {
        LogMenuError(e);
    }
}

} // namespace Menus
