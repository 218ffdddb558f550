/*
 * Turns the saved progress into a share of the catalogue and shows it as a ring fill and a
 * percentage. Refresh runs at Start and on progress changes while enabled; it compares the
 * progress with the value the menu last showed and either draws the share at once or starts the
 * easing routine. Both ways end in Show, the one place that writes to the label and the ring.
 */
#include "game/ui/menus/EpisodesProgressBar.h"

#include <cmath>
#include <limits>

#include "game/episodes/Episodes.h"
#include "game/framework/SystemManager.h"
#include "game/saves/PlayerData.h"

namespace Menus {

void EpisodesProgressBar::Describe(engine::TypeBuilder<EpisodesProgressBar>& t) {
    t.Field("episodes", &EpisodesProgressBar::episodes)
        .Field("percentageText", &EpisodesProgressBar::percentageText)
        .Field("fillCircle", &EpisodesProgressBar::fillCircle)
        .Field("animSpeed", &EpisodesProgressBar::animSpeed)
        .Field("delayBeforeAnim", &EpisodesProgressBar::delayBeforeAnim)
        .Field("percentageFormat", &EpisodesProgressBar::percentageFormat);
}

void EpisodesProgressBar::Awake() {
    if (!fillCircle) Debug::LogError("EpisodesProgressBar::Awake => fillCircle is null");
}

void EpisodesProgressBar::OnEnable() {
    _subs.Add(PlayerData::onPlayerEpisodeProgressChange, this, &EpisodesProgressBar::Refresh);
}

void EpisodesProgressBar::OnDisable() { _subs.Clear(); }

void EpisodesProgressBar::Start() { Refresh(); }

float EpisodesProgressBar::EpisodeCount() const {
    // The result is a float so that callers get fractions: 3 of 8 episodes gives 0.375, where
    // integer division would give 0.
    const size_t n = episodes ? episodes->allEpisodes.size() : 0;
    // An empty catalogue would divide by zero: the ring then reads as empty.
    return n == 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(n);
}

void EpisodesProgressBar::Refresh() {
    const float n = EpisodeCount();
    const int progress = PlayerData::PlayerEpisodeProgress();
    const int last = PlayerData::LastMenuPlayerEpisodeProgress();
    const float p = static_cast<float>(progress), q = static_cast<float>(last);
    if (progress == last) {
        Show(p / n * 100.0f, p / n);
        return;
    }
    // An earlier animation is stopped first, or two routines would write different values to the
    // same label and ring.
    StopRoutine(_animation);
    _animation = StartRoutine(ProgressUpdateAnimation(q, p));
    // Stored when the animation starts, not when it ends, so the next Refresh at this progress
    // draws the final share directly.
    PlayerData::LastMenuPlayerEpisodeProgress(progress);
}

void EpisodesProgressBar::Show(float percentage, float fill) {
    if (percentageText) {
        std::string text = percentageFormat;
        const std::string number = std::to_string(static_cast<long>(std::round(percentage)));
        // Replaces each {0} in the format and resumes the search behind the inserted number. A
        // share of 0.375 arrives as 37.5 and is written as 38.
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
            text.replace(at, 3, number);
        percentageText->SetText(text);
    }
    if (fillCircle) fillCircle->SetFillAmount(fill);
}

Routine EpisodesProgressBar::ProgressUpdateAnimation(float initProgressLevel, float finalProgressLevel) {
    const float n = EpisodeCount();
    const float from = initProgressLevel / n, to = finalProgressLevel / n;
    // The old share is drawn before the delay, so the ring doesn't stand empty or at a stale value
    // while waiting.
    Show(from * 100.0f, from);
    co_await Seconds(delayBeforeAnim);
    float t = 0.0f;
    while (t < 1.0f) {
        Show(SystemManager::EaseOutCubic(from * 100.0f, to * 100.0f, t), SystemManager::EaseOutCubic(from, to, t));
        // t runs from 0 to 1 by game time; with animSpeed 2 that takes half a second.
        t += Time::deltaTime * animSpeed;
        co_await NextFrame();
    }
    // The last value drawn in the loop has t below 1, so the exact final share is set here.
    Show(to * 100.0f, to);
    co_await NextFrame();
}

} // namespace Menus
