/*
 * Leads the card puzzle from its opening animation to its exit. The end of the opening state shows
 * the meter and starts PuzzleFlow, either directly or once the intro subepisode has ended.
 * PuzzleFlow then hides, swaps and exchanges cards over two phases, waits for the player's picks
 * in each, and ends with the prize panel and the exit animation. The current phase, the card list
 * and the order of wanted cards are shared between the flow and the event handlers, and are saved
 * at the start of each phase so that the flow can be entered again there.
 */
#include "game/puzzles/cards/ZenerCardsPuzzle.h"

#include <algorithm>
#include <string>

#include "game/effects/BlurActivator.h"
#include "game/effects/GlitchCameraEffect.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/framework/MessageSystem.h"
#include "game/player/Player.h"
#include "game/player/VeskMeter.h"
#include "game/player/WeaponSelector.h"
#include "game/player/utilities/SmoothFollow.h"
#include "game/player/utilities/TransformScripts.h"

namespace {
// Negative positions count from the end of the list and are resolved by CardAt, so the swap tables
// below don't depend on the number of cards.
constexpr int kLast = -1;
constexpr int kSecondToLast = -2;
} // namespace

void ZenerCardsPuzzle::Describe(engine::TypeBuilder<ZenerCardsPuzzle>& t) {
    t.Field("puzzleVariation", &ZenerCardsPuzzle::puzzleVariation)
        .Field("blurDistanceValueWhileOnPuzzle", &ZenerCardsPuzzle::blurDistanceValueWhileOnPuzzle)
        .Field("subepisodeIntro", &ZenerCardsPuzzle::subepisodeIntro)
        .Field("subepisodeIntroDelay", &ZenerCardsPuzzle::subepisodeIntroDelay)
        .Field("subepisodePrizePanel", &ZenerCardsPuzzle::subepisodePrizePanel)
        .Field("zenerCardsList", &ZenerCardsPuzzle::zenerCardsList)
        .Field("monsterCardsList", &ZenerCardsPuzzle::monsterCardsList)
        .Field("swapCardsTime", &ZenerCardsPuzzle::swapCardsTime)
        .Field("orderOfCardsToChoose", &ZenerCardsPuzzle::orderOfCardsToChoose)
        .Field("boxPrizeInsideObj", &ZenerCardsPuzzle::boxPrizeInsideObj)
        .Field("teslaCoilShocks", &ZenerCardsPuzzle::teslaCoilShocks)
        .Field("cardsContainer", &ZenerCardsPuzzle::cardsContainer)
        .Field("screenDamageFX", &ZenerCardsPuzzle::screenDamageFX)
        .Field("groundInitialAnimObject", &ZenerCardsPuzzle::groundInitialAnimObject)
        .Field("_cardSwapCurve", &ZenerCardsPuzzle::_cardSwapCurve)
        .Field("skipIntro", &ZenerCardsPuzzle::skipIntro)
        .Field("audioSource", &ZenerCardsPuzzle::audioSource)
        .Field("shuffleClip", &ZenerCardsPuzzle::shuffleClip)
        .Field("electricAttackClip", &ZenerCardsPuzzle::electricAttackClip)
        .Field("onPlayerChoseMonsterCard", &ZenerCardsPuzzle::onPlayerChoseMonsterCard)
        .Field("onTeslaCoilsShockAnimationStarted", &ZenerCardsPuzzle::onTeslaCoilsShockAnimationStarted)
        .Field("onTeslaCoilsShockAnimationEnded", &ZenerCardsPuzzle::onTeslaCoilsShockAnimationEnded);
    // OpeningAnimationFinished is started through Invoke by its string, so the name here and the
    // one in HandleAnimationEventOnStateExit must stay the same.
    t.Method("OpeningAnimationFinished", &ZenerCardsPuzzle::OpeningAnimationFinished)
        .Method("StartPuzzleLogicRoutine", &ZenerCardsPuzzle::StartPuzzleLogicRoutine)
        .Method("PlaySound", &ZenerCardsPuzzle::PlaySound)
        .Method("EnableZenerCardsWithSkippedIntroAnim", &ZenerCardsPuzzle::EnableZenerCardsWithSkippedIntroAnim);
}

