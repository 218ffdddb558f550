/*
 * Runs a single card's flips, sounds, particles and taps, and leaves the meaning of a pick to
 * whoever listens to EventCardSelected. Awake looks up the collider, particle system and animator
 * among the card's children, and the other methods skip whichever of these is empty. Flipping,
 * vanishing and appearing work by setting animator triggers. A vanish finishes later, when the
 * animator leaves the CardFound state and HandleEventOnStateExit switches the object off. The last
 * method belongs to the coil and gives its aim end something to follow.
 */
#include "game/puzzles/cards/ZenerCard.h"

#include "engine/tween/Tween.h"
#include "game/effects/ParticleSystemController.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/media/AudioCaller.h"
#include "game/player/utilities/SmoothFollow.h"

namespace {

const char* CardTypeName(ZenerCard::E_CARD_TYPE type) {
    switch (type) {
        case ZenerCard::E_CARD_TYPE::SQUARE:
            return "SQUARE";
        case ZenerCard::E_CARD_TYPE::STAR:
            return "STAR";
        case ZenerCard::E_CARD_TYPE::PLUS:
            return "PLUS";
        case ZenerCard::E_CARD_TYPE::CIRCLE:
            return "CIRCLE";
        case ZenerCard::E_CARD_TYPE::WAVE:
            return "WAVE";
        case ZenerCard::E_CARD_TYPE::MONSTER:
            return "MONSTER";
    }
    // Reached only when the value is none of the six enumerators, for example a 6 cast to the
    // enum.
    return "UNKNOWN";
}

} // namespace

void ZenerCard::Describe(engine::TypeBuilder<ZenerCard>& t) {
    t.Field("cardType", &ZenerCard::cardType)
        .Field("cardMeshContainer", &ZenerCard::cardMeshContainer)
        .Field("foundParticles", &ZenerCard::foundParticles)
        .Field("clickedParticles", &ZenerCard::clickedParticles)
        .Field("audioCaller", &ZenerCard::audioCaller)
        .Field("electricityClip", &ZenerCard::electricityClip)
        .Field("turnClip", &ZenerCard::turnClip)
        .Field("foundClip", &ZenerCard::foundClip)
        .Field("_targetMonsterMeshRenderer", &ZenerCard::_targetMonsterMeshRenderer)
        .Field("_screamParticles", &ZenerCard::_screamParticles)
        .Field("_vaxtorOpenMouthMat", &ZenerCard::_vaxtorOpenMouthMat)
        .Field("_vaxtorClosedMouthMat", &ZenerCard::_vaxtorClosedMouthMat);
    // Invoke finds methods by string, so the particle names here must stay equal to the ones
    // RotateToFrontFace and RotateToBackFace pass to it.
    t.Method("ShockStarted", &ZenerCard::ShockStarted)
        .Method("MosterCardCloseMouthSequence", &ZenerCard::MosterCardCloseMouthSequence)
        .Method("PlaySFX", &ZenerCard::PlaySFX)
        .Method("EnableParticlesEmission", &ZenerCard::EnableParticlesEmission)
        .Method("DisableParticlesEmission", &ZenerCard::DisableParticlesEmission)
        .Method("Wobble", &ZenerCard::Wobble)
        .Method("Disable", &ZenerCard::Disable);
}

void ZenerCard::Awake() {
    _collider = GetGameObject().GetComponentInChildren<engine::Collider>(true);
    _cardParticles = GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    _animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    // Saving here gives ResetCardTransform a real pose to return to even before the puzzle has
    // saved one for a phase.
    SaveCurrentCardTransformValues();
}

void ZenerCard::OnEnable() {
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, this, &ZenerCard::HandleEventOnStateExit);
}

void ZenerCard::OnDisable() {
    _subs.Clear();
    // A scale shake stopped half-way is put right by the puzzle's pose reset.
    engine::Tween::Kill(GetGameObject());
    // Kill works on one object at a time, so the visual inside the card needs its own call.
    if (GameObject* mesh = cardMeshContainer.Get()) engine::Tween::Kill(*mesh);
}

void ZenerCard::Update() {
    // Vanish turns the collider off, so a card that is on its way out no longer reports taps.
    if (!_collider || !_collider->IsEnabled()) return;
    if (!_tap.Update(_collider->GetGameObject())) return;
    Debug::Log(std::string("Tapped ZenerCard!: ") + CardTypeName(cardType));
    if (EventCardSelected.HasListeners()) EventCardSelected.Raise(this);
}

void ZenerCard::SetTrigger(const char* name) {
    if (_animator) _animator->SetTrigger(name);
}

void ZenerCard::PlayClip(AudioLinker* clip) {
    if (audioCaller && clip) audioCaller->PlayOneShotAudioLinker(clip);
}

void ZenerCard::RotateToFrontFace() {
    // The facing changes at the start of the flip, so IsFacingFront is already true while the card
    // is still turning. Code that needs the flip finished has to wait CardRotationTime itself.
    _cardFaceDirection = E_CARD_FACE_DIRECTION::FRONT;
    PlayClip(turnClip);
    SetTrigger(_ANIM_PARAM_SHOW);
    // The monster's sparks change when the card stands edge-on, half-way through the flip.
    if (IsMonster()) Invoke("EnableParticlesEmission", CardRotationTime * 0.5f);
}

