/*
 * Turns the distance of a probed card into wing opening, glow and signal pitch, once per frame
 * while the object is active. Enabling the object starts the probing routine and disabling it
 * stops it, so Show and Hide control the measuring simply by switching the object. Each frame
 * passes through two stages: a blend value steps towards the distance-based target, then the
 * animator parameter is eased towards that blend value. Show and Hide slide the same hand
 * reference, so each first kills whatever tween the other left running.
 */
#include "game/player/VeskMeter.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/media/AudioCaller.h"
#include "game/player/utilities/SmoothFollow.h"

using NauroAR::Utilities::ARSmoothFollow;

void VeskMeter::Describe(engine::TypeBuilder<VeskMeter>& t) {
    t.Field("openWingsSpeed", &VeskMeter::openWingsSpeed)
        .Field("monsterCardLayer", &VeskMeter::monsterCardLayer)
        .Field("minDistanceToMonsterCard", &VeskMeter::minDistanceToMonsterCard)
        .Field("openWingsThreshold", &VeskMeter::openWingsThreshold)
        .Field("lcdDisplayCardsList", &VeskMeter::lcdDisplayCardsList)
        .Field("lcdDisplayMonsterBall", &VeskMeter::lcdDisplayMonsterBall)
        .Field("wingsLerpSpeed", &VeskMeter::wingsLerpSpeed)
        .Field("beepCaller", &VeskMeter::beepCaller)
        .Field("signalCaller", &VeskMeter::signalCaller);
    // Hide's tween calls Disable by this registered name, so the string there and the one here
    // must stay the same.
    t.Method("Show", &VeskMeter::Show)
        .Method("Hide", &VeskMeter::Hide)
        .Method("Disable", &VeskMeter::Disable)
        .Method("HideAllLcdDisplayCards", &VeskMeter::HideAllLcdDisplayCards)
        .Method("PlayVeskMeterBeepSFX", &VeskMeter::PlayVeskMeterBeepSFX);
}

// Runs once, from Awake or from the first Show. The hand's local position is taken here as the
// rest position of every later slide; taking it again after a Hide would record the slid-out
// place, with z at 0, as the rest position.
void VeskMeter::Prepare() {
    _animator = GetComponent<engine::Animator>();
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    // -1 means there is no glow layer; SetOpenWingsValue tests for it before setting a layer
    // weight.
    _animatorRedLedLayerInt = _animator ? _animator->GetLayerIndex(_ANIM_RED_LED_LAYER_NAME) : -1;
    if (auto* follow = GetComponent<ARSmoothFollow>()) _veskMeterFollowRef = follow->target;
    if (_veskMeterFollowRef) _veskMeterFollowRefInitLocalPos = _veskMeterFollowRef->GetLocalPosition();
    _prepared = true;
}

void VeskMeter::Awake() {
    if (!_prepared) Prepare();
}

void VeskMeter::OnEnable() {
    // Starting with the ball hidden lets the first probe that finds the monster card see a change,
    // which is what triggers the beep.
    if (lcdDisplayMonsterBall) lcdDisplayMonsterBall->SetActive(false);
    StartRoutine(AimRoutine());
}

void VeskMeter::OnDisable() { StopAllRoutines(); }

void VeskMeter::Show() {
    GetGameObject().SetActive(true);
    // Awake may have prepared the meter already; the flag keeps the rest position from being
    // captured twice.
    if (!_prepared) Prepare();
    HideAllLcdDisplayCards();
    if (!_veskMeterFollowRef) return;
    Transform& hand = *_veskMeterFollowRef;
    // Also drops a slide-out still under way, and with it its Disable.
    engine::Tween::Kill(hand);
    hand.SetLocalPosition(_veskMeterFollowRefInitLocalPos);
    // The slide runs along local z alone: a rest position of (0.1, -0.2, 0.6) is reached from
    // (0.1, -0.2, 0) in half a second.
    const Vector3 from(_veskMeterFollowRefInitLocalPos.x, _veskMeterFollowRefInitLocalPos.y, 0.0f);
    engine::Tween::MoveLocal(hand, from, _veskMeterFollowRefInitLocalPos, 0.5f).SetEase(engine::Ease::OutSine);
}

