/*
 * Runs the chess puzzle as a board animation that stops whenever the player has to move. After a
 * demonstration the board is reset and waits; a tap on the right piece lets the animation run to
 * the next stop, while a wrong one flashes red and replays the demonstration. Animator states and
 * ChessBoard events drive the steps, and the board animator's speed, the round number and the
 * waiting flag are the state they share. Checkmate unlocks the table, the meter rises, the prize
 * sub-episode plays, and the end of the closing animation solves the puzzle.
 */
#include "game/puzzles/chess/ChessPuzzle.h"

#include <string>

#include "device/android/Android.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/effects/BlurActivator.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/framework/MessageSystem.h"
#include "game/media/AudioCaller.h"
#include "game/puzzles/chess/ChessBoard.h"
#include "game/puzzles/chess/ChessPiece.h"
#include "game/ui/InteractibleButtonHelper.h"

namespace {
constexpr const char* kPhaseParam = "Phase";
constexpr const char* kColorProperty = "_Color";
constexpr const char* kFadeOutPlayablePieces = "ChessPuzzle_FadeOutPlayablePieces";
constexpr const char* kFadeOutResetPieces = "ChessPuzzle_FadeOutResetPieces";
constexpr const char* kCheckMate = "FullAnimation_CheckMate";
constexpr const char* kClose = "ChessPuzzle_Close";
constexpr int kFailSound = 0;
constexpr int kLevitationSound = 1;
constexpr float kTapRayLength = 1000.0f;

// "3.5", not "3.500000".
std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
} // namespace

void ChessPuzzle::Describe(engine::TypeBuilder<ChessPuzzle>& t) {
    t.Field("blurDistanceValueWhileOnPuzzle", &ChessPuzzle::blurDistanceValueWhileOnPuzzle)
        .Field("postTutorialResumeDelay", &ChessPuzzle::postTutorialResumeDelay)
        .Field("chessboardAnimator", &ChessPuzzle::chessboardAnimator)
        .Field("chessPuzzleAnimator", &ChessPuzzle::chessPuzzleAnimator)
        .Field("chessTableScreenAnimator", &ChessPuzzle::chessTableScreenAnimator)
        .Field("chessPiecesToBeTouchedInOrder", &ChessPuzzle::chessPiecesToBeTouchedInOrder)
        .Field("highlightSquaresContainer", &ChessPuzzle::highlightSquaresContainer)
        .Field("highlightSquareRed", &ChessPuzzle::highlightSquareRed)
        .Field("highlightSquareRedOffset", &ChessPuzzle::highlightSquareRedOffset)
        .Field("orderedPiecesToPlayDeathAnim", &ChessPuzzle::orderedPiecesToPlayDeathAnim)
        .Field("veskMeter", &ChessPuzzle::veskMeter)
        .Field("prizeSubEpisode", &ChessPuzzle::prizeSubEpisode)
        .Field("whitePiecesMat", &ChessPuzzle::whitePiecesMat)
        .Field("blackPiecesMat", &ChessPuzzle::blackPiecesMat)
        .Field("chessboardGridRed", &ChessPuzzle::chessboardGridRed)
        .Field("interactibleButtonHelper", &ChessPuzzle::interactibleButtonHelper)
        .Field("chessPieceMask", &ChessPuzzle::chessPieceMask)
        .Field("audioCaller", &ChessPuzzle::audioCaller);
    // ContinueAnimation and LevitateVeskMeter are also started by name through Invoke in this
    // class, so a renamed method needs its string changed in both places.
    t.Method("ContinueAnimation", &ChessPuzzle::ContinueAnimation)
        .Method("LevitateVeskMeter", &ChessPuzzle::LevitateVeskMeter)
        .Method("Disable", &ChessPuzzle::Disable);
}

// The round is both the index of the next piece to tap and the board animator's phase. Setting it
// here keeps the two equal.
void ChessPuzzle::PuzzleMovesRound(int value) {
    _puzzleMovesRound = value;
    if (chessboardAnimator) chessboardAnimator->SetInteger(kPhaseParam, value);
}

void ChessPuzzle::Disable() { GetGameObject().SetActive(false); }

// ---- lifecycle ----

