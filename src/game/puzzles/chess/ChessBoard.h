#pragma once
// On the chess board's animated object: the board animation's events call these methods, and each one tells
// the chess puzzle through a class event.
#include "game/Prelude.h"

class ChessBoard : public engine::Component {
    NAURO_TYPE(ChessBoard, engine::Component)
public:
    static inline engine::Event<> EventBlackPieceMoveComplete;
    // Nothing listens to it; the board animation raises it at the end of the demonstration.
    static inline engine::Event<> EventIntroAnimationComplete;
    static inline engine::Event<> EventAnimationComplete;
    static inline engine::Event<> EventPlayPieceDeathAnimation;

    static void Describe(engine::TypeBuilder<ChessBoard>& t);

    void BlackPieceMoveComplete();
    void IntroAnimationComplete();
    void AnimationComplete();
    void PlayPieceDeathAnimation();
};
