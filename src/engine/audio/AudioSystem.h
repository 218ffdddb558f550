#pragma once
// Advances every playing source once per frame, after LateUpdate, by game time; holds the listener's global
// volume. One per engine.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Get() { return Engine::Current().GetSystem<AudioSystem>(); }

    float listenerVolume = 1.0f;

    void OnRender() override;
    void Track(AudioSource& source);
    size_t TrackedCount() const { return _playing.size(); }

private:
    std::vector<Ref<AudioSource>> _playing;
};

} // namespace engine
