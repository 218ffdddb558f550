#pragma once
// The ears of the scene, usually on the camera. The global volume scales every source.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
    NAURO_TYPE(AudioListener, Component)
public:
    // Global volume in [0, 1], for the current engine.
    static float GetVolume();
    static void SetVolume(float volume);
};

} // namespace engine
