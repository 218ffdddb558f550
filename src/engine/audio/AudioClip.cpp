/*
 * Creates and checks sound descriptions, with a load state standing for the audio data. Create
 * clamps bad values silently, while LoadContent reports and replaces them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<AudioClip> AudioClip::Create(std::string_view name, float length, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    clip->length = std::max(0.0f, length);
    clip->channels = std::max(1, channels);
    clip->frequency = std::max(1, frequency);
    return clip;
}

// Rounds to the nearest sample, as a float length is often slightly low: 0.7 s at 44100 comes to
// about 30869.9995, which gives 30870 where truncation would give 30869.
int AudioClip::GetSamples() const { return static_cast<int>(std::lround(static_cast<double>(length) * frequency)); }

bool AudioClip::LoadAudioData() {
    _loadState = AudioDataLoadState::Loaded;
    return true;
}

bool AudioClip::UnloadAudioData() {
    _loadState = AudioDataLoadState::Unloaded;
    return true;
}

void AudioClip::LoadContent(const Json& content, LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    // The finite test is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(length) || length < 0.0f) {
        ctx.Error("length", "a clip's length is zero or more seconds; using 0");
        length = 0.0f;
    }
    if (channels < 1) {
        ctx.Error("channels", "a clip has at least one channel; using 1");
        channels = 1;
    }
    if (frequency < 1) {
        ctx.Error("frequency", "a clip's frequency is a positive number of samples per second; using 44100");
        frequency = 44100;
    }
    _loadState = preloadAudioData ? AudioDataLoadState::Loaded : AudioDataLoadState::Unloaded;
}

} // namespace engine
