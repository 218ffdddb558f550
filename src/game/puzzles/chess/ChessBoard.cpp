/*
 * Registers the board's four callbacks by name and passes each call on as the matching static
 * event. The events carry no argument and belong to the class, so a listener cannot tell which
 * board raised one; with no listener the call does nothing.
 */
#include "game/puzzles/chess/ChessBoard.h"

void ChessBoard::Describe(engine::TypeBuilder<ChessBoard>& t) {
    t.Method("BlackPieceMoveComplete", &ChessBoard::BlackPieceMoveComplete)
        .Method("IntroAnimationComplete", &ChessBoard::IntroAnimationComplete)
        .Method("AnimationComplete", &ChessBoard::AnimationComplete)
        .Method("PlayPieceDeathAnimation", &ChessBoard::PlayPieceDeathAnimation);
}

void ChessBoard::BlackPieceMoveComplete() {
    if (EventBlackPieceMoveComplete.HasListeners()) EventBlackPieceMoveComplete.Raise();
}

void ChessBoard::IntroAnimationComplete() {
    if (EventIntroAnimationComplete.HasListeners()) EventIntroAnimationComplete.Raise();
}

void ChessBoard::AnimationComplete() {
    if (EventAnimationComplete.HasListeners()) EventAnimationComplete.Raise();
}

void ChessBoard::PlayPieceDeathAnimation() {
    if (EventPlayPieceDeathAnimation.HasListeners()) EventPlayPieceDeathAnimation.Raise();
}
