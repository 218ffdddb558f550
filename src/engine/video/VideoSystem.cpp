#include "engine/video/VideoSystem.h"

#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void VideoSystem::Track(VideoPlayer& player) {
    if (player._tracked) return;
    player._tracked = true;
    _active.emplace_back(&player);
}

void VideoSystem::OnRender() {
    // Players a handler starts during this pass join the list and wait for the next frame.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i)
        if (VideoPlayer* p = _active[i].Get()) p->Advance(Time::deltaTime);
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        VideoPlayer* p = _active[i].Get();
        if (!p) continue;
        if (!p->_preparing && !p->_playing) {
            p->_tracked = false;
            continue;
        }
        _active[kept++] = _active[i];
    }
    _active.resize(kept);
}

} // namespace engine