void ZenerCard::RotateToBackFace() {
    _cardFaceDirection = E_CARD_FACE_DIRECTION::BACK;
    PlayClip(turnClip);
    SetTrigger(_ANIM_PARAM_HIDE);
    // With CardRotationTime at 1.0 the sparks go out after 0.5 seconds. Symbol cards skip this.
    if (IsMonster()) Invoke("DisableParticlesEmission", CardRotationTime * 0.5f);
}

void ZenerCard::PlayClickedParticles() {
    if (clickedParticles) clickedParticles->Play();
}

// Starts the disappearance and returns at once; the object stays active until the animator leaves
// CardFound. The found flag only adds the particles and the sound, while the collider and the
// trigger are handled the same way for both values.
void ZenerCard::Vanish(bool found) {
    Debug::Log("ZenerCard: " + GetGameObject().name + " Vanish() !");
    if (_collider) _collider->SetEnabled(false);
    if (found) {
        if (ParticleSystemController* particles = foundParticles.Get()) {
            particles->DetatchTarget();
            particles->ResetPosAndPlayTargetPS();
        }
        PlayClip(foundClip);
    }
    SetTrigger(_ANIM_PARAM_FOUND);
}

// Undoes Vanish: the object that Disable switched off becomes active again and the collider takes
// taps. The facing is not touched, so a card comes back with the one it last had.
void ZenerCard::Appear() {
    Debug::Log("ZenerCard: " + GetGameObject().name + " Appear() !");
    GetGameObject().SetActive(true);
    EnableParticlesEmission();
    if (_collider) _collider->SetEnabled(true);
    SetTrigger(_ANIM_PARAM_INTRO);
}

void ZenerCard::Wobble() { SetTrigger(_ANIM_PARAM_WOBBLE); }

// Puts back the pose of the latest SaveCurrentCardTransformValues call. The values are local, so
// they hold relative to the parent even if the whole puzzle has been moved since.
void ZenerCard::ResetCardTransform() {
    Transform& t = GetTransform();
    t.SetLocalPosition(_initLocalPos);
    t.SetLocalRotation(_initLocalRot);
    t.SetLocalScale(_initLocalScale);
    if (GameObject* mesh = cardMeshContainer.Get()) {
        Transform& m = mesh->GetTransform();
        m.SetLocalPosition(_initMeshContainerLocalPos);
        m.SetLocalRotation(_initMeshContainerLocalRot);
        m.SetLocalScale(_initMeshContainerLocalScale);
    }
}

// Each call overwrites the previous pose, so there is one step back and no history.
void ZenerCard::SaveCurrentCardTransformValues() {
    const Transform& t = GetTransform();
    _initLocalPos = t.GetLocalPosition();
    _initLocalRot = t.GetLocalRotation();
    _initLocalScale = t.GetLocalScale();
    if (const GameObject* mesh = cardMeshContainer.Get()) {
        const Transform& m = mesh->GetTransform();
        _initMeshContainerLocalPos = m.GetLocalPosition();
        _initMeshContainerLocalRot = m.GetLocalRotation();
        _initMeshContainerLocalScale = m.GetLocalScale();
    }
}

// Enters the Intro state at normalised time 1, its end, so the card stands there without playing
// the animation. Unlike Appear, it leaves the collider, sparks and sound alone.
void ZenerCard::EnableWithSkippedIntroAnim() {
    GetGameObject().SetActive(true);
    if (_animator) _animator->Play("Intro", 0, 1.0f);
}

void ZenerCard::Disable() { GetGameObject().SetActive(false); }

void ZenerCard::ShockStarted() {
    if (engine::MeshRenderer* face = _targetMonsterMeshRenderer.Get()) face->SetSharedMaterial(_vaxtorOpenMouthMat);
    // The shake is on the card's own transform, not on the visual's, and lasts 1.5 seconds. The
    // open mouth stays until MosterCardCloseMouthSequence swaps the material back.
    engine::Tween::ShakeScale(GetTransform(), Vector3(0.35f), 1.5f);
    if (_screamParticles) _screamParticles->Play();
}

void ZenerCard::MosterCardCloseMouthSequence() {
    if (engine::MeshRenderer* face = _targetMonsterMeshRenderer.Get()) face->SetSharedMaterial(_vaxtorClosedMouthMat);
}

void ZenerCard::PlaySFX(AudioLinker* audioLinker) {
    if (audioCaller && audioLinker) audioCaller->PlayAudioLinker(audioLinker);
}

// Switching the sparks on also plays the electricity sound; switching them off is silent. Appear
// calls this for symbol cards too, the flip only for the monster.
void ZenerCard::EnableParticlesEmission() {
    SetParticlesEnabled(true);
    PlayClip(electricityClip);
}

void ZenerCard::DisableParticlesEmission() { SetParticlesEnabled(false); }

void ZenerCard::SetParticlesEnabled(bool value) {
    if (_cardParticles) _cardParticles->emissionEnabled = value;
}

void ZenerCard::HandleEventOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    // The event is shared by all animators, so the card reacts only to its own. The null check
    // also stops a card without an animator from matching an event that carries none.
    if (animator && animator == _animator.Get() && info.IsName("CardFound")) Disable();
}

// Does nothing when the aim end is empty or carries no ARSmoothFollow. A null target is passed on
// as it is.
void TeslaCoilShock::SetupAimEndFollowTarget(Transform* target) {
    Transform* end = aimEnd.Get();
    if (!end) return;
    if (auto* follow = end->GetGameObject().GetComponent<NauroAR::Utilities::ARSmoothFollow>()) follow->target = target;
}
