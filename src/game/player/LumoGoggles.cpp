/*
 * Runs the goggles from the hand to the face and back, with the animator deciding when the vision
 * changes. EquipInFace and UnequipFromFace only set an animator flag; the end of the equip state
 * then turns the vision on, and the start of the unequip state turns it off. Those handlers are
 * subscribed only while the component is enabled, so OnDisable switches off a vision that is still
 * on. The active flag is static and shared by all instances.
 */
#include "game/player/LumoGoggles.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/player/utilities/SmoothFollow.h"
#include "game/puzzles/statue/StatuePuzzle.h"

using NauroAR::Utilities::ARSmoothFollow;

void LumoGoggles::Describe(engine::TypeBuilder<LumoGoggles>& t) {
    t.Field("lumoGogglesModel", &LumoGoggles::lumoGogglesModel)
        .Field("lumoGogglesVisionFX", &LumoGoggles::lumoGogglesVisionFX)
        .Field("lumoGogglesVisionEnabledAction", &LumoGoggles::lumoGogglesVisionEnabledAction)
        .Field("lumoGogglesVisionDisabledAction", &LumoGoggles::lumoGogglesVisionDisabledAction);
    t.Method("Show", &LumoGoggles::Show)
        .Method("Hide", &LumoGoggles::Hide)
        .Method("EquipInFace", &LumoGoggles::EquipInFace)
        .Method("UnequipFromFace", &LumoGoggles::UnequipFromFace)
        .Method("EnableLumoGogglesVision", &LumoGoggles::EnableLumoGogglesVision)
        .Method("DisableLumoGogglesVision", &LumoGoggles::DisableLumoGogglesVision);
}

// Runs once, from Awake or from the first Show, whichever comes first. The hand's resting position
// must be read before Show moves it, or a half-finished slide would become the new rest.
void LumoGoggles::Prepare() {
    _animator = GetComponentInChildren<engine::Animator>(true);
    if (auto* follow = GetComponent<ARSmoothFollow>()) _lumoGogglesFollowRef = follow->target;
    if (_lumoGogglesFollowRef) _lumoGogglesFollowRefInitLocalPos = _lumoGogglesFollowRef->GetLocalPosition();
    _prepared = true;
}

void LumoGoggles::Awake() {
    if (!_prepared) Prepare();
}

void LumoGoggles::OnEnable() {
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, this, &LumoGoggles::HandleStateEnded);
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this, &LumoGoggles::HandleStateEnter);
    _subs.Add(StatuePuzzle::EventPuzzleUnlocked, this, &LumoGoggles::HandlePuzzleUnlocked);
}

void LumoGoggles::OnDisable() {
    _subs.Clear();
    // However the goggles go (hidden, a tool change, slime, the scene closing), a vision left on would let the
    // statue pieces take touches with no goggles on.
    if (_lumoVisionActive) DisableLumoGogglesVision();
}

void LumoGoggles::Show() {
    GetGameObject().SetActive(true);
    if (!_prepared) Prepare();
    if (!_lumoGogglesFollowRef) return;
    Transform& hand = *_lumoGogglesFollowRef;
    // A slide still running from an earlier Show would go on moving the hand against the new one.
    engine::Tween::Kill(hand);
    hand.SetLocalPosition(_lumoGogglesFollowRefInitLocalPos);
    // Only z is animated: a rest at (0.1, -0.2, 0.6) starts from (0.1, -0.2, 0) and slides forward
    // to 0.6 in half a second.
    const Vector3 from(_lumoGogglesFollowRefInitLocalPos.x, _lumoGogglesFollowRefInitLocalPos.y, 0.0f);
    engine::Tween::MoveLocal(hand, from, _lumoGogglesFollowRefInitLocalPos, 0.5f).SetEase(engine::Ease::OutSine);
}

void LumoGoggles::Hide() {
    // Off the face too, so the next show starts in the hand.
    if (_animator) _animator->SetBool(_ANIM_EQUIP_PARAM, false);
    GetGameObject().SetActive(false);
}

void LumoGoggles::EquipInFace() {
    if (_animator) _animator->SetBool(_ANIM_EQUIP_PARAM, true);
}

void LumoGoggles::UnequipFromFace() {
    if (_animator) _animator->SetBool(_ANIM_EQUIP_PARAM, false);
}

void LumoGoggles::EnableLumoGogglesVision() {
    Debug::Log("EnableLumoGogglesVision()");
    if (lumoGogglesModel) lumoGogglesModel->SetActive(false);
    if (lumoGogglesVisionFX) lumoGogglesVisionFX->SetActive(true);
    lumoGogglesVisionEnabledAction.Invoke();
    EventLumoGogglesVisionEnabled.Raise();
    // Set last, so callbacks and listeners that ask LumoVisionActive during the calls above still
    // get false.
    _lumoVisionActive = true;
}

void LumoGoggles::DisableLumoGogglesVision() {
    Debug::Log("DisableLumoGogglesVision()");
    if (lumoGogglesModel) lumoGogglesModel->SetActive(true);
    if (lumoGogglesVisionFX) lumoGogglesVisionFX->SetActive(false);
    lumoGogglesVisionDisabledAction.Invoke();
    EventLumoGogglesVisionDisabled.Raise();
    _lumoVisionActive = false;
}

bool LumoGoggles::IsLumoGoggleVisionActive() const {
    // Looks at the effect object rather than the static flag, so it is false when no effect object
    // is set.
    return lumoGogglesVisionFX && lumoGogglesVisionFX->IsActiveSelf();
}

void LumoGoggles::HandleStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    // The event is static and can report other animators, so only this object's own counts; the
    // null test keeps a missing animator from matching an empty _animator.
    if (animator && animator == _animator.Get() && info.IsName("LumoGoggles_Equip")) EnableLumoGogglesVision();
}

void LumoGoggles::HandleStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (animator && animator == _animator.Get() && info.IsName("LumoGoggles_Unequip")) DisableLumoGogglesVision();
}

void LumoGoggles::HandlePuzzleUnlocked() {
    // The goggles come off at 2 s and are hidden at 3 s, which leaves the unequip animation one
    // second to show. The methods are named by string, so a rename has to be made here and in
    // Describe.
    Invoke("UnequipFromFace", 2.0f);
    Invoke("Hide", 3.0f);
}