void ChessPuzzle::Awake() {
    Puzzle::Awake();
    _blurActivator = engine::FindObjectOfType<BlurActivator>();
    _epManager = EpisodeManager::Instance ? EpisodeManager::Instance.Get() : engine::FindObjectOfType<EpisodeManager>();
    // Taken before any red flash, since RestorePiecesColors writes these values back.
    if (whitePiecesMat) _whitePiecesMatInitColor = whitePiecesMat->GetColor(kColorProperty);
    if (blackPiecesMat) _blackPiecesMatInitColor = blackPiecesMat->GetColor(kColorProperty);
}

void ChessPuzzle::OnEnable() {
    Puzzle::OnEnable();
    // These events belong to their classes and arrive from any piece, animator or board, so the
    // animator handlers below first check the sender. OnDisable clears them all together.
    _chessSubs.Add(ChessPiece::EventSelectedPiece, this, &ChessPuzzle::HandleEventSelectedPiece);
    _chessSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
                   &ChessPuzzle::HandleAnimatorStateEnter);
    _chessSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, this, &ChessPuzzle::HandleAnimatorStateExit);
    _chessSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, this,
                   &ChessPuzzle::HandleAnimatorStateEnded);
    _chessSubs.Add(ChessBoard::EventAnimationComplete, this, &ChessPuzzle::HandleEventAnimationComplete);
    _chessSubs.Add(ChessBoard::EventBlackPieceMoveComplete, this, &ChessPuzzle::HandleEventBlackPieceMoveComplete);
    _chessSubs.Add(ChessBoard::EventPlayPieceDeathAnimation, this, &ChessPuzzle::HandleEventPlayPieceDeathAnimation);
    _chessSubs.Add(EpisodeManager::EventStartedEpisodePart, this, &ChessPuzzle::HandleEventStartedEpisodePart);
    if (_blurActivator) _blurActivator->SetDistanceValues(blurDistanceValueWhileOnPuzzle);
    SetHighlightSquares(true);
    // The part in which the puzzle was enabled; HandleEventStartedEpisodePart counts from it to
    // know when to close.
    if (_epManager) _chessPuzzleEpisodeIndex = _epManager->CurrentEpisodePart();
    PuzzleMovesRound(_INTRO_MOVES_ROUND);
    MessageSystem::SetScreenBottomMessage(_STEP_BACK_MESSAGE);
}

void ChessPuzzle::OnDisable() {
    Puzzle::OnDisable();
    _chessSubs.Clear();
    if (_blurActivator) _blurActivator->ResetToInitialValues();
    // Stopping the routines can cut a red flash in half, before it has put the colors back itself.
    RestorePiecesColors();
    StopAllRoutines();
    _waitingForPlayerInput = false;
}

void ChessPuzzle::PauseAnimator() {
    if (_animator) _animator->speed = 0.0f;
    SetBoardSpeed(0.0f);
}

void ChessPuzzle::ResumeAnimator() {
    if (_animator) _animator->speed = 1.0f;
    // A tutorial reopened at the player's turn must not play the player's move for him: the board stays where
    // it waits for the tap.
    if (!_waitingForPlayerInput) SetBoardSpeed(1.0f);
}

// ---- the player's taps ----

void ChessPuzzle::Update() {
    // Only the first finger counts, and only in the frame it comes down, so holding or dragging
    // does not select again.
    const auto& touches = engine::Input::Touches();
    if (touches.empty() || touches[0].phase != engine::TouchPhase::Began) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(Vector3(touches[0].position, 0.0f)), hit, kTapRayLength,
                                  chessPieceMask))
        return;
    // The component must be on the very object that was hit; a collider on a child of the piece
    // would select nothing.
    if (ChessPiece* piece = hit.GetGameObject()->GetComponent<ChessPiece>()) piece->SelectedPiece();
}