// Gives the fixed script of a variation: the list indexes that monsters take over at the intro,
// the number of cards left that ends phase 1, and the swaps of each phase. The first variation
// replaces index 2 and ends phase 1 at 3 cards; the second replaces 3 and 4 and ends it at 2. The
// objects are static, so routines can hold references to them across their waits. PuzzleFlow
// remembers at most two replaced cards, so a longer index list needs more room there.
const ZenerCardsPuzzle::Variation& ZenerCardsPuzzle::VariationOf(E_PUZZLE_VARIATION variation) {
    static const Variation first{{2},
                                 3,
                                 {{0, kLast}, {1, kSecondToLast}, {2, kLast}, {0, 1}},
                                 {{0, kLast}, {1, kSecondToLast}, {2, kLast}, {0, 1}}};
    static const Variation second{{3, 4},
                                  2,
                                  {{2, kLast}, {0, kLast}, {0, 1}, {1, kSecondToLast}},
                                  {{2, kLast}, {1, kSecondToLast}, {0, 1}, {0, kLast}}};
    return variation == E_PUZZLE_VARIATION::VARIATION_2 ? second : first;
}

// ---- lifecycle ----

void ZenerCardsPuzzle::Awake() {
    Puzzle::Awake();
    _animator = GetComponent<engine::Animator>();
    _glitchEffect = engine::FindObjectOfType<GlitchCameraEffect>();
    _blurActivator = engine::FindObjectOfType<BlurActivator>();
    // These copies have to be taken before the first ResetPuzzle, which overwrites both working
    // lists with them.
    _initZenerCardsList = zenerCardsList;
    _initMonsterCardsList = monsterCardsList;
    // The coils are aimed while still active and then switched off until a shock needs them.
    // Without a player the aim ends keep the target they have.
    for (const Ref<TeslaCoilShock>& coil : teslaCoilShocks)
        if (coil && _player) coil->SetupAimEndFollowTarget(&_player->GetTransform());
    SetTeslaCoilsEnabled(false);
}

void ZenerCardsPuzzle::OnEnable() {
    Puzzle::OnEnable();
    _cardSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, this,
                  &ZenerCardsPuzzle::HandleAnimationEventOnStateExit);
    _cardSubs.Add(Puzzle::EventPuzzleOpened, this, &ZenerCardsPuzzle::HandleEventPuzzleOpened);
    if (_blurActivator) _blurActivator->SetDistanceValues(blurDistanceValueWhileOnPuzzle);
    // Enabling always starts from the initial lists with the cards switched off, whatever an
    // earlier run left behind.
    ResetPuzzle();
    MessageSystem::SetScreenBottomMessage(_STEP_BACK_MESSAGE);
}

void ZenerCardsPuzzle::OnDisable() {
    Puzzle::OnDisable();
    _cardSubs.Clear();
    if (_blurActivator) _blurActivator->ResetToInitialValues();
    // The routines stop before the reset; a flow that was still running could otherwise change the
    // lists or show cards again after they were put back.
    StopAllRoutines();
    ResetPuzzle();
    _subEpisodeSubs.Clear();
    // The selection event is static and its listener holds this object, so it must not stay
    // registered once the puzzle is off.
    UnsubscribeSelection();
}

void ZenerCardsPuzzle::Start() {
    // The cards face the player, and the damage effect stays before the camera.
    Transform* player = _player ? &_player->GetTransform() : nullptr;
    if (GameObject* container = cardsContainer.Get())
        for (SmoothLookAt* look : container->GetComponentsInChildren<SmoothLookAt>(true))
            look->target = player;
    if (GameObject* fx = screenDamageFX.Get())
        if (auto* follow = fx->GetComponentInChildren<NauroAR::Utilities::ARSmoothFollow>(true))
            follow->target = _player ? _player->screenShockParticlesRef.Get() : nullptr;
}

