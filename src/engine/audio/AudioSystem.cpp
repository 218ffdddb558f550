#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSystem::Track(AudioSource& source) {
    if (source._tracked) return;
    source._tracked = true;
    _playing.emplace_back(&source);
}

void AudioSystem::OnRender() {
    // Sources started during this pass (by a handler) join the list and wait for the next frame.
    const size_t count = _playing.size();
    for (size_t i = 0; i < count; ++i)
        if (AudioSource* s = _playing[i].Get()) s->Advance(Time::deltaTime);
    size_t kept = 0;
    for (size_t i = 0; i < _playing.size(); ++i) {
        AudioSource* s = _playing[i].Get();
        if (!s) continue;
        if (!s->_playing && s->_oneShots.empty()) {
            s->_tracked = false;
            continue;
        }
        _playing[kept++] = _playing[i];
    }
    _playing.resize(kept);
}

} // namespace engine
