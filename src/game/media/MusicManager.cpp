/*
 * Keeps one piece of background music on one source and swaps it as the game's state changes.
 * Episode parts, the slime effect, the player's death and the prize panel all feed a single
 * routine slot, where a new request replaces the running fade. PlayMusicRoutine lowers the volume
 * to 0, sets the clip and raises the volume to the level the source had in Awake. The part music
 * is remembered apart from what is playing, so the slime music can give way to it again.
 */
#include "game/media/MusicManager.h"

#include "game/effects/Slime2DScreenEffect.h"
#include "game/episodes/EpisodeManager.h"
#include "game/player/Player.h"
#include "game/ui/PrizePanel.h"

namespace {
const char* PartKindName(EpisodePart::PartType type) {
    switch (type) {
        case EpisodePart::PartType::Video:
            return "Video";
        case EpisodePart::PartType::Puzzle:
            return "Puzzle";
        case EpisodePart::PartType::Battle:
            return "Battle";
        case EpisodePart::PartType::Menu:
            return "Menu";
        case EpisodePart::PartType::Scanning:
            return "Scanning";
        case EpisodePart::PartType::Audio:
            return "Audio";
    }
    return "Unknown";
}
} // namespace

void MusicManager::Describe(engine::TypeBuilder<MusicManager>& t) {
    t.Field("PartMusic", &MusicManager::PartMusic)
        .Field("GenericMusic", &MusicManager::GenericMusic)
        .Field("musicFadeTime", &MusicManager::musicFadeTime);
    t.Method("StopWithFadeOut", &MusicManager::StopWithFadeOut)
        .Method("SetGameOverMusic", &MusicManager::SetGameOverMusic);
}

void MusicManager::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    // This level is the goal of the fade-ins, so the volume set on the source in the scene is the
    // loudest they leave it.
    if (_audioSource) _initVolume = _audioSource->GetVolume();
}

void MusicManager::OnEnable() {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &MusicManager::HandleNewEpisodePart);
    _subs.Add(EpisodeManager::EventDefaultMusicUpdated, this, &MusicManager::UpdateDefaultMusic);
    _subs.Add(Slime2DScreenEffect::EventSlimeActivated, this, &MusicManager::SetSlimeMusic);
    _subs.Add(Player::EventPlayerKilled, this, &MusicManager::SetGameOverMusic);
    _subs.Add(PrizePanel::OnPanelEnable, this, &MusicManager::StopWithFadeOut);
}

void MusicManager::OnDisable() { _subs.Clear(); }

void MusicManager::StartMusicRoutine(Routine routine) {
    // Two fades running together would both write the volume of the one source. The stopped one
    // leaves the volume where it was, and the next routine continues from there.
    StopRoutine(_musicRoutine);
    _musicRoutine = StartRoutine(std::move(routine));
}

void MusicManager::PlayMusic(engine::AudioClip* newAudioClip) { StartMusicRoutine(PlayMusicRoutine(newAudioClip)); }

void MusicManager::StopWithFadeOut() { StartMusicRoutine(FadeOutMusic()); }

void MusicManager::HandleNewEpisodePart(int index, EpisodePart::PartType partType) {
    FadeMusicFromPartType(index, partType);
}

void MusicManager::FadeMusicFromPartType(int index, EpisodePart::PartType newPartType) {
    const EpisodeStructure* episode = EpisodeManager::Instance ? EpisodeManager::Instance->episode : nullptr;
    // An index outside the episode does not count as ignored, so the music still changes. For an
    // ignored part both the playing clip and _lastPartMusic stay as they are.
    if (episode && index >= 0 && index < static_cast<int>(episode->EpisodeParts.size()) &&
        episode->EpisodeParts[static_cast<size_t>(index)].IgnoreAudio)
        return;
    engine::AudioClip* clip = PartMusic.Find(newPartType);
    if (!clip)
        Debug::LogWarning(std::string("There is no key assigned to music part type ") + PartKindName(newPartType));
    // A missing clip is passed on as null, which fades the current music out and leaves the source
    // without a clip.
    StartMusicRoutine(PlayMusicRoutine(clip));
    _lastPartMusic = clip;
}