// A tap counts only when the demonstration is over, the board stands still and no reset runs. It
// is then compared with the piece listed for the current round: in round 0 only the first entry is
// right, and tapping it makes the round 1.
void ChessPuzzle::HandleEventSelectedPiece(ChessPiece* piece) {
    if (PlayingIntroAnimation()) return;
    if (chessboardAnimator && !Mathf::Approximately(chessboardAnimator->speed, 0.0f)) return;
    // The stopped board alone is not enough of a test: it also stands still while the red flash
    // runs, and a second tap then would start another reset.
    if (_resetBoardRoutine.IsRunning()) return;
    if (interactibleButtonHelper && interactibleButtonHelper->IsVisible()) interactibleButtonHelper->Hide();
    const int round = PuzzleMovesRound();
    // The range check comes first because the round can lie outside the list, for example past its
    // end after the last right tap.
    const bool right = round >= 0 && round < static_cast<int>(chessPiecesToBeTouchedInOrder.size()) &&
                       chessPiecesToBeTouchedInOrder[static_cast<size_t>(round)].Get() == piece;
    if (right) {
        Debug::Log("<color=green>Player Selected the RIGHT piece! Continuing anim ... </color>");
        _waitingForPlayerInput = false;
        ContinueAnimation();
        SetPiecesToTouchHighlight(false);
        PuzzleMovesRound(round + 1);
        return;
    }
    Debug::Log("<color=red>Player Selected the WRONG piece! Resetting board ...</color>");
    _waitingForPlayerInput = false;
    if (highlightSquareRed && piece) {
        Transform& square = highlightSquareRed->GetTransform();
        // Lifted by a hair in world space from the piece's position; the adjustable offset is then
        // added in the square's local space.
        square.SetPosition(piece->GetTransform().GetPosition() + Vector3(0.0f, 0.0001f, 0.0f));
        square.SetLocalPosition(square.GetLocalPosition() + highlightSquareRedOffset);
        highlightSquareRed->SetActive(true);
    }
    SetHighlightSquares(true);
    StartResetBoard(true);
    device::Android::Vibrate();
}

// ---- the board's animation ----

void ChessPuzzle::HandleAnimatorStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (!chessboardAnimator || animator != chessboardAnimator.Get()) return;
    if (!info.IsName(_CHESSBOARD_FULL_ANIMATION_INTRO_NAME)) return;
    // Shown once in this object's life. Later replays of the demonstration enter the same state
    // but run without a pause.
    if (!_tutorialAlreadyShown) {
        ShowTutorial();
        PauseAnimator();
        _tutorialAlreadyShown = true;
    }
    PlayingIntroAnimation(true);
}

void ChessPuzzle::HandleAnimatorStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    // The puzzle counts as solved only when the closing animation is left, not at checkmate.
    if (chessPuzzleAnimator && animator == chessPuzzleAnimator.Get() && info.IsName(kClose)) PuzzleSolved();
}

void ChessPuzzle::HandleAnimatorStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (!chessboardAnimator || animator != chessboardAnimator.Get()) return;
    // Checkmate unlocks the table and its screen together, and the meter starts to rise 2 seconds
    // later.
    if (info.IsName(kCheckMate)) {
        if (chessPuzzleAnimator) chessPuzzleAnimator->SetBool(_CHESSPUZZLE_IS_UNLOCKED_PARAM, true);
        if (chessTableScreenAnimator) chessTableScreenAnimator->SetBool(_CHESSPUZZLE_IS_UNLOCKED_PARAM, true);
        Invoke("LevitateVeskMeter", 2.0f);
    } else if (info.IsName(kFadeOutResetPieces)) {
        RestorePiecesColors();
    }
}

// The board stops after each black move. In the demonstration it goes on by itself after a second;
// in the game it waits, and only a right tap or a reset moves it again.
void ChessPuzzle::HandleEventBlackPieceMoveComplete() {
    SetBoardSpeed(0.0f);
    SetHighlightSquares(false);
    if (PlayingIntroAnimation()) {
        Invoke("ContinueAnimation", 1.0f);
    } else {
        SetPiecesToTouchHighlight(true);
        _waitingForPlayerInput = true;
    }
}

// Raised at the end of the demonstration and of the game alike. Only the first leads to a reset,
// without the red flash; the checkmate state takes care of the second.
void ChessPuzzle::HandleEventAnimationComplete() {
    if (!PlayingIntroAnimation()) {
        Debug::Log("Puzzle Unlocked / Completed!");
        return;
    }
    Debug::Log("ChessPuzzle.HandleEventIntroAnimationComplete()");
    PlayingIntroAnimation(false);
    SetBoardSpeed(0.0f);
    StartResetBoard(false);
}

void ChessPuzzle::HandleEventPlayPieceDeathAnimation() {
    // Each death event takes the next piece in the list. With two pieces listed, a third event
    // logs the error and leaves the index at 2. The reset sets it back to 0, so a replay starts
    // with the first piece again.
    const int i = _orderedPiecesDeathAnimationPlayedIndex;
    if (i < 0 || i >= static_cast<int>(orderedPiecesToPlayDeathAnim.size())) {
        Debug::LogError("ERROR: ChessPuzzle '" + GetGameObject().name + "' has no piece to die at death event " +
                        std::to_string(i) + "; add it to orderedPiecesToPlayDeathAnim.");
        return;
    }
    if (ChessPiece* piece = orderedPiecesToPlayDeathAnim[static_cast<size_t>(i)].Get()) piece->Die();
    ++_orderedPiecesDeathAnimationPlayedIndex;
}

