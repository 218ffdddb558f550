// The card puzzle's pick loop, pair swap, coil shock and reset to the phase snapshot.
#include <limits>
#include <string>

#include "device/android/Android.h"
#include "engine/math/Rotation.h"
#include "game/effects/GlitchCameraEffect.h"
#include "game/player/VeskMeter.h"
#include "game/player/utilities/TransformScripts.h"
#include "game/puzzles/cards/ZenerCardsPuzzle.h"

namespace {

// For the log lines only. The type's number is the index into the names, so their order has to
// follow the enum's values; a number outside 0 to 5 gives "UNKNOWN" and does not read past the
// array.
const char* SymbolName(ZenerCard::E_CARD_TYPE type) {
    static const char* const names[] = {"SQUARE", "STAR", "PLUS", "CIRCLE", "WAVE", "MONSTER"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? names[i] : "UNKNOWN";
}

// The card's own component wins over one on its children. The result can be null, so Swap2Cards
// tests it before each use.
SmoothLookAt* LookAtOf(ZenerCard& card) {
    if (auto* look = card.GetComponent<SmoothLookAt>()) return look;
    return card.GetGameObject().GetComponentInChildren<SmoothLookAt>(true);
}

} // namespace

// Polls _playerSelectedCard once a frame and judges one pick at a time until few enough symbols
// are left. With five symbols and cardsLeftToEndRoutine at 2, it ends after three right picks. A
// monster never leads back to the loop's top: that branch hands over to the reset.
Routine ZenerCardsPuzzle::PlayerInteractingWithCardsLogic(int cardsLeftToEndRoutine) {
    const float flip = ZenerCard::CardRotationTime;
    SubscribeSelection();
    Debug::Log(std::string("<color=yellow>Vesk Meter showing: ") +
               (_orderOfCardsList.empty() ? "" : SymbolName(_orderOfCardsList.front())) +
               " - Waiting for Player to choose a Card ...</color>");
    while (true) {
        const int left = static_cast<int>(_orderOfCardsList.size());
        // Tested before a pick is looked at, so an empty order ends the loop at once. Leaving also
        // drops the subscription that the tail of the last pick took again.
        if (left <= 0 || left <= cardsLeftToEndRoutine) {
            UnsubscribeSelection();
            co_return;
        }
        ZenerCard* card = _playerSelectedCard.Get();
        if (!card) {
            co_await NextFrame();
            continue;
        }
        Debug::Log(std::string("Player has chosen a card!: ") + SymbolName(card->cardType));
        // Taps count for nothing while the pick is turned and judged.
        UnsubscribeSelection();
        // The waits below span many frames in which the card may be destroyed. The Ref can be
        // tested afterwards; the plain pointer cannot.
        Ref<ZenerCard> picked = card;
        card->RotateToFrontFace();
        co_await Seconds(flip);
        if (!picked) {
            _playerSelectedCard.Reset();
            SubscribeSelection();
            continue;
        }
        if (IsTheCorrectCard(picked->cardType)) {
            Debug::Log("<color=green>Player chose the CORRECT one!</color>");
            picked->Vanish(true);
            if (_veskMeter) _veskMeter->HideAllLcdDisplayCards();
            co_await Seconds(flip);
            // The symbol leaves the list only after the vanish has had its time, so the new front
            // is the next one to find. The meter then shows that one, or stays blank after the
            // last.
            if (!_orderOfCardsList.empty()) _orderOfCardsList.erase(_orderOfCardsList.begin());
            if (_veskMeter) {
                if (_orderOfCardsList.empty())
                    _veskMeter->HideAllLcdDisplayCards();
                else
                    _veskMeter->SetLCDDisplayCard(_orderOfCardsList.front());
            }
        } else if (picked->IsMonster()) {
            Debug::Log("<color=red>Player chose the WRONG one!</color>");
            Debug::Log("Player chose a MONSTER Card!");
            if (EventPlayerChoseMonsterCard.HasListeners()) EventPlayerChoseMonsterCard.Raise();
            onPlayerChoseMonsterCard.Invoke();
            co_await Seconds(0.3f);
            // Walks a copy, so a change to zenerCardsList during Vanish cannot break the loop. The
            // picked monster stays in view through the shock; the reset takes it away later.
            for (const Ref<ZenerCard>& other : std::vector<Ref<ZenerCard>>(zenerCardsList))
                if (other && other != picked && other->GetGameObject().IsActiveSelf()) other->Vanish(false);
            device::Android::Vibrate();
            co_await PlayTeslaCoilsShockAnimation();
            co_await Seconds(0.5f);
            // The reset stops this loop and the flow; it must not run inside them.
            StartRoutine(ResetCardsToLastPhaseRoutine());
            // Waits here to be stopped. Falling through would clear the pick and listen for taps
            // again while the cards are being taken away.
            while (true)
                co_await NextFrame();
        } else {
            Debug::Log("<color=red>Player chose the WRONG one!</color>");
            Debug::Log("Rotating Cards to Back again ... ");
            picked->RotateToBackFace();
            co_await Seconds(flip);
        }
        // Cleared before listening again; otherwise the next pass would judge the same card a
        // second time.
        _playerSelectedCard.Reset();
        SubscribeSelection();
        co_await NextFrame();
    }
}

// Both cards hang from a pivot halfway between them, and half a turn of it about its z axis
// carries each to the other's place. Cards at x 0 and x 2 turn about x 1. Both must share one
// parent, because their local positions are averaged and exchanged in that parent's space.
Routine ZenerCardsPuzzle::Swap2Cards(Ref<ZenerCard> card1, Ref<ZenerCard> card2, float timeForSwapping) {
    if (!card1 || !card2 || card1 == card2) {
        Debug::LogError("Trying to swap to the same card!");
        co_return;
    }
    SetAnimatorEnabled(false);
    co_await NextFrame();
    // Either card may have gone during the frame just waited.
    if (!card1 || !card2) co_return;
    // Held across the swap's frames, so checked for life when the cards go back under it.
    const Ref<Transform> parent = card1->GetTransform().GetParent();
    const Vector3 p1 = card1->GetTransform().GetLocalPosition();
    const Vector3 p2 = card2->GetTransform().GetLocalPosition();
    PlayShuffleSound();
    GameObject* pivot = GameObject::Create("Pivot", parent.Get());
    Ref<GameObject> pivotRef = pivot;
    pivot->GetTransform().SetLocalPosition((p1 + p2) * 0.5f);
    pivot->GetTransform().SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    card1->GetTransform().SetParent(&pivot->GetTransform(), true);
    card2->GetTransform().SetParent(&pivot->GetTransform(), true);
    Ref<SmoothLookAt> look1 = LookAtOf(*card1), look2 = LookAtOf(*card2);
    const float rememberedSpeed = look1 ? look1->speed : 0.0f;
    for (SmoothLookAt* look : {look1.Get(), look2.Get()}) {
        if (!look) continue;
        // Each card turns fully to the player every frame while it travels.
        look->speed = std::numeric_limits<float>::max();
        look->useLateUpdate = true;
    }
    // The direction is drawn at random and changes only the path: half a turn either way ends in
    // the same exchange.
    const float dir = Random::value() > 0.5f ? 1.0f : -1.0f;
    const Quaternion turn = engine::AngleAxis(dir * 180.0f, Vector3(0.0f, 0.0f, 1.0f));
    const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
    float elapsed = 0.0f;
    // A time of zero or less skips the loop, and with it the division, so the cards are simply
    // exchanged below.
    while (elapsed < timeForSwapping && pivotRef) {
        const float t = Mathf::Clamp01(_cardSwapCurve.Evaluate(Mathf::Clamp01(elapsed / timeForSwapping)));
        // A normalized blend, not an even turn: t of 0.5 gives 90 degrees, but 0.25 gives about
        // 37. Without normalizing, the blend would not be a unit rotation.
        pivotRef->GetTransform().SetLocalRotation(glm::normalize(identity * (1.0f - t) + turn * t));
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    // Exactly exchanged, whatever the curve's last value.
    for (const Ref<ZenerCard>& card : {card1, card2})
        if (card) card->GetTransform().SetParent(parent.Get(), true);
    if (card1) card1->GetTransform().SetLocalPosition(p2);
    if (card2) card2->GetTransform().SetLocalPosition(p1);
    for (SmoothLookAt* look : {look1.Get(), look2.Get()})
        if (look) look->speed = rememberedSpeed;
    if (pivotRef) engine::Destroy(pivotRef.Get());
}

// Coils and screen damage stay on for about a second, and the camera glitch starts halfway
// through. The caller waits for the end, so the reset cannot begin during the shock.
Routine ZenerCardsPuzzle::PlayTeslaCoilsShockAnimation() {
    Debug::Log("Playing Tesla Shock Animation!");
    if (EventTeslaCoilsShockAnimationStarted.HasListeners()) EventTeslaCoilsShockAnimationStarted.Raise();
    onTeslaCoilsShockAnimationStarted.Invoke();
    SetTeslaCoilsEnabled(true);
    if (GameObject* fx = screenDamageFX.Get()) fx->SetActive(true);
    PlayElectricAttackSound();
    co_await Seconds(0.5f);
    if (GlitchCameraEffect* glitch = _glitchEffect.Get()) glitch->Enable(2.0f);
    co_await Seconds(0.5f);
    SetTeslaCoilsEnabled(false);
    if (GameObject* fx = screenDamageFX.Get()) fx->SetActive(false);
    if (EventTeslaCoilsShockAnimationEnded.HasListeners()) EventTeslaCoilsShockAnimationEnded.Raise();
    onTeslaCoilsShockAnimationEnded.Invoke();
}

// Runs as a routine of its own because it stops both the flow and the pick loop, then starts the
// flow afresh from the phase snapshot.
Routine ZenerCardsPuzzle::ResetCardsToLastPhaseRoutine() {
    const float flip = ZenerCard::CardRotationTime;
    Debug::Log("ResetCardsRoutine Started!");
    // Gives the pick loop that started this routine time to reach its idle wait before it is
    // stopped.
    co_await NextFrame();
    if (_puzzleLogicRoutine.IsRunning()) StopRoutine(_puzzleLogicRoutine);
    if (_playerInteractingWithCardsLogicRoutine.IsRunning()) StopRoutine(_playerInteractingWithCardsLogicRoutine);
    UnsubscribeSelection();
    _playerSelectedCard.Reset();
    if (_veskMeter) _veskMeter->HideAllLcdDisplayCards();
    Debug::Log("Vanishing all Cards left ...");
    for (const Ref<ZenerCard>& card : zenerCardsList)
        if (card && card->GetGameObject().IsActiveSelf()) card->Vanish(false);
    // The cards get their full vanishing time before the snapshot moves them.
    co_await Seconds(flip + 3.0f);
    ResetPuzzleToLastPhase();
    Debug::Log("Cards Reset to original. Showing Cards now ...");
    for (const Ref<ZenerCard>& card : zenerCardsList) {
        if (!card) continue;
        card->ResetCardTransform();
        card->Appear();
    }
    co_await Seconds(flip + 2.0f);
    Debug::Log("ResetCardsRoutine Ended!");
    StartPuzzleLogicRoutine();
}
