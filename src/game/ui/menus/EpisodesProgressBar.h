#pragma once
// The episodes page's progress ring: the share of episodes won, as a fill and a percentage; when the progress
// changed since the menu last showed it, it eases from the old share to the new one after a delay.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Prelude.h"

class Episodes;

namespace Menus {

class EpisodesProgressBar : public engine::Component {
    NAURO_TYPE(EpisodesProgressBar, engine::Component)
public:
    Episodes* episodes = nullptr;
    Ref<engine::ui::MeshText> percentageText;
    Ref<engine::ui::Image> fillCircle;
    float animSpeed = 1.0f;       // the animation lasts 1 / animSpeed seconds
    float delayBeforeAnim = 0.0f; // seconds of game time
    // The number, then a per-cent sign drawn at size 40.
    std::string percentageFormat = "{0}<size=40>%</size>";

    static void Describe(engine::TypeBuilder<EpisodesProgressBar>& t);

    bool IsAnimating() const { return _animation.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Refresh();
    // Shows `percentage` (rounded, halves away from zero) and the fill `fill`.
    void Show(float percentage, float fill);
    Routine ProgressUpdateAnimation(float initProgressLevel, float finalProgressLevel);
    float EpisodeCount() const;

    RoutineHandle _animation;
    Subscriptions _subs{this};
};

} // namespace Menus
