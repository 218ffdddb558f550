/*
 * The radio is driven by events: a state entry on its own animator starts the song after a delay,
 * and the stun events swap the music between the song and a stunned take at the same playback
 * time. A one-frame delay after enabling lets it turn to the player and detach from its parent.
 * The music and sfx callers are addressed by clip index, so the order of their audioLinkers
 * matters. After death, Update slows the music down while the first collision stops the animator.
 */
#include "game/enemies/variants/RadioEnemy.h"

#include "engine/core/LogLine.h"
#include "engine/physics/Collider.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/framework/GameManager.h"
#include "game/framework/SystemManager.h"
#include "game/media/AudioCaller.h"
#include "game/player/utilities/TransformScripts.h"

namespace {
// The shared empty string lets this return a reference even for an index out of range, a null
// linker or a linker without a clip.
const std::string& ClipName(const AudioCaller& caller, int index) {
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(caller.audioLinkers.size())) return none;
    const AudioLinker* linker = caller.audioLinkers[static_cast<size_t>(index)];
    return linker && linker->clip ? linker->clip->name : none;
}

// A missing clip counts as 0 seconds, so a follow-up scheduled by this length is due without a
// wait.
float ClipLength(const AudioCaller& caller, int index) {
    if (index < 0 || index >= static_cast<int>(caller.audioLinkers.size())) return 0.0f;
    const AudioLinker* linker = caller.audioLinkers[static_cast<size_t>(index)];
    return linker && linker->clip ? linker->clip->length : 0.0f;
}

engine::AudioSource* FirstSource(const AudioCaller& caller) {
    return caller.AudioSources().empty() ? nullptr : caller.AudioSources().front().Get();
}
} // namespace

void RadioAnimationEvents::VomitRadioFromGulporsMouth() {
    Debug::Log(" * Radio Animation Event: VomitRadioFromGulporsMouth()");
    if (EventVomitRadioFromGulporsMouth.HasListeners()) EventVomitRadioFromGulporsMouth.Raise();
}

void RadioGulporSpecifics::ForceYPos(float yPos) {
    Transform& t = GetTransform();
    const Vector3 p = t.GetPosition();
    t.SetPosition(Vector3(p.x, yPos, p.z));
}

void RadioEnemy::Describe(TypeBuilder<RadioEnemy>& t) {
    t.Field("radioGulporSpecifics", &RadioEnemy::radioGulporSpecifics)
        .Field("gulporUnparentOnCall", &RadioEnemy::gulporUnparentOnCall)
        .Field("gulporThrowUpRef", &RadioEnemy::gulporThrowUpRef)
        .Field("radioRenderer", &RadioEnemy::radioRenderer)
        .Field("visorRenderer", &RadioEnemy::visorRenderer)
        .Field("damageMaterials", &RadioEnemy::damageMaterials)
        .Field("visorDamageMaterials", &RadioEnemy::visorDamageMaterials)
        .Field("_audio", &RadioEnemy::_audio)
        .Field("music", &RadioEnemy::music)
        .Field("sfx", &RadioEnemy::sfx);
    // PlayNauroSong and SetNormalFloatingAudio are also started through Invoke with these same
    // strings, so a rename has to change both places.
    t.Method("PlayNauroSong", &RadioEnemy::PlayNauroSong)
        .Method("SetNormalFloatingAudio", &RadioEnemy::SetNormalFloatingAudio)
        .Method("PlayFallingAudio", &RadioEnemy::PlayFallingAudio)
        .Method("SetDamageMaterial", &RadioEnemy::SetDamageMaterial);
}

void RadioEnemy::Awake() {
    Enemy::Awake();
    HideIndicatorArrow();
}