void ZenerCardsPuzzle::PuzzleSolved() {
    if (EventPuzzleSolved.HasListeners()) EventPuzzleSolved.Raise();
}

// Restores the lists first and switches the cards off second. That way the loop also reaches cards
// that had left the working list, such as the ones replaced at the intro or found in phase 1. The
// order of wanted cards is refilled from the content.
void ZenerCardsPuzzle::ResetPuzzle() {
    zenerCardsList = _initZenerCardsList;
    monsterCardsList = _initMonsterCardsList;
    for (const auto* list : {&zenerCardsList, &monsterCardsList})
        for (const Ref<ZenerCard>& card : *list)
            if (card) card->GetGameObject().SetActive(false);
    _orderOfCardsList = orderOfCardsToChoose;
}

void ZenerCardsPuzzle::HandleEventPuzzleOpened() {
    if (GameObject* ground = groundInitialAnimObject.Get()) ground->SetActive(true);
}

void ZenerCardsPuzzle::HandleAnimationEventOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info,
                                                       int) {
    // The event comes from all animators, the cards' own included, so anything but the puzzle's
    // animator is ignored.
    if (!animator || animator != _animator.Get()) return;
    if (info.IsName("CardsPuzzle_Opening")) {
        Invoke("OpeningAnimationFinished", 1.0f);
    } else if (info.IsName("Exit")) {
        // The solved event goes out before Disable, because switching the object off runs
        // OnDisable, which clears the subscriptions and resets the cards.
        PuzzleSolved();
        Disable();
    }
}

void ZenerCardsPuzzle::OpeningAnimationFinished() {
    Debug::Log("OpeningAnimationFinished! Showing SubEpisode now!");
    ShowVeskMeter();
    // Without an intro, or when it is skipped, the flow starts here. Otherwise
    // HandleOwnSubEpisodeEnded starts it when the intro closes.
    if (skipIntro || !subepisodeIntro)
        StartPuzzleLogicRoutine();
    else
        StartRoutine(StartSubEpisodeIntroDelayed());
    _subEpisodeSubs.Clear();
    _subEpisodeSubs.Add(EpisodeManager::EventSubEpisodeEnded, this, &ZenerCardsPuzzle::HandleOwnSubEpisodeEnded);
    // Setting the phase after the flow was started is early enough, since PuzzleFlow waits a
    // second before it reads the phase. A flow that starts in INTRO plays all its steps.
    _currentPuzzlePhase = E_PUZZLE_PHASE::INTRO;
}

void ZenerCardsPuzzle::ShowVeskMeter() {
    if (WeaponSelector* selector = WeaponSelector::Instance.Get())
        selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::VESK_METER);
}

Routine ZenerCardsPuzzle::StartSubEpisodeIntroDelayed() {
    co_await Seconds(subepisodeIntroDelay);
    StartSubEpisode(subepisodeIntro);
}

// Tells the two subepisodes apart by name, not by pointer, so another object with the same name
// counts as well; the pointer comparison is only logged. The intro's end starts the flow, the
// prize panel's end sets the flag that the last part of the flow waits for, and other subepisodes
// are ignored.
void ZenerCardsPuzzle::HandleOwnSubEpisodeEnded(EpisodeStructure* ended) {
    const std::string endedName = ended ? ended->name : std::string();
    const std::string introName = subepisodeIntro ? subepisodeIntro->name : std::string();
    Debug::Log("HandleEventSubEpisodeEnded() subEpisodeEnded:" + endedName + " subepisode: " + introName +
               " same?: " + (ended && ended == subepisodeIntro ? "True" : "False"));
    if (subepisodeIntro && ended && endedName == introName) {
        Debug::Log("ZenerCards Puzzle Subepisode Ended (Tutorial Panel Closed)! Continuing Puzzle Flow ...");
        StartPuzzleLogicRoutine();
    } else if (subepisodePrizePanel && ended && endedName == subepisodePrizePanel->name) {
        Debug::Log("ZenerCards Puzzle Subepisode Ended: 'Prize Panel'! Continuing Puzzle Flow ...");
        _prizePanelClosed = true;
    }
}

