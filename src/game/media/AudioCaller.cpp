/*
 * Plays sound assets on audio sources that are added to the object when first needed and then
 * reused. A play request is checked, gets a source from ExclusiveSource (silence the rest) or
 * FreeSource (overlap), has the asset's settings copied onto it, and starts through StartOn.
 * Volume fades are routines that run beside this, and _fades ties each running one to its source
 * so that a new sound can cancel it. Stopping and fading by asset work by comparing clips, since a
 * source does not remember which asset it was set up from. Enabling subscribes to the video, pause
 * menu and door events; disabling stops the sources and drops the subscriptions.
 */
#include "game/media/AudioCaller.h"

#include <algorithm>
#include <string>

#include "game/episodes/EpisodeManager.h"
#include "game/media/VideoManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/TransitionMenu.h"

using engine::AudioClip;
using engine::AudioSource;

void AudioCaller::Describe(engine::TypeBuilder<AudioCaller>& t) {
    t.Field("audioLinkers", &AudioCaller::audioLinkers)
        .Field("playOnAwake", &AudioCaller::playOnAwake)
        .Field("fade", &AudioCaller::fade);
    // Stop is overloaded, so the cast picks the version without arguments. The name "FadeOut"
    // leads to FadeOutByClipEvent, which takes index and time packed in one Vector2.
    t.Method("Play", &AudioCaller::Play)
        .Method("PlayFade", &AudioCaller::PlayFade)
        .Method("PlayOneShot", &AudioCaller::PlayOneShot)
        .Method("Stop", static_cast<void (AudioCaller::*)()>(&AudioCaller::Stop))
        .Method("FadeStop", &AudioCaller::FadeStop)
        .Method("FadeOut", &AudioCaller::FadeOutByClipEvent)
        .Method("Pause", &AudioCaller::Pause)
        .Method("Resume", &AudioCaller::Resume);
}

void AudioCaller::OnEnable() {
    _subs.Add(TransitionMenu::OnCloseDoors, this, &AudioCaller::HandleCloseDoors);
    _subs.Add(EpisodeManager::OnVideoPlay, this, &AudioCaller::Pause);
    _subs.Add(VideoManager::EventVideoEnded, this, &AudioCaller::Resume);
    _subs.Add(PausePanel::EventPauseMenuEnabled, this, &AudioCaller::Pause);
    _subs.Add(PausePanel::EventPauseMenuDisable, this, &AudioCaller::Resume);
    // Index 0 goes through the usual checks, so an empty asset list logs an error here and plays
    // nothing.
    if (playOnAwake) {
        if (fade)
            PlayFade(1.0f, 0);
        else
            Play(0);
    }
}

// The sources stay in audioSources, so a later enable can reuse them.
void AudioCaller::OnDisable() {
    Stop();
    _subs.Clear();
}

// With three assets, 0 to 2 pass, while -1 and 3 are logged under the operation's name. The size
// is cast to int so that the comparison stays signed.
bool AudioCaller::ValidIndex(int index, std::string_view operation) const {
    if (index >= 0 && index < static_cast<int>(audioLinkers.size())) return true;
    Debug::LogError("AudioCaller." + std::string(operation) + ": index " + std::to_string(index) + " is outside the " +
                    std::to_string(audioLinkers.size()) + " audio assets of '" + GetName() + "'");
    return false;
}

// Indexes the list without a range check, so ValidIndex must have passed first. A null entry and
// an entry without a clip both give a logged null.
AudioLinker* AudioCaller::ValidAsset(int index) const {
    AudioLinker* asset = audioLinkers[static_cast<size_t>(index)];
    if (asset && asset->clip) return asset;
    Debug::LogError("ERROR: AudioLinker at position " + std::to_string(index) + " does not exist or has no AudioClip");
    return nullptr;
}

void AudioCaller::UpdateAudioSource(AudioSource& source, const AudioLinker& asset) const {
    source.loop = asset.loop;
    source.SetClip(asset.clip);
    source.outputAudioMixerGroup = asset.audioMixerGroup;
    source.SetVolume(asset.volume);
    source.SetPitch(asset.pitch);
    source.SetPanStereo(asset.stereoPan);
    source.SetReverbZoneMix(asset.reverbZoneMix);
    source.SetDopplerLevel(asset.dopplerLevel);
    source.SetSpread(asset.spread);
    source.rolloffMode = asset.volumeRolloff;
    source.SetMinDistance(asset.minDistance);
    source.SetMaxDistance(asset.maxDistance);
    source.SetSpatialBlend(asset.spatialBlend);
    // This one setting comes from the caller, not from the asset.
    source.playOnAwake = playOnAwake;
}