// Besides setting the board going, this shows the highlight squares that
// HandleEventBlackPieceMoveComplete hid.
void ChessPuzzle::ContinueAnimation() {
    SetBoardSpeed(1.0f);
    SetHighlightSquares(true);
}

// ---- sub-episodes, prize and closing ----

void ChessPuzzle::HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded) {
    // The base logs the end; this puzzle raises no tutorial-closed event of its own.
    const std::string name = subEpisodeEnded ? subEpisodeEnded->name : std::string();
    Debug::Log("Closed SubEpisode:" + name);
    if (!subEpisodeEnded) return;
    // Sub-episodes are matched by name, not by object, so the tutorial and the prize need
    // different names.
    if (subepisodeTutorial && name == subepisodeTutorial->name) Invoke("ResumeAnimator", postTutorialResumeDelay);
    if (prizeSubEpisode && name == prizeSubEpisode->name) ClosePuzzle();
}

void ChessPuzzle::HandleEventStartedEpisodePart(int index, EpisodePart::PartType partType) {
    Debug::Log("ChessPuzzle.HandleEventStartedEpisodePart: index: " + std::to_string(index) +
               " partType: " + EpisodePart::PartTypeName(partType));
    // Part indices of a sub-episode (the tutorial's, the prize's) are not the episode's own.
    const bool topLevel = !_epManager || _epManager->SubEpisodeDepth() == 0;
    // Closes when the episode reaches the second part after the puzzle's own: a puzzle enabled in
    // part 4 closes as part 6 starts.
    if (topLevel && index == _chessPuzzleEpisodeIndex + 2) ClosePuzzle();
}

void ChessPuzzle::LevitateVeskMeter() {
    if (audioCaller) audioCaller->Play(kLevitationSound);
    // The prize must come even without a meter to lift, so it starts directly.
    if (!veskMeter) {
        StartPrizeSubEpisode();
        return;
    }
    Transform& meter = veskMeter->GetTransform();
    // The rise takes 2 seconds and the puzzle may be destroyed before it ends, so the callback
    // holds a Ref and tests it.
    Ref<ChessPuzzle> self = this;
    engine::Tween::MoveLocal(meter, meter.GetLocalPosition() + Vector3(0.0f, 0.6f, 0.0f), 2.0f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self] {
            if (self) self->StartPrizeSubEpisode();
        });
}

void ChessPuzzle::StartPrizeSubEpisode() {
    if (veskMeter) veskMeter->SetActive(false);
    StartSubEpisode(prizeSubEpisode);
}

// Reached from the end of the prize or from a later episode part. A second call only sets the same
// values again. It starts the exit animations; PuzzleSolved follows from the state exit.
void ChessPuzzle::ClosePuzzle() {
    Debug::Log("ChessPuzzle.ClosePuzzle()");
    if (veskMeter) veskMeter->SetActive(false);
    if (chessPuzzleAnimator) chessPuzzleAnimator->SetBool(_CHESSPUZZLE_IS_EXITTING_PARAM, true);
    if (chessboardAnimator) chessboardAnimator->SetBool(_CHESSPUZZLE_IS_EXITTING_PARAM, true);
}

// ---- the reset ----

void ChessPuzzle::StartResetBoard(bool replayIntro) {
    // The handle is kept because HandleEventSelectedPiece refuses taps while it is running.
    _resetBoardRoutine = StartRoutine(ResetBoardRoutine(replayIntro));
}

