#pragma once
// Steps every preparing or playing video player once per frame, after LateUpdate. One per engine.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class VideoPlayer;

class VideoSystem : public EngineSystem {
public:
    static VideoSystem& Get() { return Engine::Current().GetSystem<VideoSystem>(); }

    void OnRender() override;
    void Track(VideoPlayer& player);
    size_t TrackedCount() const { return _active.size(); }

private:
    std::vector<Ref<VideoPlayer>> _active;
};

} // namespace engine