void ZenerCardsPuzzle::StartPuzzleLogicRoutine() {
    switch (puzzleVariation) {
        case E_PUZZLE_VARIATION::VARIATION_1:
            _puzzleLogicRoutine = StartRoutine(PuzzleLogicRoutine());
            return;
        case E_PUZZLE_VARIATION::VARIATION_2:
            _puzzleLogicRoutine = StartRoutine(PuzzleLogicVariation2Routine());
            return;
    }
    // Both known variations return above, so only an undefined value gets here, and no routine is
    // started for it.
    Debug::LogError("Puzzle Variation '" + std::to_string(static_cast<int>(puzzleVariation)) + "' not defined!");
}

// Keeps the list and the wanted order in the puzzle, and the pose in each card. Call it when the
// cards stand still, as the poses are taken as they are at that moment.
void ZenerCardsPuzzle::SaveCurrentPhaseCardsState() {
    _currentPhaseZenerCardsList = zenerCardsList;
    _currentPhaseOrderOfCardsList = _orderOfCardsList;
    for (const Ref<ZenerCard>& card : zenerCardsList)
        if (card) card->SaveCurrentCardTransformValues();
}

// Brings back the list and the order only. The poses return through each card's
// ResetCardTransform, and _currentPuzzlePhase decides where a new PuzzleFlow picks up.
void ZenerCardsPuzzle::ResetPuzzleToLastPhase() {
    zenerCardsList = _currentPhaseZenerCardsList;
    _orderOfCardsList = _currentPhaseOrderOfCardsList;
}

// Only the front of the order counts, so a card wanted later is still wrong now. With an empty
// order no card is correct.
bool ZenerCardsPuzzle::IsTheCorrectCard(ZenerCard::E_CARD_TYPE type) const {
    return !_orderOfCardsList.empty() && _orderOfCardsList.front() == type;
}

void ZenerCardsPuzzle::HandleEventZenerCardSelected(ZenerCard* card) {
    // Only remembers the pick, without judging it. A second tap before the first is used replaces
    // it.
    _playerSelectedCard = card;
    if (card) card->PlayClickedParticles();
}

void ZenerCardsPuzzle::SubscribeSelection() {
    // Dropping an earlier listener first means that repeated calls leave one registered, and one
    // tap is not handled twice.
    UnsubscribeSelection();
    _selectionToken = ZenerCard::EventCardSelected.Add([this](ZenerCard* card) { HandleEventZenerCardSelected(card); });
    _selectionSubscribed = true;
}

void ZenerCardsPuzzle::UnsubscribeSelection() {
    if (!_selectionSubscribed) return;
    ZenerCard::EventCardSelected.Remove(_selectionToken);
    _selectionSubscribed = false;
}

void ZenerCardsPuzzle::ClosePuzzle() {
    Debug::Log("ZenerCardsPuzzle.ClosePuzzle()");
    if (_animator) _animator->SetBool(_ANIM_EXIT_PARAM, true);
}

void ZenerCardsPuzzle::Disable() { GetGameObject().SetActive(false); }

void ZenerCardsPuzzle::SetTeslaCoilsEnabled(bool value) {
    for (const Ref<TeslaCoilShock>& coil : teslaCoilShocks)
        if (coil) coil->GetGameObject().SetActive(value);
}

void ZenerCardsPuzzle::PlaySound(engine::AudioClip* clip) {
    Debug::Log("ZenerCardPuzzle:" + GetGameObject().name + " PlaySound: " + (clip ? clip->name : std::string()));
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetClip(clip);
        source->Play();
    }
}

void ZenerCardsPuzzle::EnableZenerCardsWithSkippedIntroAnim() {
    Debug::Log("EnableZenerCards()");
    for (const Ref<ZenerCard>& card : zenerCardsList)
        if (card) card->EnableWithSkippedIntroAnim();
}