AudioSource* AudioCaller::CreateAudioSource(AudioLinker& asset) {
    // Set up before it is enabled-with-a-clip, so its own play-on-awake cannot start it early.
    AudioSource* source = GetGameObject().AddComponent<AudioSource>();
    UpdateAudioSource(*source, asset);
    // New sources go to the end, so a source's index is its order of creation, unrelated to asset
    // positions.
    audioSources.emplace_back(source);
    return source;
}

// Silences all the sources, then sets up the first one for the asset. The caller still has to
// start it.
AudioSource* AudioCaller::ExclusiveSource(AudioLinker& asset) {
    if (audioSources.empty()) return CreateAudioSource(asset);
    Stop();
    AudioSource* source = audioSources.front().Get();
    if (!source) return CreateAudioSource(asset);
    UpdateAudioSource(*source, asset);
    return source;
}

// With source 0 busy and source 1 idle, source 1 is taken and its old settings are overwritten.
// References whose source is gone are passed over, and the list grows only when no idle source is
// found.
AudioSource* AudioCaller::FreeSource(AudioLinker& asset) {
    for (const Ref<AudioSource>& ref : audioSources)
        if (AudioSource* source = ref.Get(); source && !source->IsPlaying()) {
            UpdateAudioSource(*source, asset);
            return source;
        }
    return CreateAudioSource(asset);
}

void AudioCaller::StartOn(AudioSource& source) {
    // A fade that began on this source belongs to the sound that played then; the new sound must not inherit it.
    CancelFades(source);
    source.Play();
}

void AudioCaller::StartFade(AudioSource& source, Routine fadeRoutine) {
    // Finished fades are dropped here, which keeps the list from growing with each new fade.
    std::erase_if(_fades, [](const SourceFade& f) { return !f.handle.IsRunning(); });
    const RoutineHandle handle = StartRoutine(std::move(fadeRoutine));
    // A fade that has already finished when StartRoutine returns needs no entry, as there is
    // nothing left to cancel.
    if (handle.IsRunning()) _fades.push_back(SourceFade{&source, handle});
}

void AudioCaller::CancelFades(const AudioSource& source) {
    // The routine has to be stopped before its entry goes, because the entry holds the handle. A
    // fade-out left running would end by calling Stop on the source and cut off the new sound. The
    // stored pointer is only compared here, never dereferenced.
    for (SourceFade& f : _fades)
        if (f.source == &source) StopRoutine(f.handle);
    std::erase_if(_fades, [&](const SourceFade& f) { return f.source == &source || !f.handle.IsRunning(); });
}

void AudioCaller::Play(int index) {
    if (!ValidIndex(index, "Play")) return;
    // The asset is checked before ExclusiveSource runs, so a bad asset leaves the current sound
    // playing.
    if (AudioLinker* asset = ValidAsset(index)) StartOn(*ExclusiveSource(*asset));
}

void AudioCaller::PlayFade(float time, int index) {
    if (!ValidIndex(index, "PlayFade")) return;
    AudioLinker* asset = ValidAsset(index);
    if (!asset) return;
    AudioSource* source = ExclusiveSource(*asset);
    StartOn(*source);
    // This must follow StartOn, which cancels the fades on the source and would take this one with
    // them.
    StartFade(*source, FadeIn(source, time, asset->volume));
}

// Unlike Play, this stops nothing, so the sounds overlap.
void AudioCaller::PlayOneShot(int index) {
    if (!ValidIndex(index, "PlayOneShot")) return;
    if (AudioLinker* asset = ValidAsset(index)) StartOn(*FreeSource(*asset));
}

// Takes the asset directly, so it need not be in audioLinkers. A null asset or one without a clip
// is logged before any source is touched.
void AudioCaller::PlayAudioLinker(AudioLinker* audioLinker) {
    if (!audioLinker || !audioLinker->clip) {
        Debug::LogError("ERROR: AudioLinker " + (audioLinker ? audioLinker->name : std::string()) +
                        " does not exist or has no AudioClip");
        return;
    }
    StartOn(*ExclusiveSource(*audioLinker));
}

void AudioCaller::PlayOneShotAudioLinker(AudioLinker* audioLinker) {
    if (!audioLinker || !audioLinker->clip) {
        Debug::LogError("ERROR: AudioLinker at position " + (audioLinker ? audioLinker->name : std::string()) +
                        " does not exist or has no AudioClip");
        return;
    }
    StartOn(*FreeSource(*audioLinker));
}