void MusicManager::UpdateDefaultMusic(const SerializedClipMap<EpisodePart::PartType>& newPartMusicStructure,
                                      const SerializedClipMap<GenericMusicType>& newGenericMusicStructure) {
    // Keys absent from the new maps keep their clips, while a key holding null overwrites the old
    // clip. Music already playing is not touched.
    for (const auto& [kind, clip] : newPartMusicStructure.clips)
        PartMusic.clips[kind] = clip;
    for (const auto& [kind, clip] : newGenericMusicStructure.clips)
        GenericMusic.clips[kind] = clip;
}

void MusicManager::SetSlimeMusic(bool value) {
    engine::AudioClip* slimed = GenericMusic.Find(GenericMusicType::SLIMED);
    // SetGameOverMusic stores its clip as the part music, so from then on slime no longer changes
    // the music. The null test matters when there is no GAME_OVER clip: null would equal null and
    // block the slime music.
    if ((_lastPartMusic && _lastPartMusic == GenericMusic.Find(GenericMusicType::GAME_OVER)) || !slimed) return;
    PlayMusic(value ? slimed : _lastPartMusic);
}

void MusicManager::SetGameOverMusic() {
    _lastPartMusic = GenericMusic.Find(GenericMusicType::GAME_OVER);
    PlayMusic(_lastPartMusic);
}

Routine MusicManager::PlayMusicRoutine(engine::AudioClip* newAudioClip) {
    engine::AudioSource* source = _audioSource.Get();
    if (!source) co_return;
    if (source->GetClip() == newAudioClip) {
        Debug::Log("Music audio clips are the same, not changing them.");
        // The clip is not restarted, but a request that interrupts a fade-out of it, or follows a prize's
        // fade-out, brings its volume back instead of leaving the music partly faded or silent.
        if (newAudioClip && source->GetVolume() < _initVolume) {
            if (!source->IsPlaying()) source->Play();
            co_await FadeInMusic();
        }
        co_return;
    }
    // The step depends on the starting volume: from 0.8, with a fade time of 0.5 and frames of 0.1
    // seconds, each frame takes off 0.16 and about five reach 0.
    const float start = source->GetVolume();
    while (_audioSource && _audioSource->GetVolume() > 0.0f) {
        _audioSource->SetVolume(_audioSource->GetVolume() - start * Time::deltaTime / musicFadeTime);
        co_await NextFrame();
    }
    if (!_audioSource) co_return;
    // The swap waits for volume 0 so that the cut between the clips is not heard.
    _audioSource->SetClip(newAudioClip);
    if (!newAudioClip) co_return;
    _audioSource->Play();
    co_await FadeInMusic();
}

Routine MusicManager::FadeInMusic() {
    // The fade-in rises by 1 per musicFadeTime; the first rise comes in the step that starts it.
    while (_audioSource && _audioSource->GetVolume() < _initVolume) {
        _audioSource->SetVolume(_audioSource->GetVolume() + Time::deltaTime / musicFadeTime);
        co_await NextFrame();
    }
    // Removes the overshoot of the last step: towards 0.5, with a fade time of 0.5 and frames of
    // 0.1 seconds, the volume goes 0.2, 0.4, 0.6 and is then set to 0.5.
    if (_audioSource) _audioSource->SetVolume(_initVolume);
}

Routine MusicManager::FadeOutMusic() {
    if (!_audioSource) co_return;
    Debug::Log("FadeOutMusic() 0: " + std::to_string(_audioSource->GetVolume()));
    const float start = _audioSource->GetVolume();
    // The source can be gone after any wait, so it is tested again before each use.
    while (_audioSource && _audioSource->GetVolume() > 0.0f) {
        _audioSource->SetVolume(_audioSource->GetVolume() - start * Time::deltaTime / musicFadeTime);
        co_await NextFrame();
        if (_audioSource) Debug::Log("FadeOutMusic() 1: " + std::to_string(_audioSource->GetVolume()));
    }
    Debug::Log("FadeOutMusic() 2");
}
