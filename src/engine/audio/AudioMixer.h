#pragma once
// A mixer asset with named exposed floats (volumes in decibels, as the content authors them), and the groups
// that sources route into. Nothing is mixed: the values are state the game sets and reads.
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

class AudioMixer : public Asset {
    NAURO_TYPE(AudioMixer, Asset)
public:
    // Content: "exposedParameters": {"MusicVolume": 0, ...}; the authored values are the defaults.
    std::map<std::string, float> exposedParameters;

    static void Describe(TypeBuilder<AudioMixer>& t) { t.Field("exposedParameters", &AudioMixer::exposedParameters); }

    // False (with a warning) when no parameter of that name is exposed.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the authored default.
    bool ClearFloat(std::string_view name);
    bool HasParameter(std::string_view name) const;

private:
    std::map<std::string, float, std::less<>> _values; // set by the game, over the defaults
};

// A mixer group, its own asset ("$type": "AudioMixerGroup", "audioMixer": "@Audio/MainMixer").
class AudioMixerGroup : public Asset {
    NAURO_TYPE(AudioMixerGroup, Asset)
public:
    AudioMixer* audioMixer = nullptr;

    static void Describe(TypeBuilder<AudioMixerGroup>& t) { t.Field("audioMixer", &AudioMixerGroup::audioMixer); }
};

} // namespace engine
