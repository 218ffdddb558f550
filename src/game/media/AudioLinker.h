#pragma once
// A sound asset: one clip and the settings of the audio source that plays it. Read-only at run time; callers
// address these by their position in an AudioCaller's list. AudioList and AudioDatabase serve the content tools.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/Prelude.h"

class AudioLinker : public engine::Asset {
    NAURO_TYPE(AudioLinker, engine::Asset)
public:
    engine::AudioClip* clip = nullptr;
    engine::AudioMixerGroup* audioMixerGroup = nullptr; // none: the default output
    bool loop = false;
    float priority = 128.0f; // stored only; sources are not prioritised here
    float volume = 1.0f;
    float pitch = 1.0f;
    float stereoPan = 0.0f;
    float spatialBlend = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;
    engine::AudioRolloffMode volumeRolloff = engine::AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    static void Describe(engine::TypeBuilder<AudioLinker>& t);

    // Content-editor checks of the distance fields.
    bool MinimumCallBack(float value) const { return value > 0.0f && value < maxDistance; }
    bool MaximumCallBack(float value) const { return value > minDistance; }
};

// A named group of sound assets routed to one mixer group (content tools only).
struct AudioList {
    std::string name;
    engine::AudioMixerGroup* group = nullptr;
    std::vector<AudioLinker*> audios;

    AudioList() = default;
    explicit AudioList(std::vector<AudioLinker*> list) : audios(std::move(list)) {}

    void Add(AudioLinker* audio) { audios.push_back(audio); }
    // Names the list after the group, or "null" without one.
    void SetGroup(engine::AudioMixerGroup* audioMixerGroup) {
        group = audioMixerGroup;
        name = audioMixerGroup ? audioMixerGroup->name : "null";
    }

    static void Describe(engine::TypeBuilder<AudioList>& t) {
        t.Field("name", &AudioList::name).Field("group", &AudioList::group).Field("audios", &AudioList::audios);
    }
};

// An asset kind the content tools file sound assets under; it carries nothing.
class AudioDatabase : public engine::Asset {
    NAURO_TYPE(AudioDatabase, engine::Asset)
};
