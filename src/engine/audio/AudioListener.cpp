/*
 * Forwards the global volume to the audio system, which stores it; writes are clamped to 0 to 1.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"

namespace engine {

float AudioListener::GetVolume() { return AudioSystem::Get().listenerVolume; }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().listenerVolume = Mathf::Clamp01(volume); }

} // namespace engine
