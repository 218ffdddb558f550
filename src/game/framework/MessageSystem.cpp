/*
 * Both calls raise one static event, so showing and hiding reach the same listeners.
 */
#include "game/framework/MessageSystem.h"

void MessageSystem::SetScreenBottomMessage(const std::string& text) {
    if (EventSetScreenBottomMessage.HasListeners()) EventSetScreenBottomMessage.Raise(text);
}

void MessageSystem::HideScreenBottomMessage() { EventSetScreenBottomMessage.Raise(std::string()); }
