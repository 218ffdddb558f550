#pragma once
// The chess puzzle: a table with a board whose animation plays one game up to check-mate. It plays the game
// once as a demonstration, then again move by move, waiting at each of the player's turns for a tap on the
// piece that moves next. A wrong tap flashes the board red and replays the demonstration; the last right tap
// leads to check-mate, the drawer opens, the detector meter rises out of it and the prize plays; when the prize
// ends the table closes and the part ends.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"
#include "game/puzzles/Puzzle.h"

class AudioCaller;
class BlurActivator;
class ChessPiece;
class EpisodeManager;
class InteractibleButtonHelper;

class ChessPuzzle : public Puzzle {
    NAURO_TYPE(ChessPuzzle, Puzzle)
public:
    static constexpr const char* _STEP_BACK_MESSAGE = "Step back to reveal the Puzzle";
    static constexpr const char* _CHESSBOARD_FULL_ANIMATION_NAME = "FullAnimation";
    static constexpr const char* _CHESSBOARD_FULL_ANIMATION_INTRO_NAME = "FullAnimation_Intro";
    static constexpr const char* _CHESSPUZZLE_IS_UNLOCKED_PARAM = "IsUnlocked";
    static constexpr const char* _CHESSPUZZLE_IS_EXITTING_PARAM = "IsExitting";
    // While the demonstration plays, the move index stands past every move.
    static constexpr int _INTRO_MOVES_ROUND = 4;

    float blurDistanceValueWhileOnPuzzle = 0.1f;
    // Seconds between the tutorial's end and the animators' resumption.
    float postTutorialResumeDelay = 1.0f;
    // The board and its pieces; integer parameter "Phase" follows the move index.
    Ref<engine::Animator> chessboardAnimator;
    // The table (drawer, closing).
    Ref<engine::Animator> chessPuzzleAnimator;
    Ref<engine::Animator> chessTableScreenAnimator;
    // The piece to tap at each move index.
    std::vector<Ref<ChessPiece>> chessPiecesToBeTouchedInOrder;
    Ref<GameObject> highlightSquaresContainer;
    Ref<GameObject> highlightSquareRed;
    Vector3 highlightSquareRedOffset{0.0f};
    // The pieces that die, in the order of the board's death events.
    std::vector<Ref<ChessPiece>> orderedPiecesToPlayDeathAnim;
    Ref<GameObject> veskMeter;
    EpisodeStructure* prizeSubEpisode = nullptr;
    // Shared piece materials (assets): their "_Color" is restored whenever the puzzle goes.
    engine::Material* whitePiecesMat = nullptr;
    engine::Material* blackPiecesMat = nullptr;
    Ref<GameObject> chessboardGridRed;
    Ref<InteractibleButtonHelper> interactibleButtonHelper;
    // Layers hit by the tap ray (a bit set of layers).
    int chessPieceMask = LayerMask::DefaultRaycastLayers;
    // Sound 0 the fail sound, sound 1 the meter's levitation.
    Ref<AudioCaller> audioCaller;

    static void Describe(engine::TypeBuilder<ChessPuzzle>& t);

    int PuzzleMovesRound() const { return _puzzleMovesRound; }
    // Stores the move index and writes it to the board's "Phase".
    void PuzzleMovesRound(int value);
    // Deactivates the puzzle's object.
    void Disable();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded) override;
    void PauseAnimator() override;
    void ResumeAnimator() override;

private:
    bool PlayingIntroAnimation() const { return _playingIntroAnimation; }
    void PlayingIntroAnimation(bool value) { _playingIntroAnimation = value; }

    void HandleEventSelectedPiece(ChessPiece* piece);
    void HandleAnimatorStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleAnimatorStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleAnimatorStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleEventBlackPieceMoveComplete();
    void HandleEventAnimationComplete();
    void HandleEventPlayPieceDeathAnimation();
    void HandleEventStartedEpisodePart(int index, EpisodePart::PartType partType);

    void ContinueAnimation();
    void LevitateVeskMeter();
    void StartPrizeSubEpisode();
    void ClosePuzzle();
    void SetBoardSpeed(float speed);
    void SetHighlightSquares(bool active);
    void SetPiecesToTouchHighlight(bool enabled);
    void RestorePiecesColors();
    void StartResetBoard(bool replayIntro);
    Routine ResetBoardRoutine(bool replayIntro);
    Routine FlashRedRoutine();

    Ref<BlurActivator> _blurActivator;
    int _puzzleMovesRound = _INTRO_MOVES_ROUND;
    bool _playingIntroAnimation = false;
    RoutineHandle _resetBoardRoutine;
    Ref<EpisodeManager> _epManager;
    int _chessPuzzleEpisodeIndex = 0;
    int _orderedPiecesDeathAnimationPlayedIndex = 0;
    Color _whitePiecesMatInitColor{1.0f};
    Color _blackPiecesMatInitColor{1.0f};
    bool _tutorialAlreadyShown = false;
    // The board stands at a player's turn (pieces highlighted), waiting for the tap.
    bool _waitingForPlayerInput = false;
    Subscriptions _chessSubs{this};
};