void RadioEnemy::OnEnable() {
    Enemy::OnEnable();
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
              &RadioEnemy::HandleEventAnimationOnStateEnter);
    _subs.Add(Enemy::EventEnemyStunned, this, &RadioEnemy::SetStunnedMusic);
    _subs.Add(Enemy::EventEnemyStunReleased, this, &RadioEnemy::SetNormalMusic);
    _subs.Add(RadioAnimationEvents::EventVomitRadioFromGulporsMouth, this, &RadioEnemy::PlayIntroAnim);
    if (SystemManager* system = SystemManager::Instance()) {
        Ref<RadioEnemy> self(this);
        // The radio can be destroyed or deactivated within that frame, so both are checked before
        // it is moved.
        system->NextFramesExecution(1, [self] {
            if (self && self->GetGameObject().IsActiveInHierarchy()) self->LeaveTheMouth();
        });
    }
}

void RadioEnemy::LeaveTheMouth() {
    Transform& t = GetTransform();
    if (GameManager* game = GameManager::Instance(); game && game->player) {
        t.LookAt(game->player->GetTransform().GetPosition());
        // LookAt also tilts the radio when the player is higher or lower; only the local yaw is
        // kept so that it stands upright relative to its parent.
        t.SetLocalEulerAngles(Vector3(0.0f, t.GetLocalEulerAngles().y, 0.0f));
    }
    if (UnparentOnCall* unparent = gulporUnparentOnCall.Get()) unparent->Unparent();
    if (RadioGulporSpecifics* specifics = radioGulporSpecifics.Get()) specifics->ForceYPos(0.08f);
    // Detaching comes last and keeps the world pose, so the turn and the height set above survive
    // it.
    t.SetParent(nullptr, true);
}

void RadioEnemy::OnDisable() {
    Enemy::OnDisable();
    _subs.Clear();
    // With no name given this drops every pending call, including the delayed song, the arrow and
    // the switch to normal floating audio.
    CancelInvoke();
}

void RadioEnemy::Update() {
    Enemy::Update();
    if (!IsDead()) return;
    AudioCaller* caller = music.Get();
    engine::AudioSource* source = caller ? FirstSource(*caller) : nullptr;
    if (!source) return;
    // Each frame removes a share of the current pitch equal to the frame time: from 1.0 at 0.02
    // seconds a frame it goes to 0.98, then 0.9604. The fall slows as it nears 0.
    caller->EditAudioSource(AudioSourceSettings::Pitch, Mathf::Lerp(source->GetPitch(), 0.0f, Time::deltaTime), 0);
}

void RadioEnemy::OnCollisionEnter(const engine::Collision& collision) {
    const std::string other = collision.collider ? collision.collider->GetGameObject().name : std::string("?");
    Debug::Log("Radio '" + GetGameObject().name + "' touched '" + other + "' (dead: " + (IsDead() ? "True" : "False") +
               ")");
    // A living radio only logs the contact; once dead, the touch ends its animation.
    if (!IsDead()) return;
    if (engine::Animator* animator = GetAnimator()) animator->SetEnabled(false);
}

void RadioEnemy::HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    // State entries of other animators arrive through the same event, so both the animator and the
    // state name must match.
    if (!animator || animator != GetAnimator() || !info.IsName(_ANIM_STATE_POSSESSED_NAME)) return;
    Invoke("PlayNauroSong", 2.0f);
    Invoke("ShowIndicatorArrow", 2.0f);
}

void RadioEnemy::PlayNauroSong() {
    if (AudioCaller* caller = music.Get()) caller->Play(0);
}

void RadioEnemy::PlayIntroAnim() {
    if (Transform* ref = gulporThrowUpRef.Get()) GetTransform().SetPosition(ref->GetPosition());
}

float RadioEnemy::MusicTime() const {
    const AudioCaller* caller = music.Get();
    const engine::AudioSource* source = caller ? FirstSource(*caller) : nullptr;
    return source ? source->GetTime() : 0.0f;
}

