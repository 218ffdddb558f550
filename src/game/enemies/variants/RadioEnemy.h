#pragma once
// The possessed radio the eating ghost throws up: it lands in front of the player, plays its song once it is
// possessed, switches to a distorted take of the song while stunned and winds its music down when it dies.
// Its two companions sit in the eating ghost's template: the relay of the throw-up animation event and the
// height fix applied when the radio leaves the ghost's mouth.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/enemies/Enemy.h"

class AudioCaller;
class UnparentOnCall;

// On the eating ghost's animator: its throw-up clip event tells the radio to leave the ghost's mouth.
class RadioAnimationEvents : public engine::Component {
    NAURO_TYPE(RadioAnimationEvents, engine::Component)
public:
    static inline Event<> EventVomitRadioFromGulporsMouth;

    static void Describe(TypeBuilder<RadioAnimationEvents>& t) {
        t.Method("VomitRadioFromGulporsMouth", &RadioAnimationEvents::VomitRadioFromGulporsMouth);
    }
    void VomitRadioFromGulporsMouth();
};

// Holds the radio at a fixed height once it has left the ghost's mouth.
class RadioGulporSpecifics : public engine::Component {
    NAURO_TYPE(RadioGulporSpecifics, engine::Component)
public:
    // World height in metres; x and z stay.
    void ForceYPos(float yPos);
};

class RadioEnemy : public Enemy {
    NAURO_TYPE(RadioEnemy, Enemy)
public:
    static constexpr const char* _ANIM_STATE_POSSESSED_NAME = "Possessed";
    static constexpr const char* _ANIM_STATE_DEAD_NAME = "Dead";

    Ref<RadioGulporSpecifics> radioGulporSpecifics;
    Ref<UnparentOnCall> gulporUnparentOnCall;
    // The point in the eating ghost's mouth the radio is thrown up from.
    Ref<Transform> gulporThrowUpRef;
    Ref<engine::Renderer> radioRenderer;
    Ref<engine::Renderer> visorRenderer;
    std::vector<engine::Material*> damageMaterials;
    std::vector<engine::Material*> visorDamageMaterials;
    Ref<engine::AudioSource> _audio;
    // Clip 0 the song, clips 1 to n-2 its stunned takes.
    Ref<AudioCaller> music;
    // Clip 0 the stun noise, 1 the normal floating hum, 2 the fast floating hum, 3 the fall.
    Ref<AudioCaller> sfx;

    static void Describe(TypeBuilder<RadioEnemy>& t);

    bool Kill(int group) override;

    void PlayNauroSong();
    void PlayIntroAnim();
    void SetFastFloatingAudio();
    void SetNormalFloatingAudio();
    void PlayFallingAudio();
    // Index into damageMaterials; outside it nothing changes.
    void SetDamageMaterial(int index);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void SetStunnedMusic(Enemy* enemy);
    void SetNormalMusic(Enemy* enemy);
    // Seconds into the clip on music source 0; 0 without one.
    float MusicTime() const;
    void LeaveTheMouth();

    Subscriptions _subs{this};
};