void ZenerCardsPuzzle::SetAnimatorEnabled(bool enabled) {
    if (_animator) _animator->SetEnabled(enabled);
}

// Turns a position into a card: with five cards, -1 becomes 5 - 1 = 4 and -2 becomes 3. A position
// still outside the list gives null, so callers have to expect that.
ZenerCard* ZenerCardsPuzzle::CardAt(int position) const {
    const int n = static_cast<int>(zenerCardsList.size());
    const int index = position < 0 ? n + position : position;
    return index >= 0 && index < n ? zenerCardsList[static_cast<size_t>(index)].Get() : nullptr;
}

// ---- the flows ----

Routine ZenerCardsPuzzle::PuzzleLogicRoutine() { co_await PuzzleFlow(E_PUZZLE_VARIATION::VARIATION_1); }

Routine ZenerCardsPuzzle::PuzzleLogicVariation2Routine() { co_await PuzzleFlow(E_PUZZLE_VARIATION::VARIATION_2); }

// The swaps run one after another, and each pair is looked up only when its turn comes. The list
// is held by reference across the waits, so it must outlive the routine, as the static variation
// lists do.
Routine ZenerCardsPuzzle::SwapAll(const std::vector<std::pair<int, int>>& swaps, float timeForSwapping) {
    for (const auto& [a, b] : swaps)
        co_await Swap2Cards(CardAt(a), CardAt(b), timeForSwapping);
}

// The pick loop runs as a routine of its own with its handle kept in a member, and this one waits
// until the handle no longer reports it as running.
Routine ZenerCardsPuzzle::WaitForPickLoop(int cardsLeftToEndRoutine) {
    _playerInteractingWithCardsLogicRoutine = StartRoutine(PlayerInteractingWithCardsLogic(cardsLeftToEndRoutine));
    co_await Until([this] { return !_playerInteractingWithCardsLogicRoutine.IsRunning(); });
}

