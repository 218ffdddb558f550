#pragma once
// One standing card of the card puzzle: its symbol (or the monster face) and the face it shows. It flips,
// wobbles, vanishes and comes back through its own animator, plays its sounds and particles, reports a tap,
// and keeps a saved local pose of itself and its visual so the puzzle can put it back where a phase began.
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Prelude.h"
#include "game/player/LineRendererNoise.h"
#include "game/puzzles/ColliderTap.h"

class AudioCaller;
class AudioLinker;
class ParticleSystemController;

class ZenerCard : public engine::Component {
    NAURO_TYPE(ZenerCard, engine::Component)
public:
    enum class E_CARD_TYPE { SQUARE = 0, STAR = 1, PLUS = 2, CIRCLE = 3, WAVE = 4, MONSTER = 5 };
    enum class E_CARD_FACE_DIRECTION { FRONT = 0, BACK = 1 };

    // The player tapped this card; the card puzzle decides what the pick means.
    static inline engine::Event<ZenerCard*> EventCardSelected;
    // Seconds one flip takes; the puzzle waits this long after flips, vanishes and appearances.
    static inline float CardRotationTime = 1.0f;

    static constexpr const char* _ANIM_PARAM_HIDE = "hide";
    static constexpr const char* _ANIM_PARAM_SHOW = "show";
    static constexpr const char* _ANIM_PARAM_WOBBLE = "wobble";
    static constexpr const char* _ANIM_PARAM_FOUND = "found";
    static constexpr const char* _ANIM_PARAM_INTRO = "intro";

    E_CARD_TYPE cardType = E_CARD_TYPE::SQUARE;
    Ref<GameObject> cardMeshContainer;
    Ref<ParticleSystemController> foundParticles;
    Ref<engine::ParticleSystem> clickedParticles;
    Ref<AudioCaller> audioCaller;
    AudioLinker* electricityClip = nullptr;
    AudioLinker* turnClip = nullptr;
    AudioLinker* foundClip = nullptr;
    // Monster cards: the face whose first material shows the open or closed mouth.
    Ref<engine::MeshRenderer> _targetMonsterMeshRenderer;
    Ref<engine::ParticleSystem> _screamParticles;
    engine::Material* _vaxtorOpenMouthMat = nullptr;
    engine::Material* _vaxtorClosedMouthMat = nullptr;

    static void Describe(engine::TypeBuilder<ZenerCard>& t);

    void RotateToFrontFace();
    void RotateToBackFace();
    bool IsMonster() const { return cardType == E_CARD_TYPE::MONSTER; }
    bool IsFacingFront() const { return _cardFaceDirection == E_CARD_FACE_DIRECTION::FRONT; }
    bool IsFacingBack() const { return _cardFaceDirection == E_CARD_FACE_DIRECTION::BACK; }
    void PlayClickedParticles();
    void Vanish(bool found);
    void Appear();
    void Wobble();
    void ResetCardTransform();
    void SaveCurrentCardTransformValues();
    void EnableWithSkippedIntroAnim();
    void Disable();
    // Animation events of monster cards.
    void ShockStarted();
    void MosterCardCloseMouthSequence();
    void PlaySFX(AudioLinker* audioLinker);

    engine::Collider* CardCollider() const { return _collider.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnableParticlesEmission();
    void DisableParticlesEmission();
    void SetParticlesEnabled(bool value);
    void HandleEventOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int layerIndex);
    void SetTrigger(const char* name);
    void PlayClip(AudioLinker* clip);

    Ref<engine::Collider> _collider;
    Ref<engine::ParticleSystem> _cardParticles;
    Ref<engine::Animator> _animator;
    E_CARD_FACE_DIRECTION _cardFaceDirection = E_CARD_FACE_DIRECTION::FRONT;
    Vector3 _initLocalPos{0.0f};
    Quaternion _initLocalRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _initLocalScale{1.0f};
    Vector3 _initMeshContainerLocalPos{0.0f};
    Quaternion _initMeshContainerLocalRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _initMeshContainerLocalScale{1.0f};
    ColliderTap _tap;
    Subscriptions _subs{this};
};

// The electric beam of a coil: noisy beam lines running to an aim end that follows a target.
class TeslaCoilShock : public engine::Component {
    NAURO_TYPE(TeslaCoilShock, engine::Component)
public:
    // The coil's beam lines; they draw themselves towards the aim end.
    std::vector<Ref<NauroAR::Weapons::LineRendererNoise>> lineRenderers;
    // Carries an ARSmoothFollow.
    Ref<Transform> aimEnd;

    static void Describe(engine::TypeBuilder<TeslaCoilShock>& t) {
        t.Field("lineRenderers", &TeslaCoilShock::lineRenderers).Field("aimEnd", &TeslaCoilShock::aimEnd);
    }

    void SetupAimEndFollowTarget(Transform* target);
};
