#pragma once
// Plays the audio parts of an episode: one clip on one source, timed in game time, with a skip button shown
// at a touch unless the part forbids it. EventAudioEnded ends the part.
#include "engine/audio/AudioSource.h"
#include "game/Prelude.h"

class AudioManager : public engine::Component {
    NAURO_TYPE(AudioManager, engine::Component)
public:
    static inline engine::Event<> EventAudioEnded;

    Ref<engine::AudioSource> audioPlayer;
    Ref<GameObject> skipButton; // its press is bound to AudioEnded in the content

    static void Describe(engine::TypeBuilder<AudioManager>& t);

    void PlayNewClip(engine::AudioClip* audioClip, bool preventSkip);
    // Ends the audio part now: source stopped, skip button hidden, EventAudioEnded.
    void ForceAudioEnded();

    bool IsPlayingClip() const { return _isPlaying; }

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void AudioEnded() { ForceAudioEnded(); }

    float _audioStartTime = 0.0f;
    bool _isPlaying = false;
    bool _preventSkip = false;
};