// With replayIntro, after a wrong tap, the pieces flash and the demonstration plays again; without
// it, after the demonstration, the board is set up for the player's first move. Both fade the
// pieces out and return to the start of the full animation.
Routine ChessPuzzle::ResetBoardRoutine(bool replayIntro) {
    Debug::Log("ChessPuzzle.ResetBoard() Started!");
    if (replayIntro) {
        SetPiecesToTouchHighlight(false);
        co_await FlashRedRoutine();
    } else {
        co_await Seconds(2.0f);
    }
    if (highlightSquareRed) highlightSquareRed->SetActive(false);
    SetHighlightSquares(false);
    _orderedPiecesDeathAnimationPlayedIndex = 0;
    if (chessboardAnimator) chessboardAnimator->Play(kFadeOutPlayablePieces, 0, 0.0f);
    // The board was stopped, and the fade would stay on its first frame without this.
    ContinueAnimation();
    // A fixed wait for the fade; the round and the state change only after it.
    co_await Seconds(2.5f);

    PuzzleMovesRound(0);
    if (chessboardAnimator) chessboardAnimator->Play(_CHESSBOARD_FULL_ANIMATION_NAME, 0, 0.0f);
    // Holds the full animation on its first frame, which is the starting position of the game.
    SetBoardSpeed(0.0f);
    Debug::Log(std::string("ChessPuzzle.ResetBoard() Complete! replayIntro?: ") + (replayIntro ? "True" : "False"));
    if (replayIntro) {
        // The replay goes back to the demonstration's round, and the setter passes it to the
        // animator before the intro state starts. From the wrong tap to this start about 7 seconds
        // pass: 3.5 of flashing, 2.5 of fading and 1 of rest.
        PuzzleMovesRound(_INTRO_MOVES_ROUND);
        co_await Seconds(1.0f);
        SetHighlightSquares(true);
        if (chessboardAnimator) chessboardAnimator->Play(_CHESSBOARD_FULL_ANIMATION_INTRO_NAME, 0, 0.0f);
        ContinueAnimation();
        _resetBoardRoutine = {};
        co_return;
    }
    SetPiecesToTouchHighlight(true);
    // Set once the board stands ready, so a tutorial closed from now on does not start it through
    // ResumeAnimator.
    _waitingForPlayerInput = true;
    // The hint goes to the first piece to tap; one already in view is left where it is.
    if (interactibleButtonHelper && !interactibleButtonHelper->IsVisible()) {
        if (!chessPiecesToBeTouchedInOrder.empty() && chessPiecesToBeTouchedInOrder[0])
            interactibleButtonHelper->GetTransform().SetPosition(
                chessPiecesToBeTouchedInOrder[0]->GetTransform().GetPosition());
        interactibleButtonHelper->Show();
    }
    Debug::Log("<color=yellow>Waiting for Player Input ...</color>");
    if (EventPuzzleShowInfoButton.HasListeners()) EventPuzzleShowInfoButton.Raise();
    _resetBoardRoutine = {};
}

// Each pass takes 0.5 from the total and lasts two steps of 0.25 seconds, red and then normal.
// From 3.5 that makes seven flashes in 3.5 seconds, and the last pass ends with the colors
// restored.
Routine ChessPuzzle::FlashRedRoutine() {
    if (chessboardGridRed) chessboardGridRed->SetActive(false);
    if (audioCaller) audioCaller->Play(kFailSound);
    float totalFlashingTime = 3.5f;
    const float step = 0.25f;
    while (totalFlashingTime > 0.0f) {
        Debug::Log("totalFlashingTime: " + Number(totalFlashingTime));
        totalFlashingTime -= 2.0f * step;
        const Color red(1.0f, 0.0f, 0.0f, 1.0f);
        if (whitePiecesMat) whitePiecesMat->SetColor(kColorProperty, red);
        if (blackPiecesMat) blackPiecesMat->SetColor(kColorProperty, red);
        if (chessboardGridRed) chessboardGridRed->SetActive(true);
        co_await Seconds(step);
        RestorePiecesColors();
        co_await Seconds(step);
    }
}

// ---- helpers ----

void ChessPuzzle::SetBoardSpeed(float speed) {
    if (chessboardAnimator) chessboardAnimator->speed = speed;
}

void ChessPuzzle::SetHighlightSquares(bool active) {
    if (highlightSquaresContainer) highlightSquaresContainer->SetActive(active);
}

// Lights every piece in the list, not just the one due, so the glow does not tell the player which
// is next.
void ChessPuzzle::SetPiecesToTouchHighlight(bool enabled) {
    for (const Ref<ChessPiece>& piece : chessPiecesToBeTouchedInOrder) {
        if (!piece) continue;
        if (enabled)
            piece->Highlight();
        else
            piece->DisableHighlight();
    }
}

// Ends a flash for both materials and the red grid together; calling it when nothing is red
// changes nothing.
void ChessPuzzle::RestorePiecesColors() {
    if (whitePiecesMat) whitePiecesMat->SetColor(kColorProperty, _whitePiecesMatInitColor);
    if (blackPiecesMat) blackPiecesMat->SetColor(kColorProperty, _blackPiecesMatInitColor);
    if (chessboardGridRed) chessboardGridRed->SetActive(false);
}