Routine ZenerCardsPuzzle::PuzzleFlow(E_PUZZLE_VARIATION variation) {
    const Variation& v = VariationOf(variation);
    const float flip = ZenerCard::CardRotationTime;
    Debug::Log("ZenerCardsPuzzle.PuzzleLogicRoutine Started!");
    for (const Ref<ZenerCard>& card : zenerCardsList)
        if (card) card->Wobble();
    co_await Seconds(1.0f);

    // Remembers the cards the monsters take over, so that they can return after phase 1. Only
    // empty slots are filled: when the flow is entered again after the intro, these indexes may
    // already hold monsters.
    Ref<ZenerCard>* remembered[] = {&_toReplaceZenerCard, &_toReplaceZenerCard2};
    for (size_t i = 0; i < v.replacedIndexes.size(); ++i)
        if (!*remembered[i]) *remembered[i] = CardAt(v.replacedIndexes[i]);

    bool phase2 = _currentPuzzlePhase == E_PUZZLE_PHASE::PHASE_2;
    if (_currentPuzzlePhase == E_PUZZLE_PHASE::INTRO) {
        // The puzzle's animator stays off from here until the cards are gone and the unlocked
        // animation is due.
        SetAnimatorEnabled(false);
        for (int index : v.replacedIndexes)
            if (ZenerCard* card = CardAt(index)) card->Vanish(false);
        co_await Seconds(flip);
        for (size_t i = 0; i < v.replacedIndexes.size(); ++i) {
            const size_t index = static_cast<size_t>(v.replacedIndexes[i]);
            // Both lists are checked before the slot is written. On a shortage the remaining
            // replacements are dropped and the puzzle goes on with the cards it has.
            if (index >= zenerCardsList.size() || i >= monsterCardsList.size()) {
                Debug::LogError(
                    "*ZenerCardsPuzzle* The content has too few cards or monster cards for this variation.");
                break;
            }
            // The monster takes over the list slot and the world position of the card it replaces,
            // and is moved before it appears. In the first variation monster 0 goes to index 2; in
            // the second, monsters 0 and 1 go to 3 and 4.
            zenerCardsList[index] = monsterCardsList[i];
            if (ZenerCard* monster = monsterCardsList[i].Get()) {
                if (const ZenerCard* replaced = remembered[i]->Get())
                    monster->GetTransform().SetPosition(replaced->GetTransform().GetPosition());
                monster->Appear();
            }
        }
        co_await Seconds(4.0f);
        // Saved once the monsters are in the list, and before any flip or swap, so phase 1 can
        // start again from this layout without the intro.
        SaveCurrentPhaseCardsState();
        _currentPuzzlePhase = E_PUZZLE_PHASE::PHASE_1;
    } else if (phase2) {
        co_await Seconds(1.0f);
    }

    if (!phase2) {
        Debug::Log("PuzzleLogicRoutine - Rotating Cards 180\xEF\xBF\xBD ...");
        // The loop waits between cards, so it goes over a copy that stays valid if zenerCardsList
        // changes meanwhile. With five cards the turning starts are spread over a second before
        // the wait for the last flip.
        for (const Ref<ZenerCard>& card : std::vector<Ref<ZenerCard>>(zenerCardsList)) {
            if (card) card->RotateToBackFace();
            co_await Seconds(0.2f);
        }
        co_await Seconds(flip);
        co_await SwapAll(v.swapsPhase1, swapCardsTime);
        Debug::Log("Swap Cards Finished!");
        // The equipped slot may hold another class, in which case the cast gives null. The flow
        // then logs an error and carries on without showing the wanted card.
        _veskMeter = WeaponSelector::Instance && WeaponSelector::Instance->veskMeter
                         ? dynamic_cast<VeskMeter*>(WeaponSelector::Instance->veskMeter.Get())
                         : nullptr;
        if (!_veskMeter) Debug::LogError("*ZenerCardsPuzzle* Couldn't find Vesk Meter! Puzzle won't work properly!");
        if (_veskMeter && !_orderOfCardsList.empty()) _veskMeter->SetLCDDisplayCard(_orderOfCardsList.front());
        if (EventPuzzleShowInfoButton.HasListeners()) EventPuzzleShowInfoButton.Raise();
        co_await WaitForPickLoop(v.cardsLeftToEndPhase1);

        Debug::Log("Only " + std::to_string(v.cardsLeftToEndPhase1) + " Cards Left! Adding Monster Cards ...");
        for (const Ref<ZenerCard>& card : zenerCardsList)
            if (card && card->IsFacingBack()) card->RotateToFrontFace();
        co_await Seconds(flip + 1.0f);

        // The cards found so far make room for the next monster and the cards taken out at the intro.
        std::vector<Ref<ZenerCard>> found;
        // A found card is one that has been switched off and is not a monster. Its position in the
        // room is what the incoming cards need.
        for (const Ref<ZenerCard>& card : zenerCardsList)
            if (card && !card->GetGameObject().IsActiveSelf() && !card->IsMonster()) found.push_back(card);
        std::vector<Ref<ZenerCard>> incoming;
        const size_t nextMonster = v.replacedIndexes.size();
        // Monsters 0 up to the number of replaced cards are already in play, so the next index is
        // that number. The first variation brings in monster 1 and one returning card, two in all;
        // the second brings in monster 2 and two returning cards, three in all.
        if (nextMonster < monsterCardsList.size()) incoming.push_back(monsterCardsList[nextMonster]);
        for (size_t i = 0; i < v.replacedIndexes.size(); ++i) {
            const ZenerCard* replaced = remembered[i]->Get();
            // The returning card is matched by its type in the initial list, and the first match
            // wins. If nothing was remembered, no card comes in for that slot.
            const auto restored = std::find_if(
                _initZenerCardsList.begin(), _initZenerCardsList.end(),
                [replaced](const Ref<ZenerCard>& c) { return c && replaced && c->cardType == replaced->cardType; });
            if (restored != _initZenerCardsList.end()) incoming.push_back(*restored);
        }
        if (found.size() < incoming.size())
            Debug::LogError("*ZenerCardsPuzzle* Too few cards were found in phase 1 to make room for " +
                            std::to_string(incoming.size()) + " cards; only " + std::to_string(found.size()) +
                            " come in.");
        // The smaller count limits the exchange. The monster is first in the incoming list, so it
        // gets a place before the returning cards do.
        const size_t placed = std::min(found.size(), incoming.size());
        for (size_t i = 0; i < placed; ++i) {
            if (ZenerCard* card = incoming[i].Get()) {
                card->GetTransform().SetPosition(found[i]->GetTransform().GetPosition());
                card->Appear();
            }
        }
        // All found cards are erased before the new ones are appended, so an incoming card that is
        // also among the found ones isn't lost. A list A B M D E with A and D found, and N and C
        // coming in, becomes B M E N C. The positions in swapsPhase2 refer to this new order, in
        // which kLast is the last card that came in.
        for (size_t i = 0; i < placed; ++i)
            std::erase(zenerCardsList, found[i]);
        for (size_t i = 0; i < placed; ++i)
            zenerCardsList.push_back(incoming[i]);
        co_await Seconds(1.0f);

        Debug::Log("Monster Cards Added! Rotating and Mixing up Cards ...");
        SaveCurrentPhaseCardsState();
        // From here on, a new start of the flow skips the intro and phase 1 and goes straight to
        // turning the cards over.
        _currentPuzzlePhase = E_PUZZLE_PHASE::PHASE_2;
        co_await Seconds(1.0f);
    }

    // In phase 2 the cards turn all at once, and the swaps below take half the time of phase 1.
    for (const Ref<ZenerCard>& card : zenerCardsList)
        if (card) card->RotateToBackFace();
    co_await Seconds(flip);
    co_await SwapAll(v.swapsPhase2, swapCardsTime * 0.5f);
    Debug::Log("Swap Cards 'Phase 2' Finished!");
    if (_veskMeter && !_orderOfCardsList.empty()) _veskMeter->SetLCDDisplayCard(_orderOfCardsList.front());
    co_await WaitForPickLoop(0);

    Debug::Log("Player Found All the Cards! Puzzle is Finished!");
    Debug::Log("Fading all cards ...");
    // Cards still standing leave without the found effects; the ones already found are inactive
    // and are skipped.
    for (const Ref<ZenerCard>& card : zenerCardsList)
        if (card && card->GetGameObject().IsActiveSelf()) card->Vanish(false);
    co_await Seconds(flip);
    Debug::Log("Hiding Vesk Meter ...");
    if (_veskMeter) _veskMeter->Hide();
    co_await Seconds(1.5f);
    // A vanished card goes inactive only when its animator leaves CardFound, so this switches off
    // any that haven't got there yet.
    for (const Ref<ZenerCard>& card : zenerCardsList)
        if (card) card->GetGameObject().SetActive(false);
    Debug::Log("Playing Unlocked Animation ...");
    // The animator was switched off at the intro, so it is enabled again before its parameter is
    // set.
    SetAnimatorEnabled(true);
    if (_animator) _animator->SetBool(_ANIM_IS_UNLOCKED_PARAM, true);
    co_await Seconds(1.0f);
    if (GameObject* prize = boxPrizeInsideObj.Get()) prize->SetActive(false);
    StartSubEpisode(subepisodePrizePanel);
    Debug::Log("Showing Prize Panel! Waiting for player to close Prize Panel ...");
    // The flag is set by HandleOwnSubEpisodeEnded when a subepisode with the prize panel's name
    // ends.
    while (!_prizePanelClosed)
        co_await NextFrame();
    Debug::Log("Prize Panel Closed! Starting Exit Anim ...");
    // This only sets the exit parameter. Reporting the puzzle as solved and switching it off
    // follow when the animator leaves its Exit state.
    ClosePuzzle();
}
