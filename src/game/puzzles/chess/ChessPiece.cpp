/*
 * Turns calls on one piece into animator parameters, particle effects and events. A tap arrives
 * through SelectedPiece and goes out as a static event carrying the piece, so the puzzle decides
 * whether it was the right one; the piece keeps no state of the game. The animator is looked up
 * once in Awake and is optional: without it the events and callbacks still go out.
 */
#include "game/puzzles/chess/ChessPiece.h"

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

void ChessPiece::Describe(engine::TypeBuilder<ChessPiece>& t) {
    t.Field("highlightParticlesObj", &ChessPiece::highlightParticlesObj)
        .Field("_onPieceSelected", &ChessPiece::_onPieceSelected)
        .Field("_onPieceDeath", &ChessPiece::_onPieceDeath);
    t.Method("SelectedPiece", &ChessPiece::SelectedPiece)
        .Method("HoldPiece", &ChessPiece::HoldPiece)
        .Method("ReleasePiece", &ChessPiece::ReleasePiece)
        .Method("MoveTo", &ChessPiece::MoveTo)
        .Method("FadeOutPiece", &ChessPiece::FadeOutPiece)
        .Method("Highlight", &ChessPiece::Highlight)
        .Method("DisableHighlight", &ChessPiece::DisableHighlight)
        .Method("Die", &ChessPiece::Die);
}

void ChessPiece::Awake() { _animator = GetComponent<engine::Animator>(); }

void ChessPiece::SelectedPiece() {
    Debug::Log("SelectedPiece Piece: " + GetGameObject().name);
    // The class event goes out before the piece's own callbacks.
    if (EventSelectedPiece.HasListeners()) EventSelectedPiece.Raise(this);
    _onPieceSelected.Invoke();
}

void ChessPiece::HoldPiece() {
    Debug::Log("Holding Piece: " + GetGameObject().name);
    if (_animator) _animator->SetBool(_HOLDING_PIECE_ANIM_STATE_PARAM, true);
    if (EventHoldingPiece.HasListeners()) EventHoldingPiece.Raise(this);
}

void ChessPiece::ReleasePiece() {
    Debug::Log("Released Piece: " + GetGameObject().name);
    if (_animator) _animator->SetBool(_HOLDING_PIECE_ANIM_STATE_PARAM, false);
    if (EventReleasedPiece.HasListeners()) EventReleasedPiece.Raise(this);
}

void ChessPiece::MoveTo(Vector3 targetPlace, float time) {
    // The ease is slow at both ends: in a move of 2 seconds, the first half second covers only
    // about 15 percent of the way.
    engine::Tween::MoveLocal(GetTransform(), targetPlace, time).SetEase(engine::Ease::InOutSine);
}

void ChessPiece::FadeOutPiece(float) { StartRoutine(FadeOutPieceRoutine()); }

Routine ChessPiece::FadeOutPieceRoutine() { co_await NextFrame(); }

void ChessPiece::Highlight() { SetPieceHighlight(true); }

void ChessPiece::DisableHighlight() { SetPieceHighlight(false); }

void ChessPiece::SetPieceHighlight(bool enabled) {
    // A piece without a highlight object has no glow, and both calls then do nothing.
    if (!highlightParticlesObj) return;
    for (engine::ParticleSystem* particles :
         highlightParticlesObj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (&particles->GetGameObject() == highlightParticlesObj.Get()) continue;
        if (enabled)
            particles->Play(false);
        else
            particles->Stop(false);
    }
}

// The callbacks run at once, not when the death animation has finished.
void ChessPiece::Die() {
    if (_animator) _animator->SetTrigger(_DIE_ANIM_STATE_PARAM);
    _onPieceDeath.Invoke();
}