void VeskMeter::Hide() {
    if (!_prepared) return;
    // With no hand to slide there is no tween whose end could switch the object off, so it is done
    // at once.
    if (!_veskMeterFollowRef) {
        Disable();
        return;
    }
    Transform& hand = *_veskMeterFollowRef;
    engine::Tween::Kill(hand);
    // Starting from the current place, not the rest position, lets a Hide during the slide-in
    // carry on without a jump. The object stays active until the tween completes, so probing
    // continues during the slide.
    const Vector3 local = hand.GetLocalPosition();
    engine::Tween::MoveLocal(hand, Vector3(local.x, local.y, 0.0f), 0.5f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(*this, "Disable");
}

void VeskMeter::Disable() { GetGameObject().SetActive(false); }

void VeskMeter::HideAllLcdDisplayCards() {
    for (const Ref<GameObject>& card : lcdDisplayCardsList)
        if (card) card->SetActive(false);
}

void VeskMeter::SetLCDDisplayCard(ZenerCard::E_CARD_TYPE cardType) {
    // Stored before the picture is looked up, so the getters report the requested type even when
    // the list has no picture for it.
    _selectedLcdDisplayCard = cardType;
    HideAllLcdDisplayCards();
    // As an unsigned index a negative value becomes huge, so the single size check covers both
    // ends. With five pictures, indices 0 to 4 are accepted and 5 ends in the warning.
    const auto index = static_cast<size_t>(cardType);
    if (index < lcdDisplayCardsList.size() && lcdDisplayCardsList[index]) {
        lcdDisplayCardsList[index]->SetActive(true);
        return;
    }
    Debug::LogWarning("VeskMeter '" + GetGameObject().name + "': no display picture for card type " +
                      std::to_string(static_cast<int>(cardType)) +
                      "; add one to lcdDisplayCardsList at that position.");
}

void VeskMeter::SetOpenWingsValue(float value) {
    if (_animator) {
        _animator->SetFloat(_ANIM_WINGS_OPEN_BLEND_PARAM, value);
        if (_animatorRedLedLayerInt >= 0) _animator->SetLayerWeight(_animatorRedLedLayerInt, value);
    }
    // Pitch rises linearly with the wings: value 0 gives 1.0, 2.5 gives 1.5 and 5 gives 2.0. The
    // list must be tested for emptiness because its first entry is used below.
    if (signalCaller && !signalCaller->audioLinkers.empty())
        signalCaller->EditAudioSource(AudioSourceSettings::Pitch, value / kMaxWingsOpenBlendValue + 1.0f,
                                      signalCaller->audioLinkers[0]);
}

// The animator parameter itself holds the smoothed state between frames. At 0.02 s per frame and a
// lerp speed of 5, a tenth of the gap closes: from 1 towards 3 gives 1.2. The clamp stops a long
// frame, say 0.3 s with factor 1.5, from overshooting the value.
void VeskMeter::LerpOpenWingsValue(float value) {
    const float current = _animator ? _animator->GetFloat(_ANIM_WINGS_OPEN_BLEND_PARAM) : 0.0f;
    SetOpenWingsValue(Mathf::Lerp(current, value, Mathf::Clamp01(Time::deltaTime * wingsLerpSpeed)));
}

void VeskMeter::PlayVeskMeterBeepSFX() {
    if (lcdDisplayMonsterBall && lcdDisplayMonsterBall->IsActiveSelf() && beepCaller) beepCaller->Play(0);
}

void VeskMeter::ProbeFrame() {
    // Cleared first, so a miss or an absent main camera cannot leave the previous frame's card on
    // record.
    _currentAimedCard = nullptr;
    if (const engine::Camera* camera = engine::Camera::Main()) {
        _sphereCastRay = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.0f));
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(_sphereCastRay, _sphereCastRadius, hit, _sphereCastDistance,
                                        monsterCardLayer) &&
            hit.collider)
            _currentAimedCard = hit.collider->GetGameObject().GetComponent<ZenerCard>();
        // Another kind of card stays recorded as the aimed card, but takes the closing path below,
        // just as a miss does.
        if (_currentAimedCard && _currentAimedCard->IsMonster()) {
            // The beep belongs to the change from hidden to shown, so it sounds once when the card
            // is found and not on every frame it stays in aim.
            if (lcdDisplayMonsterBall && !lcdDisplayMonsterBall->IsActiveSelf()) {
                lcdDisplayMonsterBall->SetActive(true);
                if (beepCaller) beepCaller->Play(0);
            }
            _distanceToMonsterCard = hit.distance;
            // A probe that starts inside the card reports distance 0: the wings open fully.
            _openWingsTargetValue =
                hit.distance > 0.0f ? minDistanceToMonsterCard / hit.distance : kMaxWingsOpenBlendValue;
            // With the default 0.5, a card at 2 m gives a target of 0.25 and one at 0.1 m gives 5.
            // From 0 the blend value climbs towards 0.25 and stops once it reaches about 0.15,
            // inside the 0.1 dead band, which keeps small distance changes from moving the wings.
            const float step = Time::deltaTime * openWingsSpeed;
            if (_openWingsTargetValue > _wingsOpenBlendValue + openWingsThreshold)
                _wingsOpenBlendValue += step;
            else if (_openWingsTargetValue < _wingsOpenBlendValue - openWingsThreshold)
                _wingsOpenBlendValue -= step;
            // Needed because a card nearer than 0.1 m asks for more than 5: at 0.05 m the target
            // is 10.
            _wingsOpenBlendValue = Mathf::Clamp(_wingsOpenBlendValue, 0.0f, kMaxWingsOpenBlendValue);
            LerpOpenWingsValue(_wingsOpenBlendValue);
            return;
        }
    }
    // Switching the ball off also arms the beep for the next time the card is found.
    if (lcdDisplayMonsterBall) lcdDisplayMonsterBall->SetActive(false);
    _distanceToMonsterCard = -1.0f;
    if (_wingsOpenBlendValue >= 0.0f) _wingsOpenBlendValue -= Time::deltaTime * openWingsSpeed;
    _wingsOpenBlendValue = Mathf::Clamp(_wingsOpenBlendValue, 0.0f, kMaxWingsOpenBlendValue);
    // Still called once the blend value is 0, because the animator parameter lags behind and has
    // to finish easing shut.
    LerpOpenWingsValue(_wingsOpenBlendValue);
}

Routine VeskMeter::AimRoutine() {
    co_await NextFrame();
    if (signalCaller) signalCaller->Play(0);
    // The loop has no exit of its own; StopAllRoutines in OnDisable ends it.
    while (true) {
        ProbeFrame();
        co_await NextFrame();
    }
}