void RadioEnemy::SetStunnedMusic(Enemy* enemy) {
    if (enemy != this) return;
    AudioCaller* caller = music.Get();
    if (caller) {
        // The time is read before Play changes the clip, then written back, so the stunned take
        // continues where the song was.
        const float t = MusicTime();
        // The stunned takes sit between the song (clip 0) and the last clip, which is never drawn. With fewer
        // than three clips that range is empty: the draw stays on a clip that exists.
        const int count = static_cast<int>(caller->audioLinkers.size());
        // The upper bound is exclusive: five clips draw from 1 to 3. Two clips give 1, a single
        // clip gives 0, and an empty list gives -1, which the check below skips.
        const int index = count >= 3 ? engine::Random::Range(1, count - 1) : std::min(1, count - 1);
        Debug::LogWarning(engine::LogLine() << "Radio.SetStunnedMusic random index: " << index);
        if (index >= 0) {
            caller->Play(index);
            caller->EditAudioSource(AudioSourceSettings::Time, t, 0);
        }
    }
    if (AudioCaller* effects = sfx.Get()) {
        effects->PlayOneShot(0);
        // Clips 1 and 2 are the normal and fast floating sounds, which must not play on under the
        // stun sound.
        effects->Stop(1);
        effects->Stop(2);
    }
    const engine::AudioSource* source = caller ? FirstSource(*caller) : nullptr;
    Debug::Log("Radio.SetStunnedMusic: " +
               (source && source->GetClip() ? source->GetClip()->name : std::string("(no clip)")));
}

void RadioEnemy::SetNormalMusic(Enemy* enemy) {
    if (enemy != this) return;
    AudioCaller* caller = music.Get();
    if (caller) {
        // The same hand-over in reverse: the song resumes at the time the stunned take had
        // reached.
        const float t = MusicTime();
        caller->Play(0);
        caller->EditAudioSource(AudioSourceSettings::Time, t, 0);
    }
    if (AudioCaller* effects = sfx.Get()) effects->Stop(0);
    SetFastFloatingAudio();
    Debug::Log("Radio.SetNormalMusic: " + (caller ? ClipName(*caller, 0) : std::string()));
}

void RadioEnemy::SetFastFloatingAudio() {
    AudioCaller* effects = sfx.Get();
    if (!effects) return;
    effects->PlayOneShot(2);
    // A second call before the fast clip ends replaces the pending switch, so the normal sound
    // starts once, counted from the latest call. A fast clip of 1.5 seconds brings it in after 1.5
    // seconds.
    CancelInvoke("SetNormalFloatingAudio");
    Invoke("SetNormalFloatingAudio", ClipLength(*effects, 2));
    Debug::Log("Radio.SetFastFloatingAudio: " + ClipName(*effects, 2));
}

void RadioEnemy::SetNormalFloatingAudio() {
    AudioCaller* effects = sfx.Get();
    if (!effects) return;
    effects->PlayOneShot(1);
    Debug::Log("Radio.SetNormalFloatingAudio: " + ClipName(*effects, 1));
}

void RadioEnemy::PlayFallingAudio() {
    if (AudioCaller* effects = sfx.Get()) effects->PlayOneShot(3);
}

void RadioEnemy::SetDamageMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(damageMaterials.size())) return;
    if (engine::Renderer* r = radioRenderer.Get()) r->SetSharedMaterial(damageMaterials[static_cast<size_t>(index)]);
    // Each list is checked against its own size: with three body materials and two visor ones,
    // index 2 changes the body and leaves the visor as it was.
    if (engine::Renderer* r = visorRenderer.Get(); r && index < static_cast<int>(visorDamageMaterials.size()))
        r->SetSharedMaterial(visorDamageMaterials[static_cast<size_t>(index)]);
}

bool RadioEnemy::Kill(int group) {
    // The base's result is not used, so the caller gets true even for a repeated call.
    Enemy::Kill(group);
    if (engine::Animator* animator = GetAnimator()) {
        // The engine's trigger reset also clears a bool of that name, so the stun pose ends with the radio.
        animator->ResetTrigger(_ANIM_PARAM_STUNNED_NAME);
        animator->ResetTrigger(_ANIM_PARAM_TELEPORT_NAME);
    }
    // The stun sound would otherwise outlast the radio; the music is left playing for Update to
    // slow down.
    if (AudioCaller* effects = sfx.Get()) effects->Stop(0);
    return true;
}
