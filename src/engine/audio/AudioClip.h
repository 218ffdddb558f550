#pragma once
// A sound asset: its name, length and format. No samples are decoded here; the clip's audio data is a load
// state that can be released and reloaded, as a phone frees sound memory between scenes.
#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

class AudioClip : public Asset {
    NAURO_TYPE(AudioClip, Asset)
public:
    float length = 0.0f;   // seconds at pitch 1
    int channels = 1;      // 1 mono, 2 stereo
    int frequency = 44100; // samples per second
    bool preloadAudioData = true;
    bool loadInBackground = false;

    static void Describe(TypeBuilder<AudioClip>& t) {
        t.Field("length", &AudioClip::length)
            .Field("channels", &AudioClip::channels)
            .Field("frequency", &AudioClip::frequency)
            .Field("preloadAudioData", &AudioClip::preloadAudioData)
            .Field("loadInBackground", &AudioClip::loadInBackground);
    }

    // A clip made by code (no content file); its data counts as loaded.
    static std::unique_ptr<AudioClip> Create(std::string_view name, float length, int channels = 1,
                                             int frequency = 44100);

    int GetSamples() const;
    AudioDataLoadState GetLoadState() const { return _loadState; }
    // Makes the audio data resident again; true once it is.
    bool LoadAudioData();
    // Frees the audio data; sources keep the clip and reload it when played.
    bool UnloadAudioData();

    void LoadContent(const Json& content, LoadContext& ctx) override;

private:
    AudioDataLoadState _loadState = AudioDataLoadState::Loaded;
};

} // namespace engine
