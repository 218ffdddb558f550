#pragma once
// The background music of the gameplay scene: one clip at a time on one source, the clip the current episode
// gives the kind of the part that has just started, switched by a fade-out and a fade-in. The slime and the
// player's death override it; a prize panel fades it out.
#include "engine/audio/AudioSource.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"
#include "game/media/SerializedClipMap.h"

class MusicManager : public engine::Component {
    NAURO_TYPE(MusicManager, engine::Component)
public:
    // Music for states that are not a part kind.
    enum class GenericMusicType { LOSING = 0, SLIMED = 1, GAME_OVER = 2 };

    // Defaults from the content; episodes merge theirs over them.
    SerializedClipMap<EpisodePart::PartType> PartMusic;
    SerializedClipMap<GenericMusicType> GenericMusic;
    // Seconds of a fade-out from any volume to 0; the fade-in rises by 1 per this time.
    float musicFadeTime = 0.5f;

    static void Describe(engine::TypeBuilder<MusicManager>& t);

    // Switches to the clip (fading out and in) without changing the part music.
    void PlayMusic(engine::AudioClip* newAudioClip);
    // Fades the music to 0; the clip keeps playing silently.
    void StopWithFadeOut();

    void UpdateDefaultMusic(const SerializedClipMap<EpisodePart::PartType>& newPartMusicStructure,
                            const SerializedClipMap<GenericMusicType>& newGenericMusicStructure);
    void SetSlimeMusic(bool value);
    void SetGameOverMusic();

    engine::AudioSource* Source() const { return _audioSource.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleNewEpisodePart(int index, EpisodePart::PartType partType);
    void FadeMusicFromPartType(int index, EpisodePart::PartType newPartType);
    void StartMusicRoutine(Routine routine);
    Routine PlayMusicRoutine(engine::AudioClip* newAudioClip);
    Routine FadeOutMusic();
    Routine FadeInMusic();

    Ref<engine::AudioSource> _audioSource;
    float _initVolume = 1.0f;
    RoutineHandle _musicRoutine;
    engine::AudioClip* _lastPartMusic = nullptr;
    Subscriptions _subs{this};
};

using SerializedPartMusic = SerializedClipMap<EpisodePart::PartType>;
using SerializedGenericMusic = SerializedClipMap<MusicManager::GenericMusicType>;
