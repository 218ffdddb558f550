#pragma once
// The card puzzle: a row of standing cards rises from the floor when the player steps back, the detector meter
// comes into the hand and one ordinary card (two in the second variation) is replaced by a monster card. The
// cards turn their backs and are shuffled by visible pair swaps; the player taps them in a fixed order of
// symbols. A wrong ordinary card turns back; a monster card shocks the player and puts every card back where it
// stood when the phase began. With a few symbols left, more monsters and the cards taken out come in, all is
// shuffled twice as fast, and the player finds the rest; then the box opens, the prize plays and the part ends.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"
#include "game/Prelude.h"
#include "game/puzzles/Puzzle.h"
#include "game/puzzles/cards/ZenerCard.h"

class BlurActivator;
class GlitchCameraEffect;
class VeskMeter;

class ZenerCardsPuzzle : public Puzzle {
    NAURO_TYPE(ZenerCardsPuzzle, Puzzle)
public:
    enum class E_PUZZLE_PHASE { INTRO = 0, PHASE_1 = 1, PHASE_2 = 2 };
    enum class E_PUZZLE_VARIATION { VARIATION_1 = 0, VARIATION_2 = 1 };

    static inline engine::Event<> EventPlayerChoseMonsterCard;
    static inline engine::Event<> EventTeslaCoilsShockAnimationStarted;
    static inline engine::Event<> EventTeslaCoilsShockAnimationEnded;

    static constexpr const char* _STEP_BACK_MESSAGE = "Step back to reveal the Puzzle";
    static constexpr const char* _ANIM_IS_UNLOCKED_PARAM = "IsUnlocked";
    static constexpr const char* _ANIM_EXIT_PARAM = "Exit";

    E_PUZZLE_VARIATION puzzleVariation = E_PUZZLE_VARIATION::VARIATION_1;
    float blurDistanceValueWhileOnPuzzle = 0.1f;
    EpisodeStructure* subepisodeIntro = nullptr;
    float subepisodeIntroDelay = 1.5f;
    EpisodeStructure* subepisodePrizePanel = nullptr;
    // The cards in play, in layout order; the entries change during the puzzle.
    std::vector<Ref<ZenerCard>> zenerCardsList;
    // In the order they are brought in.
    std::vector<Ref<ZenerCard>> monsterCardsList;
    float swapCardsTime = 1.0f; // seconds of one phase-1 swap; phase 2 takes half
    std::vector<ZenerCard::E_CARD_TYPE> orderOfCardsToChoose;
    Ref<GameObject> boxPrizeInsideObj;
    std::vector<Ref<TeslaCoilShock>> teslaCoilShocks;
    Ref<GameObject> cardsContainer;
    Ref<GameObject> screenDamageFX;
    Ref<GameObject> groundInitialAnimObject;
    engine::AnimationCurve _cardSwapCurve;
    bool skipIntro = false;
    Ref<engine::AudioSource> audioSource;
    engine::AudioClip* shuffleClip = nullptr;
    engine::AudioClip* electricAttackClip = nullptr;
    CallbackList onPlayerChoseMonsterCard;
    CallbackList onTeslaCoilsShockAnimationStarted;
    CallbackList onTeslaCoilsShockAnimationEnded;

    static void Describe(engine::TypeBuilder<ZenerCardsPuzzle>& t);

    ZenerCard* PlayerSelectedCard() const { return _playerSelectedCard.Get(); }
    E_PUZZLE_PHASE CurrentPuzzlePhase() const { return _currentPuzzlePhase; }
    // The symbols still to find; the first is the one to find now.
    const std::vector<ZenerCard::E_CARD_TYPE>& SymbolsLeft() const { return _orderOfCardsList; }
    bool IsTheCorrectCard(ZenerCard::E_CARD_TYPE type) const;

    void OpeningAnimationFinished();
    void StartPuzzleLogicRoutine();
    void PlaySound(engine::AudioClip* clip);
    void EnableZenerCardsWithSkippedIntroAnim();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Once, before the first active frame.
    void Start() override;
    void PuzzleSolved() override;

private:
    // What the two variations do differently.
    struct Variation {
        std::vector<int> replacedIndexes;                          // entries taken out for monsters at the intro
        int cardsLeftToEndPhase1;                                  // the pick loop's end in phase 1
        std::vector<std::pair<int, int>> swapsPhase1, swapsPhase2; // list positions; -1 the last, -2 second-to-last
    };
    static const Variation& VariationOf(E_PUZZLE_VARIATION variation);

    void ResetPuzzle();
    void HandleEventPuzzleOpened();
    void HandleAnimationEventOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int layerIndex);
    void ShowVeskMeter();
    Routine StartSubEpisodeIntroDelayed();
    void HandleOwnSubEpisodeEnded(EpisodeStructure* subEpisodeEnded);
    void SaveCurrentPhaseCardsState();
    void ResetPuzzleToLastPhase();
    void HandleEventZenerCardSelected(ZenerCard* card);
    void ClosePuzzle();
    void Disable();
    void SetTeslaCoilsEnabled(bool value);
    void PlayShuffleSound() { PlaySound(shuffleClip); }
    void PlayElectricAttackSound() { PlaySound(electricAttackClip); }
    void SetAnimatorEnabled(bool enabled);
    ZenerCard* CardAt(int position) const;
    // The cards of a swap are taken from the list at the moment of that swap.
    Routine SwapAll(const std::vector<std::pair<int, int>>& swaps, float timeForSwapping);
    Routine WaitForPickLoop(int cardsLeftToEndRoutine);

    Routine PuzzleLogicRoutine();
    Routine PuzzleLogicVariation2Routine();
    Routine PuzzleFlow(E_PUZZLE_VARIATION variation);
    // The pick loop, the swap, the shock and the reset.
    Routine PlayerInteractingWithCardsLogic(int cardsLeftToEndRoutine);
    Routine Swap2Cards(Ref<ZenerCard> card1, Ref<ZenerCard> card2, float timeForSwapping);
    Routine PlayTeslaCoilsShockAnimation();
    Routine ResetCardsToLastPhaseRoutine();
    void SubscribeSelection();
    void UnsubscribeSelection();

    Ref<BlurActivator> _blurActivator;
    Ref<GlitchCameraEffect> _glitchEffect;
    Ref<VeskMeter> _veskMeter;
    RoutineHandle _puzzleLogicRoutine;
    RoutineHandle _playerInteractingWithCardsLogicRoutine;
    std::vector<ZenerCard::E_CARD_TYPE> _orderOfCardsList;
    bool _prizePanelClosed = false;
    std::vector<Ref<ZenerCard>> _initZenerCardsList, _initMonsterCardsList;
    std::vector<Ref<ZenerCard>> _currentPhaseZenerCardsList;
    std::vector<ZenerCard::E_CARD_TYPE> _currentPhaseOrderOfCardsList;
    Ref<ZenerCard> _toReplaceZenerCard, _toReplaceZenerCard2;
    Ref<ZenerCard> _playerSelectedCard;
    E_PUZZLE_PHASE _currentPuzzlePhase = E_PUZZLE_PHASE::INTRO;
    engine::EventToken _selectionToken{};
    bool _selectionSubscribed = false;
    Subscriptions _cardSubs{this};
    Subscriptions _subEpisodeSubs{this};
};