void AudioCaller::PlayLoopAudioLinker(AudioLinker* audioLinker) {
    if (!audioLinker || !audioLinker->clip) {
        Debug::LogError("ERROR: AudioLinker " + (audioLinker ? audioLinker->name : std::string()) +
                        " does not exist or has no AudioClip");
        return;
    }
    AudioSource* target = nullptr;
    if (audioSources.empty()) {
        target = CreateAudioSource(*audioLinker);
    } else {
        for (const Ref<AudioSource>& ref : audioSources) {
            AudioSource* source = ref.Get();
            if (!source) continue;
            // The test compares clips, so two assets that share one clip count as the same sound
            // here.
            if (source->GetClip() == audioLinker->clip) return;
            source->Stop();
        }
        target = audioSources.front().Get();
        if (!target) target = CreateAudioSource(*audioLinker);
    }
    // A reused source still carries its previous sound's settings; one just created merely
    // receives the same values again.
    UpdateAudioSource(*target, *audioLinker);
    StartOn(*target);
}

void AudioCaller::Stop() {
    for (const Ref<AudioSource>& ref : audioSources)
        if (ref) ref->Stop();
}

// Overlapping one-shots can leave several sources with the same clip, so the loop goes on after a
// match. The index is checked inside the loop, so nothing is logged when there are no sources.
void AudioCaller::Stop(int index) {
    for (const Ref<AudioSource>& ref : audioSources) {
        if (!ValidIndex(index, "Stop")) return;
        const AudioLinker* asset = audioLinkers[static_cast<size_t>(index)];
        if (ref && asset && ref->GetClip() == asset->clip) ref->Stop();
    }
}

// Matches by clip, so the asset may come from outside audioLinkers. Null is ignored silently.
void AudioCaller::StopAudio(AudioLinker* linker) {
    if (!linker) return;
    for (const Ref<AudioSource>& ref : audioSources)
        if (ref && ref->GetClip() == linker->clip) ref->Stop();
}

// Each live source gets its own routine and fades from its own current volume.
void AudioCaller::FadeStop(float time) {
    for (const Ref<AudioSource>& ref : audioSources)
        if (AudioSource* source = ref.Get()) StartFade(*source, FadeOut(source, time, 0.0f));
}

void AudioCaller::FadeOutSourcesHolding(const AudioClip* clip, float time) {
    for (const Ref<AudioSource>& ref : audioSources)
        if (AudioSource* source = ref.Get(); source && source->GetClip() == clip)
            StartFade(*source, FadeOut(source, time, 0.0f));
}

// The index selects an asset, not a source; that asset's clip then selects the sources to fade. A
// null entry in the asset list matches nothing.
void AudioCaller::FadeOut(const AudioAnimationEvent& animationEvent) {
    for (const Ref<AudioSource>& ref : audioSources) {
        if (!ValidIndex(animationEvent.intParameter, "FadeOut")) return;
        const AudioLinker* asset = audioLinkers[static_cast<size_t>(animationEvent.intParameter)];
        AudioSource* source = ref.Get();
        if (source && asset && source->GetClip() == asset->clip)
            StartFade(*source, FadeOut(source, animationEvent.floatParameter, 0.0f));
    }
}

// The cast drops any fraction: (2, 1.5) fades the sources holding asset 2's clip over 1.5 seconds.
void AudioCaller::FadeOutByClipEvent(Vector2 indexAndTime) {
    FadeOut(AudioAnimationEvent{static_cast<int>(indexAndTime.x), indexAndTime.y, nullptr});
}

// Works from the event's own asset reference, so intParameter is not read.
void AudioCaller::FadeAudio(const AudioAnimationEvent& animationEvent) {
    if (!animationEvent.objectReferenceParameter) return;
    FadeOutSourcesHolding(animationEvent.objectReferenceParameter->clip, animationEvent.floatParameter);
}

void AudioCaller::Pause() {
    for (const Ref<AudioSource>& ref : audioSources) {
        if (!ref) continue;
        Debug::LogWarning(ref->GetClip() ? ref->GetClip()->name : std::string());
        ref->Pause();
    }
}

void AudioCaller::Resume() {
    // The time test leaves alone the sources that stand at 0.
    for (const Ref<AudioSource>& ref : audioSources)
        if (ref && !ref->IsPlaying() && ref->GetTime() > 0.0f) ref->UnPause();
}

bool AudioCaller::IsPlaying() const {
    return std::any_of(audioSources.begin(), audioSources.end(),
                       [](const Ref<AudioSource>& ref) { return ref && ref->IsPlaying(); });
}

// The index counts sources, not assets. An index out of range and a source that no longer exists
// are logged with different messages, and both return null.
AudioSource* AudioCaller::GetAudioSource(int index) const {
    if (index < 0 || index >= static_cast<int>(audioSources.size())) {
        Debug::LogError("AudioCaller.GetAudioSource: index " + std::to_string(index) + " is outside the " +
                        std::to_string(audioSources.size()) + " audio sources of '" + GetName() + "'");
        return nullptr;
    }
    AudioSource* source = audioSources[static_cast<size_t>(index)].Get();
    if (!source)
        Debug::LogError("ERROR: AudioSource at index " + std::to_string(index) + " could not be found, returning null");
    return source;
}

