#pragma once
// A video asset: its name, length, picture size and frame rate. No frames are decoded here.
#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

class VideoClip : public Asset {
    NAURO_TYPE(VideoClip, Asset)
public:
    float length = 0.0f; // seconds
    int width = 0;       // pixels
    int height = 0;
    float frameRate = 30.0f;
    int audioTrackCount = 1;

    static void Describe(TypeBuilder<VideoClip>& t) {
        t.Field("length", &VideoClip::length)
            .Field("width", &VideoClip::width)
            .Field("height", &VideoClip::height)
            .Field("frameRate", &VideoClip::frameRate)
            .Field("audioTrackCount", &VideoClip::audioTrackCount);
    }

    // A clip made by code (no content file).
    static std::unique_ptr<VideoClip> Create(std::string_view name, float length, int width = 0, int height = 0);

    int GetFrameCount() const;

    void LoadContent(const Json& content, LoadContext& ctx) override;
};

} // namespace engine
