/*
 * Builds clips from code or content and keeps their numbers usable: Create raises negative values
 * to zero, while LoadContent reports bad ones and replaces them.
 */
#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The frame rate and audio track count keep their defaults.
std::unique_ptr<VideoClip> VideoClip::Create(std::string_view name, float length, int width, int height) {
    auto clip = std::make_unique<VideoClip>();
    clip->name = std::string(name);
    clip->length = std::max(0.0f, length);
    clip->width = std::max(0, width);
    clip->height = std::max(0, height);
    return clip;
}

// Rounds because a float length can fall just short: 0.7 s at 30 frames per second comes to
// slightly under 21.
int VideoClip::GetFrameCount() const { return static_cast<int>(std::lround(static_cast<double>(length) * frameRate)); }

void VideoClip::LoadContent(const Json& content, LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    // The finite test is needed as well, since NaN passes any `< 0` check.
    if (!std::isfinite(length) || length < 0.0f) {
        ctx.Error("length", "a video's length is zero or more seconds; using 0");
        length = 0.0f;
    }
    if (width < 0 || height < 0) {
        ctx.Error("width", "a video's size is zero or more pixels; using 0 x 0");
        width = height = 0;
    }
    if (!std::isfinite(frameRate) || frameRate <= 0.0f) {
        ctx.Error("frameRate", "a video's frame rate is a positive number; using 30");
        frameRate = 30.0f;
    }
    if (audioTrackCount < 0) {
        ctx.Error("audioTrackCount", "a video has zero or more audio tracks; using 0");
        audioTrackCount = 0;
    }
}

} // namespace engine