namespace {
void Apply(AudioSource& source, AudioSourceSettings setting, float value) {
    switch (setting) {
        case AudioSourceSettings::Pitch:
            source.SetPitch(value);
            break;
        case AudioSourceSettings::Volume:
            source.SetVolume(value);
            break;
        case AudioSourceSettings::Time:
            source.SetTime(value);
            break;
    }
}
} // namespace

// Here too the index is a position among the sources. The value is passed on as given, with no
// clamping in this class.
void AudioCaller::EditAudioSource(AudioSourceSettings setting, float value, int index) {
    if (index < 0 || index >= static_cast<int>(audioSources.size())) {
        Debug::LogError("AudioCaller.EditAudioSource: index " + std::to_string(index) + " is outside the " +
                        std::to_string(audioSources.size()) + " audio sources of '" + GetName() + "'");
        return;
    }
    if (AudioSource* source = audioSources[static_cast<size_t>(index)].Get()) Apply(*source, setting, value);
}

// Changes only the first source holding the clip. A null linker matches nothing and ends in the
// warning.
void AudioCaller::EditAudioSource(AudioSourceSettings setting, float value, AudioLinker* linker) {
    for (const Ref<AudioSource>& ref : audioSources)
        if (ref && linker && ref->GetClip() == linker->clip) {
            Apply(*ref, setting, value);
            return;
        }
    Debug::LogWarning("No AudioSource playing that sound");
}

// Rolloff, distances, doppler level and spread are not touched, so they keep the values of the
// source's last full setup.
void AudioCaller::UpdateAudioSource(int index) {
    if (!ValidIndex(index, "UpdateAudioSource")) return;
    if (audioSources.empty()) {
        Debug::LogError("AudioCaller.UpdateAudioSource: '" + GetName() + "' has no audio source yet");
        return;
    }
    const AudioLinker* asset = audioLinkers[static_cast<size_t>(index)];
    AudioSource* source = audioSources.front().Get();
    if (!asset || !source) return;
    source->SetClip(asset->clip);
    source->outputAudioMixerGroup = asset->audioMixerGroup;
    source->loop = asset->loop;
    source->SetVolume(asset->volume);
    source->SetPitch(asset->pitch);
    source->SetPanStereo(asset->stereoPan);
    source->SetReverbZoneMix(asset->reverbZoneMix);
    source->SetSpatialBlend(asset->spatialBlend);
    source->playOnAwake = playOnAwake;
}

Routine AudioCaller::FadeIn(Ref<AudioSource> audioSource, float duration, float targetVolume) {
    float elapsed = 0.0f;
    // With -1, a 10 s clip standing at 4 s gives a 6 s fade. Without a clip the duration stays -1,
    // the loop's first test fails, and the target volume is set at once.
    if (audioSource && duration == -1.0f && audioSource->GetClip())
        duration = audioSource->GetClip()->length - audioSource->GetTime();
    // The reference is resolved again each frame because the source can be destroyed while the
    // routine waits; the fade then simply ends.
    while (AudioSource* source = audioSource.Get()) {
        if (elapsed < duration) {
            elapsed += Time::deltaTime;
            // With a duration of 1 s and a target of 0.8, the volume at 0.25 s is 0.2.
            source->SetVolume(Mathf::Lerp(0.0f, targetVolume, elapsed / duration));
            co_await NextFrame();
        } else {
            source->SetVolume(targetVolume);
            co_return;
        }
    }
}

Routine AudioCaller::FadeOut(Ref<AudioSource> audioSource, float duration, float targetVolume) {
    float elapsed = 0.0f;
    // Starting from the current volume avoids a jump. From 0.8 to 0 over 2 s, the volume at 0.5 s
    // is 0.6.
    const float start = audioSource ? audioSource->GetVolume() : 0.0f;
    if (audioSource && duration == -1.0f && audioSource->GetClip())
        duration = audioSource->GetClip()->length - audioSource->GetTime();
    while (AudioSource* source = audioSource.Get()) {
        if (elapsed < duration) {
            elapsed += Time::deltaTime;
            source->SetVolume(Mathf::Lerp(start, targetVolume, elapsed / duration));
            co_await NextFrame();
        } else {
            // Stopping comes first, so that the reset to full volume is not heard.
            source->Stop();
            source->SetVolume(1.0f);
            co_return;
        }
    }
}
