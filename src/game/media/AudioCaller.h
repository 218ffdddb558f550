#pragma once
// A per-object sound player: an ordered list of sound assets, played by position (exclusively or overlapping)
// on audio sources it adds to its own object on demand. While enabled it pauses for video parts and the pause
// menu, resumes after them, and fades out when a scene load begins.
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/Prelude.h"
#include "game/media/AudioLinker.h"

// What EditAudioSource changes.
enum class AudioSourceSettings { Pitch = 0, Volume = 1, Time = 2 };

// The parts of an animation clip event the sound fades read.
struct AudioAnimationEvent {
    int intParameter = 0;
    float floatParameter = 0.0f;
    AudioLinker* objectReferenceParameter = nullptr;
};

class AudioCaller : public engine::Component {
    NAURO_TYPE(AudioCaller, engine::Component)
public:
    std::vector<AudioLinker*> audioLinkers;
    // Asset 0 starts at every enable (a 1 s fade-in with `fade`).
    bool playOnAwake = false;
    bool fade = false;

    static void Describe(engine::TypeBuilder<AudioCaller>& t);

    // Stops every source, then plays asset `index` on source 0.
    void Play(int index);
    // As Play, fading in from 0 to the asset's volume over `time` seconds (-1: the clip's whole length).
    void PlayFade(float time, int index);
    // Plays asset `index` on the first source not playing (a new one when all are busy).
    void PlayOneShot(int index);
    void PlayAudioLinker(AudioLinker* audioLinker);
    void PlayOneShotAudioLinker(AudioLinker* audioLinker);
    // Starts the asset unless a source already holds its clip.
    void PlayLoopAudioLinker(AudioLinker* audioLinker);
    void Stop();
    // Stops every source holding the clip of asset `index`.
    void Stop(int index);
    void StopAudio(AudioLinker* linker);
    // Fades every source to 0 over `time` seconds of game time, then stops it and sets its volume back to 1.
    void FadeStop(float time);
    // Clip-event fades: the sources holding the clip of asset intParameter (FadeOut) or of the event's asset
    // (FadeAudio), over floatParameter seconds.
    void FadeOut(const AudioAnimationEvent& animationEvent);
    void FadeAudio(const AudioAnimationEvent& animationEvent);
    void Pause();
    // Un-pauses the sources that are not playing and stand past their start.
    void Resume();
    bool IsPlaying() const;
    // The source at `index` of the caller's sources, or null (logged).
    engine::AudioSource* GetAudioSource(int index) const;
    void EditAudioSource(AudioSourceSettings setting, float value, int index);
    void EditAudioSource(AudioSourceSettings setting, float value, AudioLinker* linker);
    // Re-applies part of asset `index` to source 0 without starting it.
    void UpdateAudioSource(int index);

    const std::vector<Ref<engine::AudioSource>>& AudioSources() const { return audioSources; }

    // Volume fades on any source, one step per frame in game time; a duration of -1 is the clip's remaining
    // length. The fade-out stops the source at the end and sets its volume to 1.
    static Routine FadeIn(Ref<engine::AudioSource> audioSource, float duration, float targetVolume);
    static Routine FadeOut(Ref<engine::AudioSource> audioSource, float duration, float targetVolume);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct SourceFade {
        engine::AudioSource* source;
        RoutineHandle handle;
    };

    bool ValidIndex(int index, std::string_view operation) const;
    AudioLinker* ValidAsset(int index) const;
    engine::AudioSource* ExclusiveSource(AudioLinker& asset);
    engine::AudioSource* FreeSource(AudioLinker& asset);
    engine::AudioSource* CreateAudioSource(AudioLinker& asset);
    void UpdateAudioSource(engine::AudioSource& source, const AudioLinker& asset) const;
    void StartOn(engine::AudioSource& source);
    void StartFade(engine::AudioSource& source, Routine fade);
    void CancelFades(const engine::AudioSource& source);
    void FadeOutSourcesHolding(const engine::AudioClip* clip, float time);
    void HandleCloseDoors(float time) { FadeStop(time); }
    // Clip events carry one value: x is the asset index, y the seconds.
    void FadeOutByClipEvent(Vector2 indexAndTime);

    std::vector<Ref<engine::AudioSource>> audioSources;
    std::vector<SourceFade> _fades;
    Subscriptions _subs{this};
};
