#pragma once
// The autopilot's slime wiping: when slime covers the screen and the beam has gone from the hand, it looks where
// the splash still shows its slime and swipes a finger across the screen there, one stroke at a time from the
// bottom up, until the game hands the beam back. It sees the splash as the screen shows it (the splash image, how
// opaque it is and the mask its material is drawn with) and acts only through touches.
#include <optional>

#include "engine/core/Object.h"

class Slime2DScreenEffect;

namespace app {

class AutopilotSlime {
public:
    // Frames a finger rests at each end of a stroke (so the wipe, sampled in the physics step, sees where it
    // starts and ends), and the frames it takes across the screen.
    static constexpr int kStrokeFrames = 3;
    // How finely the screen is looked over for slime: a share of its width.
    static constexpr float kLookStep = 1.0f / 40.0f;

    // Forgets the wiping under way (a new battle).
    void Reset();
    // Plays this frame: true while the screen wants wiping (the caller holds its fire and keeps its finger off the
    // screen). `beamInHand`: whether the beam weapon shows in the player's hand.
    bool Wipe(bool beamInHand);
    // Strokes made since the skill was made.
    int Strokes() const { return _strokes; }
    // Wiping, the beam not yet back.
    bool IsWiping() const { return _wiping; }

    // The lowest height (screen pixels from the bottom) at which slime shows on the screen, if any does.
    std::optional<float> LowestSlime();

private:
    Slime2DScreenEffect* Overlay();

    engine::Ref<Slime2DScreenEffect> _overlay;
    bool _wiping = false;
    int _strokes = 0;
    bool _leftToRight = true;
    // Rubbing the whole screen, row by row, once no slime shows but the beam has not come back: the height of the
    // next stroke.
    std::optional<float> _sweepAt;
};

} // namespace app
