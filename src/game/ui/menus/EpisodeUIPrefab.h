#pragma once
// One episode's card on the episodes page. So far it carries what the analytics hears of it: the event
// raised when an open card starts its episode.
#include "game/Prelude.h"

namespace Menus {

class EpisodeUIPrefab : public engine::Component {
    NAURO_TYPE(EpisodeUIPrefab, engine::Component)
public:
    // The 1-based episode number (index + 1) of the episode an open card starts.
    static inline engine::Event<int> OnOpen;
};

} // namespace Menus
