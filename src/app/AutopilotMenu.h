#pragma once
// The autopilot's menu skill: in the menu scene it looks at the screen as a player would and taps. On the
// episodes page it taps the highlighted card (the next episode to play); on the gallery it taps the footer's
// episodes tab to get there; once it has played what it was told to, it opens the gallery and looks.
#include <string>

#include "engine/math/Types.h"

namespace app {

class AutopilotMenu {
public:
    enum class Page { None, Episodes, Gallery };

    // Queues this frame's taps; call before each engine frame while the menu scene is active.
    // `wantsEpisode`: the player still means to start an episode.
    void BeforeFrame(bool wantsEpisode);

    // The page on screen now, by what shows on it.
    static Page ShowingPage();
    // Where the highlighted (next to play) episode card shows on the screen; false when none shows.
    static bool HighlightedCard(engine::Vector2& screenPoint);
    // Where a visible text reading `text` shows; false when none shows.
    static bool VisibleText(const std::string& text, engine::Vector2& screenPoint);

    int TapsOnCards() const { return _cardTaps; }

private:
    void Tap(const engine::Vector2& at);

    int _cooldown = 0; // frames to let a tap take effect before looking again
    int _cardTaps = 0;
};

} // namespace app
