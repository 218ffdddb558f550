#pragma once
// One chess piece that the player can tap or that dies in the board's game: it tells the chess puzzle when it
// is tapped, glows while it may be tapped, and plays its own hold and death animations.
#include "engine/anim/Animator.h"
#include "game/Prelude.h"

class ChessPiece : public engine::Component {
    NAURO_TYPE(ChessPiece, engine::Component)
public:
    static inline engine::Event<ChessPiece*> EventHoldingPiece;
    static inline engine::Event<ChessPiece*> EventReleasedPiece;
    static inline engine::Event<ChessPiece*> EventSelectedPiece;

    static constexpr const char* _HOLDING_PIECE_ANIM_STATE_PARAM = "HoldingPiece";
    static constexpr const char* _DIE_ANIM_STATE_PARAM = "Die";

    // Its child particle systems make the highlight (one on this object itself is left alone).
    Ref<GameObject> highlightParticlesObj;
    CallbackList _onPieceSelected;
    CallbackList _onPieceDeath;

    static void Describe(engine::TypeBuilder<ChessPiece>& t);

    void SelectedPiece();
    void HoldPiece();
    void ReleasePiece();
    // Glides to the local position `targetPlace` over `time` seconds of game time.
    void MoveTo(Vector3 targetPlace, float time);
    // Kept for the content's animations; it shows nothing.
    void FadeOutPiece(float delay);
    void Highlight();
    void DisableHighlight();
    void Die();

protected:
    void Awake() override;

private:
    void SetPieceHighlight(bool enabled);
    Routine FadeOutPieceRoutine();

    Ref<engine::Animator> _animator;
};
