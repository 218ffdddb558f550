#pragma once
// The legacy animation player: named clips with a length and a loop flag, one playing at a time, timed in game
// time in the animation phase. It keeps time only; nothing is sampled.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AnimationClipInfo {
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    static void Describe(TypeBuilder<AnimationClipInfo>& t);
};

class Animation : public Component {
    NAURO_TYPE(Animation, Component)
public:
    std::string clip; // the default clip's name
    std::vector<AnimationClipInfo> clips;
    bool playAutomatically = true; // play the default clip each time the player is enabled
    static void Describe(TypeBuilder<Animation>& t);

    // Plays the default clip (or the named one) from its start, stopping any other. False when there is no
    // such clip (a logged warning).
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds everything (or the named clip).
    void Stop();
    void Stop(std::string_view name);
    // Back to the start, still playing if it was.
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying() const { return _playing >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the playing clip (0 when stopped).
    float GetTime() const { return _time; }
    const std::string& GetPlayingClip() const;

    void Step(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int FindClip(std::string_view name) const;

    int _playing = -1;
    float _time = 0.0f;
    int _systemIndex = -1;
    friend class AnimatorSystem;
};

} // namespace engine
